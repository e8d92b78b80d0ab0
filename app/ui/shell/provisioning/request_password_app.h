#pragma once
// The whole app of a device that has no configuration file yet: the installer types the provisioning
// password (and, on a virtual device, the serial number it was registered under); the provisioning
// service answers with the configuration file's text, which is written before the app quits so that
// the next start runs normally. The password only lives in its field: it is sent once and never
// logged or stored.

#include "core/config/config_request.h"

#include <QCoroTask>
#include <QWidget>

#include <chrono>
#include <optional>

class QLineEdit;
class QPushButton;

class RequestPasswordApp : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kQuitDelay{10000};
    static constexpr std::chrono::milliseconds kWarningDelay{1000};

    explicit RequestPasswordApp(QWidget* parent = nullptr);

    // True once the device's own serial is known to contain "VIRTUALDEVICE": the serial typed by the
    // installer is then the one sent and kept.
    bool forcedSerial() const { return m_forcedSerial; }
    // The device's own serial once it has been read.
    const std::optional<QString>& deviceSerial() const { return m_deviceSerial; }

    // The "general.validate" button's work: the request and the file are requestConfigFile's, the
    // screen shows the outcome and quits once the file is written.
    void validate();

Q_SIGNALS:
    // The device's own serial has been read (and the serial block shown when it is virtual).
    void serialKnown();
    // A validation has ended, whatever its outcome.
    void validationFinished();

private:
    void onDeviceSerial(const QString& serial);
    void finishValidation(ConfigRequestOutcome outcome);
    QCoro::Task<void> presentWarning();
    QCoro::Task<void> presentPasswordHelp();

    bool m_forcedSerial = false;
    bool m_validating = false;
    std::optional<QString> m_deviceSerial;

    QWidget* m_serialBlock;
    QLineEdit* m_serialField;
    QLineEdit* m_passwordField;
    QPushButton* m_validateButton;
};

// The root of the app when the configuration file is missing.
RequestPasswordApp* createRequestPasswordApp();
