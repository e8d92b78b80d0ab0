// A card refund handed to a terminal, against the demo back-end and the terminal simulator: a payment
// row's refund handed to the server's terminal goes once, with its request key; one an answer says was
// not made is failed on record before the user is told it failed, one with no answer stays pending and
// is told as to check; the overpayment dialog's card refund ends once its road has (the server's
// terminal answered or did not, the card terminal's answer recorded) on both layouts, answering true
// only when the money went back, and a tap outside closes it while the terminal works, the refund
// going on.
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/payment/refunds.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/keypad.h"
#include "support/test_env.h"
#include "ui/common/dialog_layer.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/payment_openers.h"

#include "refunds_e2e.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

class RefundTerminalRoadsTest : public RefundsFixture
{
protected:
    enum class Terminal { Server, Card };

    // The device's terminal: the server's own (its record names one), or the card terminal it is
    // logged in to.
    void useTerminal(Terminal terminal)
    {
        QJsonObject device = devicesBox().get("current_device").toObject();
        device.remove("terminal");
        if (terminal == Terminal::Server)
            device.insert("terminal", QJsonObject{{"_id", "term_accueil"}, {"name", "TPE Accueil"}});
        devicesBox().put("current_device", device);
        neptingBox().put("token", "tok");
    }

    void serverTerminalAnswers(const char* outcome)
    {
        backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", outcome}});
    }

    static QJsonObject paymentWhere(const char* balance)
    {
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["balance"] == balance)
                return p.toObject();
        return {};
    }
    static QString refundStatus() { return paymentWhere("debit")["status"].toString(); }

    QJsonArray handOvers(const QString& paymentId)
    {
        return requests(api("/payments/" + paymentId + "/terminals"), "POST");
    }
    // The hand-overs the back-end made for `paymentId` (a repeat under the same key makes none).
    int handOversMade(const QString& paymentId)
    {
        int made = 0;
        for (const QJsonValue& h : backend().getJson("/__test/state")["data"]["paymentTerminalHandOvers"].toArray())
            made += h["payment"] == paymentId ? 1 : 0;
        return made;
    }

    // The row's own refund of 10.00 from `card`, validated: no refund is made by hand (a terminal takes it).
    // Gives whether the dialog opened.
    bool refundTenFromTheRow(const QJsonObject& card)
    {
        QCoro::Task<bool> row = openPaymentRefundDialog(card);
        auto* dialog = testenv::openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        EXPECT_TRUE(dialog);
        if (!dialog)
            return false;
        press(dialog, "C 1 0 0 0");
        dialog->findChild<QPushButton*>("refundValidate")->click();
        EXPECT_FALSE(testenv::run(std::move(row))) << "a terminal refund is no refund by hand";
        return true;
    }

    // The overpayment dialog on its refund step, as the after-payment job and the shortcut tile open
    // it; a card refund of `keys` is validated. Gives the dialog.
    large::DialogRefund* validateCardRefundOfTheExcess(const char* keys)
    {
        auto* dialog = ::openDialog<large::DialogRefund>("dialogRefund", 10000);
        EXPECT_TRUE(dialog);
        if (!dialog)
            return nullptr;
        DialogPaymentRefundBase* step = dialog->refundStep();
        EXPECT_TRUE(step);
        if (!step)
            return nullptr;
        step->chooseMode("credit-card");
        EXPECT_EQ(step->refundMode(), refund_modes::terminal);
        press(step, keys);
        step->findChild<QPushButton*>("refundValidate")->click();
        return dialog;
    }

    RecordingDomainDialogs dialogs;
};

} // namespace

// A payment row's card refund handed to the server's terminal: every try carries the same request key
// whatever the terminal does (Qt sends a keyed post again on a cut line), one hand-over on the server
// when the post reaches it. A refund an answer says was not made (the terminal refused, the server's
// 400, 404 or 422) is failed on record by the time the user is told it failed, and no longer holds back
// the payment; one no answer says anything of (the line cut, a 5xx, a 409 or 429) may still be made by
// the terminal: it stays pending, holding back what it may give, and the user is told it is to check.
TEST_F(RefundTerminalRoadsTest, ARowsRefundHandedToTheServerTerminalGoesOnceAndFailsOnlyWhenNotMade)
{
    useTerminal(Terminal::Server);
    enum class Told { Nothing, Failed, ToCheck };
    const struct
    {
        const char* what;
        const char* outcome; // the demo terminal's, for a hand-over that reaches it
        int failStatus;      // the next hand-over answered with this status instead; 0: none
        const char* status;  // the refund's, at the end
        Told told;
        qint64 stillRefundable; // of the 30.00 card payment
        int handOvers;
    } cases[] = {{"approved", "approved", 0, "captured", Told::Nothing, 2000, 1},
                 {"the terminal refuses", "refused", 0, "failed", Told::Failed, 3000, 1},
                 {"the server's 400", "approved", 400, "failed", Told::Failed, 3000, 0},
                 {"the server's 404", "approved", 404, "failed", Told::Failed, 3000, 0},
                 {"the server's 422", "approved", 422, "failed", Told::Failed, 3000, 0},
                 {"the same key still at work: 409", "approved", 409, "pending", Told::ToCheck, 2000, 0},
                 {"a 429", "approved", 429, "pending", Told::ToCheck, 2000, 0},
                 {"the server's own error: 500", "approved", 500, "pending", Told::ToCheck, 2000, 0},
                 {"the line cut", "none", 0, "pending", Told::ToCheck, 2000, 1},
                 {"a gateway's 502", "approved", 502, "pending", Told::ToCheck, 2000, 0},
                 {"a 503", "approved", 503, "pending", Told::ToCheck, 2000, 0},
                 {"a gateway's 504", "approved", 504, "pending", Told::ToCheck, 2000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serverTerminalAnswers(c.outcome);
        const QString orderId = paidOrder("credit-card", "30.0");
        const QJsonObject card = paymentWhere("credit");
        if (c.failStatus != 0)
            failNext("POST", api("/payments/*"), c.failStatus);
        dialogs.opened.clear();
        QString statusWhenTold;
        dialogs.onOpen = [&statusWhenTold](const OpenedDialog& opened) {
            if (opened.kind == u"payment_status")
                statusWhenTold = refundStatus();
        };

        ASSERT_TRUE(refundTenFromTheRow(card));

        const QString refundId = paymentWhere("debit")["_id"].toString();
        ASSERT_FALSE(refundId.isEmpty());
        const QJsonArray sent = handOvers(refundId);
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent[0]["body"]["terminal"], "term_accueil");
        EXPECT_FALSE(sent[0]["headers"]["idempotency-key"].toString().isEmpty());
        for (const QJsonValue& again : sent) {
            EXPECT_EQ(again["body"], sent[0]["body"]);
            EXPECT_EQ(again["headers"]["idempotency-key"], sent[0]["headers"]["idempotency-key"]);
        }
        EXPECT_EQ(handOversMade(refundId), c.handOvers);

        ASSERT_TRUE(testenv::waitFor([&] { return refundStatus() == c.status; })) << refundStatus().toStdString();
        switch (c.told) {
        case Told::Nothing:
            EXPECT_FALSE(dialogs.kinds().contains("payment_status"));
            break;
        case Told::Failed:
            ASSERT_EQ(dialogs.kinds().count("payment_status"), 1);
            EXPECT_EQ(dialogs.opened.last().told["success"], false);
            EXPECT_EQ(dialogs.opened.last().told["message"], i18n("payment.payment_failed"));
            EXPECT_EQ(statusWhenTold, "failed");
            break;
        case Told::ToCheck:
            ASSERT_EQ(dialogs.kinds().count("payment_status"), 1);
            EXPECT_EQ(dialogs.opened.last().told["message"],
                      i18n("payment.terminal_outcome.refund_unknown", {{"amount", formatCents(1000)}}));
            EXPECT_EQ(statusWhenTold, "pending");
            EXPECT_TRUE(requests(api("/orders/" + orderId + "/payments/" + refundId), "POST").isEmpty())
                << "a refund the terminal may still make is not failed on record";
            break;
        }
        EXPECT_EQ(refundBoundFor(card, paymentBox().get("list").toArray()), c.stillRefundable);
    }
}

// An A920's row refund sent to its card terminal, which gives no answer: once a sale's result limit has
// passed, the cashier is told the refund is to check (its dialog was closed when it was handed over),
// and it stays followed and pending: the answer coming later is still recorded.
TEST_F(RefundTerminalRoadsTest, ACardTerminalRefundWithNoAnswerIsToldToCheck)
{
    testenv::setDeviceModel("A920");
    useTerminal(Terminal::Card);
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    paidOrder("credit-card", "30.0");
    const QJsonObject card = paymentWhere("credit");
    dialogs.opened.clear();

    ASSERT_TRUE(refundTenFromTheRow(card));
    ASSERT_TRUE(testenv::waitFor([] { return refund_recorder::waiting().size() == 1; }));
    const QString refundId = refund_recorder::waiting().first();
    EXPECT_FALSE(dialogs.kinds().contains("payment_status")) << "nothing is known yet";

    store.clock().advance(terminalTimings().resultLimit - 1s);
    testenv::processEvents();
    EXPECT_FALSE(dialogs.kinds().contains("payment_status")) << "the terminal may still answer";
    store.clock().advance(1s);
    ASSERT_TRUE(testenv::waitFor([&] { return dialogs.kinds().contains("payment_status"); }));
    EXPECT_EQ(dialogs.opened.last().told["success"], false);
    EXPECT_EQ(dialogs.opened.last().told["message"],
              i18n("payment.terminal_outcome.refund_unknown", {{"amount", formatCents(1000)}}));
    EXPECT_EQ(refundStatus(), "pending");
    EXPECT_EQ(refund_recorder::waiting(), QStringList{refundId}) << "still followed";

    testenv::run(simulator->sendNeptingCall(
        "result_nepting_transaction_refund",
        QVariant(
            QJsonObject{{"MERCHANT_PRIVATE_DATA", refundId}, {"POS_FINAL_AMOUNT", "1000"}, {"GLOBAL_STATUS", "1"}})));
    EXPECT_TRUE(testenv::waitFor([] { return refundStatus() == u"captured"; }, 10000)) << refundStatus().toStdString();
    EXPECT_TRUE(refund_recorder::waiting().isEmpty());
    simulator->setOutcome(TerminalSimulator::Outcome::Approved);
}

// The card terminal made the refund, but its result never reached the server (the line dropped on
// every try): the refund stays followed and pending, and the cashier is told it is to check, neither
// made nor failed. The same result heard again is then recorded, and the refund forgotten.
TEST_F(RefundTerminalRoadsTest, ACardRefundWhoseResultIsNotRecordedStaysFollowedAndIsToCheck)
{
    testenv::setDeviceModel("A920");
    useTerminal(Terminal::Card);
    const QString orderId = paidOrder("credit-card", "30.0");
    const QJsonObject card = paymentWhere("credit");
    dialogs.opened.clear();
    ui.banners.clear();
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + orderId + "/payments/*"),
                      .times = -1,
                      .mode = FailMode::Drop});

    ASSERT_TRUE(refundTenFromTheRow(card));
    ASSERT_TRUE(testenv::waitFor([] { return refund_recorder::waiting().size() == 1; }));
    const QString refundId = refund_recorder::waiting().first();
    // The result is heard, then its update tried again and again on the app clock.
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(2s);
            return dialogs.kinds().contains("payment_status");
        },
        20000));
    EXPECT_EQ(dialogs.opened.last().told["message"],
              i18n("payment.terminal_outcome.refund_not_recorded", {{"amount", formatCents(1000)}}));
    EXPECT_EQ(refund_recorder::waiting(), QStringList{refundId}) << "still followed";
    for (const RecordedBanner& banner : ui.banners)
        EXPECT_NE(banner.text, i18n("payment.terminal_outcome.refund_refused", {{"amount", formatCents(1000)}}));
    backend().deleteJson("/__test/fail");
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    EXPECT_EQ(refundStatus(), "pending");

    testenv::run(simulator->sendNeptingCall(
        "result_nepting_transaction_refund",
        QVariant(
            QJsonObject{{"MERCHANT_PRIVATE_DATA", refundId}, {"POS_FINAL_AMOUNT", "1000"}, {"GLOBAL_STATUS", "1"}})));
    EXPECT_TRUE(testenv::waitFor([] { return refundStatus() == u"captured"; }, 10000)) << refundStatus().toStdString();
    EXPECT_TRUE(refund_recorder::waiting().isEmpty());
}

// The overpayment dialog's card refund of the excess (30.00 paid 35.00 in cash) on both layouts' devices
// and each terminal road: the refund recorded, the dialog ends with the road, answering as after a
// refund by hand only when the terminal gave the money back. Refused (failed on record with the amount
// it was posted with) or with no answer (pending, to check), it answers nothing, so that its opener
// (the leave-order guard, the after-payment job) does not go on as if the excess had gone back.
TEST_F(RefundTerminalRoadsTest, TheOverpaymentDialogsCardRefundEndsWithItsRoad)
{
    const struct
    {
        const char* what;
        Terminal terminal;
        const char* outcome;                  // the server terminal's
        TerminalSimulator::Outcome terminal2; // the card terminal's
        const char* status;                   // the refund's, at the end
        bool answersDone;
    } roads[] = {
        {"server terminal approves", Terminal::Server, "approved", TerminalSimulator::Outcome::Approved, "captured",
         true},
        {"server terminal refuses", Terminal::Server, "refused", TerminalSimulator::Outcome::Approved, "failed", false},
        {"server terminal's line cut", Terminal::Server, "none", TerminalSimulator::Outcome::Approved, "pending",
         false},
        {"card terminal approves", Terminal::Card, "approved", TerminalSimulator::Outcome::Approved, "captured", true},
        {"card terminal refuses", Terminal::Card, "approved", TerminalSimulator::Outcome::Refused, "failed", false},
        {"card terminal abandons", Terminal::Card, "approved", TerminalSimulator::Outcome::Abandoned, "failed", false},
    };
    for (const char* model : {"A920", "E800"}) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(model) + ", " + road.what);
            testenv::setDeviceModel(model);
            useTerminal(road.terminal);
            serverTerminalAnswers(road.outcome);
            simulator->setOutcome(road.terminal2);
            simulator->clearCalls();
            ui.banners.clear();
            paidOrder("cash", "35.0");
            ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(-500));

            QCoro::Task<QJsonValue> asked = large::DialogRefund::ask(refund_steps::refund);
            QPointer<large::DialogRefund> dialog = validateCardRefundOfTheExcess("C 5 0 0");
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 10000));
            const QJsonValue answer = testenv::run(std::move(asked));
            if (road.answersDone)
                EXPECT_EQ(answer, QJsonValue(true));
            else
                EXPECT_TRUE(answer.isNull() || answer.isUndefined())
                    << "answered " << answer.toVariant().toString().toStdString();

            ASSERT_TRUE(testenv::waitFor([&] { return refundStatus() == road.status; }))
                << refundStatus().toStdString();
            const QJsonObject refund = paymentWhere("debit");
            EXPECT_EQ(refund["amount"], QJsonValue(500));
            if (road.terminal == Terminal::Server) {
                EXPECT_EQ(handOversMade(refund["_id"].toString()), 1);
                EXPECT_TRUE(simulator->calls("nepting", "transaction").isEmpty());
            } else {
                EXPECT_EQ(simulator->calls("nepting", "transaction").size(), 1);
                EXPECT_TRUE(refund_recorder::waiting().isEmpty());
                if (!road.answersDone) {
                    QStringList banners;
                    for (const RecordedBanner& banner : ui.banners)
                        banners << banner.text;
                    EXPECT_TRUE(banners.contains(
                        i18n("payment.terminal_outcome.refund_refused", {{"amount", formatCents(500)}})))
                        << banners.join(" | ").toStdString();
                }
            }
        }
    }
    simulator->setOutcome(TerminalSimulator::Outcome::Approved);
}

// While the terminal works, a tap outside closes the overpayment dialog without an answer; the refund
// goes on and its outcome is recorded all the same.
TEST_F(RefundTerminalRoadsTest, ATapOutsideClosesTheOverpaymentDialogWhileTheTerminalWorks)
{
    const struct
    {
        const char* what;
        Terminal terminal;
    } roads[] = {{"server terminal", Terminal::Server}, {"card terminal", Terminal::Card}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        useTerminal(road.terminal);
        serverTerminalAnswers("approved");
        paidOrder("cash", "35.0");
        // The server's terminal takes its time; the card terminal answers when the test says.
        latency(road.terminal == Terminal::Server ? 1500ms : 0ms);
        simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);

        QCoro::Task<QJsonValue> asked = large::DialogRefund::ask(refund_steps::refund);
        QPointer<large::DialogRefund> dialog = validateCardRefundOfTheExcess("C 5 0 0");
        ASSERT_TRUE(dialog);
        if (road.terminal == Terminal::Server)
            ASSERT_TRUE(testenv::waitFor(
                [&] { return !journal().isEmpty() && paths(journal()).last().endsWith("/terminals"); }));
        else
            ASSERT_TRUE(testenv::waitFor([&] { return !refund_recorder::waiting().isEmpty(); }));
        ASSERT_TRUE(dialog && dialog->isVisible());
        DialogLayer* layer = DialogLayer::find(&window);
        ASSERT_TRUE(layer);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
        ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }));
        const QJsonValue answer = testenv::run(std::move(asked));
        EXPECT_TRUE(answer.isNull() || answer.isUndefined());

        // The refund's outcome still lands on it.
        if (road.terminal == Terminal::Card) {
            const QString refundId = refund_recorder::waiting().first();
            testenv::run(simulator->sendNeptingCall("result_nepting_transaction_refund",
                                                    QVariant(QJsonObject{{"MERCHANT_PRIVATE_DATA", refundId},
                                                                         {"POS_FINAL_AMOUNT", "500"},
                                                                         {"GLOBAL_STATUS", "1"}})));
        }
        EXPECT_TRUE(testenv::waitFor([] { return refundStatus() == u"captured"; }, 10000))
            << refundStatus().toStdString();
        latency(0ms);
        simulator->setOutcome(TerminalSimulator::Outcome::Approved);
    }
}
