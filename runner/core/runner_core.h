#pragma once
// The Windows runner's rules that need no Windows: window scaling, the engine's arguments, the frame's
// theme, the window class's book-keeping, the barcode key buffer and the one keyboard hook. The Win32
// side only feeds them what the system says and carries out what they decide.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// --- Window placement -------------------------------------------------------------------------------

struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Size
{
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct WindowRect
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const WindowRect&) const = default;
};

// Logical pixels (1/96 inch) to the monitor's pixels: each value × dpi / 96, truncated toward zero.
WindowRect scaleToDpi(Point origin, Size size, unsigned dpi);

// --- Engine arguments -------------------------------------------------------------------------------

// UTF-16 to UTF-8; an argument holding an invalid unit (a lone surrogate) becomes the empty text.
std::string utf16ToUtf8(std::u16string_view text);

// The arguments the engine is started with: the command line as the system split it, without the
// program's path, each in UTF-8. A line the system could not split gives none.
std::vector<std::string> engineArguments(const std::optional<std::vector<std::u16string>>& commandLine);

// --- Frame theme ------------------------------------------------------------------------------------

// Whether the frame should be dark, from the user's "AppsUseLightTheme" value: 0 is dark, any other
// value light; no readable value changes nothing.
std::optional<bool> darkFrameFor(std::optional<std::uint32_t> appsUseLightTheme);

// --- Window class -----------------------------------------------------------------------------------

// The runner's one window class is registered with the first window and unregistered when the last
// window object goes. The live count follows the window objects, not the system's windows: a window
// the user closed leaves its object, and so the class, in place.
class WindowClassBook
{
public:
    static WindowClassBook& instance();

    void windowObjectMade() { ++m_liveWindows; }
    void windowObjectGone() { --m_liveWindows; }
    int liveWindows() const { return m_liveWindows; }

    // Opening a window: whether the class must be registered first. The flag is set either way (a
    // failed registration is not tried again: the window creation then fails and says so).
    bool registerBeforeOpening();
    // Tearing a window down: whether the class must be unregistered now (no window object is left
    // and it is registered); clears the flag when so.
    bool unregisterAfterTearDown();

    void resetForTests();

private:
    int m_liveWindows = 0;
    bool m_registered = false;
};

// --- Barcode listener -------------------------------------------------------------------------------

// The characters a barcode can hold: ASCII letters and digits, "-", ":" and "_". The desktop's key
// filter uses the same rule.
bool isBarcodeCharacter(char16_t unit);

inline constexpr unsigned kVirtualKeyReturn = 13;

// The text collected from key strokes since the last scan went out. It lives for the whole process,
// survives the listener's stops and has no length limit; only a sent scan empties it.
class BarcodeKeyBuffer
{
public:
    struct Outcome
    {
        bool collected = false;          // the key added a character
        std::optional<std::string> scan; // Enter completed a code: send it
    };

    // One key-down: `translated` is what the keyboard layout made of it (nothing for a dead key, two
    // units for some keys: both ignored).
    Outcome keyDown(std::u16string_view translated, unsigned virtualKey);

    const std::string& text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }

private:
    std::string m_text;
};

// The listener's keyboard hook: at most one installed, whatever the order of starts and stops.
class KeyboardHookSwitch
{
public:
    using Install = std::function<void*()>; // the new hook's handle, or null when the system refused
    using Remove = std::function<void(void*)>;

    KeyboardHookSwitch(Install install, Remove remove) : m_install(std::move(install)), m_remove(std::move(remove)) {}

    enum class Started { Installed, AlreadyInstalled, Refused };
    Started start();
    // Whether a hook was removed.
    bool stop();
    bool installed() const { return m_hook != nullptr; }

private:
    Install m_install;
    Remove m_remove;
    void* m_hook = nullptr;
};

} // namespace runner
