#pragma once
// What the refund tests against the demo back-end share: an E800 till (cash and card modes) whose
// card terminal is simulated and answers after 300 ms, a shown window for the dialogs, and orders of
// ten teas (30.00) already paid.

#include "core/store/hive_helper.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "support/dialog_recorder.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>

#include <chrono>

class RefundsFixture : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        testenv::setDeviceModel("E800");
        configBox().put("MERCHANT_CODE", "MC123");
        paymentModesBox().put(
            "list",
            QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}},
                       QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}, {"pos_allowed", true}}});
        startSimulator("E800");
        simulator->setAnswerDelay(std::chrono::milliseconds(300));
        window.resize(1280, 800);
        window.show();
    }

    // The device without a server-side terminal: its card refunds go to the card terminal, or nowhere.
    static void withoutServerTerminal()
    {
        QJsonObject device = devicesBox().get("current_device").toObject();
        device.remove("terminal");
        devicesBox().put("current_device", device);
    }

    // A current order of 30.00 (ten teas) paid as `paid`; gives the order's id.
    QString paidOrder(const char* mode, const char* amount)
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        QJsonObject payment{{"mode", mode}, {"amount", amount}, {"status", "captured"}, {"balance", "credit"}};
        const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(payment, false));
        EXPECT_TRUE(answer && (*answer)["success"].toBool());
        clearJournal();
        return id;
    }

    RecordingUiServices ui;
    QMainWindow window;
};
