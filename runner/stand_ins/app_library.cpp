// Stand-in for the compiled application library ("data\app.so"): the app itself does not build for
// Windows here. It does what the app's scan-channel handler does (every call answered with success and
// no value) and, for the smoke test only, appends each scanned text to the file named by
// POS_SCAN_RECORD.
#include "method_codec.h"
#include "pos_engine.h"

#include <cstdio>

namespace {

const PosAppHost* g_host = nullptr;

void recordScan(const std::string& text)
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("POS_SCAN_RECORD", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fclose(file);
    }
}

void onScanChannel(const char*, const uint8_t* message, size_t size, PosReplyRef reply, void*)
{
    const auto call = runner::codec::decodeMethodCall(message, size);
    if (call && call->method == runner::codec::kScanResult && call->arguments.kind == runner::codec::Value::Kind::Text)
        recordScan(call->arguments.text);
    const runner::codec::Bytes success = runner::codec::successEnvelope();
    g_host->send_response(g_host->engine, reply, success.data(), success.size());
}

} // namespace

extern "C" __declspec(dllexport) BOOL PosAppStart(const PosAppHost* host)
{
    if (!host || !host->set_handler || !host->send_response)
        return FALSE;
    g_host = host;
    host->set_handler(host->engine, runner::codec::kScanChannel.data(), onScanChannel, nullptr);
    return TRUE;
}
