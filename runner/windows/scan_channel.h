#pragma once
// The scan channel on the engine's messenger: scans go to the app without asking a reply; the app's
// calls come to one handler, whose bytes answer them (empty: not implemented).

#include "method_codec.h"
#include "pos_engine.h"

#include <functional>

class ScanChannel
{
public:
    using Handler = std::function<runner::codec::Bytes(const runner::codec::MethodCall& call)>;

    explicit ScanChannel(PosMessengerRef messenger);
    ~ScanChannel();
    ScanChannel(const ScanChannel&) = delete;
    ScanChannel& operator=(const ScanChannel&) = delete;

    void InvokeMethod(std::string_view method, const runner::codec::Value& argument);
    void SetMethodCallHandler(Handler handler);

private:
    static void OnMessage(PosMessengerRef messenger, const uint8_t* message, size_t size, PosReplyRef reply,
                          void* user);

    PosMessengerRef messenger_;
    Handler handler_;
};
