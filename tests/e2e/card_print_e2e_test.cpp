// Closing a card imprint against the demo back-end and the terminal simulator: the closing sent once
// with the amount in cents, the update each layout posts, a result of another reservation ignored, a
// result recorded after the dialog has gone, a refused update reported and recorded again, the time
// limit after which the closing may be sent again, and an amount above the reservation refused.
#include "core/channels/method_channel.h"
#include "core/clock.h"
#include "core/inbound/inbound_handlers.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_print.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/dialog_card_print.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

class CardPrintE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        useModel("A920");
        configBox().put("MERCHANT_CODE", "MC-42");
        neptingBox().put("token", "nepting-token");
        TerminalSimulatorOptions options;
        options.model = "A920";
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
        testenv::run(registerInboundChannelHandlers());

        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 20}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        // A pre-authorisation of 50.00 the terminal reserved earlier.
        QJsonObject imprint{{"mode", "credit-card"},
                            {"amount", "50.0"},
                            {"status", "charged"},
                            {"is_cardprint", true},
                            {"metadata", QJsonObject{{"RESERVATION_ID", "RES-1"}, {"MERCHANT_TRS_ID", "trs-1"}}}};
        const std::optional<QJsonValue> added = testenv::run(addPaymentToOrder(imprint));
        ASSERT_TRUE(added && (*added)["success"].toBool());
        payment = (*added)["payment"].toObject();
        paymentId = payment["_id"].toString();
        ASSERT_EQ(payment["amount"], QJsonValue(5000));
        clearJournal();
    }

    void TearDown() override
    {
        simulator.reset();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
        LoggedInBackendFixture::TearDown();
    }

    void useModel(const QString& model)
    {
        testenv::setDeviceModel(model);
        configBox().put("SN", model + "SERIAL01");
    }

    QJsonArray closings() const
    {
        QJsonArray found;
        for (const TerminalSimulator::Call& call : simulator->calls("nepting", "close_cardprint_transaction"))
            found.append(call.arguments);
        return found;
    }
    QJsonArray updates() { return requests(api("/orders/" + orderId + "/payments/" + paymentId), "POST"); }

    void result(const QString& reservation, const QString& status, const QString& finalAmount)
    {
        testenv::run(simulator->sendNeptingCall("result_nepting_closing_transaction",
                                                QVariantMap{{"RESERVATION_ID", reservation},
                                                            {"MERCHANT_TRANS_ID", "trs-1"},
                                                            {"GLOBAL_STATUS", status},
                                                            {"POS_FINAL_AMOUNT", finalAmount}}));
    }

    static void press(QWidget* dialog, const QString& keys)
    {
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            auto* button = dialog->findChild<QPushButton*>("key_" + key);
            ASSERT_TRUE(button) << key.toStdString();
            button->click();
        }
    }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
    QString orderId;
    QJsonObject payment;
    QString paymentId;
};

} // namespace

TEST_F(CardPrintE2eTest, ImprintOfFiftyClosedAtThirtyFiveOnEachLayout)
{
    struct Case
    {
        const char* model;
        QString amount;
    };
    for (const Case& c : {Case{"A920", "35.00"}, Case{"E800", "35.0"}}) {
        SCOPED_TRACE(c.model);
        useModel(c.model);
        simulator->clearCalls();
        clearJournal();
        neptingBox().put("cardprintClosings", QJsonArray());
        std::optional<QJsonObject> handed;
        std::unique_ptr<DialogCardPrintFrame> dialog;
        if (QString(c.model) == "A920")
            dialog = std::make_unique<phone::DialogCardPrint>(payment, [&](QJsonObject u) { handed = u; });
        else
            dialog = std::make_unique<large::DialogCardPrint>(payment, [&](QJsonObject u) { handed = u; });
        dialog->show();
        dialog->findChild<QPushButton*>("cardPrintFill")->click();
        EXPECT_EQ(dialog->findChild<QLabel*>("cardPrintDisplay")->text(), formatCents(5000));
        press(dialog.get(), "C 3 5 0 0");
        dialog->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return handed.has_value(); }, 10000));

        const QJsonArray sent = closings();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0]["amount"], QJsonValue("3500"));
        EXPECT_EQ(sent[0]["reservationId"], QJsonValue("RES-1"));
        EXPECT_EQ(sent[0]["merchantTransId"], QJsonValue("trs-1"));
        // The simulator's journal masks the token; that it is sent is what counts.
        EXPECT_EQ(sent[0]["token"], QJsonValue("***"));
        EXPECT_EQ(sent[0]["isProd"], QJsonValue(true));
        EXPECT_EQ(sent[0]["merchantCode"], QJsonValue("MC-42"));
        const QJsonArray posted = updates();
        ASSERT_EQ(posted.size(), 1);
        const QJsonObject body = posted[0]["body"].toObject();
        EXPECT_EQ(body["amount"].toString(), c.amount);
        EXPECT_EQ(body["status"], QJsonValue("captured"));
        EXPECT_EQ(body["metadata"]["RESERVATION_ID"], QJsonValue("RES-1"));
        EXPECT_EQ(body["charged_on"].toString().size(), 19);
        EXPECT_EQ(handed->value("amount"), body["amount"]);
        EXPECT_FALSE(dialog->isVisible());
        const QJsonArray list = paymentBox().get("list").toArray();
        ASSERT_FALSE(list.isEmpty());
        EXPECT_EQ(list.last()["status"], QJsonValue("captured"));
        EXPECT_EQ(list.last()["amount"], QJsonValue(3500));
        // Back to a reserved imprint for the next layout.
        testenv::run(updateOrderPayment(paymentId, QJsonObject{{"status", "charged"}, {"amount", "50.0"}}));
    }
}

TEST_F(CardPrintE2eTest, OnlyTheResultOfItsReservationIsAppliedAndOnlyOnce)
{
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    phone::DialogCardPrint dialog(payment, {});
    dialog.show();
    auto* cancel = dialog.findChild<QPushButton*>("cardPrintCancel");
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closings().size() == 1; }));
    EXPECT_EQ(closings().at(0)["amount"], QJsonValue("0"));
    // Waiting for the result: a second tap sends nothing.
    EXPECT_FALSE(cancel->isEnabled());
    cancel->click();
    EXPECT_TRUE(dialog.findChild<QLabel*>("cardPrintWaiting")->isVisible());

    result("RES-OTHER", "1", "1000");
    QTest::qWait(200);
    EXPECT_TRUE(updates().isEmpty());
    EXPECT_TRUE(dialog.isVisible());

    result("RES-1", "1", "0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10000));
    result("RES-1", "1", "0");
    QTest::qWait(200);
    ASSERT_EQ(updates().size(), 1);
    EXPECT_EQ(updates().at(0)["body"]["amount"], QJsonValue("0.00"));
    EXPECT_EQ(closings().size(), 1);
}

TEST_F(CardPrintE2eTest, AResultAfterTheDialogClosedIsStillRecorded)
{
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    {
        large::DialogCardPrint dialog(payment, {});
        dialog.show();
        dialog.findChild<QPushButton*>("cardPrintCancel")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return closings().size() == 1; }));
    }
    result("RES-1", "3", "0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates().size() == 1; }, 10000));
    EXPECT_EQ(updates().at(0)["body"]["status"], QJsonValue("failed"));
    // The large layout writes the shortest decimal.
    EXPECT_EQ(updates().at(0)["body"]["amount"], QJsonValue("0.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paymentBox().get("list")[0]["status"] == QJsonValue("failed"); }));
    EXPECT_TRUE(neptingBox().get("cardprintClosings").toArray().isEmpty());
}

TEST_F(CardPrintE2eTest, ARefusedUpdateIsReportedAndRecordedAgainOnRetry)
{
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + orderId + "/payments/" + paymentId),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Paiement verrouillé"}}});
    std::optional<QJsonObject> handed;
    phone::DialogCardPrint dialog(payment, [&](QJsonObject u) { handed = u; });
    dialog.show();
    dialog.findChild<QPushButton*>("cardPrintFill")->click();
    press(&dialog, "C 3 5 0 0");
    dialog.findChild<QPushButton*>("validateKey")->click();
    auto* retry = dialog.findChild<QPushButton*>("cardPrintRetry");
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry->isVisible(); }, 10000));
    EXPECT_EQ(dialog.findChild<QLabel*>("cardPrintRefused")->text(), "Paiement verrouillé");
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, "Paiement verrouillé");
    EXPECT_FALSE(handed);
    EXPECT_TRUE(dialog.isVisible());
    // The result is kept: nothing is sent to the terminal again.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("validateKey")->isEnabled());

    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.has_value(); }, 10000));
    EXPECT_EQ(closings().size(), 1);
    const QJsonArray posted = updates();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0]["body"], posted[1]["body"]);
    EXPECT_EQ(handed->value("amount"), QJsonValue("35.00"));
}

TEST_F(CardPrintE2eTest, AfterTheTimeLimitTheClosingMaySendAgain)
{
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    EXPECT_EQ(testenv::run(CardPrintRecorder::instance().sendClosing(payment, 0, Layout::Phone)),
              CardPrintRecorder::SendOutcome::Sent);
    EXPECT_EQ(testenv::run(CardPrintRecorder::instance().sendClosing(payment, 0, Layout::Phone)),
              CardPrintRecorder::SendOutcome::AlreadyWaiting);
    store.clock().advance(kCardPrintTimeLimit + 1s);
    EXPECT_FALSE(CardPrintRecorder::instance().waiting(paymentId));
    EXPECT_EQ(testenv::run(CardPrintRecorder::instance().sendClosing(payment, 0, Layout::Phone)),
              CardPrintRecorder::SendOutcome::Sent);
    EXPECT_EQ(closings().size(), 2);
}

TEST_F(CardPrintE2eTest, AnAmountAboveTheReservationIsRefusedWithABanner)
{
    large::DialogCardPrint dialog(payment, {});
    dialog.show();
    dialog.findChild<QPushButton*>("cardPrintFill")->click();
    // Keys append to the reserved amount: 5000 then "0" is 500.00.
    press(&dialog, "0");
    dialog.findChild<QPushButton*>("validateKey")->click();
    QTest::qWait(100);
    EXPECT_TRUE(closings().isEmpty());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_TRUE(ui.banners.last().text.contains(payment["amount_formatted"].toString()));
    // "C" then validate with nothing typed sends nothing either.
    press(&dialog, "C");
    EXPECT_EQ(dialog.findChild<QLabel*>("cardPrintDisplay")->text(), "0");
    dialog.findChild<QPushButton*>("validateKey")->click();
    QTest::qWait(100);
    EXPECT_TRUE(closings().isEmpty());
}

TEST(CardPrintUpdate, StatusAndAmountFollowTheResult)
{
    const QDateTime at(QDate(2026, 3, 1), QTime(10, 5, 0));
    struct Case
    {
        QJsonObject result;
        Layout layout;
        QString amount;
        QString status;
    };
    const QList<Case> cases{
        {{{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "1250"}}, Layout::Phone, "12.50", "captured"},
        {{{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "1250"}}, Layout::Large, "12.5", "captured"},
        {{{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "1200"}}, Layout::Large, "12.0", "captured"},
        {{{"GLOBAL_STATUS", "4"}, {"POS_FINAL_AMOUNT", "0"}}, Layout::Phone, "0.00", "failed"},
        {{{"GLOBAL_STATUS", "9"}, {"POS_FINAL_AMOUNT", "1250"}}, Layout::Phone, "12.50", "pending"},
        // Without a final amount: the reserved one, and failed whatever the status.
        {{{"GLOBAL_STATUS", "1"}}, Layout::Large, "50.0", "failed"},
        {{{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", QJsonValue()}}, Layout::Phone, "50.00", "failed"},
        {{{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", ""}}, Layout::Phone, "50.00", "failed"},
    };
    for (const Case& c : cases) {
        const QJsonObject update = buildCardPrintUpdate(c.result, 5000, c.layout, at);
        EXPECT_EQ(update["amount"].toString(), c.amount);
        EXPECT_EQ(update["status"].toString(), c.status);
        EXPECT_EQ(update["metadata"].toObject(), c.result);
        EXPECT_EQ(update["charged_on"].toString(), at.toString("yyyy-MM-dd HH:mm:ss"));
    }
}
