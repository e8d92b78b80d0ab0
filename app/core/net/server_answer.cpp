#include "core/net/server_answer.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/http_client.h"

#include <QJsonObject>

ServerAnswer::ServerAnswer(const std::optional<QJsonValue>& answer) : ServerAnswer(answer.value_or(QJsonValue()))
{
    m_arrived = answer.has_value();
}

ServerAnswer::ServerAnswer(const QJsonValue& answer) : m_json(answer), m_arrived(true)
{
    if (!answer.isObject())
        return;
    const QJsonObject map = answer.toObject();
    const QJsonValue success = map.value(QLatin1StringView("success"));
    m_accepted = flagOf(success, false);
    m_refused = !flagOf(success, true);
    const QJsonValue error = map.value(QLatin1StringView("error"));
    if (!error.isUndefined() && !error.isNull())
        m_error = jsonToText(error);
}

QString ServerAnswer::banner() const { return i18n(QStringLiteral("general.error_occurred")) + u' ' + m_error; }

namespace {

// The key's value when it has the wanted type, undefined for absent or null; the report otherwise.
// An empty key stands for the answer itself, which must be a map.
std::optional<QJsonValue> keyOfType(const std::optional<QJsonValue>& answer, QStringView key, QJsonValue::Type type,
                                    const QString& path)
{
    if (!answer)
        return std::nullopt;
    QString detail;
    if (!answer->isObject()) {
        detail = QStringLiteral("the answer is %1, not a map").arg(jsonTypeName(*answer));
    } else if (key.isEmpty()) {
        return *answer;
    } else {
        const QJsonValue value = answer->toObject().value(key);
        if (value.isUndefined() || value.isNull())
            return QJsonValue(QJsonValue::Undefined);
        if (value.type() == type)
            return value;
        detail = QStringLiteral("\"%1\" holds %2 where %3 is expected")
                     .arg(key, jsonTypeName(value), jsonTypeName(QJsonValue(type)));
    }
    fetchDioException(misshapenAnswer(baseApi().baseUrl() + path, detail));
    return std::nullopt;
}

} // namespace

std::optional<QJsonArray> answerList(const std::optional<QJsonValue>& answer, QStringView key, const QString& path)
{
    const std::optional<QJsonValue> value = keyOfType(answer, key, QJsonValue::Array, path);
    if (!value)
        return std::nullopt;
    return value->toArray();
}

std::optional<QJsonObject> answerMap(const std::optional<QJsonValue>& answer, const QString& path)
{
    const std::optional<QJsonValue> value = keyOfType(answer, {}, QJsonValue::Object, path);
    if (!value)
        return std::nullopt;
    return value->toObject();
}

std::optional<QJsonObject> answerMap(const std::optional<QJsonValue>& answer, QStringView key, const QString& path)
{
    Q_ASSERT(!key.isEmpty());
    const std::optional<QJsonValue> value = keyOfType(answer, key, QJsonValue::Object, path);
    if (!value)
        return std::nullopt;
    return value->toObject();
}
