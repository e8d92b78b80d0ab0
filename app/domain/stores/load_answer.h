#pragma once
// Whether a store's load may use the answer it got. No answer: the client has already reported the
// failure. An answer that is not a map (a portal's page passed through as text) is logged here; in
// both cases the store keeps what it had.

#include "core/log.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

inline bool usableAnswer(const std::optional<QJsonValue>& answer, const QString& path)
{
    if (!answer)
        return false;
    if (!answer->isObject()) {
        pushLog(QStringLiteral("store load: the answer of %1 is not a map").arg(path));
        return false;
    }
    return true;
}
