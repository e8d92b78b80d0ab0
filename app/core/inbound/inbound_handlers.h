#pragma once
// The three inbound channels set up during start-up loading. Their callbacks do nothing: the handlers
// act on the store, the bus and the navigation themselves.

#include <QCoroTask>

void initMethodChannelFlutterBarcodeScan();
void initMethodChannelFlutterNepting();
void initMethodChannelFlutterHardware();

// All three, in the form the start-up loading awaits (StartupHooks::registerChannelHandlers).
QCoro::Task<void> registerInboundChannelHandlers();
