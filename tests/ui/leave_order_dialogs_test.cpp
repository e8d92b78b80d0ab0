// Leaving the current order by a top-bar button: the two warnings, driven through their buttons, and
// the customer saved on the order from the warning's "fill the customer" road.
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "ui/common/super_dialog.h"
#include "ui/nav/nav_leave.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

bool closedNow(const QString& name)
{
    return testenv::waitFor([&] { return !testenv::openDialog(name); });
}

QJsonObject placeholderOrder()
{
    return QJsonObject{{"_id", "o1"},
                       {"customer", QJsonObject{{"user", QJsonObject{{"email", "pos-customer-3@venue.test"}}}}}};
}

class LeaveOrderDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1280, 800);
        window.show();
        ui.current = routes::order;
        configBox().put("posOrderNoCustomerExitAllowed", false);
        configBox().put("posOrderOnHoldAlert", true);
        orderBox().put("order", placeholderOrder());
    }

    TempStore store;
    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    QMainWindow window;
};

} // namespace

TEST_F(LeaveOrderDialogsTest, AnotherScreenLeavesAtOnce)
{
    ui.current = routes::live;
    paymentBox().put("leftToPay", 1500);
    testenv::run(bindingNavbarButton(routes::dashboard));
    EXPECT_EQ(ui.routes, QStringList{routes::dashboard});
}

TEST_F(LeaveOrderDialogsTest, LeavingWithoutCustomerThenMeetsThePaymentWarning)
{
    paymentBox().put("leftToPay", 1500); // not fully paid, leaving it not allowed
    auto task = bindingNavbarButton(routes::dashboard);

    SuperDialog* customer = openDialog<SuperDialog>(u"customerNotFilledDialog"_s);
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->findChild<QLabel*>(u"leaveWarningMessage"_s)->text(), i18n(u"order.customer_not_filled"_s));
    EXPECT_EQ(customer->findChild<QLabel*>(u"leaveWarningMessage"_s)->textFormat(), Qt::PlainText);
    EXPECT_EQ(customer->closeButton()->text(), i18n(u"general.leave_page"_s));
    EXPECT_EQ(customer->validateButton()->text(), i18n(u"order.fill_customer"_s));
    customer->closeButton()->click();

    SuperDialog* payment = openDialog<SuperDialog>(u"orderNotSettledDialog"_s);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->findChild<QLabel*>(u"leaveWarningMessage"_s)->text(), i18n(u"order.warning_not_paid"_s));
    EXPECT_FALSE(payment->closeButton() && payment->closeButton()->isVisible()) << "no way out but paying";
    EXPECT_EQ(payment->validateButton()->text(), i18n(u"general.goto_payment"_s));
    payment->validateButton()->click();
    testenv::run(std::move(task));
    EXPECT_EQ(ui.routes, QStringList{routes::orderPayments});
}

TEST_F(LeaveOrderDialogsTest, PaymentWarningRoads)
{
    struct Case
    {
        const char* what;
        qint64 leftToPay;
        bool exitAllowed;
        bool pressLeave; // otherwise the main button
        QJsonValue refundAnswer;
        QStringList routes;
        QStringList dialogs;
    };
    const Case cases[] = {
        {"unpaid, leave allowed, leave", 900, true, true, {}, {routes::dashboard}, {}},
        {"unpaid, pay", 900, true, false, {}, {routes::orderPayments}, {}},
        {"overpaid, leave allowed, leave", -300, true, true, {}, {routes::dashboard}, {}},
        {"overpaid, refund done", -300, false, false, QJsonObject{{"refunded", true}}, {routes::dashboard}, {"refund"}},
        {"overpaid, refund dropped", -300, false, false, QJsonValue(), {}, {"refund"}},
    };
    orderBox().put("order", QJsonObject{{"_id", "o1"}}); // no customer: only the payment check
    for (const Case& c : cases) {
        ui.routes.clear();
        ui.current = routes::order;
        dialogs.opened.clear();
        dialogs.refundAnswer = c.refundAnswer;
        paymentBox().put("leftToPay", c.leftToPay);
        configBox().put("posOrderOnHoldExitAllowed", c.exitAllowed);
        configBox().put("posOrderOverpaymentExitAllowed", c.exitAllowed);

        auto task = bindingNavbarButton(routes::dashboard);
        SuperDialog* dialog = openDialog<SuperDialog>(u"orderNotSettledDialog"_s);
        ASSERT_TRUE(dialog) << c.what;
        EXPECT_EQ(dialog->validateButton()->text(),
                  i18n(c.leftToPay < 0 ? u"order.make_refund"_s : u"general.goto_payment"_s))
            << c.what;
        (c.pressLeave ? dialog->closeButton() : dialog->validateButton())->click();
        testenv::run(std::move(task));
        EXPECT_EQ(ui.routes, c.routes) << c.what;
        EXPECT_EQ(dialogs.kinds(), c.dialogs) << c.what;
        EXPECT_TRUE(closedNow(u"orderNotSettledDialog"_s)) << c.what;
    }
}

TEST_F(LeaveOrderDialogsTest, ClosingTheCustomerWarningStaysOnTheOrder)
{
    auto task = bindingNavbarButton(routes::planning);
    SuperDialog* customer = openDialog<SuperDialog>(u"customerNotFilledDialog"_s);
    ASSERT_TRUE(customer);
    customer->reject();
    testenv::run(std::move(task));
    EXPECT_TRUE(ui.routes.isEmpty());
}

namespace {

class LeaveOrderCustomerSaveTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window.resize(1280, 800);
        window.show();
        ui.current = routes::order;
        configBox().put("posOrderNoCustomerExitAllowed", false);
        testenv::setDeviceModel("WINDOWS");
    }

    RecordingUiServices ui;
    QMainWindow window;
};

} // namespace

TEST_F(LeaveOrderCustomerSaveTest, FillingTheCustomerSavesItThenLeaves)
{
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QString id = (*created)["order"]["_id"].toString();
    ASSERT_TRUE(orderBox().get("order")["customer"]["user"]["email"].toString().contains("pos-customer"));
    clearJournal();

    auto task = bindingNavbarButton(routes::dashboard);
    SuperDialog* warning = openDialog<SuperDialog>(u"customerNotFilledDialog"_s);
    ASSERT_TRUE(warning);
    warning->validateButton()->click();

    SuperDialog* customer = openDialog<SuperDialog>(u"orderCustomerDialog"_s);
    ASSERT_TRUE(customer);
    QTest::keyClicks(customer->findChild<QLineEdit*>(u"customerGivenName"_s), u"Ann"_s);
    QTest::keyClicks(customer->findChild<QLineEdit*>(u"customerFamilyName"_s), u"Lee"_s);
    customer->findChild<QCheckBox*>(u"customerEmailSwitch"_s)->setChecked(true);
    // The placeholder's e-mail is in the field: the user types over it.
    auto* email = customer->findChild<QLineEdit*>(u"customerEmail"_s);
    email->selectAll();
    QTest::keyClicks(email, u"ann@example.com"_s);
    customer->validateButton()->click();
    testenv::run(std::move(task));

    const QJsonArray saves = requests("/api/v2/pos/orders/" + id + "/update-customer-pos");
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.at(0)["body"]["user"]["name"], QJsonObject({{"family_name", "Lee"}, {"given_name", "Ann"}}));
    EXPECT_EQ(saves.at(0)["body"]["user"]["email"], "ann@example.com");
    // The placeholder's e-mail is what the server knows the customer by.
    EXPECT_TRUE(saves.at(0)["body"]["current_email"].toString().contains("pos-customer"));
    // The order now has a real customer: the check that runs again lets the user go.
    EXPECT_EQ(orderBox().get("order")["customer"]["user"]["email"], "ann@example.com");
    EXPECT_EQ(ui.routes, QStringList{routes::dashboard});
}
