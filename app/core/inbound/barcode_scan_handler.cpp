#include "core/inbound/barcode_scan_handler.h"

#include "core/channels/method_channel.h"
#include "core/event_bus.h"
#include "core/events.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBarcodeInbound, "pos.inbound.barcode")

namespace {
ScanDispatcher& dispatcher()
{
    static ScanDispatcher current;
    return current;
}

void dispatch(const QString& code)
{
    if (dispatcher())
        dispatcher()(code);
    else
        eventBus().fire(ScanResult{code});
}
} // namespace

void setScanDispatcher(ScanDispatcher d) { dispatcher() = std::move(d); }

void MethodChannelCallBarcodeScan::initMethodChannel(InboundCallback callback)
{
    methodChannelFlutterBarcodeScan().setMethodCallHandler(
        [callback = std::move(callback)](const MethodCall& call) { return handle(call, callback); });
}

QCoro::Task<QVariant> MethodChannelCallBarcodeScan::handle(MethodCall call, InboundCallback callback)
{
    if (call.method == u"scan_result") {
        try {
            dispatch(call.arguments.toString());
        } catch (const std::exception& e) {
            // A scan the dispatcher cannot handle is dropped; the listener expects no answer.
            qCWarning(lcBarcodeInbound) << "scan dropped:" << e.what();
        }
    }
    if (callback)
        callback(QStringLiteral("ok"));
    co_return QVariant();
}
