// Stand-in for the UI engine's desktop embedding: it starts "data\app.so" (refusing to start when that
// library, the ICU data or the assets folder is missing), gives it a child view window to live in,
// carries channel messages between the runner, the plugins and the library as encoded bytes, and
// writes what it was asked (plugin registrations, the window's rectangle) to the file named by
// POS_ENGINE_RECORD, for the smoke test. It draws nothing of the app: the real engine does not build
// for Windows here.
#define POS_ENGINE_IMPLEMENTATION
#include "pos_engine.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct PosReply
{
    bool answered = false;
};

struct PosMessenger
{
    PosEngine* engine = nullptr;
};

struct PosRegistrar
{
    PosMessenger* messenger = nullptr;
};

struct PosEngine
{
    HMODULE app = nullptr;
    PosMessenger messenger;
    std::map<std::string, PosRegistrar> registrars;
    struct AppHandler
    {
        PosAppMessageHandler handler = nullptr;
        void* user = nullptr;
    };
    struct RunnerHandler
    {
        PosMessageCallback callback = nullptr;
        void* user = nullptr;
    };
    std::map<std::string, AppHandler> appHandlers;
    std::map<std::string, RunnerHandler> runnerHandlers;
    std::vector<std::string> argv;
    std::vector<const char*> argvPointers;
    bool running = false;
};

struct PosViewController
{
    PosEngine engine;
    HWND view = nullptr;
};

namespace {

constexpr wchar_t kViewClass[] = L"PosEngineStandInView";

void record(const std::string& line)
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("POS_ENGINE_RECORD", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    const auto slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

bool exists(const std::wstring& path, bool folder)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// The top-level window's rectangle as the system placed it, once the view lives in it.
void recordRootWindow(HWND view)
{
    RECT rect;
    HWND root = GetAncestor(view, GA_ROOT);
    if (!root || root == view || !GetWindowRect(root, &rect))
        return;
    const std::string line = "window " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
                             + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
    static std::string last;
    if (line != last)
        record(last = line);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
    case WM_SETFOCUS:
        recordRootWindow(window);
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(15, 15, 23));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawTextW(dc, L"UI engine stand-in", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void appSetHandler(void* engine, const char* channel, PosAppMessageHandler handler, void* user)
{
    static_cast<PosEngine*>(engine)->appHandlers[channel] = {handler, user};
}

void appSendResponse(void*, PosReplyRef reply, const uint8_t*, size_t)
{
    // The runner asks for no reply: the answer only marks the message as handled.
    if (reply)
        reply->answered = true;
}

} // namespace

extern "C" {

PosViewControllerRef PosViewControllerCreate(int width, int height, const PosEngineProject* project)
{
    if (!project || !project->assets_path || !project->icu_data_path || !project->aot_library_path)
        return nullptr;
    const std::wstring folder = programFolder();
    if (!exists(folder + project->assets_path, true) || !exists(folder + project->icu_data_path, false)
        || !exists(folder + project->aot_library_path, false)) {
        record("refused: engine data missing");
        return nullptr;
    }
    auto* controller = new PosViewController;
    PosEngine& engine = controller->engine;
    engine.messenger.engine = &engine;
    for (int i = 0; i < project->entrypoint_argc; ++i)
        engine.argv.emplace_back(project->entrypoint_argv[i]);
    for (const std::string& argument : engine.argv)
        engine.argvPointers.push_back(argument.c_str());

    engine.app = LoadLibraryW((folder + project->aot_library_path).c_str());
    const auto start =
        engine.app
            ? reinterpret_cast<PosAppStartFunction>(reinterpret_cast<void*>(GetProcAddress(engine.app, "PosAppStart")))
            : nullptr;
    const PosAppHost host{&engine, appSetHandler, appSendResponse, engine.argvPointers.data(),
                          static_cast<int>(engine.argvPointers.size())};
    if (!start || !start(&host)) {
        record("refused: application library did not start");
        if (engine.app)
            FreeLibrary(engine.app);
        delete controller;
        return nullptr;
    }
    engine.running = true;
    record("started " + std::to_string(engine.argv.size()) + " arguments");

    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = viewProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = kViewClass;
        registered = RegisterClassW(&windowClass) != 0;
    }
    // Made under the message-only parent until the runner attaches it to its window.
    controller->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    return controller;
}

void PosViewControllerDestroy(PosViewControllerRef controller)
{
    if (!controller)
        return;
    if (controller->view)
        DestroyWindow(controller->view);
    controller->engine.running = false;
    if (controller->engine.app)
        FreeLibrary(controller->engine.app);
    delete controller;
}

PosEngineRef PosViewControllerGetEngine(PosViewControllerRef controller)
{
    return controller && controller->engine.running ? &controller->engine : nullptr;
}

HWND PosViewControllerGetWindow(PosViewControllerRef controller) { return controller ? controller->view : nullptr; }

BOOL PosViewControllerHandleTopLevelMessage(PosViewControllerRef, HWND, UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void PosEngineReloadSystemFonts(PosEngineRef) { record("fonts reloaded"); }

PosMessengerRef PosEngineGetMessenger(PosEngineRef engine) { return engine ? &engine->messenger : nullptr; }

PosRegistrarRef PosEngineGetRegistrarForPlugin(PosEngineRef engine, const char* name)
{
    if (!engine || !engine->running || !name)
        return nullptr;
    record(std::string("register ") + name);
    PosRegistrar& registrar = engine->registrars[name];
    registrar.messenger = &engine->messenger;
    return &registrar;
}

PosMessengerRef PosRegistrarGetMessenger(PosRegistrarRef registrar)
{
    return registrar ? registrar->messenger : nullptr;
}

BOOL PosMessengerSend(PosMessengerRef messenger, const char* channel, const uint8_t* message, size_t size)
{
    if (!messenger || !channel)
        return FALSE;
    const auto handler = messenger->engine->appHandlers.find(channel);
    if (handler == messenger->engine->appHandlers.end() || !handler->second.handler)
        return FALSE;
    PosReply reply;
    handler->second.handler(channel, message, size, &reply, handler->second.user);
    return TRUE;
}

void PosMessengerSetCallback(PosMessengerRef messenger, const char* channel, PosMessageCallback callback, void* user)
{
    if (!messenger || !channel)
        return;
    if (callback)
        messenger->engine->runnerHandlers[channel] = {callback, user};
    else
        messenger->engine->runnerHandlers.erase(channel);
}

void PosMessengerSendResponse(PosMessengerRef, PosReplyRef reply, const uint8_t*, size_t)
{
    if (reply)
        reply->answered = true;
}

UINT PosDesktopGetDpiForMonitor(HMONITOR monitor)
{
    // Shcore's per-monitor DPI where the system has it (Windows 8.1 on), else the desktop's.
    if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        const auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0;
        UINT y = 0;
        const bool read = getDpi && SUCCEEDED(getDpi(monitor, 0, &x, &y)) && x != 0;
        FreeLibrary(shcore);
        if (read)
            return x;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

void PosDesktopResyncOutputStreams(void) { record("output streams resynchronised"); }

} // extern "C"
