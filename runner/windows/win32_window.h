#pragma once
// The runner's top-level window: a Win32 window scaled to its monitor's DPI, with a frame that follows
// the system's light or dark theme, hosting one child content window. Subclasses hook its creation,
// destruction and messages.

#include "runner_core.h"

#include <windows.h>

#include <string>

class Win32Window
{
public:
    Win32Window();
    virtual ~Win32Window();

    // Creates the window with `title` at `origin` and `size` (logical pixels, scaled to the monitor
    // nearest the origin); false when the window or its creation hook failed.
    bool OpenWindow(const std::wstring& title, runner::Point origin, runner::Size size);
    void TearDownWindow();
    RECT ClientBounds() const;
    void AttachContent(HWND content);
    void SetQuitWhenClosed(bool quit) { quit_when_closed_ = quit; }
    void ShowNormal();
    HWND window_handle() const { return window_handle_; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static void ApplySystemTheme(HWND window);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnWindowCreated();
    virtual void OnWindowDestroyed();

private:
    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_content_ = nullptr;
};
