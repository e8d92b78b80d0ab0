#pragma once
// What the payment-terminal login screen does, kept apart from its widgets: find the terminal (built
// in, on USB, or on the local network), ask the terminal library to log in, and hand over to the PIN
// login once the token has come or when no terminal is to be used.
//
// The flow outlives the screen on purpose: once the screen has handed over early (no terminal to wait
// for), the remaining steps (the terminal address, the login call) still run to their end in the
// background, without navigating or opening dialogs any more.

#include "core/event_bus.h"
#include "core/network_scanner/network_scanner.h"
#include "core/network_scanner/process_runner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QDialog;

struct UsbSerialDevice
{
    QString productName;
    QString manufacturer;
};

// The outside world of the flow; tests and the terminal simulator replace parts of it.
struct NeptingLoginEnvironment
{
    // The USB serial devices plugged in (QSerialPortInfo by default). May throw.
    std::function<QList<UsbSerialDevice>()> listUsbDevices;
    // The subnet scan (the real SubnetScanner by default).
    std::shared_ptr<NetworkScanner> scanner;
    // System programs (neighbour table, routing table, ping); the real ones by default.
    ProcessRunner* processRunner = nullptr;
    // How long the screen waits for the terminal's token before offering a retry.
    std::chrono::milliseconds tokenTimeout{60000};
};

// The process-wide environment; members left empty take their defaults.
NeptingLoginEnvironment& neptingLoginEnvironment();
void resetNeptingLoginEnvironment();

class NeptingLoginFlow : public QObject
{
    Q_OBJECT
public:
    explicit NeptingLoginFlow(QObject* parent = nullptr);
    ~NeptingLoginFlow() override;

    // Runs the steps; call once.
    void start();
    // The screen is gone: no more navigation, dialogs or token waiting. The flow deletes itself once
    // its steps have ended.
    void detach();

    QString statusMessage() const { return m_status; }
    bool isRunning() const { return m_running; }
    bool hasFinished() const { return m_started && !m_running; }
    bool hasLeft() const { return m_left; }

Q_SIGNALS:
    void statusChanged(const QString& text);
    void finished();

private:
    QCoro::Task<void> run();
    QCoro::Task<void> steps();
    QCoro::Task<std::optional<QString>> locateNetworkTerminal(QString address);
    QCoro::Task<bool> login(QString merchantCode, QString type, std::optional<QString> terminalIp);
    QCoro::Task<void> waitForToken(QString merchantCode, QString type, std::optional<QString> terminalIp);
    QCoro::Task<bool> askAfterTokenTimeout();
    QCoro::Task<void> showTerminalNotFound(QString address);

    void setStatus(const QString& text);
    // Replaces the navigation with "/login", once, and only while the screen is shown.
    void leaveToLogin();
    bool onScreen() const { return m_attached && !m_left; }

    ProcessRunner& runner() const;

    // Ends the current token wait early (the token came, or the screen went away).
    void wakeTokenWait();

    Subscription m_tokenSubscription;
    std::function<void(bool)> m_wakeTokenWait;
    QPointer<QDialog> m_dialog;
    QString m_status;
    bool m_attached = true;
    bool m_left = false;
    bool m_running = false;
    bool m_started = false;
};
