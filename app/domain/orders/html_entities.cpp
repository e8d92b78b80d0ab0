#include "domain/orders/html_entities.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

struct NamedReference
{
    const char* name;
    const char* utf8;
};

constexpr NamedReference kReferences[] = {
#include "domain/orders/html_entities_table.inc"
};

// The longest name of the table, ";" included.
constexpr int kLongestName = 32;

const NamedReference* findName(std::string_view name)
{
    const auto* end = std::end(kReferences);
    const auto* found =
        std::lower_bound(std::begin(kReferences), end, name,
                         [](const NamedReference& r, std::string_view n) { return std::string_view(r.name) < n; });
    return found != end && std::string_view(found->name) == name ? found : nullptr;
}

// The code points 0x80 to 0x9F that pages in Windows-1252 meant as that code page's characters.
char32_t windows1252(char32_t code)
{
    static constexpr char16_t table[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                           0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return code >= 0x80 && code <= 0x9F ? table[code - 0x80] : code;
}

// A numeric reference at `pos` (just after "&#"); appends its character and gives the position after
// it, or -1 when no digit follows.
qsizetype decodeNumeric(const QString& text, qsizetype pos, QString& out)
{
    bool hex = false;
    if (pos < text.size() && (text[pos] == u'x' || text[pos] == u'X')) {
        hex = true;
        ++pos;
    }
    const qsizetype start = pos;
    quint64 value = 0;
    while (pos < text.size()) {
        const char16_t c = text[pos].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        if (value <= 0x10FFFF)
            value = value * (hex ? 16 : 10) + quint64(digit);
        ++pos;
    }
    if (pos == start)
        return -1;
    if (pos < text.size() && text[pos] == u';')
        ++pos;
    char32_t code = value > 0x10FFFF ? 0xFFFD : char32_t(value);
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    code = windows1252(code);
    out += QString::fromUcs4(&code, 1);
    return pos;
}

// A named reference at `pos` (just after "&"); appends its text and gives the position after it, or
// -1 when the table has no such name.
qsizetype decodeNamed(const QString& text, qsizetype pos, QString& out)
{
    std::string name;
    qsizetype end = pos;
    while (end < text.size() && int(name.size()) < kLongestName && text[end].isLetterOrNumber()
           && text[end].unicode() < 0x80) {
        name += char(text[end].unicode());
        ++end;
    }
    if (name.empty())
        return -1;
    if (end < text.size() && text[end] == u';') {
        if (const NamedReference* found = findName(name + ';')) {
            out += QString::fromUtf8(found->utf8);
            return end + 1;
        }
    }
    // Legacy names are read without their ";", the longest that matches first ("&notit" is "¬it").
    for (std::size_t length = name.size(); length >= 2; --length) {
        if (const NamedReference* found = findName(std::string_view(name).substr(0, length))) {
            out += QString::fromUtf8(found->utf8);
            return pos + qsizetype(length);
        }
    }
    return -1;
}

} // namespace

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(u'&', pos);
        if (amp < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, amp - pos);
        qsizetype next = -1;
        if (amp + 1 < text.size() && text[amp + 1] == u'#')
            next = decodeNumeric(text, amp + 2, out);
        else
            next = decodeNamed(text, amp + 1, out);
        if (next < 0) {
            out += u'&';
            pos = amp + 1;
        } else {
            pos = next;
        }
    }
    return out;
}
