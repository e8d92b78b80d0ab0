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

void receiveScan(const QString& code)
{
    try {
        dispatch(code);
    } catch (const std::exception& e) {
        // The listeners expect no answer: a scan the dispatcher cannot handle ends here.
        qCWarning(lcBarcodeInbound) << "scan dropped:" << e.what();
    }
}

void MethodChannelCallBarcodeScan::initMethodChannel(InboundCallback callback)
{
    methodChannelFlutterBarcodeScan().setMethodCallHandler(
        [callback = std::move(callback)](const MethodCall& call) { return handle(call, callback); });
}

QCoro::Task<QVariant> MethodChannelCallBarcodeScan::handle(MethodCall call, InboundCallback callback)
{
    if (call.method == u"scan_result")
        receiveScan(call.arguments.toString());
    if (callback)
        callback(QStringLiteral("ok"));
    co_return QVariant();
}
