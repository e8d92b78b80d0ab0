// Refunds against the demo back-end and the terminal simulator, through the real dialogs: a card
// refund on the terminal recorded "pending", sent with "isRefund" and the cents, and its result
// recorded whichever layout is shown and after the page is gone; the bounds checked by the app and by
// the server; a card refund with no terminal refused before anything is recorded; the server-side
// terminal road; and the overpayment dialog's refund (a refusal leaves it usable) and coupon.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/domain_dialogs.h"
#include "domain/order/after_payment.h"
#include "domain/order/leave_order.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/payment/refunds.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/keypad.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/order/order_app_nav.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/register_dialogs.h"
#include "ui/payment/shortcut_actions.h"
#include "ui/split/calculation_helper.h"

#include "refunds_e2e.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

class RefundsE2eTest : public RefundsFixture
{
protected:
    void SetUp() override
    {
        RefundsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No server-side terminal unless a test gives the device one.
        withoutServerTerminal();
        registerDomainDialogs();
    }

    QJsonObject firstPayment() const { return paymentBox().get("list").toArray().first().toObject(); }

    QJsonArray refundPosts(const QString& orderId)
    {
        return requests(api("/orders/" + orderId + "/payment-json"), "POST");
    }

    QString lastBanner() const { return ui.banners.isEmpty() ? QString() : ui.banners.last().text; }

    // The dialog of type T named `name` once its opener has shown it (the openers of the excess fetch
    // the order first).
    template <typename T>
    static T* shownDialog(const char* name)
    {
        T* dialog = nullptr;
        EXPECT_TRUE(testenv::waitFor([&] { return (dialog = openDialog<T>(name)); })) << name;
        return dialog;
    }

    // Opens the refund dialog of `payment` as the page does, types `keys` after clearing and
    // validates; gives the dialog's task (it ends once the refund action has).
    QCoro::Task<bool> refundThroughDialog(QJsonObject payment, const QString& keys)
    {
        QCoro::Task<bool> task = openPaymentRefundDialog(std::move(payment));
        auto* dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        EXPECT_TRUE(dialog);
        if (dialog) {
            dialog->findChild<QPushButton*>("key_C")->click();
            press(dialog, keys);
            dialog->findChild<QPushButton*>("refundValidate")->click();
        }
        return task;
    }

    // The roads into the overpayment dialog: the phone bar's menu entry, the large payment page's
    // helper tile (both on the choice step), the shortcut column's refund tile (its refund step, as
    // the leave-order guard and the after-payment road open it).
    enum class Opener { PhoneMenu, HelperTile, ShortcutTile };

    // Opens the overpayment dialog on the current order as `opener` does, on that opener's device.
    DialogRefundBase* openOverpayment(Opener opener)
    {
        switch (opener) {
        case Opener::PhoneMenu: {
            testenv::setDeviceModel("A920");
            phone::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
            bar.choose("coupon_refund");
            break;
        }
        case Opener::HelperTile: {
            testenv::setDeviceModel("E800");
            helper = std::make_unique<CalculationHelper>();
            auto* tile = helper->findChild<QAbstractButton*>("helperTile_addRefund");
            EXPECT_TRUE(tile);
            if (tile)
                tile->click();
            break;
        }
        case Opener::ShortcutTile:
            testenv::setDeviceModel("E800");
            shortcut.emplace(openOverpaidRefundDialog());
            break;
        }
        DialogRefundBase* dialog = nullptr;
        EXPECT_TRUE(testenv::waitFor([&] { return (dialog = openDialog<DialogRefundBase>("dialogRefund")); }));
        return dialog;
    }

    // The one close button in sight, the rest hidden (what the dialog shows on an order not overpaid).
    static QPushButton* onlyCloseButton(QWidget* dialog)
    {
        QPushButton* close = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->objectName() == u"closeButton" && button->isVisible())
                close = button;
            else
                EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
        }
        return close;
    }

    // The dialog says why nothing goes back (`why`: the order was not overpaid), offers no step and no
    // choice, and is closed by its one button.
    void expectNothingToGiveBackThenClose(QPointer<DialogRefundBase> dialog,
                                          const QString& why = i18n("order.generate_coupon_not_overpaid"))
    {
        auto* text = dialog->findChild<QLabel*>("couponText");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), why);
        EXPECT_FALSE(dialog->refundStep());
        EXPECT_FALSE(dialog->couponStep());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("refundChoiceCoupon"));
        EXPECT_FALSE(dialog->findChild<QPushButton*>("refundChoiceRefund"));
        QPushButton* close = onlyCloseButton(dialog);
        ASSERT_TRUE(close);
        close->click();
        waitClosed(dialog);
    }

    // Waits until the dialog the opener showed is gone (and the shortcut tile's road has ended).
    void waitClosed(QPointer<DialogRefundBase> dialog)
    {
        EXPECT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
        if (shortcut)
            testenv::run(std::move(*shortcut));
        shortcut.reset();
        helper.reset();
    }

    std::unique_ptr<CalculationHelper> helper;
    std::optional<QCoro::Task<bool>> shortcut;
};

} // namespace

TEST_F(RefundsE2eTest, CardRefundOnTheTerminalIsRecordedFromEitherLayoutAndAfterLeavingThePage)
{
    neptingBox().put("token", "tok");
    const struct
    {
        const char* what;
        const char* model;
        bool leaveThePage;
    } cases[] = {{"phone page", "A920", false}, {"large page", "E800", false}, {"page left", "E800", true}};
    for (const auto& c : cases) {
        testenv::setDeviceModel(c.model);
        const QString orderId = paidOrder("credit-card", "30.0");
        const QJsonObject card = firstPayment();
        QPointer<QWidget> page = OrderPaymentPageController::render();
        ASSERT_TRUE(page) << c.what;
        window.setCentralWidget(page);
        simulator->clearCalls();

        EXPECT_FALSE(testenv::run(refundThroughDialog(card, "1 0 0 0"))) << "a terminal refund keeps the selection";
        const QJsonArray posts = refundPosts(orderId);
        ASSERT_EQ(posts.size(), 1) << c.what;
        const QJsonObject posted = posts[0]["body"].toObject();
        EXPECT_EQ(posted["amount"].toDouble(), 10.0);
        EXPECT_EQ(posted["status"], "pending");
        EXPECT_EQ(posted["balance"], "debit");
        EXPECT_EQ(posted["origin_payment"], card["_id"]);
        EXPECT_FALSE(posted.contains("tpe_amount"));

        const auto sent = simulator->calls("nepting", "transaction");
        ASSERT_EQ(sent.size(), 1) << c.what;
        const QJsonObject args = sent[0].arguments.toObject();
        EXPECT_EQ(args["isRefund"], true);
        EXPECT_EQ(args["isCardPrint"], false);
        EXPECT_EQ(args["amount"], "1000");
        EXPECT_EQ(args["merchantCode"], "MC123");
        QString refundId;
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["balance"] == "debit")
                refundId = p["_id"].toString();
        EXPECT_EQ(args["merchantTransId"], refundId);
        if (c.leaveThePage)
            delete page.data();

        // The terminal's answer lands on the refund whatever is shown.
        const QString updatePath = api("/orders/" + orderId + "/payments/" + refundId);
        ASSERT_TRUE(testenv::waitFor([&] { return requests(updatePath, "POST").size() == 1; })) << c.what;
        const QJsonObject update = requests(updatePath, "POST").at(0)["body"].toObject();
        EXPECT_EQ(update["status"], "captured");
        EXPECT_EQ(update["amount"], "10.0");
        EXPECT_EQ(update["balance"], "debit");
        EXPECT_EQ(update["provider"], "nepting");
        ASSERT_TRUE(testenv::waitFor([&] {
            for (const QJsonValue& p : paymentBox().get("list").toArray())
                if (p["_id"] == refundId)
                    return p["status"] == "captured";
            return false;
        })) << c.what;
        EXPECT_TRUE(refund_recorder::waiting().isEmpty());
    }
}

TEST_F(RefundsE2eTest, BoundsAreCheckedByTheAppAndByTheServer)
{
    neptingBox().put("token", "tok");
    const QString orderId = paidOrder("credit-card", "30.0");
    const QJsonObject card = firstPayment();
    testenv::run(refundThroughDialog(card, "1 0 0 0"));
    ASSERT_EQ(refundPosts(orderId).size(), 1);

    // 25.00 more: the dialog refuses it (20.00 left of the payment) and stays open.
    QCoro::Task<bool> task = openPaymentRefundDialog(card);
    auto* dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
    ASSERT_TRUE(dialog);
    const struct
    {
        const char* keys;
        const char* banner;
    } refused[] = {{"2 5 0 0", "payment.refund_warning_greater"},
                   {"9 9", "payment.refund_warning_lower"},
                   {"00", "payment.refund_warning_zero"}};
    for (const auto& r : refused) {
        dialog->findChild<QPushButton*>("key_C")->click();
        press(dialog, r.keys);
        dialog->findChild<QPushButton*>("refundValidate")->click();
        EXPECT_EQ(lastBanner(), i18n(r.banner)) << r.keys;
        EXPECT_TRUE(dialog->isVisible());
    }
    dialog->closeButton()->click();
    testenv::run(std::move(task));
    EXPECT_EQ(refundPosts(orderId).size(), 1) << "nothing more was posted";

    // The server refuses it as well, whoever sends it.
    QJsonObject over{{"mode", "credit-card"},
                     {"amount", "25.0"},
                     {"status", "captured"},
                     {"balance", "debit"},
                     {"origin_payment", card["_id"]}};
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(over));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], false);
}

TEST_F(RefundsE2eTest, CardRefundWithoutAnyTerminalIsRefusedBeforeAnythingIsRecorded)
{
    const QString orderId = paidOrder("credit-card", "30.0");
    // Straight to the refund action, as any opener would hand it.
    const QJsonObject record = buildRefundRecord({.amount = "1000",
                                                  .paymentMode = "credit-card",
                                                  .originPayment = firstPayment()["_id"].toString(),
                                                  .refundMode = refund_modes::terminal});
    const RefundOutcome outcome = testenv::run(refundPayment(record, refund_modes::terminal, shownOrderMoney()));
    EXPECT_FALSE(outcome.recorded);
    EXPECT_EQ(outcome.road, RefundRoad::NoTerminal);
    EXPECT_EQ(lastBanner(), i18n("payment.refund_no_terminal"));
    EXPECT_TRUE(refundPosts(orderId).isEmpty());
    EXPECT_TRUE(simulator->calls("nepting", "transaction").isEmpty());
}

// A refund is decided from the order's money its dialog showed when it opened: handed none, it moves
// nothing (what the screens show at validation may already hold another till's change), and says so
// in the log. Nothing is read or posted.
TEST_F(RefundsE2eTest, ARefundWithoutTheOrderItWasDecidedFromMovesNothing)
{
    const QString orderId = paidOrder("cash", "42.0");
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    const QJsonObject record = buildRefundRecord({.amount = "1200",
                                                  .paymentMode = "cash",
                                                  .originPayment = firstPayment()["_id"].toString(),
                                                  .refundMode = refund_modes::manual});
    clearJournal();
    const RefundOutcome outcome = testenv::run(refundPayment(record, refund_modes::manual, std::nullopt));
    EXPECT_FALSE(outcome.recorded);
    EXPECT_FALSE(outcome.orderChanged);
    EXPECT_EQ(logged("POS: Refund without the order it was decided from"), 1);
    EXPECT_TRUE(journal().isEmpty()) << "no read, no post";
    // The same refund with the money it was decided from goes through.
    EXPECT_TRUE(testenv::run(refundPayment(record, refund_modes::manual, shownOrderMoney())).recorded);
    EXPECT_EQ(refundPosts(orderId).size(), 1);
}

TEST_F(RefundsE2eTest, ADeviceWithAServerTerminalHandsTheRefundToIt)
{
    neptingBox().put("token", "tok");
    QJsonObject device = devicesBox().get("current_device").toObject();
    device.insert("terminal", QJsonObject{{"_id", "term_accueil"}, {"name", "TPE Accueil"}});
    devicesBox().put("current_device", device);
    const QString orderId = paidOrder("credit-card", "30.0");
    int sended = 0;
    Subscription sub = eventBus().subscribe<PaymentSended>([&](const PaymentSended&) { ++sended; });

    testenv::run(refundThroughDialog(firstPayment(), "1 0 0 0"));
    ASSERT_EQ(refundPosts(orderId).size(), 1);
    const QJsonArray handed = journal();
    bool toTerminal = false;
    for (const QJsonValue& entry : handed)
        if (entry["path"].toString().endsWith("/terminals") && entry["body"]["terminal"] == "term_accueil")
            toTerminal = true;
    EXPECT_TRUE(toTerminal);
    EXPECT_TRUE(simulator->calls("nepting", "transaction").isEmpty()) << "the server's terminal wins";
    EXPECT_TRUE(testenv::waitFor([&] { return sended == 1; }));
}

// What each road proposes, on the terminals of both layouts: the overpaid order's refund its excess, a
// payment row its whole payment as far as the order may still give it back (what is left of it after
// its earlier refund, and no more than the order paid less what went back: 2.50 of the 34.00 did);
// the title names the amount typed, and the server receives that amount.
TEST_F(RefundsE2eTest, EachRoadProposesItsAmountAndTheTitleFollowsTheKeypad)
{
    auto title = [](QWidget* dialog) { return dialog->findChild<QLabel*>("refundTitle")->text(); };
    auto refundOf = [](qint64 cents) { return i18n("payment.refund_of", {{"amount", formatCents(cents)}}); };
    for (const char* model : {"A920", "E800"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        // 30.00 paid 34.00 in cash: 4.00 too much.
        const QString orderId = paidOrder("cash", "34.0");
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-400));
        const QJsonObject cash = firstPayment();

        // The overpaid order's refund (the shortcut tile's road): the excess, then 2.50 typed and given back.
        QCoro::Task<bool> overpaid = openOverpaidRefundDialog();
        auto* refund = shownDialog<large::DialogRefund>("dialogRefund");
        ASSERT_TRUE(refund);
        DialogPaymentRefundBase* step = refund->refundStep();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->currentAmount(), "400");
        EXPECT_EQ(title(step), refundOf(400));
        step->findChild<QPushButton*>("key_C")->click();
        press(step, "2 5 0");
        EXPECT_EQ(title(step), refundOf(250));
        step->chooseMode("cash");
        step->findChild<QPushButton*>("refundValidate")->click();
        EXPECT_TRUE(testenv::run(std::move(overpaid)));
        const QJsonArray first = refundPosts(orderId);
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(first[0]["body"]["amount"].toDouble(), 2.5);
        EXPECT_EQ(first[0]["body"]["origin_payment"], "");

        // The payment row: what the order still holds of it (34.00 less the 2.50 gone back), then 1.50
        // typed and given back.
        QCoro::Task<bool> row = openPaymentRefundDialog(cash);
        auto* dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentAmount(), "3150");
        EXPECT_EQ(title(dialog), refundOf(3150));
        dialog->findChild<QPushButton*>("key_C")->click();
        press(dialog, "1 5 0");
        EXPECT_EQ(title(dialog), refundOf(150));
        dialog->findChild<QPushButton*>("refundValidate")->click();
        EXPECT_TRUE(testenv::run(std::move(row)));
        const QJsonArray both = refundPosts(orderId);
        ASSERT_EQ(both.size(), 2);
        EXPECT_EQ(both[1]["body"]["amount"].toDouble(), 1.5);
        EXPECT_EQ(both[1]["body"]["origin_payment"], cash["_id"]);
        EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));

        // The same row again: what the order still holds after its refund.
        QJsonObject paid;
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["_id"] == cash["_id"])
                paid = p.toObject();
        QCoro::Task<bool> again = openPaymentRefundDialog(paid);
        dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentAmount(), "3000");
        EXPECT_EQ(title(dialog), refundOf(3000));
        dialog->closeButton()->click();
        testenv::run(std::move(again));
    }
}

TEST_F(RefundsE2eTest, OverpaidOrderRefundedByHandAfterARefusalAndTheBoundChecked)
{
    paidOrder("cash", "35.0");
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-500));
    const QString orderId = jsonToText(orderBox().get("order")["_id"]);
    int refundAdds = 0;
    Subscription sub = eventBus().subscribe<PaymentRefundAdd>([&](const PaymentRefundAdd&) { ++refundAdds; });

    QCoro::Task<bool> asked = openOverpaidRefundDialog();
    auto* dialog = shownDialog<large::DialogRefund>("dialogRefund");
    ASSERT_TRUE(dialog);
    DialogPaymentRefundBase* step = dialog->refundStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->currentAmount(), "500");

    press(step, "1");
    step->chooseMode("cash");
    step->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    step->findChild<QPushButton*>("key_C")->click();
    press(step, "5 0 1");
    step->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    EXPECT_TRUE(refundPosts(orderId).isEmpty());

    // The server refuses once: the banner, and the step comes back for another try.
    FailRule rule;
    rule.method = "POST";
    rule.path = api("/orders/" + orderId + "/payment-json");
    rule.status = 200;
    rule.body = QJsonObject{{"success", false}, {"error", "Caisse fermée"}};
    failNext(rule);
    step->findChild<QPushButton*>("key_C")->click();
    press(step, "5 0 0");
    step->findChild<QPushButton*>("refundValidate")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return lastBanner() == "Caisse fermée"; }));
    ASSERT_TRUE(testenv::waitFor([&] { return !step->addInProgress(); }));
    EXPECT_TRUE(step->validateButton()->isVisible());
    EXPECT_EQ(refundAdds, 0);

    step->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_TRUE(testenv::run(std::move(asked)));
    EXPECT_TRUE(testenv::waitFor([&] { return refundAdds == 1; }));
    const QJsonArray posts = refundPosts(orderId);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1]["body"]["amount"].toDouble(), 5.0);
    EXPECT_EQ(posts[1]["body"]["status"], "captured");
    EXPECT_EQ(posts[1]["body"]["balance"], "debit");
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
}

TEST_F(RefundsE2eTest, OverpaidOrderAsACreditCoupon)
{
    paidOrder("cash", "35.0");
    QCoro::Task<QJsonValue> asked = openRefundDialog("coupon");
    auto* dialog = shownDialog<large::DialogRefund>("dialogRefund");
    ASSERT_TRUE(dialog);
    OrderDialogGenerateFreeCoupon* step = dialog->couponStep();
    ASSERT_TRUE(step);
    step->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
    press(step, "C 5 0 0");
    step->findChild<QPushButton*>("validateButton")->click();
    EXPECT_EQ(testenv::run(std::move(asked)), QJsonValue(true));
    const QJsonArray posts = requests(api("/coupons/add"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"]["amount_off"].toDouble(), 5.0);
    EXPECT_EQ(posts[0]["body"]["to"], "a+b@example.com");
    EXPECT_EQ(posts[0]["body"]["no_show_amount"].toDouble(), 500);
    EXPECT_EQ(lastBanner(), i18n("order.generate_coupon_success"));
}

TEST_F(RefundsE2eTest, CreditCouponOfTheWholeExcessThenBackToTheOrder)
{
    paidOrder("cash", "35.0");
    QCoro::Task<void> shown = OrderDialogGenerateCoupon::present();
    auto* dialog = shownDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>("couponEmail")->setText("");
    dialog->validateButton()->click();
    EXPECT_EQ(lastBanner(), i18n("customer.warning_email"));
    dialog->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
    dialog->validateButton()->click();
    testenv::run(std::move(shown));
    ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.contains("/order"); }));
    const QJsonArray posts = requests(api("/coupons/add"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"]["amount_off"].toDouble(), 5.0);
    EXPECT_EQ(posts[0]["body"]["create_no_show"].toDouble(), -500);
    EXPECT_FALSE(posts[0]["body"].toObject().contains("no_show_amount"));
}

// A credit note is money given back: offered only for what was paid too much, and for that amount.
// An order that owes 69,03 with a promotion applied shows no credit warning, and the credit dialog
// offers nothing and posts nothing; an order overpaid by 12 is offered 12, and the credit made is
// then the one the warning counts.
TEST_F(RefundsE2eTest, ACreditCouponIsOfferedForWhatWasPaidTooMuchOnly)
{
    // Thirty teas (90.00), 10 % off (81.00), 11.97 paid: 69.03 owed.
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 30}}};
    ASSERT_TRUE(testenv::run(addLines(lines)));
    ASSERT_TRUE(testenv::run(addCouponToOrder("WELCOME10")));
    QJsonObject cash{{"mode", "cash"}, {"amount", "11.97"}, {"status", "captured"}, {"balance", "credit"}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(6903));
    ASSERT_EQ(orderBox().get("coupons").toArray().size(), 1) << "the promotion is among the order's coupons";
    clearJournal();
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_FALSE(page->findChild<QWidget*>("couponWarning")) << "a promotion is no credit note";
    }
    QCoro::Task<void> owingShown = OrderDialogGenerateCoupon::present();
    auto* owing = shownDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(owing);
    EXPECT_EQ(owing->findChild<QLabel*>("couponText")->text(), i18n("order.generate_coupon_not_overpaid"));
    EXPECT_FALSE(owing->validateButton() && owing->validateButton()->isVisibleTo(owing));
    EXPECT_FALSE(owing->findChild<QLineEdit*>("couponEmail")->isVisibleTo(owing));
    EXPECT_FALSE(owing->findChild<QWidget*>("couponWarning"));
    owing->closeButton()->click();
    testenv::run(std::move(owingShown));
    EXPECT_TRUE(requests(api("/coupons/add"), "POST").isEmpty());

    // Overpaid by 12.00: a credit of 12.00.
    const QString overpaid = paidOrder("cash", "42.0");
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-1200));
    QCoro::Task<void> shown = OrderDialogGenerateCoupon::present();
    auto* dialog = shownDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("couponText")->text(),
              i18n("order.generate_coupon_text", {{"amount", formatCents(1200)}}));
    dialog->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
    dialog->validateButton()->click();
    testenv::run(std::move(shown));
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/coupons/add"), "POST").size() == 1; }));
    const QJsonObject body = requests(api("/coupons/add"), "POST").at(0)["body"].toObject();
    EXPECT_EQ(body["amount_off"], QJsonValue(12.0));
    EXPECT_EQ(body["is_credit"], true);
    EXPECT_EQ(body["order"], overpaid);

    // The credit made is counted by the warning, with its reference, once the dialog's own fetch of the
    // order has brought it (a fetch of the test's own beside it could be the one that loses).
    ASSERT_TRUE(testenv::waitFor([] { return creditNotesCents(currentCreditCoupons()) == 1200; }));
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    auto* warning = page->findChild<QPushButton*>("couponWarning");
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text(), i18nPlural("order.warning_already_coupon", 1));
}

// The overpayment dialog gives back only what was paid too much. On an order that owes (30.00 of
// teas, 20.00 paid) or is exactly paid, every road into it, phone and large, says that no credit is
// given, in the credit dialog's words, and offers nothing to validate: no coupon and no refund reach
// the server.
TEST_F(RefundsE2eTest, TheOverpaymentDialogGivesNothingBackOnAnOrderNotOverpaid)
{
    const struct
    {
        const char* what;
        const char* paid;
        qint64 leftToPay;
    } orders[] = {{"owing 10.00", "20.0", 1000}, {"exactly paid", "30.0", 0}};
    const struct
    {
        const char* what;
        Opener opener;
    } openers[] = {{"phone bar's menu", Opener::PhoneMenu},
                   {"helper panel's tile", Opener::HelperTile},
                   {"shortcut column's tile", Opener::ShortcutTile}};
    for (const auto& order : orders) {
        const QString orderId = paidOrder("cash", order.paid);
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(order.leftToPay)) << order.what;
        for (const auto& road : openers) {
            SCOPED_TRACE(std::string(order.what) + " from the " + road.what);
            QPointer<DialogRefundBase> dialog = openOverpayment(road.opener);
            ASSERT_TRUE(dialog);
            expectNothingToGiveBackThenClose(dialog);
        }
        EXPECT_TRUE(requests(api("/coupons/add"), "POST").isEmpty()) << order.what;
        EXPECT_TRUE(refundPosts(orderId).isEmpty()) << order.what;
        EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(order.leftToPay)) << order.what;
    }
}

// On an order overpaid by 5.00 (30.00 of teas, 35.00 paid in cash) each step, on each road, starts
// from the excess and refuses a cent more; what reaches the server is the excess at most, the coupon's
// body keeping "leftToPay" as stored in "create_no_show".
TEST_F(RefundsE2eTest, TheOverpaymentDialogGivesBackTheExcessAtMost)
{
    const struct
    {
        const char* what;
        Opener opener;
        const char* step; // what is chosen on the choice step; the shortcut tile opens on the refund
    } cases[] = {{"phone bar's menu, coupon", Opener::PhoneMenu, "coupon"},
                 {"phone bar's menu, refund", Opener::PhoneMenu, "refund"},
                 {"helper panel's tile, coupon", Opener::HelperTile, "coupon"},
                 {"helper panel's tile, refund", Opener::HelperTile, "refund"},
                 {"shortcut column's tile, refund", Opener::ShortcutTile, "refund"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString orderId = paidOrder("cash", "35.0");
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-500));
        QPointer<DialogRefundBase> dialog = openOverpayment(c.opener);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->findChild<QLabel*>("couponText"));
        const bool coupon = QString::fromLatin1(c.step) == u"coupon";
        if (c.opener != Opener::ShortcutTile) {
            ASSERT_EQ(dialog->currentStep(), "");
            dialog->findChild<QPushButton*>(coupon ? "refundChoiceCoupon" : "refundChoiceRefund")->click();
        }
        ASSERT_EQ(dialog->currentStep(), c.step);

        if (coupon) {
            OrderDialogGenerateFreeCoupon* step = dialog->couponStep();
            ASSERT_TRUE(step);
            EXPECT_EQ(step->currentAmount(), "500");
            step->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
            press(step, "C 5 0 1");
            step->findChild<QPushButton*>("validateButton")->click();
            EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
            EXPECT_TRUE(requests(api("/coupons/add"), "POST").isEmpty());
            press(step, "C 5 0 0");
            step->findChild<QPushButton*>("validateButton")->click();
            waitClosed(dialog);
            const QJsonArray posts = requests(api("/coupons/add"), "POST");
            ASSERT_EQ(posts.size(), 1);
            const QJsonObject body = posts[0]["body"].toObject();
            EXPECT_EQ(body["amount_off"], QJsonValue(5.0));
            EXPECT_EQ(body["create_no_show"], QJsonValue(-500));
            EXPECT_EQ(body["no_show_amount"], QJsonValue(500));
            EXPECT_EQ(body["is_credit"], true);
            EXPECT_EQ(body["max_redemptions"], 1);
            EXPECT_EQ(body["order"], orderId);
            EXPECT_EQ(body["to"], "a+b@example.com");
            EXPECT_TRUE(refundPosts(orderId).isEmpty());

            // The credit note is no payment: the order still shows the excess, but it went back once and
            // the dialog opened again gives nothing more, in neither step.
            ASSERT_TRUE(testenv::waitFor([] { return creditNotesCents(currentCreditCoupons()) == 500; }));
            ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-500));
            QPointer<DialogRefundBase> again = openOverpayment(c.opener);
            ASSERT_TRUE(again);
            expectNothingToGiveBackThenClose(again);
            EXPECT_EQ(requests(api("/coupons/add"), "POST").size(), 1);
            EXPECT_TRUE(refundPosts(orderId).isEmpty());
        } else {
            DialogPaymentRefundBase* step = dialog->refundStep();
            ASSERT_TRUE(step);
            EXPECT_EQ(step->currentAmount(), "500");
            EXPECT_EQ(step->findChild<QLabel*>("refundTitle")->text(),
                      i18n("payment.refund_of", {{"amount", formatCents(500)}}));
            step->chooseMode("cash");
            press(step, "C 5 0 1");
            step->findChild<QPushButton*>("refundValidate")->click();
            EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
            EXPECT_TRUE(refundPosts(orderId).isEmpty());
            press(step, "C 5 0 0");
            step->findChild<QPushButton*>("refundValidate")->click();
            waitClosed(dialog);
            const QJsonArray posts = refundPosts(orderId);
            ASSERT_EQ(posts.size(), 1);
            const QJsonObject body = posts[0]["body"].toObject();
            EXPECT_EQ(body["amount"], QJsonValue(5.0));
            EXPECT_EQ(body["balance"], "debit");
            EXPECT_EQ(body["status"], "captured");
            EXPECT_EQ(body["mode"], "cash");
            EXPECT_EQ(body["origin_payment"], "");
            EXPECT_TRUE(testenv::waitFor([] { return paymentBox().get("leftToPay") == QJsonValue(0); }));
            EXPECT_TRUE(requests(api("/coupons/add"), "POST").isEmpty());
        }
    }
}

namespace {

// What every road that offers or announces giving back an order's excess says of it, read on the till
// as it stands.
struct ExcessOffered
{
    std::optional<qint64> orderScreen = 0; // the order screen's left to pay ("too much paid" below 0)
    qint64 paymentPage = 0;                // the payment page's left-to-pay button, on the layout shown
    bool refundShortcut = false;
    bool leaveOrderWarns = false;
    bool afterPaymentRefund = false;
};

ExcessOffered excessOffered()
{
    ExcessOffered offered;
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    offered.orderScreen = model.amountLeft();
    offered.refundShortcut = shortcutTiles({.leftToPay = model.amountLeft()}).contains("refund");
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    if (auto* button = page ? page->findChild<QWidget*>("leftToPayButton") : nullptr)
        offered.paymentPage = button->property("amountCents").toLongLong();
    LeaveOrderInputs leave = currentLeaveOrderInputs("/order", true);
    leave.onHoldAlert = true;
    offered.leaveOrderWarns = decideLeaveOrder(leave).step == LeaveOrderDecision::Step::PaymentDialog;
    const QJsonObject cash{{"mode", "cash"}, {"status", "captured"}, {"balance", "credit"}};
    offered.afterPaymentRefund =
        planAfterPayment(readAfterPaymentInputs(cash)).ending == AfterPaymentPlan::Ending::Refund;
    return offered;
}

// The body a till posts for a credit note of `units` on order `orderId`.
QJsonObject creditNoteBody(const QString& orderId, double units)
{
    return {{"to", "a+b@example.com"},      {"notify", true},          {"type", "coupon"},
            {"max_redemptions", 1},         {"is_credit", true},       {"order", orderId},
            {"customer", QJsonValue::Null}, {"create_no_show", -1200}, {"amount_off", units}};
}

} // namespace

// 42.00 paid in cash for 30.00; the whole excess refunded to the card on the terminal, which has not
// answered yet: the refund is recorded "pending", the excess is on its way back, and while the
// terminal works no road offers it again or announces it: neither step of the overpayment dialog on
// any opener, the credit button, the refund shortcut, the leave-order guard, the after-payment job,
// nor "too much paid" on the order screen or the payment page of either layout.
TEST_F(RefundsE2eTest, AnExcessOnItsWayBackToTheCardIsOfferedAgainByNoRoad)
{
    neptingBox().put("token", "tok");
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    const QString orderId = paidOrder("cash", "42.0");
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-1200));
    const ExcessOffered before = excessOffered();
    EXPECT_EQ(before.orderScreen, -1200);
    EXPECT_EQ(before.paymentPage, -1200);
    EXPECT_TRUE(before.refundShortcut && before.leaveOrderWarns && before.afterPaymentRefund);

    // The shortcut tile's road: the whole excess, back to the card on the terminal.
    QCoro::Task<bool> asked = openOverpaidRefundDialog();
    QPointer<DialogRefundBase> dialog = shownDialog<large::DialogRefund>("dialogRefund");
    ASSERT_TRUE(dialog);
    DialogPaymentRefundBase* step = dialog->refundStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->currentAmount(), "1200");
    step->chooseMode("credit-card");
    step->setTerminalRefund(true);
    step->findChild<QPushButton*>("refundValidate")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("nepting", "transaction").size() == 1; }));
    ASSERT_EQ(refundPosts(orderId).size(), 1);
    EXPECT_EQ(refundPosts(orderId).at(0)["body"]["status"], "pending");
    EXPECT_EQ(refundPosts(orderId).at(0)["body"]["amount"].toDouble(), 12.0);
    ASSERT_TRUE(testenv::waitFor([] {
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["balance"] == "debit")
                return p["status"] == "pending" && p["amount"] == 1200;
        return false;
    }));
    // The dialog waits for the terminal; closed as a tap outside closes it.
    if (dialog && dialog->isVisible())
        dialog->reject();
    testenv::run(std::move(asked));
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-1200)) << "the terminal has not answered";

    for (const auto& [what, opener] :
         {std::pair{"phone bar's menu", Opener::PhoneMenu}, std::pair{"helper panel's tile", Opener::HelperTile},
          std::pair{"shortcut column's tile", Opener::ShortcutTile}}) {
        SCOPED_TRACE(what);
        QPointer<DialogRefundBase> again = openOverpayment(opener);
        ASSERT_TRUE(again);
        // Not "not overpaid": the excess is on its way back, and the refund holding it is named.
        auto* waiting = again->findChild<QLabel*>("refundWaitingNotice");
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->text(), i18n("give_back.refund_waiting", {{"amount", formatCents(1200)}}));
        expectNothingToGiveBackThenClose(again, i18n("give_back.excess_on_its_way"));
    }
    QCoro::Task<void> credit = OrderDialogGenerateCoupon::present();
    auto* coupon = shownDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->findChild<QLabel*>("couponText")->text(), i18n("give_back.excess_on_its_way"));
    EXPECT_FALSE(coupon->validateButton() && coupon->validateButton()->isVisibleTo(coupon));
    coupon->closeButton()->click();
    testenv::run(std::move(credit));

    for (const char* model : {"A920", "E800"}) {
        testenv::setDeviceModel(model);
        const ExcessOffered offered = excessOffered();
        EXPECT_EQ(offered.orderScreen, 0) << model;
        EXPECT_EQ(offered.paymentPage, 0) << model;
        EXPECT_FALSE(offered.refundShortcut) << model;
        EXPECT_FALSE(offered.leaveOrderWarns) << model;
        EXPECT_FALSE(offered.afterPaymentRefund) << model;
    }
    EXPECT_EQ(refundPosts(orderId).size(), 1);
    EXPECT_TRUE(requests(api("/coupons/add"), "POST").isEmpty());
    EXPECT_EQ(simulator->calls("nepting", "transaction").size(), 1);
}

// 42.00 paid in cash for 30.00. A credit note of 5.00 from the overpayment dialog's coupon step, then
// the dialog again proposes the 7.00 left and refuses a cent more; 7.00 given back in cash, and then
// nothing more goes back on any road: not the overpayment dialog, not the payment's own refund, which
// the server refuses as well (the order would read paid while the customer held the excess twice).
TEST_F(RefundsE2eTest, ACreditNoteOfPartOfTheExcessThenACashRefundOfTheRestAndNoMore)
{
    const QString orderId = paidOrder("cash", "42.0");
    const QJsonObject cash = firstPayment();
    QPointer<DialogRefundBase> dialog = openOverpayment(Opener::HelperTile);
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton*>("refundChoiceCoupon")->click();
    OrderDialogGenerateFreeCoupon* couponStep = dialog->couponStep();
    ASSERT_TRUE(couponStep);
    EXPECT_EQ(couponStep->currentAmount(), "1200");
    couponStep->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
    press(couponStep, "C 5 0 0");
    couponStep->findChild<QPushButton*>("validateButton")->click();
    waitClosed(dialog);
    ASSERT_EQ(requests(api("/coupons/add"), "POST").size(), 1);
    EXPECT_EQ(requests(api("/coupons/add"), "POST").at(0)["body"]["amount_off"], QJsonValue(5.0));
    // The record holds cents: the credit note counts 5.00, not 0.05.
    ASSERT_TRUE(testenv::waitFor([] { return creditNotesCents(currentCreditCoupons()) == 500; }));
    EXPECT_EQ(excessOffered().paymentPage, -700);
    EXPECT_EQ(excessOffered().orderScreen, -700);

    // Only the rest: 7.00, not a cent more.
    dialog = openOverpayment(Opener::ShortcutTile);
    ASSERT_TRUE(dialog);
    DialogPaymentRefundBase* step = dialog->refundStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->currentAmount(), "700");
    EXPECT_EQ(step->findChild<QLabel*>("refundTitle")->text(),
              i18n("payment.refund_of", {{"amount", formatCents(700)}}));
    step->chooseMode("cash");
    press(step, "C 7 0 1");
    step->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    press(step, "C 7 0 0");
    step->findChild<QPushButton*>("refundValidate")->click();
    waitClosed(dialog);
    ASSERT_EQ(refundPosts(orderId).size(), 1);
    EXPECT_EQ(refundPosts(orderId).at(0)["body"]["amount"].toDouble(), 7.0);
    ASSERT_TRUE(testenv::waitFor([] { return paymentBox().get("leftToPay") == QJsonValue(-500); }));

    // And no more.
    for (const auto& [what, opener] : {std::pair{"phone bar's menu", Opener::PhoneMenu},
                                       std::pair{"shortcut column's tile", Opener::ShortcutTile}}) {
        SCOPED_TRACE(what);
        QPointer<DialogRefundBase> again = openOverpayment(opener);
        ASSERT_TRUE(again);
        expectNothingToGiveBackThenClose(again);
    }
    const ExcessOffered offered = excessOffered();
    EXPECT_EQ(offered.orderScreen, 0);
    EXPECT_EQ(offered.paymentPage, 0);
    EXPECT_FALSE(offered.refundShortcut || offered.leaveOrderWarns || offered.afterPaymentRefund);
    // The payment's own refund proposes nothing and refuses a cent.
    QJsonObject paid;
    for (const QJsonValue& p : paymentBox().get("list").toArray())
        if (p["_id"] == cash["_id"])
            paid = p.toObject();
    QCoro::Task<bool> row = openPaymentRefundDialog(paid);
    auto* rowDialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
    ASSERT_TRUE(rowDialog);
    EXPECT_EQ(rowDialog->currentAmount(), "0");
    rowDialog->chooseMode("cash");
    press(rowDialog, "C 1");
    rowDialog->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    rowDialog->closeButton()->click();
    testenv::run(std::move(row));
    EXPECT_EQ(refundPosts(orderId).size(), 1);
    // Another till posting it is refused by the server.
    QJsonObject refund{{"mode", "cash"},     {"amount", "5.0"}, {"status", "captured"},
                       {"balance", "debit"}, {"on_site", true}, {"origin_payment", cash["_id"]}};
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(refund));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], false);
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(-500));
    EXPECT_EQ(requests(api("/coupons/add"), "POST").size(), 1);
}

// Two tills on one order overpaid by 12.00 (42.00 paid in cash for 30.00). The second makes a credit
// note of 5.00, then one of 7.00; the first, whose boxes still hold the order as it last fetched it,
// opens its dialogs: each fetches the order and offers what is left, then nothing.
TEST_F(RefundsE2eTest, ACreditNoteMadeOnAnotherTillIsSeenByTheFirstTillsDialogs)
{
    const QString orderId = paidOrder("cash", "42.0");
    auto secondTill = [&](double units) {
        const std::optional<QJsonValue> answer =
            testenv::run(baseApi().post(apiPath({"coupons", "add"}), creditNoteBody(orderId, units)));
        ASSERT_TRUE(answer);
        ASSERT_EQ((*answer)["success"], true) << QJsonDocument(answer->toObject()).toJson().toStdString();
    };
    secondTill(5.0);
    ASSERT_EQ(creditNotesCents(currentCreditCoupons()), 0) << "the first till has not fetched the order";

    // The phone bar's menu: both steps start from the 7.00 left.
    for (const char* choice : {"refundChoiceRefund", "refundChoiceCoupon"}) {
        SCOPED_TRACE(choice);
        QPointer<DialogRefundBase> dialog = openOverpayment(Opener::PhoneMenu);
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton*>(choice)->click();
        if (dialog->refundStep())
            EXPECT_EQ(dialog->refundStep()->currentAmount(), "700");
        else if (dialog->couponStep())
            EXPECT_EQ(dialog->couponStep()->currentAmount(), "700");
        else
            ADD_FAILURE() << "no step";
        dialog->reject();
        waitClosed(dialog);
    }

    // The rest as a credit note on the second till: the first one's credit button and dialog offer
    // nothing.
    secondTill(7.0);
    QCoro::Task<void> credit = OrderDialogGenerateCoupon::present();
    auto* coupon = shownDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->findChild<QLabel*>("couponText")->text(), i18n("order.generate_coupon_not_overpaid"));
    coupon->closeButton()->click();
    testenv::run(std::move(credit));
    QPointer<DialogRefundBase> dialog = openOverpayment(Opener::ShortcutTile);
    ASSERT_TRUE(dialog);
    expectNothingToGiveBackThenClose(dialog);
    EXPECT_EQ(creditNotesCents(currentCreditCoupons()), 1200);
    EXPECT_TRUE(refundPosts(orderId).isEmpty());
    EXPECT_EQ(requests(api("/coupons/add"), "POST").size(), 2) << "only the second till's";
}

// The openers fetch the order before showing their dialog: a second tap while that fetch is under way
// opens nothing more, so that one excess is never offered by two dialogs at once.
TEST_F(RefundsE2eTest, ASecondTapWhileTheOrderIsFetchedOpensNoSecondDialog)
{
    paidOrder("cash", "42.0");
    latency(200ms);
    QCoro::Task<bool> first = openOverpaidRefundDialog();
    QCoro::Task<bool> second = openOverpaidRefundDialog();
    auto shown = [] {
        QList<QPointer<QWidget>> dialogs;
        for (QWidget* open : testenv::openDialogs())
            if (open->objectName() == u"dialogRefund")
                dialogs << open;
        return dialogs;
    };
    // The first dialog, and the second tap's end or a second dialog, whichever comes.
    ASSERT_TRUE(testenv::waitFor([&] { return shown().size() == 2 || (shown().size() == 1 && second.isReady()); }));
    latency(0ms);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_TRUE(second.isReady()) << "the second tap ends at once";
    for (const QPointer<QWidget>& dialog : shown())
        if (auto* open = qobject_cast<QDialog*>(dialog.data()))
            open->reject();
    EXPECT_FALSE(testenv::run(std::move(second)));
    EXPECT_FALSE(testenv::run(std::move(first)));
}
