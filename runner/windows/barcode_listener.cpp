#include "barcode_listener.h"

#include "debug_text.h"
#include "runner_core.h"
#include "scan_channel.h"

#include <windows.h>

namespace {

// Leaves the keyboard's dead-key state as it was: without it, translating a key here would eat the
// "^" of "ê" from the program the user is typing into (Windows 10 1607 and later).
constexpr UINT kLeaveKeyboardState = 0x4;

runner::BarcodeKeyBuffer& buffer()
{
    static runner::BarcodeKeyBuffer keys;
    return keys;
}

ScanChannel* g_channel = nullptr;

LRESULT CALLBACK keyboardHook(int code, WPARAM wparam, LPARAM lparam)
{
    if (code >= 0 && (wparam == WM_KEYDOWN || wparam == WM_SYSKEYDOWN)) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
        BYTE state[256] = {};
        GetKeyboardState(state);
        // A scanner types fast: the thread's own state may not have taken the Shift that came just
        // before this key yet. The modifiers are read as the system has them now.
        for (const int modifier :
             {VK_SHIFT, VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL, VK_MENU, VK_LMENU, VK_RMENU})
            state[modifier] = (GetAsyncKeyState(modifier) & 0x8000) ? 0x80 : 0;
        wchar_t unit = 0;
        const int units =
            ToUnicodeEx(key->vkCode, key->scanCode, state, &unit, 1, kLeaveKeyboardState, GetKeyboardLayout(0));
        const char16_t translated = static_cast<char16_t>(unit);
        const std::u16string_view text = units == 1 ? std::u16string_view(&translated, 1) : std::u16string_view();
        const auto outcome = buffer().keyDown(text, key->vkCode);
        // Counts only: what is typed into the app may be a password.
        if (outcome.collected)
            debugText("Barcode in progress: " + std::to_string(buffer().size()) + " characters");
        if (outcome.scan) {
            debugText("Final barcode before sending: " + std::to_string(outcome.scan->size()) + " characters");
            if (g_channel)
                g_channel->InvokeMethod(runner::codec::kScanResult, runner::codec::Value::of(*outcome.scan));
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

runner::KeyboardHookSwitch& hook()
{
    static runner::KeyboardHookSwitch hookSwitch(
        [] {
            return static_cast<void*>(SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleW(nullptr), 0));
        },
        [](void* handle) { UnhookWindowsHookEx(static_cast<HHOOK>(handle)); });
    return hookSwitch;
}

} // namespace

namespace BarcodeListener {

void Start(ScanChannel* channel)
{
    debugText("BarcodeListener started");
    g_channel = channel;
    debugText("Method channel is initialized.");
    if (hook().start() == runner::KeyboardHookSwitch::Started::Refused)
        debugText("Failed to install keyboard hook.");
}

void Stop()
{
    if (hook().stop())
        debugText("BarcodeListener: Keyboard hook removed.");
}

} // namespace BarcodeListener
