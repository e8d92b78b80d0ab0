#pragma once
// The route "/nepting-login": a status text over a busy ring while the payment terminal is found and
// logged in. The work itself is loginPaymentTerminal's (domain); the screen answers its two
// questions with dialogs, shows its status texts and navigates. Leaving the screen starts the log
// upload.

#include "domain/terminal_login.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QLabel;

// The USB serial devices the system lists (the terminal login's default listing).
QList<UsbSerialDevice> serialPortDevices();

class NeptingLoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit NeptingLoginPage(QWidget* parent = nullptr);
    ~NeptingLoginPage() override;

    static bool validateMACAddress(const QString& text);
    static bool validateIP4Address(const QString& text);

    QString statusMessage() const;
    // The login has been started (once the first frame is up).
    bool loginStarted() const { return m_started; }

Q_SIGNALS:
    void statusChanged(const QString& text);

private:
    void start();
    void setStatus(const QString& text);
    void leaveToLogin();
    QCoro::Task<bool> askAfterTokenTimeout();
    QCoro::Task<void> presentTerminalNotFound(const QString& address);

    QLabel* m_status = nullptr;
    // The question open over the screen; closed when the screen hands over or goes away.
    QPointer<QDialog> m_dialog;
    bool m_started = false;
};

// The page builder of "/nepting-login".
QWidget* buildNeptingLoginPage();
