// Stand-in for one of the plugin libraries the runner imports (built once per plugin name): the
// registration entry point registers the plugin's channel, which answers every call "not implemented".
// The real plugins are outside this system.
#include "method_codec.h"
#include "pos_engine.h"

#ifndef POS_PLUGIN_CHANNEL
#error "POS_PLUGIN_CHANNEL names the plugin's channel"
#endif
#ifndef POS_PLUGIN_ENTRY
#error "POS_PLUGIN_ENTRY names the registration entry point"
#endif

namespace {

void notImplemented(PosMessengerRef messenger, const uint8_t*, size_t, PosReplyRef reply, void*)
{
    PosMessengerSendResponse(messenger, reply, nullptr, 0);
}

} // namespace

extern "C" __declspec(dllexport) void POS_PLUGIN_ENTRY(PosRegistrarRef registrar)
{
    PosMessengerSetCallback(PosRegistrarGetMessenger(registrar), POS_PLUGIN_CHANNEL, notImplemented, nullptr);
}
