#pragma once
// What a server answer says about itself, read once: whether one came, whether the server took the
// request ("success", read by `flagOf`: true or "true"), and its "error". The answer stays at hand
// for the keys only its caller knows.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <optional>

class ServerAnswer
{
public:
    // A request that gave no answer (already reported by the client) reads as neither accepted nor
    // refused.
    ServerAnswer(const std::optional<QJsonValue>& answer);
    explicit ServerAnswer(const QJsonValue& answer);
    explicit ServerAnswer(const QJsonObject& answer) : ServerAnswer(QJsonValue(answer)) {}

    // An answer came.
    bool arrived() const { return m_arrived; }
    // The server took the request: "success" is true.
    bool accepted() const { return m_accepted; }
    // The server said no: an answer came and "success" is false. An answer without "success" is
    // neither accepted nor refused.
    bool refused() const { return m_refused; }
    // "error" as text; empty when absent (never "null").
    const QString& error() const { return m_error; }
    // The red banner's text for an answer not accepted: the translated "general.error_occurred", then
    // the error.
    QString banner() const;
    // The answer; null when none came.
    const QJsonValue& json() const { return m_json; }

private:
    QJsonValue m_json;
    bool m_arrived = false;
    bool m_accepted = false;
    bool m_refused = false;
    QString m_error;
};

// The list a user-client answer holds under `key` (one key, not a path). An absent or null key is an
// empty list. A key holding anything else (a text, a map, a number), or an answer that is not a map,
// means the answer is not what it claims: it is reported as a failed request of `path` (one log
// entry, one red banner, as the client reports a 500) and nothing is given, so that the caller keeps
// what it showed instead of an empty day. No answer gives nothing (the client has reported it).
std::optional<QJsonArray> answerList(const std::optional<QJsonValue>& answer, QStringView key, const QString& path);
// The same for a map under `key` (absent or null: an empty map).
std::optional<QJsonObject> answerMap(const std::optional<QJsonValue>& answer, QStringView key, const QString& path);
// The answer itself as a map, reported the same way when it is anything else.
std::optional<QJsonObject> answerMap(const std::optional<QJsonValue>& answer, const QString& path);
