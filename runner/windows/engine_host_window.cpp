#include "engine_host_window.h"

#include "barcode_listener.h"
#include "debug_text.h"
#include "firebase_core.h"

namespace {

// The plugins the app's channels need on Windows, in the order they register. Each is a library of its
// own, imported by the runner, except the Firebase core plugin, linked in.
extern "C" {
__declspec(dllimport) void ConnectivityPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void PermissionsPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void PrintingPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void ScreenInfoPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void PdfViewerPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void UrlLauncherPluginRegisterWithRegistrar(PosRegistrarRef);
__declspec(dllimport) void WindowManagerPluginRegisterWithRegistrar(PosRegistrarRef);
}

void registerPlugins(PosEngineRef engine)
{
    const struct
    {
        const char* name;
        void (*registerWith)(PosRegistrarRef);
    } plugins[] = {
        {"ConnectivityPlugin", ConnectivityPluginRegisterWithRegistrar},
        {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar},
        {"PermissionsPlugin", PermissionsPluginRegisterWithRegistrar},
        {"PrintingPlugin", PrintingPluginRegisterWithRegistrar},
        {"ScreenInfoPlugin", ScreenInfoPluginRegisterWithRegistrar},
        {"PdfViewerPlugin", PdfViewerPluginRegisterWithRegistrar},
        {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar},
        {"WindowManagerPlugin", WindowManagerPluginRegisterWithRegistrar},
    };
    for (const auto& plugin : plugins)
        plugin.registerWith(PosEngineGetRegistrarForPlugin(engine, plugin.name));
}

} // namespace

Project Project::fromFolder(const std::wstring& folder, std::vector<std::string> arguments)
{
    return {folder + L"\\assets", folder + L"\\icudtl.dat", folder + L"\\app.so", std::move(arguments)};
}

EngineHostWindow::EngineHostWindow(Project project) : project_(std::move(project)) {}

EngineHostWindow::~EngineHostWindow() { scan_channel_.reset(); }

bool EngineHostWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;
    const RECT frame = ClientBounds();
    ReleaseViewController();
    std::vector<const char*> argv;
    for (const std::string& argument : project_.arguments)
        argv.push_back(argument.c_str());
    const PosEngineProject project{project_.assetsPath.c_str(),
                                   project_.icuDataPath.c_str(),
                                   project_.applicationLibraryPath.c_str(),
                                   nullptr,
                                   argv.data(),
                                   static_cast<int>(argv.size())};
    view_controller_ = PosViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, &project);
    PosEngineRef engine = PosViewControllerGetEngine(view_controller_);
    HWND view = PosViewControllerGetWindow(view_controller_);
    if (!engine || !view)
        return false;
    registerPlugins(engine);
    AttachContent(view);

    scan_channel_ = std::make_unique<ScanChannel>(PosEngineGetMessenger(engine));
    scan_channel_->SetMethodCallHandler([this](const runner::codec::MethodCall& call) {
        if (call.method == runner::codec::kStartListening) {
            BarcodeListener::Start(scan_channel_.get());
            debugText("Activation de l'écoute du scanner");
            return runner::codec::successEnvelope();
        }
        if (call.method == runner::codec::kStopListening) {
            BarcodeListener::Stop();
            debugText("Désactivation de l'écoute du scanner");
            return runner::codec::successEnvelope();
        }
        return runner::codec::notImplemented();
    });
    debugText("Channel barcode_listener créé avec succès");
    ShowNormal();
    // The window was created visible, so it was activated before the channel existed, and that
    // activation started no listener: start it now when the window is in front, or the scanner would
    // do nothing until the window had lost and regained the front.
    if (GetForegroundWindow() == window_handle())
        BarcodeListener::Start(scan_channel_.get());
    return true;
}

void EngineHostWindow::OnWindowDestroyed()
{
    ReleaseViewController();
    Win32Window::OnWindowDestroyed();
}

void EngineHostWindow::ReleaseViewController()
{
    if (view_controller_) {
        PosViewControllerDestroy(view_controller_);
        view_controller_ = nullptr;
    }
}

LRESULT EngineHostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (view_controller_) {
        LRESULT result = 0;
        if (PosViewControllerHandleTopLevelMessage(view_controller_, window, message, wparam, lparam, &result))
            return result;
    }
    switch (message) {
    case WM_SIZE:
        if (wparam == SIZE_MINIMIZED) {
            BarcodeListener::Stop();
            debugText("Fenêtre réduite : arrêt de l'écoute du scanner");
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wparam) != 0) {
            if (scan_channel_) {
                BarcodeListener::Start(scan_channel_.get());
                debugText("Fenêtre au premier plan : reprise de l'écoute du scanner");
            }
        } else {
            BarcodeListener::Stop();
            debugText("Fenêtre en arrière-plan : arrêt de l'écoute du scanner");
        }
        break;
    case WM_FONTCHANGE:
        if (view_controller_)
            PosEngineReloadSystemFonts(PosViewControllerGetEngine(view_controller_));
        break;
    default:
        break;
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
