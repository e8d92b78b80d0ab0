#pragma once
// Whether a store's load may use the answer it got. No answer: the client has already reported the
// failure. An answer that is not a map, or whose list under `listKey` is not a list, is reported here
// (log entry and red banner); in every case the store keeps what it had.

#include "core/net/server_answer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

inline bool usableAnswer(const std::optional<QJsonValue>& answer, const QString& path, QStringView listKey = {})
{
    if (listKey.isEmpty())
        return answerMap(answer, path).has_value();
    return answerList(answer, listKey, path).has_value();
}
