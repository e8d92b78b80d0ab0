#include "scan_channel.h"

ScanChannel::ScanChannel(PosMessengerRef messenger) : messenger_(messenger) {}

ScanChannel::~ScanChannel()
{
    if (handler_)
        PosMessengerSetCallback(messenger_, runner::codec::kScanChannel.data(), nullptr, nullptr);
}

void ScanChannel::InvokeMethod(std::string_view method, const runner::codec::Value& argument)
{
    const runner::codec::Bytes call = runner::codec::encodeMethodCall(method, argument);
    PosMessengerSend(messenger_, runner::codec::kScanChannel.data(), call.data(), call.size());
}

void ScanChannel::SetMethodCallHandler(Handler handler)
{
    handler_ = std::move(handler);
    PosMessengerSetCallback(messenger_, runner::codec::kScanChannel.data(), handler_ ? OnMessage : nullptr, this);
}

void ScanChannel::OnMessage(PosMessengerRef messenger, const uint8_t* message, size_t size, PosReplyRef reply,
                            void* user)
{
    auto* self = static_cast<ScanChannel*>(user);
    const auto call = runner::codec::decodeMethodCall(message, size);
    const runner::codec::Bytes answer = call ? self->handler_(*call) : runner::codec::notImplemented();
    PosMessengerSendResponse(messenger, reply, answer.data(), answer.size());
}
