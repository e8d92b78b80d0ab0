// A customer picked from the customer dialog's search, on both layouts, against the demo back-end: the
// form shows the stored names, and the save links that stored customer to the order (its id on the
// order) without making a second one.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"
#include "ui/order_dialogs/order_dialog_customer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class CustomerPickE2eTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        DeploymentSettings settings = DeploymentSettings::current();
        settings.counterCustomerEmail = u"comptoir@demo-escape.invalid"_s;
        DeploymentSettings::setForTests(settings);
        window.resize(1280, 800);
        window.show();
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
    }

    // The stored customers whose name or e-mail holds `text`, as the search finds them.
    QJsonArray storedCustomers(const QString& text) { return testenv::run(searchCustomers(text)); }

    QMainWindow window;
    QString orderId;
};

} // namespace

TEST_P(CustomerPickE2eTest, APickedCustomerFillsTheFormAndIsLinkedByItsIdNotMadeAgain)
{
    ASSERT_EQ(storedCustomers(u"alice"_s).size(), 1);
    clearJournal();
    OrderCustomerDialogInputs in;
    in.order = orderBox().get("order").toObject();
    in.customer = in.order.value("customer");
    in.canEdit = true;
    in.defaultAction = u"search"_s;
    auto task = [](OrderCustomerDialogInputs i) -> QCoro::Task<void> {
        const auto result = co_await OrderCustomerDialogController::render(i);
        if (result)
            co_await saveCustomerDialogResult(result->map, result->kind);
    }(in);
    QPointer<OrderDialogCustomerBase> dialog = openDialog<OrderDialogCustomerBase>(u"orderCustomerDialog"_s);
    ASSERT_TRUE(dialog);

    auto* search = dialog->findChild<QLineEdit*>(u"customerSearchInput"_s);
    search->setFocus();
    QTest::keyClicks(search, u"alice"_s);
    store.clock().advance(1000ms);
    auto* results = dialog->findChild<QListView*>(u"customerSearchResults"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return results->isVisible() && results->model()->rowCount() == 1; }));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualRect(results->model()->index(0, 0)).center());
    // The stored names are in the form: nothing to type again, no "name required".
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"customerFamilyName"_s)->text(), u"Moreau"_s);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"customerGivenName"_s)->text(), u"Alice"_s);
    dialog->validateButton()->click();
    // A form the dialog refuses stays open: close it so that the test ends on its checks.
    if (dialog && !testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 300))
        dialog->reject();
    testenv::run(std::move(task));

    const QJsonArray saves = requests(api("/pos/orders/" + orderId + "/update-customer-pos"), "POST");
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.at(0)["body"]["current_email"], "alice.moreau@example.invalid");
    EXPECT_EQ(saves.at(0)["body"]["user"]["name"], QJsonObject({{"family_name", "Moreau"}, {"given_name", "Alice"}}));
    // The order read again after the save carries Alice's own record.
    EXPECT_EQ(paths(journal(), true).filter(u"/fetch"_s),
              QStringList{"GET " + api("/pos/orders/" + orderId + "/fetch")});
    EXPECT_TRUE(requests(api("/pos/orders/" + orderId + "/create-customer-pos")).isEmpty());
    const QJsonValue customer = orderBox().get("order")["customer"];
    EXPECT_EQ(customer["_id"], "cus_alice");
    EXPECT_EQ(customer["user"]["name"]["full"], "Alice Moreau");
    // No second Alice in the back-end.
    EXPECT_EQ(storedCustomers(u"alice"_s).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CustomerPickE2eTest, ::testing::Values("A920", "E800"));
