// The Windows program: one window hosting the UI engine on the compiled app, and the barcode listener.
#include "engine_host_window.h"
#include "pos_engine.h"
#include "runner_core.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>
#include <optional>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

// Output follows the console the program was started from; under a debugger without one, a new
// console is made and the C runtime's streams are reopened on it.
void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent() || !AllocConsole())
        return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    PosDesktopResyncOutputStreams();
}

std::optional<std::vector<std::u16string>> commandLine()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return std::nullopt;
    std::vector<std::u16string> line;
    for (int i = 0; i < count; ++i)
        line.emplace_back(reinterpret_cast<const char16_t*>(arguments[i]));
    LocalFree(arguments);
    return line;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    attachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineHostWindow window(Project::fromFolder(L"data", runner::engineArguments(commandLine())));
    if (!window.OpenWindow(L"io_brackwell_pos", {10, 10}, {1280, 720}))
        return EXIT_FAILURE;
    window.SetQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
