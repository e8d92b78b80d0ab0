#include "ui/common/app_icons.h"

#include <QStringList>
#include <algorithm>
#include <string_view>

namespace {

struct SolidIcon
{
    std::string_view name;
    char32_t codePoint;
};

constexpr SolidIcon kSolidIcons[] = {
#include "ui/common/app_icons_table.inc"
};

constexpr bool isSorted()
{
    for (std::size_t i = 1; i < std::size(kSolidIcons); ++i)
        if (!(kSolidIcons[i - 1].name < kSolidIcons[i].name))
            return false;
    return true;
}
static_assert(isSorted(), "the icon table must be sorted by name: regenerate it with scripts/gen_app_icons.py");

bool isSeparator(QChar c) { return c.isSpace() || c == u'.' || c == u'/' || c == u'_' || c == u'\\' || c == u'-'; }

} // namespace

namespace app_icons {

QString solidName(QStringView classText)
{
    QStringView text = classText.trimmed();
    if (text.startsWith(u"fas") && (text.size() == 3 || text[3].isSpace()))
        text = text.mid(3).trimmed();
    if (text.startsWith(u"fa-"))
        text = text.mid(3);

    // Same rule as the table generator, so that a converted name finds its entry.
    const bool allCaps = text.toString() == text.toString().toUpper();
    QStringList words;
    QString current;
    for (const QChar c : text) {
        if (isSeparator(c)) {
            if (!current.isEmpty())
                words.append(current);
            current.clear();
            continue;
        }
        if (!allCaps && c.isUpper() && !current.isEmpty()) {
            words.append(current);
            current = c;
            continue;
        }
        current.append(c);
    }
    if (!current.isEmpty())
        words.append(current);

    QString name;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i == 0)
            name += words[i].toLower();
        else
            name += words[i].left(1).toUpper() + words[i].mid(1).toLower();
    }
    return name;
}

std::optional<char32_t> solid(QStringView name)
{
    if (name.isEmpty())
        return std::nullopt;
    const QByteArray key = name.toUtf8();
    const std::string_view wanted(key.constData(), std::size_t(key.size()));
    const auto* end = std::end(kSolidIcons);
    const auto* it = std::lower_bound(std::begin(kSolidIcons), end, wanted,
                                      [](const SolidIcon& icon, std::string_view n) { return icon.name < n; });
    if (it == end || it->name != wanted)
        return std::nullopt;
    return it->codePoint;
}

std::optional<char32_t> getIconSolid(QStringView classText) { return solid(solidName(classText)); }

} // namespace app_icons
