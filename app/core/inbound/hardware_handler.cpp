#include "core/inbound/hardware_handler.h"

#include "core/channels/method_channel.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"

void MethodChannelCallHardware::initMethodChannel(InboundCallback callback)
{
    methodChannelFlutterHardware().setMethodCallHandler(
        [callback = std::move(callback)](const MethodCall& call) { return handle(call, callback); });
}

QCoro::Task<QVariant> MethodChannelCallHardware::handle(MethodCall call, InboundCallback callback)
{
    if (call.method == u"screen_off") {
        HiveHelper hive;
        hive.clearBox(QStringLiteral("account"));
        hive.clearBox(QStringLiteral("order"));
        uiServices().navigate(routes::login);
        if (callback)
            callback(QStringLiteral("ok"));
    }
    co_return QVariant();
}
