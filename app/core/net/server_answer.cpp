#include "core/net/server_answer.h"

#include "core/i18n.h"
#include "core/json_path.h"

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
