#include "runner_core.h"

#include <utility>

namespace runner {

WindowRect scaleToDpi(Point origin, Size size, unsigned dpi)
{
    const double scale = dpi / 96.0;
    const auto scaled = [scale](std::int32_t value) { return static_cast<std::int32_t>(value * scale); };
    return {scaled(origin.x), scaled(origin.y), scaled(size.width), scaled(size.height)};
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return {};
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return {};
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> engineArguments(const std::optional<std::vector<std::u16string>>& commandLine)
{
    std::vector<std::string> arguments;
    if (!commandLine || commandLine->empty())
        return arguments;
    for (std::size_t i = 1; i < commandLine->size(); ++i)
        arguments.push_back(utf16ToUtf8((*commandLine)[i]));
    return arguments;
}

std::optional<bool> darkFrameFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

WindowClassBook& WindowClassBook::instance()
{
    static WindowClassBook book;
    return book;
}

bool WindowClassBook::registerBeforeOpening()
{
    const bool needed = !m_registered;
    m_registered = true;
    return needed;
}

bool WindowClassBook::unregisterAfterTearDown()
{
    if (m_liveWindows != 0 || !m_registered)
        return false;
    m_registered = false;
    return true;
}

void WindowClassBook::resetForTests() { *this = WindowClassBook(); }

bool isBarcodeCharacter(char16_t u)
{
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-' || u == u':'
           || u == u'_';
}

BarcodeKeyBuffer::Outcome BarcodeKeyBuffer::keyDown(std::u16string_view translated, unsigned virtualKey)
{
    if (translated.size() != 1)
        return {};
    if (isBarcodeCharacter(translated.front())) {
        m_text += static_cast<char>(translated.front());
        return {.collected = true};
    }
    if (virtualKey == kVirtualKeyReturn && !m_text.empty())
        return {.scan = std::exchange(m_text, std::string())};
    return {};
}

KeyboardHookSwitch::Started KeyboardHookSwitch::start()
{
    if (m_hook)
        return Started::AlreadyInstalled;
    m_hook = m_install();
    return m_hook ? Started::Installed : Started::Refused;
}

bool KeyboardHookSwitch::stop()
{
    if (!m_hook)
        return false;
    m_remove(std::exchange(m_hook, nullptr));
    return true;
}

} // namespace runner
