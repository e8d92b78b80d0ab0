// Giving money back decided from the order as the server holds it at that moment, against the demo
// back-end: every act that gives back (a payment row's refund, the overpayment dialog's refund and
// coupon steps, the credit button, the after-payment job) meets an order changed behind its screen by
// another till; nothing goes back, the cashier is told what changed, the screen shows the order as it
// stands, and validating again gives back what the order now holds. Beside that: a row's refund bound
// by a refund of the excess still waiting for its terminal, the payment page's "too much paid" after
// a credit note made from it, and what the screens say of a refund still waiting.
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/domain_dialogs.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/refunds.h"
#include "support/api_paths.h"
#include "support/find_dialog.h"
#include "support/keypad.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/register_dialogs.h"

#include "refunds_e2e.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

class GiveBackE2eTest : public RefundsFixture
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

    QJsonArray refundPosts(const QString& orderId)
    {
        return requests(api("/orders/" + orderId + "/payment-json"), "POST");
    }
    QJsonArray couponPosts() { return requests(api("/coupons/add"), "POST"); }
    QString lastBanner() const { return ui.banners.isEmpty() ? QString() : ui.banners.last().text; }

public:
    // What another till posts on order `orderId`, straight to the back-end: this till's boxes keep the
    // order as they last had it.
    void otherTillPosts(const QString& path, const QJsonObject& body)
    {
        const std::optional<QJsonValue> answer = testenv::run(baseApi().post(path, body));
        ASSERT_TRUE(answer);
        ASSERT_EQ((*answer)["success"], true) << QJsonDocument(answer->toObject()).toJson().toStdString();
    }
    void otherTillPays(const QString& orderId, const QJsonObject& payment)
    {
        otherTillPosts(apiPath({"orders", orderId, "payment-json"}), payment);
    }
    void otherTillCredits(const QString& orderId, double units)
    {
        otherTillPosts(apiPath({"coupons", "add"}), {{"to", "a+b@example.com"},
                                                     {"notify", true},
                                                     {"type", "coupon"},
                                                     {"max_redemptions", 1},
                                                     {"is_credit", true},
                                                     {"order", orderId},
                                                     {"customer", QJsonValue::Null},
                                                     {"create_no_show", -1200},
                                                     {"amount_off", units}});
    }

protected:
    // The banner of the gate: the order changed, nothing given back, with `change` among what it says.
    static bool toldChanged(const QString& banner, const QString& change)
    {
        const QString lead = i18n("order_money.changed", {{"changes", "\x01"}}).section(u'\x01', 0, 0);
        return banner.startsWith(lead) && banner.contains(change);
    }
};

// How another till changes an order of 30.00 paid 42.00 in cash (12.00 too much) behind this till's
// screen, and what may go back of it afterwards.
struct Change
{
    const char* what;
    std::function<void(GiveBackE2eTest&, const QString& orderId)> make;
    QString told;       // the sentence of the banner that names it
    qint64 excess;      // what of the excess may go back afterwards
    qint64 cashRowLeft; // what the cash payment's own refund may give back afterwards
};

// The acts that give money back.
enum class Entry { RowRefund, RefundStep, CouponStep, CreditButton, AfterPayment };

class GiveBackTableTest : public GiveBackE2eTest
{
protected:
    // One cell: the screen of `entry` shows the order, `change` is made behind it, the act is
    // validated as shown; then validated again on the order as it stands.
    void runCell(Entry entry, const Change& change);
};

} // namespace

void GiveBackTableTest::runCell(Entry entry, const Change& change)
{
    // Whatever an earlier cell left open goes first, and is gone before this cell looks for its dialogs.
    QList<QPointer<QWidget>> closing;
    for (QWidget* open : testenv::openDialogs())
        if (auto* dialog = qobject_cast<QDialog*>(open)) {
            closing << dialog;
            dialog->reject();
        }
    ASSERT_TRUE(testenv::waitFor([&] {
        const QList<QWidget*> open = testenv::openDialogs();
        return std::ranges::none_of(closing, [&](const QPointer<QWidget>& d) { return d && open.contains(d.data()); });
    }));

    const auto amount = [](qint64 cents) { return QJsonValue(double(cents) / 100.0); };
    const QString orderId = paidOrder("cash", "42.0");
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-1200));
    const QJsonObject cashRow = paymentBox().get("list").toArray().first().toObject();
    ui.banners.clear();

    // The screen shows the order; another till changes it; the act is validated as shown.
    std::optional<QCoro::Task<bool>> row;
    std::optional<QCoro::Task<QJsonValue>> overpayment;
    std::optional<QCoro::Task<void>> credit;
    QPointer<DialogRefundBase> dialog;
    QPointer<DialogPaymentRefundBase> rowDialog;
    QPointer<OrderDialogGenerateCoupon> creditDialog;
    switch (entry) {
    case Entry::RowRefund:
        row.emplace(openPaymentRefundDialog(cashRow));
        rowDialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        ASSERT_TRUE(rowDialog);
        EXPECT_EQ(rowDialog->currentAmount(), "4200");
        change.make(*this, orderId);
        clearJournal();
        rowDialog->chooseMode("cash");
        rowDialog->findChild<QPushButton*>("refundValidate")->click();
        break;
    case Entry::RefundStep:
    case Entry::CouponStep:
    case Entry::AfterPayment: {
        const bool coupon = entry == Entry::CouponStep;
        if (entry == Entry::AfterPayment) {
            // The job decides on the order as this till last had it.
            change.make(*this, orderId);
            clearJournal();
            const QJsonObject paid{{"mode", "cash"}, {"status", "captured"}, {"balance", "credit"}};
            testenv::run(processActionAfterOrderPaid(paid, {}));
        } else {
            overpayment.emplace(openRefundDialog(coupon ? "coupon" : "refund"));
        }
        dialog = openDialog<DialogRefundBase>("dialogRefund");
        ASSERT_TRUE(dialog);
        if (entry == Entry::AfterPayment)
            break;
        if (coupon) {
            ASSERT_TRUE(dialog->couponStep());
            EXPECT_EQ(dialog->couponStep()->currentAmount(), "1200");
        } else {
            ASSERT_TRUE(dialog->refundStep());
            EXPECT_EQ(dialog->refundStep()->currentAmount(), "1200");
        }
        change.make(*this, orderId);
        clearJournal();
        if (coupon) {
            dialog->couponStep()->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
            dialog->couponStep()->findChild<QPushButton*>("validateButton")->click();
        } else {
            dialog->refundStep()->chooseMode("cash");
            dialog->refundStep()->findChild<QPushButton*>("refundValidate")->click();
        }
        break;
    }
    case Entry::CreditButton:
        credit.emplace(OrderDialogGenerateCoupon::present());
        creditDialog = openDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
        ASSERT_TRUE(creditDialog);
        EXPECT_EQ(creditDialog->findChild<QLabel*>("couponText")->text(),
                  i18n("order.generate_coupon_text", {{"amount", formatCents(1200)}}));
        change.make(*this, orderId);
        clearJournal();
        creditDialog->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
        creditDialog->validateButton()->click();
        break;
    }

    // Told, nothing given back, the screen on the order as it stands.
    const bool told = testenv::waitFor([&] { return toldChanged(lastBanner(), change.told); });
    EXPECT_TRUE(refundPosts(orderId).isEmpty());
    EXPECT_TRUE(couponPosts().isEmpty());
    ASSERT_TRUE(told) << lastBanner().toStdString();
    switch (entry) {
    case Entry::RowRefund: {
        const QString left = QString::number(change.cashRowLeft);
        ASSERT_TRUE(testenv::waitFor([&] {
            rowDialog = testenv::openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
            return rowDialog && rowDialog->currentAmount() == left;
        }));
        rowDialog->chooseMode("cash");
        rowDialog->findChild<QPushButton*>("refundValidate")->click();
        EXPECT_TRUE(testenv::run(std::move(*row)));
        break;
    }
    case Entry::RefundStep:
    case Entry::AfterPayment:
        ASSERT_TRUE(testenv::waitFor([&] {
            return dialog && dialog->refundStep()
                   && dialog->refundStep()->currentAmount() == QString::number(change.excess);
        }));
        dialog->refundStep()->chooseMode("cash");
        dialog->refundStep()->findChild<QPushButton*>("refundValidate")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
        if (overpayment) {
            EXPECT_EQ(testenv::run(std::move(*overpayment)), QJsonValue(true));
        }
        break;
    case Entry::CouponStep:
        ASSERT_TRUE(testenv::waitFor([&] {
            return dialog && dialog->couponStep()
                   && dialog->couponStep()->currentAmount() == QString::number(change.excess);
        }));
        // The e-mail typed before the order changed is still there: validated as it stands.
        EXPECT_EQ(dialog->couponStep()->findChild<QLineEdit*>("couponEmail")->text(), "a+b@example.com");
        dialog->couponStep()->findChild<QPushButton*>("validateButton")->click();
        EXPECT_EQ(testenv::run(std::move(*overpayment)), QJsonValue(true));
        break;
    case Entry::CreditButton: {
        const QString offered = i18n("order.generate_coupon_text", {{"amount", formatCents(change.excess)}});
        ASSERT_TRUE(testenv::waitFor([&] {
            creditDialog = testenv::openDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
            return creditDialog && creditDialog->findChild<QLabel*>("couponText")->text() == offered;
        }));
        // The e-mail typed before the order changed is still there: validated as it stands.
        EXPECT_EQ(creditDialog->findChild<QLineEdit*>("couponEmail")->text(), "a+b@example.com");
        creditDialog->validateButton()->click();
        testenv::run(std::move(*credit));
        break;
    }
    }

    // Validated again: what the order now holds, taken by the server.
    const bool coupon = entry == Entry::CouponStep || entry == Entry::CreditButton;
    const qint64 expected = entry == Entry::RowRefund ? change.cashRowLeft : change.excess;
    const QJsonArray posts = coupon ? couponPosts() : refundPosts(orderId);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"][coupon ? "amount_off" : "amount"], amount(expected));
    if (!coupon) {
        EXPECT_TRUE(testenv::waitFor([&] {
            for (const QJsonValue& p : paymentBox().get("list").toArray())
                if (p["balance"] == "debit" && p["amount"] == expected && p["status"] == "captured")
                    return true;
            return false;
        })) << "the server took the refund";
    }
}

// Every act that gives money back, against an order changed behind its screen: nothing reaches the
// server from the act, the cashier reads what changed, the screen shows the order as it stands, and
// validated again the act gives back what the order now holds, which the server takes.
TEST_F(GiveBackTableTest, EveryGiveBackMeetsAnOrderChangedBehindItsScreen)
{
    const Change changes[] = {
        {"another till paid 5.00",
         [](GiveBackE2eTest& t, const QString& id) {
             t.otherTillPays(id, {{"mode", "cash"}, {"amount", "5.0"}, {"status", "captured"}, {"balance", "credit"}});
         },
         i18n("order_money.change.overpaid", {{"amount", formatCents(1700)}}), 1700, 4200},
        {"another till's refund of 4.00 waits for its terminal",
         [](GiveBackE2eTest& t, const QString& id) {
             t.otherTillPays(id, {{"mode", "credit-card"},
                                  {"amount", "4.0"},
                                  {"status", "pending"},
                                  {"balance", "debit"},
                                  {"origin_payment", ""}});
         },
         i18n("order_money.change.refund_pending", {{"amount", formatCents(400)}}), 800, 3800},
        {"a credit note of 5.00 made on another till",
         [](GiveBackE2eTest& t, const QString& id) { t.otherTillCredits(id, 5.0); },
         i18nPlural("order_money.change.credit_note", 1, {{"amount", formatCents(500)}}), 700, 700},
        {"a refund of 3.00 made on another till",
         [](GiveBackE2eTest& t, const QString& id) {
             t.otherTillPays(id, {{"mode", "cash"},
                                  {"amount", "3.0"},
                                  {"status", "captured"},
                                  {"balance", "debit"},
                                  {"origin_payment", ""}});
         },
         i18n("order_money.change.overpaid", {{"amount", formatCents(900)}}), 900, 3900},
    };
    const struct
    {
        const char* what;
        Entry entry;
    } entries[] = {{"a payment row's refund", Entry::RowRefund},
                   {"the overpayment dialog's refund step", Entry::RefundStep},
                   {"the overpayment dialog's coupon step", Entry::CouponStep},
                   {"the credit button", Entry::CreditButton},
                   {"the after-payment job", Entry::AfterPayment}};
    for (const auto& entry : entries) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(entry.what) + ", " + change.what);
            runCell(entry.entry, change);
        }
    }
}

// 30.00 of teas paid 38.00 in cash; the 8.00 too much goes back to the card, and the terminal has not
// answered. The cash payment's own refund offers what the order may still give back (30.00), not the
// whole payment: the 8.00 is on its way back. The dialog says so, refuses more, and gives back 30.00.
TEST_F(GiveBackE2eTest, ARowsRefundBesideARefundOfTheExcessStillWaiting)
{
    neptingBox().put("token", "tok");
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    const QString orderId = paidOrder("cash", "38.0");
    const QJsonObject cash = paymentBox().get("list").toArray().first().toObject();

    QCoro::Task<QJsonValue> excess = openRefundDialog("refund");
    QPointer<DialogRefundBase> dialog = openDialog<DialogRefundBase>("dialogRefund");
    ASSERT_TRUE(dialog && dialog->refundStep());
    EXPECT_EQ(dialog->refundStep()->currentAmount(), "800");
    dialog->refundStep()->chooseMode("credit-card");
    dialog->refundStep()->setTerminalRefund(true);
    dialog->refundStep()->findChild<QPushButton*>("refundValidate")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("nepting", "transaction").size() == 1; }));
    ASSERT_TRUE(testenv::waitFor([] { return refundsUnderWayCents(paymentBox().get("list").toArray()) == 800; }));
    if (dialog && dialog->isVisible())
        dialog->reject();
    testenv::run(std::move(excess));
    clearJournal();

    QCoro::Task<bool> row = openPaymentRefundDialog(cash);
    auto* rowDialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
    ASSERT_TRUE(rowDialog);
    EXPECT_EQ(rowDialog->currentAmount(), "3000");
    auto* notice = rowDialog->findChild<QLabel*>("refundWaitingNotice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisibleTo(rowDialog));
    EXPECT_EQ(notice->text(), i18n("give_back.refund_waiting", {{"amount", formatCents(800)}}));
    rowDialog->chooseMode("cash");
    press(rowDialog, "C 3 8 0 0");
    rowDialog->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    EXPECT_TRUE(refundPosts(orderId).isEmpty());
    press(rowDialog, "C 3 0 0 0");
    rowDialog->findChild<QPushButton*>("refundValidate")->click();
    EXPECT_TRUE(testenv::run(std::move(row)));
    const QJsonArray posts = refundPosts(orderId);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"]["amount"], QJsonValue(30.0));
    EXPECT_EQ(posts[0]["body"]["origin_payment"], cash["_id"]);
    EXPECT_TRUE(testenv::waitFor([] {
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["balance"] == "debit" && p["amount"] == 3000)
                return p["status"] == "captured";
        return false;
    }));

    // The refund action itself holds the bound whoever hands it a record past it.
    const QJsonObject more = buildRefundRecord({.amount = "100",
                                                .paymentMode = "cash",
                                                .originPayment = cash["_id"].toString(),
                                                .refundMode = refund_modes::manual});
    EXPECT_FALSE(testenv::run(refundPayment(more, refund_modes::manual, shownOrderMoney())).recorded);
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    EXPECT_EQ(refundPosts(orderId).size(), 1);
}

// The payment page of either layout announces what is left of the excess after each credit note made
// from it: 54.00 paid for 30.00, a credit note of 12.34 from the overpayment dialog's coupon step
// (11.66 left), then the rest from the credit button (nothing left).
TEST_F(GiveBackE2eTest, ThePaymentPageAnnouncesTheExcessLeftAfterACreditNoteMadeFromIt)
{
    for (const char* model : {"A920", "E800"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        paidOrder("cash", "54.0");
        QPointer<QWidget> page = OrderPaymentPageController::render();
        ASSERT_TRUE(page);
        window.setCentralWidget(page);
        const auto shown = [&] {
            auto* button = page->findChild<QWidget*>("leftToPayButton");
            return button ? button->property("amountCents").toLongLong() : 1;
        };
        ASSERT_EQ(shown(), -2400);

        QCoro::Task<QJsonValue> step = openRefundDialog("coupon");
        QPointer<DialogRefundBase> dialog = openDialog<DialogRefundBase>("dialogRefund");
        ASSERT_TRUE(dialog && dialog->couponStep());
        dialog->couponStep()->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
        press(dialog->couponStep(), "C 1 2 3 4");
        dialog->couponStep()->findChild<QPushButton*>("validateButton")->click();
        EXPECT_EQ(testenv::run(std::move(step)), QJsonValue(true));
        EXPECT_TRUE(testenv::waitFor([&] { return shown() == -1166; })) << shown();

        QCoro::Task<void> credit = OrderDialogGenerateCoupon::present();
        auto* creditDialog = openDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
        ASSERT_TRUE(creditDialog);
        EXPECT_EQ(creditDialog->findChild<QLabel*>("couponText")->text(),
                  i18n("order.generate_coupon_text", {{"amount", formatCents(1166)}}));
        creditDialog->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
        creditDialog->validateButton()->click();
        testenv::run(std::move(credit));
        EXPECT_TRUE(testenv::waitFor([&] { return shown() == 0; })) << shown();
        delete page.data();
    }
}

// The page under a give-back dialog agrees with it: another till's refund of the whole excess waits
// for its terminal behind this till's page, which reads "too much paid 8.00"; the credit button's
// dialog reads the order and says the excess is on its way back, and the page then reads it settled,
// with the refund waiting named, on either layout.
TEST_F(GiveBackE2eTest, ThePageUnderAGiveBackDialogShowsTheOrderTheDialogShows)
{
    for (const char* model : {"A920", "E800"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        const QString orderId = paidOrder("cash", "38.0");
        QPointer<QWidget> page = OrderPaymentPageController::render();
        ASSERT_TRUE(page);
        window.setCentralWidget(page);
        const auto shown = [&] {
            auto* button = page->findChild<QWidget*>("leftToPayButton");
            return button ? button->property("amountCents").toLongLong() : 1;
        };
        ASSERT_EQ(shown(), -800);
        otherTillPays(orderId, {{"mode", "credit-card"},
                                {"amount", "8.0"},
                                {"status", "pending"},
                                {"balance", "debit"},
                                {"origin_payment", ""}});

        QCoro::Task<void> credit = OrderDialogGenerateCoupon::present();
        auto* creditDialog = openDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
        ASSERT_TRUE(creditDialog);
        EXPECT_EQ(creditDialog->findChild<QLabel*>("couponText")->text(), i18n("give_back.excess_on_its_way"));
        EXPECT_TRUE(testenv::waitFor([&] { return shown() == 0; })) << shown();
        EXPECT_TRUE(testenv::waitFor([&] { return page->findChild<QLabel*>("refundWaitingNotice") != nullptr; }));
        creditDialog->closeButton()->click();
        testenv::run(std::move(credit));
        delete page.data();
    }
}

// A refund of the excess whose terminal never answered (made before the till was started again: no
// road on this till waits for it) is read from the payments list by every screen that says nothing
// may go back: they say a refund of 12.00 waits for its terminal and that its row is removed if it
// did not go through, not that the order was not overpaid. Part of the excess waiting, the refund
// step offers the rest and says the same.
TEST_F(GiveBackE2eTest, AWaitingRefundIsNamedByTheScreensItHoldsBack)
{
    const QString waiting = i18n("give_back.refund_waiting", {{"amount", formatCents(1200)}});
    const QString orderId = paidOrder("cash", "42.0");
    otherTillPays(orderId, {{"mode", "credit-card"},
                            {"amount", "12.0"},
                            {"status", "pending"},
                            {"balance", "debit"},
                            {"origin_payment", ""}});
    testenv::run(fetchOrder(orderId));
    ASSERT_TRUE(refund_recorder::waiting().isEmpty());

    QCoro::Task<void> credit = OrderDialogGenerateCoupon::present();
    auto* creditDialog = openDialog<OrderDialogGenerateCoupon>("dialogGenerateCoupon");
    ASSERT_TRUE(creditDialog);
    EXPECT_EQ(creditDialog->findChild<QLabel*>("couponText")->text(), i18n("give_back.excess_on_its_way"));
    auto* notice = creditDialog->findChild<QLabel*>("refundWaitingNotice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), waiting);
    creditDialog->closeButton()->click();
    testenv::run(std::move(credit));

    for (const char* step : {"refund", "coupon"}) {
        SCOPED_TRACE(step);
        QCoro::Task<QJsonValue> asked = openRefundDialog(step);
        QPointer<DialogRefundBase> dialog = openDialog<DialogRefundBase>("dialogRefund");
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->refundStep() || dialog->couponStep());
        ASSERT_TRUE(dialog->findChild<QLabel*>("couponText"));
        EXPECT_EQ(dialog->findChild<QLabel*>("couponText")->text(), i18n("give_back.excess_on_its_way"));
        ASSERT_TRUE(dialog->findChild<QLabel*>("refundWaitingNotice"));
        EXPECT_EQ(dialog->findChild<QLabel*>("refundWaitingNotice")->text(), waiting);
        dialog->reject();
        testenv::run(std::move(asked));
    }

    for (const char* model : {"A920", "E800"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        ASSERT_TRUE(page);
        auto* pageNotice = page->findChild<QLabel*>("refundWaitingNotice");
        ASSERT_TRUE(pageNotice);
        EXPECT_EQ(pageNotice->text(), waiting);
    }

    // 5.00 of the excess on its way back: the refund step offers the 7.00 left and says why.
    const QString partOrder = paidOrder("cash", "42.0");
    otherTillPays(partOrder, {{"mode", "credit-card"},
                              {"amount", "5.0"},
                              {"status", "pending"},
                              {"balance", "debit"},
                              {"origin_payment", ""}});
    QCoro::Task<QJsonValue> asked = openRefundDialog("refund");
    QPointer<DialogRefundBase> dialog = openDialog<DialogRefundBase>("dialogRefund");
    ASSERT_TRUE(dialog && dialog->refundStep());
    EXPECT_EQ(dialog->refundStep()->currentAmount(), "700");
    auto* stepNotice = dialog->refundStep()->findChild<QLabel*>("refundWaitingNotice");
    ASSERT_TRUE(stepNotice);
    EXPECT_EQ(stepNotice->text(), i18n("give_back.refund_waiting", {{"amount", formatCents(500)}}));
    dialog->reject();
    testenv::run(std::move(asked));
    EXPECT_TRUE(couponPosts().isEmpty());
    EXPECT_EQ(refundPosts(orderId).size(), 0);
}
