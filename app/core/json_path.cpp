#include "core/json_path.h"

#include "core/log.h"
#include "core/numbers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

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
    return numberOf(getIn(data, path, QJsonValue()), fallback);
}

bool flagOf(const QJsonValue& value, bool fallback)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return number == 1 ? true : number == 0 ? false : fallback;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        return fallback;
    }
    default:
        return fallback;
    }
}

bool getInBool(const QJsonValue& data, QStringView path, bool fallback)
{
    return flagOf(getIn(data, path, QJsonValue()), fallback);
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
