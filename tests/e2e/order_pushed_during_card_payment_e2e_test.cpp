// Another order pushed to this till while it follows a card payment, against the demo back-end's real
// socket and the terminal simulator: the payment's screen stays (its wait, its terminal's time-out
// question, its order), the cashier is told an order waits, and the pushed order opens once the
// payment's attempt has ended.
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/payment/terminal_road.h"
#include "domain/realtime/realtime_handlers.h"
#include "support/api_paths.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/open_dialogs.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/payment_mode_panel.h"

#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}};

class OrderPushedDuringCardPaymentTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startTerminalTill("A920");
        DeploymentSettings settings;
        settings.realtimeUrl = backend().baseUrl();
        DeploymentSettings::setForTests(settings);
        testenv::run(initSocketIo());
        ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));
        ui.current = routes::orderPayments;
    }
    void TearDown() override
    {
        if (SocketIoClient* client = SocketIoHelper::instance().current())
            client->disconnectFromServer();
        SimulatedTerminalFixture::TearDown();
    }

    // Another till sends order `id` to this one.
    void pushOrderHere(const QString& id)
    {
        const QString serial = configBox().get("SN").toString();
        ASSERT_EQ(emitEvent(serial + ":order:redirect", QJsonObject{{"orderId", id}, {"serial_number", serial}}), 1);
    }
    QStringList bannerTexts() const
    {
        QStringList texts;
        for (const RecordedBanner& banner : ui.banners)
            texts << banner.text;
        return texts;
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
};

} // namespace

// The A920's terminal stays silent on a card payment of 10.00; the E800 sends it another order. The
// payment's order stays current and nothing navigates while the attempt goes on; the cashier reads that
// an order waits; the terminal's time-out question still comes; once the cashier finishes later, the
// pushed order opens.
TEST_F(OrderPushedDuringCardPaymentTest, ThePushedOrderWaitsForTheCardPaymentsEnd)
{
    const std::optional<QJsonValue> other = testenv::run(createOrder());
    const QString otherId = other ? (*other)["order"]["_id"].toString() : QString();
    ASSERT_FALSE(otherId.isEmpty());
    createTeaOrder();
    if (HasFatalFailure())
        return;
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);

    PaymentMode panel({.paymentModeSelected = kCard});
    press(&panel, "C 1 0 0 0");
    panel.findChild<QPushButton*>("validateKey")->click();
    QString paymentId;
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            paymentId = panel.paymentId();
            return !paymentId.isEmpty() && transactions().size() == 1
                   && store.clock().pending().contains(terminalTimings().poll);
        },
        10000));
    ASSERT_TRUE(panel.waitingDialog());

    pushOrderHere(otherId);
    const QString waiting = i18n("payment.terminal_outcome.order_waiting");
    // The cashier is told as the push is put aside: its handler has ended there, without fetching the
    // pushed order, which a road to its screen does before navigating.
    ASSERT_TRUE(testenv::waitFor([&] { return bannerTexts().contains(waiting); }));
    EXPECT_TRUE(requests(api("/pos/orders/" + otherId + "/fetch"), "GET").isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty()) << ui.routes.join(", ").toStdString();
    EXPECT_EQ(orderBox().get("id").toString(), orderId);
    EXPECT_TRUE(panel.addInProgress());
    EXPECT_TRUE(panel.waitingDialog()) << "the payment's wait goes on";

    // The terminal's time-out question comes, over the payment's own order.
    SuperDialog* limit = nullptr;
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(2s);
            return (limit = testenv::openDialog<SuperDialog>("terminalTimeLimitDialog")) != nullptr;
        },
        20000));
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_EQ(orderBox().get("id").toString(), orderId);
    limit->closeButton()->click();

    // Finished later: the payment stays pending on its order, and the pushed order opens.
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }));
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(orderBox().get("id").toString(), otherId);
    EXPECT_TRUE(updates(paymentId).isEmpty()) << "the payment stays pending";
}
