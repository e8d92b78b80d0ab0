#pragma once
// The failures of platform channel calls. A call either gets its answer, or throws one of these:
// nobody answered (`MissingPlugin`, what every desktop gets), the native side answered with an error
// envelope (`PlatformError`). `CodecError` is a message that cannot be encoded or decoded.

#include <QString>
#include <QVariant>

#include <stdexcept>
#include <string>

class CodecError : public std::runtime_error
{
public:
    explicit CodecError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class PlatformError : public std::exception
{
public:
    PlatformError(QString code, QString message = QString(), QVariant details = QVariant())
        : code(std::move(code)), message(std::move(message)), details(std::move(details)),
          m_what(QStringLiteral("PlatformError(%1, %2)").arg(this->code, this->message).toStdString())
    {}
    const char* what() const noexcept override { return m_what.c_str(); }

    QString code;
    QString message; // a null text when the envelope carried null
    QVariant details;

private:
    std::string m_what;
};

class MissingPlugin : public std::exception
{
public:
    MissingPlugin(QString channel, QString method)
        : channel(std::move(channel)), method(std::move(method)),
          m_what(QStringLiteral("No implementation found for method %1 on channel %2")
                     .arg(this->method, this->channel)
                     .toStdString())
    {}
    const char* what() const noexcept override { return m_what.c_str(); }

    QString channel;
    QString method;

private:
    std::string m_what;
};
