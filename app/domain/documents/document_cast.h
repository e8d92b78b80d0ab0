#pragma once
// A server document on the customer display ("pdf_screen"), shared by the dialogs that show one. The
// flag is on while the display shows the document; a display that fails to take it (a till without
// one, a native error) turns it back off with a red banner, so the button never claims a cast that
// is not there. Stopping puts the display back to its configured screen.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class DocumentCast : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool active() const { return m_active; }

    // What a failure says: by default the documents' banner followed by the display's error; an owner
    // with a banner of its own shows it alone and logs the display's error under `logMessage`.
    void setFailureReport(QString bannerText, QString logMessage);

    // Sends the bytes; gives whether the display took them.
    QCoro::Task<bool> start(QByteArray pdf);
    // Sends the document `fetch` gives, the flag on from the start while it loads. A stop meanwhile
    // wins (nothing is sent, nothing reported); no document fails as a display that refuses it does.
    QCoro::Task<bool> start(std::function<QCoro::Task<std::optional<QByteArray>>()> fetch);
    // Off, then the display's configured screen, whether or not a cast ran.
    QCoro::Task<void> stop();
    // Stops a running cast; nothing otherwise.
    QCoro::Task<void> stopIfActive();

signals:
    void changed(bool active);

private:
    void set(bool active);

    bool m_active = false;
    // Counts the starts and stops, so that a start that a stop overtook drops what it fetched.
    quint64 m_generation = 0;
    QString m_failureBanner;
    QString m_failureLog;
};
