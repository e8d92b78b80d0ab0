#pragma once
// A failed server request as the device client raises it, after the failure has been reported once
// (one log entry, one red banner). Callers decide what follows; they never report it again.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

class RequestError : public std::exception
{
public:
    RequestError() = default;
    RequestError(std::optional<int> status, QString text, QJsonValue answer = QJsonValue(), QString failureKind = {})
        : statusCode(status), message(std::move(text)), body(std::move(answer)), kind(std::move(failureKind)),
          m_what(message.toUtf8())
    {}

    // The answer's HTTP status; nothing when no answer came (refused, unreachable, timed out).
    std::optional<int> statusCode;
    QString message;
    // The decoded answer body (a map, or the answer's text); null without an answer.
    QJsonValue body;
    // The failure's kind as logged ("bad response", "connection error", "receive timeout", ...).
    QString kind;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};
