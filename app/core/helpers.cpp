#include "core/helpers.h"

#include "core/i18n.h"
#include "core/log.h"
#include "core/store/hive_helper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

namespace {

// Walks `keys` (already split) from `data`; shared by both path forms.
template <typename Keys>
QJsonValue walk(const QJsonValue& data, const Keys& keys, qsizetype count, const QJsonValue& fallback)
{
    if (data.isNull() || data.isUndefined())
        return fallback;
    if (data.isString()) {
        pushLog(QStringLiteral("POS: getIn error"), QJsonObject{{QStringLiteral("data"), data}});
        return fallback;
    }
    if (!data.isObject() || count == 0)
        return fallback;
    QJsonObject current = data.toObject();
    qsizetype i = 0;
    for (const auto& key : keys) {
        const auto it = current.constFind(key);
        if (it == current.constEnd())
            return fallback;
        const QJsonValue value = *it;
        if (++i == count) {
            if (value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()))
                return fallback;
            return value;
        }
        if (!value.isObject())
            return fallback;
        current = value.toObject();
    }
    return fallback;
}

} // namespace

const QJsonValue& emptyJsonText()
{
    static const QJsonValue empty{QString()};
    return empty;
}

QJsonValue getIn(const QJsonValue& data, QStringView path, const QJsonValue& fallback)
{
    // Split without allocating: the keys are views into the path.
    const auto keys = path.tokenize(u'.');
    qsizetype count = 0;
    for ([[maybe_unused]] auto k : keys)
        ++count;
    return walk(data, keys, count, fallback);
}

QJsonValue getIn(const QJsonValue& data, const QStringList& path, const QJsonValue& fallback)
{
    return walk(data, path, path.size(), fallback);
}

QString getInString(const QJsonValue& data, QStringView path, const QString& fallback)
{
    const QJsonValue v = getIn(data, path, QJsonValue());
    if (v.isNull())
        return fallback;
    return v.isString() ? v.toString() : jsonToText(v);
}

double getInNumber(const QJsonValue& data, QStringView path, double fallback)
{
    const QJsonValue v = getIn(data, path, QJsonValue());
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

bool getInBool(const QJsonValue& data, QStringView path, bool fallback)
{
    const QJsonValue v = getIn(data, path, QJsonValue());
    return v.isBool() ? v.toBool() : fallback;
}

QTimeZone parisZone()
{
    static const QTimeZone zone(QByteArrayLiteral("Europe/Paris"));
    return zone;
}

QDateTime parseToUTC(const QString& text, bool organisationZone)
{
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        throw std::invalid_argument("not a date-time: " + text.toStdString());
    QTimeZone zone = parisZone();
    if (organisationZone) {
        const QString name = configBox().get(QStringLiteral("timezone")).toString();
        const QTimeZone org(name.toUtf8());
        if (!org.isValid())
            throw std::invalid_argument("unknown organisation time zone: " + name.toStdString());
        zone = org;
    }
    return parsed.toTimeZone(zone);
}

QDateTime parseStringWithoutZ(const QString& text)
{
    const QDateTime paris = parseToUTC(text);
    return QDateTime(paris.date(), paris.time(), Qt::LocalTime);
}

bool isBeforeOrEqualTo(const QDateTime& self, const QDateTime& other) { return self <= other; }
bool isAfterOrEqualTo(const QDateTime& self, const QDateTime& other) { return self >= other; }

QDateTime startOfMonth(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::LocalTime);
}

QString formatCurrency(double units)
{
    // The venues bill in euros: the symbol never follows the UI language (an English UI showing "$"
    // for euros would misstate every amount).
    return QLocale().toCurrencyString(units, QStringLiteral("€"), 2);
}

QString formatDuration(qint64 seconds, int length)
{
    const bool negative = seconds < 0;
    const qint64 s = negative ? -seconds : seconds;
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(s / 3600)
                       .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0'));
    if (negative)
        text.prepend(u'-');
    text = text.rightJustified(8, u'0');
    return text.left(length);
}

QString convertToAgo(const QDateTime& dateTime, const QDateTime& now)
{
    const qint64 secs = dateTime.secsTo(now);
    if (secs < 60)
        return i18n(QStringLiteral("time_ago.now"));
    if (secs < 3600)
        return i18n(QStringLiteral("time_ago.minutes"), {{QStringLiteral("n"), QString::number(secs / 60)}});
    if (secs < 86400)
        return i18n(QStringLiteral("time_ago.hours"), {{QStringLiteral("n"), QString::number(secs / 3600)}});
    return i18n(QStringLiteral("time_ago.days"), {{QStringLiteral("n"), QString::number(secs / 86400)}});
}

Argb convertToColorFromRGB(const QString& text)
{
    if (text.isEmpty())
        return AppColors::primary;
    if (!text.contains(u"rgb"))
        return convertToColorFromHex(text);
    const qsizetype open = text.indexOf(u'('), close = text.indexOf(u')');
    if (open < 0 || close < open)
        return AppColors::primary;
    const QStringList parts = text.mid(open + 1, close - open - 1).split(u',');
    if (parts.size() < 3)
        return AppColors::primary;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return AppColors::primary;
    }
    return 0xFF000000u | (Argb(rgb[0] & 0xFF) << 16) | (Argb(rgb[1] & 0xFF) << 8) | Argb(rgb[2] & 0xFF);
}

Argb convertToColorFromHex(const QString& text)
{
    if (text.isEmpty())
        return AppColors::primary;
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
        return AppColors::primary;
    return Argb(value);
}

QString jsonToText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return QStringLiteral("null");
    }
}

QString cleanUppercaseString(const QJsonValue& value) { return jsonToText(value).toUpper().trimmed(); }
QString cleanLowercaseString(const QJsonValue& value) { return jsonToText(value).toLower().trimmed(); }

namespace {
QString configText(const char16_t* key)
{
    const QJsonValue v = configBox().get(QString::fromUtf16(key));
    return v.isString() ? v.toString() : QString();
}
} // namespace

bool isVirtualDevice() { return configText(u"SN").contains(u"VIRTUALDEVICE"); }
bool isMobileVirtualDevice() { return configText(u"MODEL") == u"MOBILE"; }
bool isMobileDevice()
{
    const QString model = configText(u"MODEL");
    return model.contains(u"A920") || model == u"MOBILE";
}
bool isTabletVirtualDevice()
{
    const QString model = configText(u"MODEL");
    return model == u"TABLET" || model == u"WINDOWS";
}

Layout currentLayout()
{
    const QString model = configText(u"MODEL");
    if (model.contains(u"E800") || model.contains(u"E700") || isTabletVirtualDevice())
        return Layout::Large;
    if (isMobileDevice())
        return Layout::Phone;
    return Layout::None;
}
