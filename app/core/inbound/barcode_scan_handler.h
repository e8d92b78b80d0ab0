#pragma once
// Scanned codes handed over by a barcode listener (the Windows runner's keyboard wedge, the desktop's
// key filter, or native scanner code). The handler only passes the text on to the scan dispatcher.

#include "core/channels/standard_codec.h"
#include "core/inbound/nepting_handler.h"

#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>

// Where scanned texts go. The default fires `ScanResult{code}` on the bus; the domain's dispatcher
// replaces it once it exists. An empty function restores the default.
using ScanDispatcher = std::function<void(const QString& code)>;
void setScanDispatcher(ScanDispatcher dispatcher);

// One scanned code, whichever listener read it: goes to the scan dispatcher. A code the dispatcher
// cannot handle is dropped with a warning; nothing is thrown back to the listener.
void receiveScan(const QString& code);

class MethodChannelCallBarcodeScan
{
public:
    static void initMethodChannel(InboundCallback callback);
    static QCoro::Task<QVariant> handle(MethodCall call, InboundCallback callback);
};
