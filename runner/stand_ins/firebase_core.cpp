#include "firebase_core.h"

#include "method_codec.h"

namespace {

// Every call of the core channel is answered with the default app and empty options.
void answerCore(PosMessengerRef messenger, const uint8_t*, size_t, PosReplyRef reply, void*)
{
    using runner::codec::Value;
    const Value app = Value::ofMap({{"name", Value::of("[DEFAULT]")}, {"options", Value::ofMap({})}});
    const runner::codec::Bytes answer =
        runner::codec::successEnvelope(Value{.kind = Value::Kind::List, .items = {app}});
    PosMessengerSendResponse(messenger, reply, answer.data(), answer.size());
}

} // namespace

void FirebaseCorePluginCApiRegisterWithRegistrar(PosRegistrarRef registrar)
{
    PosMessengerSetCallback(PosRegistrarGetMessenger(registrar), "pos.plugins/firebase_core", answerCore, nullptr);
}
