#include "core/colors.h"

#include <QStringList>

Argb convertToColorFromRGB(const QString& text)
{
    if (text.isEmpty())
        return app_colors::primary;
    if (!text.contains(u"rgb"))
        return convertToColorFromHex(text);
    const qsizetype open = text.indexOf(u'('), close = text.indexOf(u')');
    if (open < 0 || close < open)
        return app_colors::primary;
    const QStringList parts = text.mid(open + 1, close - open - 1).split(u',');
    if (parts.size() < 3)
        return app_colors::primary;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return app_colors::primary;
    }
    return 0xFF000000u | (Argb(rgb[0] & 0xFF) << 16) | (Argb(rgb[1] & 0xFF) << 8) | Argb(rgb[2] & 0xFF);
}

Argb convertToColorFromHex(const QString& text)
{
    if (text.isEmpty())
        return app_colors::primary;
    if (text.contains(u"rgb"))
        return convertToColorFromRGB(text);
    QString hex = text;
    const qsizetype hash = hex.indexOf(u'#');
    if (hash >= 0)
        hex.remove(hash, 1);
    if (text.size() == 6 || text.size() == 7)
        hex.prepend(QStringLiteral("ff"));
    bool ok = false;
    const qulonglong value = hex.toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFull)
        return app_colors::primary;
    return Argb(value);
}
