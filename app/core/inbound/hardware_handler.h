#pragma once
// The terminal's hardware layer calls the app when the screen was switched off: whoever was using
// the till is logged out, and the current order is left (the cart stays for the next user).

#include "core/channels/standard_codec.h"
#include "core/inbound/nepting_handler.h"

#include <QVariant>

#include <QCoroTask>

class MethodChannelCallHardware
{
public:
    static void initMethodChannel(InboundCallback callback);
    static QCoro::Task<QVariant> handle(MethodCall call, InboundCallback callback);
};
