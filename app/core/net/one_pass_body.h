#pragma once
// The body of a request that must not reach the server twice (see sendRequest). Qt's HTTP/1 channel
// sends a request again, once, when its connection closes before the answer has begun (a fresh
// connection as well as a kept-alive one), reading its body again from the start: a post the server had
// already acted on (a line added, an order made) would be acted on twice. This body reads once: once a
// byte of it has been read, it cannot start again, and Qt ends the reply with ContentReSendError instead.
// Before any byte has been read, nothing of the body has been written, so the server cannot have
// acted on it: it may start again (and go out whole on the new connection). A request without a body is
// whole once its head is written, so an empty body never starts again.

#include <QByteArray>
#include <QIODevice>

class OnePassBody final : public QIODevice
{
public:
    explicit OnePassBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override;
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};
