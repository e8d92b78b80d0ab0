#include "core/inbound/inbound_handlers.h"

#include "core/inbound/barcode_scan_handler.h"
#include "core/inbound/hardware_handler.h"
#include "core/inbound/nepting_handler.h"

namespace {
void ignore(const QString&) {}
} // namespace

void initMethodChannelFlutterBarcodeScan() { MethodChannelCallBarcodeScan::initMethodChannel(ignore); }
void initMethodChannelFlutterNepting() { MethodChannelCallNepting::initMethodChannel(ignore); }
void initMethodChannelFlutterHardware() { MethodChannelCallHardware::initMethodChannel(ignore); }

QCoro::Task<void> registerInboundChannelHandlers()
{
    initMethodChannelFlutterHardware();
    initMethodChannelFlutterNepting();
    initMethodChannelFlutterBarcodeScan();
    co_return;
}
