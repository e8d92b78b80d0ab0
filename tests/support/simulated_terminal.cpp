#include "support/simulated_terminal.h"

#include "core/channels/method_channel.h"
#include "core/inbound/inbound_handlers.h"
#include "core/platform.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/test_env.h"

#include <QJsonObject>

#include <gtest/gtest.h>

void SimulatedTerminalFixture::TearDown()
{
    EXPECT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    simulator.reset();
    for (const QString& channel :
         {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
        binaryMessenger().setMessageHandler(channel, {});
    LoggedInBackendFixture::TearDown();
}

void SimulatedTerminalFixture::startSimulator(const QString& model)
{
    simulator.reset();
    TerminalSimulatorOptions options;
    options.model = model;
    simulator = std::make_unique<TerminalSimulator>(options);
    simulator->install();
    testenv::run(registerInboundChannelHandlers());
}

void SimulatedTerminalFixture::createTeaOrder()
{
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    orderId = created ? (*created)["order"]["_id"].toString() : QString();
    ASSERT_FALSE(orderId.isEmpty());
    const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
    ASSERT_TRUE(testenv::run(addLines(lines)));
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(3000));
    clearJournal();
}

void SimulatedTerminalFixture::startTerminalTill(const QString& model)
{
    testenv::setDesktop(false);
    testenv::setDeviceModel(model);
    configBox().put("MERCHANT_CODE", "7654321");
    neptingBox().put("token", "sim-token-" + model);
    startSimulator(model);
}

const QJsonArray SimulatedTerminalFixture::posts()
{
    return requests(api("/orders/" + orderId + "/payment-json"), "POST");
}

const QJsonArray SimulatedTerminalFixture::updates(const QString& paymentId)
{
    return requests(api("/orders/" + orderId + "/payments/" + paymentId), "POST");
}

const QJsonArray SimulatedTerminalFixture::transactions() const
{
    QJsonArray out;
    for (const auto& call : simulator->calls("nepting", "transaction"))
        out.append(call.arguments);
    return out;
}

int SimulatedTerminalFixture::logged(const QString& message)
{
    int count = 0;
    for (const QJsonValue& entry : logBox().values())
        count += entry["message"].toString() == message;
    return count;
}
