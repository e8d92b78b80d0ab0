#pragma once
// What a server answer says about itself, read once: whether one came, whether the server took the
// request ("success", read by `flagOf`: true or "true"), and its "error". The answer stays at hand
// for the keys only its caller knows.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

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
