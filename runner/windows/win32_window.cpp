#include "win32_window.h"

#include "pos_engine.h"
#include "resource.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"POS_RUNNER_WINDOW";
// The desktop window manager's immersive dark mode attribute.
constexpr DWORD kDwmUseImmersiveDarkMode = 20;

void registerWindowClass()
{
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
}

} // namespace

Win32Window::Win32Window() { runner::WindowClassBook::instance().windowObjectMade(); }

Win32Window::~Win32Window()
{
    runner::WindowClassBook::instance().windowObjectGone();
    TearDownWindow();
}

bool Win32Window::OpenWindow(const std::wstring& title, runner::Point origin, runner::Size size)
{
    TearDownWindow();
    if (runner::WindowClassBook::instance().registerBeforeOpening())
        registerWindowClass();

    const POINT point{origin.x, origin.y};
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    const runner::WindowRect scaled = runner::scaleToDpi(origin, size, PosDesktopGetDpiForMonitor(monitor));

    HWND window =
        CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, scaled.x, scaled.y,
                        scaled.width, scaled.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplySystemTheme(window);
    return OnWindowCreated();
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Scales the frame too on systems that have it (Windows 10 1607 on); skipped elsewhere.
        if (HMODULE user32 = LoadLibraryW(L"User32.dll")) {
            using EnableFunction = BOOL(WINAPI*)(HWND);
            if (auto enable = reinterpret_cast<EnableFunction>(
                    reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
                enable(window);
            FreeLibrary(user32);
        }
        static_cast<Win32Window*>(create->lpCreateParams)->window_handle_ = window;
    } else if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        window_handle_ = nullptr;
        TearDownWindow();
        if (quit_when_closed_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_handle_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT client = ClientBounds();
        if (child_content_)
            MoveWindow(child_content_, client.left, client.top, client.right - client.left, client.bottom - client.top,
                       TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        if (child_content_)
            SetFocus(child_content_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplySystemTheme(window_handle_);
        return 0;
    default:
        return DefWindowProcW(window_handle_, message, wparam, lparam);
    }
}

bool Win32Window::OnWindowCreated() { return true; }

void Win32Window::OnWindowDestroyed() {}

void Win32Window::TearDownWindow()
{
    OnWindowDestroyed();
    if (window_handle_) {
        // Forget the handle first: destroying sends WM_DESTROY back here.
        HWND window = window_handle_;
        window_handle_ = nullptr;
        DestroyWindow(window);
    }
    if (runner::WindowClassBook::instance().unregisterAfterTearDown())
        UnregisterClassW(kWindowClassName, nullptr);
}

RECT Win32Window::ClientBounds() const
{
    RECT client{};
    GetClientRect(window_handle_, &client);
    return client;
}

void Win32Window::AttachContent(HWND content)
{
    child_content_ = content;
    SetParent(content, window_handle_);
    const RECT client = ClientBounds();
    MoveWindow(content, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    SetFocus(child_content_);
}

void Win32Window::ShowNormal() { ShowWindow(window_handle_, SW_SHOWNORMAL); }

void Win32Window::ApplySystemTheme(HWND window)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS read =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    const std::optional<bool> dark =
        runner::darkFrameFor(read == ERROR_SUCCESS ? std::optional<std::uint32_t>(value) : std::nullopt);
    if (!dark)
        return;
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kDwmUseImmersiveDarkMode, &enable, sizeof(enable));
}
