#pragma once
// The main window: starts the engine on the project inside it, registers the plugins, makes the scan
// channel and starts or stops the barcode listener as the window comes to the front or leaves it.

#include "pos_engine.h"
#include "scan_channel.h"
#include "win32_window.h"

#include <memory>
#include <string>
#include <vector>

struct Project
{
    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring applicationLibraryPath;
    std::vector<std::string> arguments;

    // The engine's build layout under `folder` ("data").
    static Project fromFolder(const std::wstring& folder, std::vector<std::string> arguments);
};

class EngineHostWindow : public Win32Window
{
public:
    explicit EngineHostWindow(Project project);
    ~EngineHostWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    void ReleaseViewController();

    Project project_;
    PosViewControllerRef view_controller_ = nullptr;
    std::unique_ptr<ScanChannel> scan_channel_;
};
