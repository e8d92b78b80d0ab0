// The payment panels and page in process against the demo back-end: what the server receives for a
// check and for cash (with the change, the drawer and the change dialog), what is never sent (a zero
// amount, a second tap), what a refusal or a failure leaves, the removal of a payment from the page,
// and the update of a payment from a stored terminal result.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/payment_entry.h"
#include "domain/realtime/button_sound.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/open_dialogs.h"
#include "support/payment_rows.h"
#include "support/test_env.h"
#include "ui/common/json_list_model.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_resume.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

QJsonArray tillModes()
{
    return {QJsonObject{{"_id", "pm_cash"},
                        {"reference", "cash"},
                        {"name", "Espèces"},
                        {"pos_allowed", true},
                        {"color", "#10B981"}},
            QJsonObject{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"pos_allowed", true},
                        {"color", "#3B82F6"}},
            QJsonObject{{"_id", "pm_check"},
                        {"reference", "check"},
                        {"name", "Chèque"},
                        {"pos_allowed", true},
                        {"color", "#8B5CF6"},
                        {"modeReferenceEnabled", true}},
            QJsonObject{{"_id", "pm_meal_voucher"},
                        {"reference", "meal-voucher"},
                        {"name", "Titre-restaurant"},
                        {"pos_allowed", true}}};
}

QJsonObject mode(const char* reference)
{
    for (const QJsonValue& m : tillModes())
        if (m["reference"] == QString(reference))
            return m.toObject();
    return {};
}

template <typename T>
T* findOpen(const QString& name)
{
    if (T* dialog = testenv::openDialog<T>(name))
        return dialog;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (T* w : top->findChildren<T*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

class PaymentPageE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        paymentModesBox().put("list", tillModes());
        configBox().put("paymentStorageLocation", QJsonObject{{"_id", "psl_main_register"}});
        testenv::setDeviceModel("A920");
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        // Ten teas: 30.00.
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(3000));
        clearJournal();
    }

    QJsonArray posts() { return requests(api("/orders/" + orderId + "/payment-json"), "POST"); }

    RecordingUiServices ui;
    QString orderId;
};

} // namespace

TEST_F(PaymentPageE2eTest, CheckWithItsNumberFromThePhoneSheet)
{
    bool done = false;
    BuildBottomSheetContentAddPayment sheet([&done] { done = true; });
    sheet.findChild<QPushButton*>("modeTile_check")->click();
    PaymentMode* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = sheet.findChild<PaymentMode*>()) != nullptr; }));
    press(panel, "C 3 0 0 0");
    panel->findChild<QLineEdit*>("modeReference")->setText("123456");
    panel->findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    const QJsonArray sent = posts();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent[0]["body"].toObject();
    EXPECT_EQ(body["amount"], "30.0");
    EXPECT_EQ(body["mode"], "check");
    EXPECT_EQ(body["mode_reference"], "123456");
    EXPECT_EQ(body["status"], "captured");
    EXPECT_FALSE(sent[0].toObject()["headers"].toObject()["idempotency-key"].toString().isEmpty())
        << "the request key, once";
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));

    // The page over the paid order: the left-to-pay button is green.
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    auto* left = page->findChild<QWidget*>("leftToPayButton");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->property("background").toUInt(), 0xFF10B981u);
}

TEST_F(PaymentPageE2eTest, CashWithChangeOpensTheDrawerAndShowsTheChange)
{
    int sended = 0;
    Subscription s = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });
    int added = 0;
    Subscription a = eventBus().subscribe<PaymentAdd>([&added](const PaymentAdd&) { ++added; });
    bool paid = false;
    PaymentCash panel(
        {.paymentModeSelected = mode("cash"), .withAmountStep = true, .onPaid = [&paid](QJsonObject) { paid = true; }});
    auto* requestedStep = panel.findChild<QWidget*>("cashPaymentStep");
    press(requestedStep, "C 1 5 0 0");
    requestedStep->findChild<QPushButton*>("validateKey")->click();
    panel.findChild<QPushButton*>("cashKey_2000")->click();
    panel.findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
    EXPECT_FALSE(panel.findChild<QWidget*>("cashKeyboard")->isEnabled()) << "keys locked while posting";

    SuperDialog* change = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (change = findOpen<SuperDialog>("cashChangeDialog")) != nullptr; }, 10000));
    EXPECT_EQ(change->findChild<QLabel*>("cashChangeAmount")->text(), formatCents(500));
    const QJsonArray sent = posts();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent[0]["body"].toObject();
    EXPECT_EQ(body["amount"], "15.0");
    EXPECT_EQ(body["metadata"]["amount_received"], "2000");
    EXPECT_EQ(body["metadata"]["amount_returned"], "500");
    EXPECT_EQ(requests(api("/pos/payment-storage/locations/psl_main_register/cash-drawer"), "POST").size(), 1);
    EXPECT_EQ(sended, 0) << "announced once the change was given";
    change->closeButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
    // Events reach their subscribers on a later turn of the loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sended == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(sended, 1);
    EXPECT_EQ(added, 0) << "a cash payment is announced without PaymentAdd";
}

TEST_F(PaymentPageE2eTest, CashShortOfTheRequestRecordsWhatWasHandedOver)
{
    bool paid = false;
    PaymentCash panel(
        {.paymentModeSelected = mode("cash"), .withAmountStep = true, .onPaid = [&paid](QJsonObject) { paid = true; }});
    auto* requestedStep = panel.findChild<QWidget*>("cashPaymentStep");
    press(requestedStep, "C 1 5 0 0");
    requestedStep->findChild<QPushButton*>("validateKey")->click();
    panel.findChild<QPushButton*>("cashKey_1000")->click();
    panel.findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
    const QJsonArray sent = posts();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"]["amount"], "10.0");
    EXPECT_EQ(sent[0]["body"]["metadata"]["amount_returned"], 0);
    EXPECT_FALSE(findOpen<SuperDialog>("cashChangeDialog"));
}

TEST_F(PaymentPageE2eTest, NothingSentForZeroNorForASecondTap)
{
    PaymentMode panel({.paymentModeSelected = mode("check")});
    press(&panel, "C 0 0");
    panel.findChild<QPushButton*>("validateKey")->click();
    QTest::qWait(200);
    EXPECT_EQ(posts().size(), 0);
    EXPECT_FALSE(panel.addInProgress());

    press(&panel, "C 5 0 0");
    auto* validate = panel.findChild<QPushButton*>("validateKey");
    validate->click();
    validate->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.addInProgress(); }, 10000));
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(PaymentPageE2eTest, RefusalKeepsTheAmountAndFailureLeavesTheList)
{
    patch("paymentModes", "pm_meal_voucher", QJsonObject{{"pos_allowed", false}});
    PaymentMode refused({.paymentModeSelected = mode("meal-voucher")});
    press(&refused, "C 7 0 0");
    refused.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.addInProgress(); }, 10000));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_FALSE(ui.banners[0].text.isEmpty());
    EXPECT_EQ(refused.entry().amount, "700");
    EXPECT_TRUE(refused.findChild<QPushButton*>("validateKey")->isVisibleTo(&refused));

    const QJsonValue before = paymentBox().get("list");
    failNext("POST", api("/orders/" + orderId + "/payment-json"), 500);
    PaymentMode failing({.paymentModeSelected = mode("check")});
    failing.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failing.addInProgress(); }, 10000));
    EXPECT_EQ(paymentBox().get("list"), before);
}

TEST_F(PaymentPageE2eTest, RequestKeyIsKeptForARetryOfAPaymentInDoubtOnly)
{
    auto keyOf = [this](int index) {
        return posts()[index].toObject()["headers"].toObject()["idempotency-key"].toString();
    };
    patch("paymentModes", "pm_meal_voucher", QJsonObject{{"pos_allowed", false}});
    PaymentMode panel({.paymentModeSelected = mode("meal-voucher")});
    press(&panel, "C 7 0 0");
    auto validate = [&panel] {
        panel.findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.addInProgress(); }, 10000));
    };
    validate(); // refused: not allowed on the till; the answer retires its key
    patch("paymentModes", "pm_meal_voucher", QJsonObject{{"pos_allowed", true}});
    validate(); // the same payment again: a new act, under a new key (a key store would refuse the old one)
    validate(); // a new payment of the same amount: a new key
    press(&panel, "C 5 0 0");
    failNext("POST", api("/orders/" + orderId + "/payment-json"), 500);
    validate(); // no answer
    validate(); // repeated under the same key

    ASSERT_EQ(posts().size(), 5);
    EXPECT_FALSE(keyOf(0).isEmpty());
    EXPECT_NE(keyOf(1), keyOf(0));
    EXPECT_NE(keyOf(2), keyOf(1));
    EXPECT_NE(keyOf(3), keyOf(2));
    EXPECT_EQ(keyOf(4), keyOf(3));
    EXPECT_EQ(paymentBox().get("list").toArray().size(), 3);
}

TEST_F(PaymentPageE2eTest, RemovingAPaymentFromTheLargePage)
{
    QJsonObject cash = QJsonObject{{"mode", "cash"}, {"amount", "5.0"}, {"status", "captured"}, {"balance", "credit"}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    clearJournal();
    testenv::setDeviceModel("E800");
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    page->resize(1280, 800);
    page->show();
    PaymentResume* list = testenv::paymentList(page.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->payments()->count(), 1);
    const QString paymentId = list->payments()->record(0)["_id"].toString();
    ASSERT_TRUE(testenv::tapPaymentRow(page.get(), paymentId));
    QPushButton* remove = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (remove = page->findChild<QPushButton*>("paymentAction_remove")); }));
    remove->click();
    SuperDialog* confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = findOpen<SuperDialog>("confirmDialog")) != nullptr; }));
    confirm->validateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->payments()->count() == 0; }, 10000));
    EXPECT_EQ(requests(api("/orders/" + orderId + "/payments/" + paymentId + "/remove"), "POST").size(), 1);
}

// The warning's estimated status is what its update then records, on both layouts: a cashier reading
// "failed" on a payment the server records as taken would charge the customer again.
TEST_F(PaymentPageE2eTest, WarningEstimatesTheStatusItsUpdateRecords)
{
    const struct
    {
        const char* what;
        QJsonObject result; // without the payment it names
        const char* recorded;
    } cases[] = {
        {"accepted", {{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "500"}}, "captured"},
        {"holiday-voucher reservation",
         {{"GLOBAL_STATUS", "1"},
          {"SCHEME", "Cheque-Vacances"},
          {"RESERVATION_ID", "R-9"},
          {"POS_FINAL_AMOUNT", "500"}},
         "charged"},
        {"refused", {{"GLOBAL_STATUS", "3"}, {"POS_FINAL_AMOUNT", "500"}}, "failed"},
        {"not final", {{"GLOBAL_STATUS", "0"}, {"POS_FINAL_AMOUNT", "500"}}, "pending"},
        {"no status", {{"POS_FINAL_AMOUNT", "500"}}, "pending"},
    };
    int round = 0;
    for (const auto& c : cases) {
        for (const bool large : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (large ? " (large)" : " (phone)"));
            QJsonObject pending{{"mode", "credit-card"},
                                {"amount", "5.0"},
                                {"status", "pending"},
                                {"balance", "credit"}};
            const std::optional<QJsonValue> added = testenv::run(addPaymentToOrder(pending, false));
            ASSERT_TRUE(added);
            const QString paymentId = (*added)["payment"]["_id"].toString();
            QJsonObject result = c.result;
            result.insert("MERCHANT_PRIVATE_DATA", paymentId);
            result.insert("MERCHANT_TRANS_ID", QString("TX-%1").arg(++round));
            const QJsonObject data{{"_id", paymentId}, {"amount", "5.0"}, {"order", QJsonObject{{"reference", "C-1"}}}};
            neptingBox().put("last_transaction", result);
            neptingBox().put("last_transaction_data", data);
            std::unique_ptr<QDialog> dialog;
            if (large)
                dialog = std::make_unique<large::DialogPaymentGatewayWarning>(result, data);
            else
                dialog = std::make_unique<phone::DialogPaymentGatewayWarning>(result, data);
            dialog->show();
            const QString shown = dialog->findChild<QLabel*>("warningStatus")->text();
            clearJournal();
            dialog->findChild<QPushButton*>("gatewayUpdate")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !neptingBox().get("last_transaction").isObject(); }, 10000));

            const QJsonArray updates = requests(api("/orders/" + orderId + "/payments/" + paymentId), "POST");
            ASSERT_EQ(updates.size(), 1);
            const QString sent = updates[0]["body"]["status"].toString();
            EXPECT_EQ(sent, c.recorded);
            EXPECT_EQ(shown, i18n("payment.estimated_status") + " : " + i18n("payment.status." + sent));
        }
    }
}

TEST_F(PaymentPageE2eTest, StoredTerminalResultUpdatesItsPaymentOnce)
{
    QJsonObject pending{{"mode", "credit-card"}, {"amount", "30.0"}, {"status", "pending"}, {"balance", "credit"}};
    const std::optional<QJsonValue> added = testenv::run(addPaymentToOrder(pending, false));
    ASSERT_TRUE(added);
    const QString paymentId = (*added)["payment"]["_id"].toString();
    const QJsonObject result{{"GLOBAL_STATUS", "1"},
                             {"POS_FINAL_AMOUNT", "3000"},
                             {"MERCHANT_TRANS_ID", "TX-77"},
                             {"MERCHANT_PRIVATE_DATA", paymentId}};
    const QJsonObject data{{"_id", paymentId}, {"amount", "30.0"}, {"order", QJsonObject{{"reference", "C-1"}}}};
    clearJournal();
    testenv::setDeviceModel("E800");
    for (int round = 0; round < 2; ++round) {
        neptingBox().put("last_transaction", result);
        neptingBox().put("last_transaction_data", data);
        auto* dialog = new large::DialogPaymentGatewayWarning(result, data);
        dialog->show();
        dialog->findChild<QPushButton*>("gatewayUpdate")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !neptingBox().get("last_transaction").isObject(); }, 10000));
        delete dialog;
    }
    const QJsonArray updates = requests(api("/orders/" + orderId + "/payments/" + paymentId), "POST");
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[0]["body"]["status"], "captured");
    EXPECT_EQ(updates[0]["body"]["amount"], "30.0");
    EXPECT_EQ(updates[0]["body"]["metadata"], result);
    EXPECT_EQ(paymentBox().get("alreadyPaid"), QJsonValue(3000)) << "the same result twice counts once";
    EXPECT_TRUE(ui.routes.contains(routes::orderPayments));

    // Dropping a stored result sends nothing and logs it once.
    clearJournal();
    logBox().clear();
    neptingBox().put("last_transaction", result);
    neptingBox().put("last_transaction_data", data);
    auto* dialog = new large::DialogPaymentGatewayWarning(result, data);
    dialog->show();
    dialog->findChild<QPushButton*>("gatewayCancel")->click();
    EXPECT_FALSE(neptingBox().get("last_transaction").isObject());
    QTest::qWait(100);
    EXPECT_TRUE(journal().isEmpty());
    int logged = 0;
    for (const QJsonValue& entry : logBox().values())
        logged += entry["message"].toString() == "POS: Gateway stored result dropped";
    EXPECT_EQ(logged, 1);
    delete dialog;
}

// The cash step's bip: validating asks the sound player for the bip once, before the payment goes out,
// when the organisation turned the button sound on; with it off, or unset, nothing sounds. Keys typed
// on the way sound nothing either way.
TEST_F(PaymentPageE2eTest, CashValidationBipsOnlyWithTheButtonSound)
{
    struct Case
    {
        QJsonValue setting; // undefined: not in the config box
        bool bips;
    };
    const QJsonObject cash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{QJsonValue::Undefined, false}}) {
        SCOPED_TRACE(c.setting.toVariant().toString().toStdString());
        if (c.setting.isUndefined())
            configBox().remove("posButtonSoundEnabled");
        else
            configBox().put("posButtonSoundEnabled", c.setting);
        QStringList played;
        int postsWhenPlayed = -1;
        setSoundPlayer([&](const QString& asset) {
            played << asset;
            postsWhenPlayed = int(posts().size());
        });
        const int before = int(posts().size());
        bool paid = false;
        PaymentCash panel(
            {.paymentModeSelected = cash, .withAmountStep = true, .onPaid = [&paid](QJsonObject) { paid = true; }});
        auto* requestedStep = panel.findChild<QWidget*>("cashPaymentStep");
        press(requestedStep, "C 1 0 0");
        requestedStep->findChild<QPushButton*>("validateKey")->click();
        panel.findChild<QPushButton*>("cashKey_100")->click();
        EXPECT_TRUE(played.isEmpty()) << "keys sound nothing";

        panel.findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
        EXPECT_EQ(int(posts().size()), before + 1);
        EXPECT_EQ(played, c.bips ? QStringList{QString::fromLatin1(kBipSound)} : QStringList{});
        if (c.bips) {
            EXPECT_EQ(postsWhenPlayed, before) << "the bip answers the tap, before the payment goes out";
        }
    }
}
