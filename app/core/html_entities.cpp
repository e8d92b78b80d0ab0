#include "core/html_entities.h"

#include <QHash>

namespace {

// The references the server's editors write; others are left as written.
const QHash<QString, char32_t>& namedReferences()
{
    static const QHash<QString, char32_t> table{
        {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},      {QStringLiteral("gt"), U'>'},
        {QStringLiteral("quot"), U'"'},     {QStringLiteral("apos"), U'\''},   {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("eacute"), 0xE9},   {QStringLiteral("egrave"), 0xE8},  {QStringLiteral("ecirc"), 0xEA},
        {QStringLiteral("euml"), 0xEB},     {QStringLiteral("agrave"), 0xE0},  {QStringLiteral("acirc"), 0xE2},
        {QStringLiteral("ccedil"), 0xE7},   {QStringLiteral("icirc"), 0xEE},   {QStringLiteral("iuml"), 0xEF},
        {QStringLiteral("ocirc"), 0xF4},    {QStringLiteral("ouml"), 0xF6},    {QStringLiteral("ugrave"), 0xF9},
        {QStringLiteral("ucirc"), 0xFB},    {QStringLiteral("uuml"), 0xFC},    {QStringLiteral("auml"), 0xE4},
        {QStringLiteral("szlig"), 0xDF},    {QStringLiteral("Eacute"), 0xC9},  {QStringLiteral("Egrave"), 0xC8},
        {QStringLiteral("Agrave"), 0xC0},   {QStringLiteral("Ccedil"), 0xC7},  {QStringLiteral("euro"), 0x20AC},
        {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D},  {QStringLiteral("laquo"), 0xAB},   {QStringLiteral("raquo"), 0xBB},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("ndash"), 0x2013}, {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("deg"), 0xB0},      {QStringLiteral("copy"), 0xA9},    {QStringLiteral("reg"), 0xAE},
        {QStringLiteral("oelig"), 0x153},   {QStringLiteral("times"), 0xD7},
    };
    return table;
}

// Longest reference name or number looked at before giving up on a "&".
constexpr qsizetype kMaxReference = 10;

} // namespace

QString decodeHtmlEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const qsizetype end = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        if (end < 0 || end - i - 1 > kMaxReference || end == i + 1) {
            out.append(c);
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            const uint value = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                code = value;
        } else {
            code = namedReferences().value(name, 0);
        }
        if (code == 0) {
            out.append(c);
            ++i;
            continue;
        }
        out.append(QString::fromUcs4(&code, 1));
        i = end + 1;
    }
    return out;
}
