#pragma once
// A server document on the customer display ("pdf_screen"), shared by the dialogs that show one. The
// flag is on while the display shows the document; a display that fails to take it (a till without
// one, a native error) turns it back off with a red banner, so the button never claims a cast that
// is not there. Stopping puts the display back to its configured screen.

#include <QByteArray>
#include <QObject>

#include <QCoroTask>

class DocumentCast : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool active() const { return m_active; }

    // Sends the bytes; gives whether the display took them.
    QCoro::Task<bool> start(QByteArray pdf);
    // Off, then the display's configured screen, whether or not a cast ran.
    QCoro::Task<void> stop();
    // Stops a running cast; nothing otherwise.
    QCoro::Task<void> stopIfActive();

signals:
    void changed(bool active);

private:
    void set(bool active);
    bool m_active = false;
};
