#include "ui/shell/nepting_login/nepting_login_flow.h"

#include "core/device.h"
#include "core/events.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/loader/startup_hooks.h"
#include "core/network_scanner/first_of.h"
#include "core/network_scanner/terminal_lookup.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QSerialPortInfo>
#include <QTimer>

Q_LOGGING_CATEGORY(lcNeptingLogin, "pos.nepting.login")

namespace {

const QString kCanUseNepting = QStringLiteral("CAN_USE_NEPTING");
const QString kTerminalIp = QStringLiteral("terminalIp");

QList<UsbSerialDevice> serialPortDevices()
{
    QList<UsbSerialDevice> devices;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        devices.append({port.description(), port.manufacturer()});
    return devices;
}

// A setting as text: a number keeps its digits, null and a missing key give the empty text.
QString settingText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return jsonToText(value);
    return QString();
}

bool isTerminalDevice(const UsbSerialDevice& device)
{
    return device.productName == u"Q20" || device.productName == u"Q25" || device.manufacturer == u"PAX";
}

} // namespace

NeptingLoginEnvironment& neptingLoginEnvironment()
{
    static NeptingLoginEnvironment environment;
    return environment;
}

void resetNeptingLoginEnvironment() { neptingLoginEnvironment() = NeptingLoginEnvironment(); }

NeptingLoginFlow::NeptingLoginFlow(QObject* parent)
    : QObject(parent), m_status(i18n(QStringLiteral("settings.payment_provider_waiting")))
{}

NeptingLoginFlow::~NeptingLoginFlow()
{
    if (m_dialog)
        m_dialog->deleteLater();
}

void NeptingLoginFlow::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    m_tokenSubscription = eventBus().subscribe<MethodChannelResponseToken>([this](const MethodChannelResponseToken&) {
        if (!onScreen())
            return;
        // Leave first: closing the time-out dialog resumes the wait, which must find the screen left
        // and not read the closing as "continue without a terminal".
        leaveToLogin();
        if (m_dialog)
            m_dialog->reject();
        wakeTokenWait();
    });
    fireAndForget(run(), "payment-terminal login");
}

void NeptingLoginFlow::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    m_tokenSubscription.cancel();
    if (m_dialog)
        m_dialog->reject();
    wakeTokenWait();
    if (!m_running)
        deleteLater();
}

void NeptingLoginFlow::wakeTokenWait()
{
    if (auto wake = std::exchange(m_wakeTokenWait, nullptr))
        wake(true);
}

void NeptingLoginFlow::setStatus(const QString& text)
{
    m_status = text;
    Q_EMIT statusChanged(text);
}

void NeptingLoginFlow::leaveToLogin()
{
    if (!onScreen())
        return;
    m_left = true;
    uiServices().navigate(routes::login);
}

ProcessRunner& NeptingLoginFlow::runner() const
{
    ProcessRunner* runner = neptingLoginEnvironment().processRunner;
    return runner ? *runner : systemProcessRunner();
}

QCoro::Task<void> NeptingLoginFlow::run()
{
    try {
        co_await steps();
    } catch (const std::exception& e) {
        // The screen has no button: whatever broke, the user must still reach the PIN login.
        qCWarning(lcNeptingLogin) << "terminal login failed:" << e.what();
        leaveToLogin();
    }
    m_running = false;
    Q_EMIT finished();
    if (!m_attached)
        deleteLater();
}

QCoro::Task<void> NeptingLoginFlow::steps()
{
    Box& config = configBox();
    config.put(kCanUseNepting, false);

    const QString merchantCode = settingText(config.get(QStringLiteral("MERCHANT_CODE")));
    const bool hasMerchantCode = !merchantCode.isEmpty();
    QString type = settingText(config.get(QStringLiteral("terminalInitType")));
    if (type.isEmpty())
        type = QStringLiteral("usb");
    const QJsonValue deviceTerminal =
        devicesBox().get(QStringLiteral("current_device")).toObject().value(QStringLiteral("terminal"));
    const bool deviceHasTerminal = !deviceTerminal.isUndefined() && !deviceTerminal.isNull();

    // No card terminal to wait for: straight on to the PIN login, the steps below still run.
    if (!hasMerchantCode || (deviceHasTerminal && type == u"usb")) {
        neptingBox().put(QStringLiteral("token"), QJsonValue());
        leaveToLogin();
    }

    QString address;
    if (isVirtualDevice() && type == u"usb") {
        bool found = false;
        try {
            const auto& list = neptingLoginEnvironment().listUsbDevices;
            const QList<UsbSerialDevice> devices = list ? list() : serialPortDevices();
            for (const UsbSerialDevice& device : devices)
                found = found || isTerminalDevice(device);
        } catch (const std::exception& e) {
            qCWarning(lcNeptingLogin) << "USB listing failed:" << e.what();
            found = false;
        }
        config.put(kCanUseNepting, found);
        if (!found)
            leaveToLogin();
    } else if (isVirtualDevice() && type == u"network") {
        const QString configured = settingText(config.get(QStringLiteral("terminalAddress")));
        const std::optional<QString> found = co_await locateNetworkTerminal(configured);
        if (!found && !platform().isDesktop()) {
            co_await showTerminalNotFound(configured);
            co_return;
        }
        address = found.value_or(QString());
    }

    if (!hasMerchantCode)
        co_return;
    config.put(kCanUseNepting, true);
    setStatus(QStringLiteral("Connexion au terminal..."));
    const std::optional<QString> terminalIp = type == u"network" ? std::optional<QString>(address) : std::nullopt;
    if (!co_await login(merchantCode, type, terminalIp)) {
        leaveToLogin();
        co_return;
    }
    co_await waitForToken(merchantCode, type, terminalIp);
}

QCoro::Task<std::optional<QString>> NeptingLoginFlow::locateNetworkTerminal(QString configured)
{
    const bool android = !platform().isDesktop();
    std::optional<QString> found;
    if (android && validateMACAddress(configured))
        found = co_await findIpFromMac(runner(), configured);
    else if (validateIP4Address(configured))
        found = configured;
    if (!found && android)
        found = co_await pingSubnetForMac(runner(), configured, [this](const QString& text) { setStatus(text); });

    if (!found) {
        setStatus(i18n(QStringLiteral("settings.network_detecting")));
        setStatus(QStringLiteral("Scan du réseau en cours..."));
        QList<ScannedHost> hosts;
        try {
            std::shared_ptr<NetworkScanner> scanner = neptingLoginEnvironment().scanner;
            if (!scanner)
                scanner = std::make_shared<SubnetScanner>();
            hosts = co_await scanner->scanLocalNetwork();
        } catch (const std::exception& e) {
            // No local address to scan from: the same outcome as a scan that found no terminal.
            qCWarning(lcNeptingLogin) << e.what();
        }
        setStatus(QStringLiteral("Recherche des terminaux Q25..."));
        for (const ScannedHost& host : std::as_const(hosts)) {
            if (!host.hostName.toLower().contains(u"q25"))
                continue;
            setStatus(QStringLiteral("Terminal Q25 trouvé: %1 (%2)").arg(host.hostName, host.address));
            configBox().put(kTerminalIp, host.address);
            configBox().put(kCanUseNepting, true);
            found = host.address;
            break;
        }
    }
    configBox().put(kTerminalIp, found ? QJsonValue(*found) : QJsonValue());
    co_return found;
}

QCoro::Task<bool> NeptingLoginFlow::login(QString merchantCode, QString type, std::optional<QString> terminalIp)
{
    try {
        co_await nepting_channel::login(merchantCode, type, terminalIp);
        co_return true;
    } catch (const std::exception& e) {
        // A desktop has no terminal library at all.
        qCInfo(lcNeptingLogin) << "terminal login call failed:" << e.what();
        co_return false;
    }
}

QCoro::Task<void> NeptingLoginFlow::waitForToken(QString merchantCode, QString type, std::optional<QString> terminalIp)
{
    while (onScreen()) {
        FirstOf<bool> waiter;
        m_wakeTokenWait = waiter.finisher();
        QTimer::singleShot(neptingLoginEnvironment().tokenTimeout, this,
                           [finish = waiter.finisher()] { finish(false); });
        const bool woken = co_await waiter;
        m_wakeTokenWait = nullptr;
        // Woken: the token came (the screen has handed over) or the screen went away.
        if (woken || !onScreen())
            co_return;
        const bool retry = co_await askAfterTokenTimeout();
        if (!onScreen())
            co_return;
        if (!retry) {
            // The user goes on without card payments through the terminal.
            configBox().put(kCanUseNepting, false);
            leaveToLogin();
            co_return;
        }
        setStatus(QStringLiteral("Connexion au terminal..."));
        if (!co_await login(merchantCode, type, terminalIp)) {
            leaveToLogin();
            co_return;
        }
    }
}

QCoro::Task<bool> NeptingLoginFlow::askAfterTokenTimeout()
{
    const QSize screen = SuperDialog::screenSize();
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(i18n(QStringLiteral("terminal.login_timeout_title")));
    options.content = ui::label(i18n(QStringLiteral("terminal.login_timeout_text")), ui::TextRole::Body,
                                {.alignment = Qt::AlignCenter});
    options.width = screen.width() / 2;
    options.closeLabel = i18n(QStringLiteral("terminal.continue_without_terminal"));
    options.validateLabel = i18n(QStringLiteral("terminal.retry"));
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(QStringLiteral("neptingTimeoutDialog"));
    m_dialog = dialog;
    const int result = co_await showDialog(dialog);
    co_return result == QDialog::Accepted;
}

QCoro::Task<void> NeptingLoginFlow::showTerminalNotFound(QString address)
{
    // Only the screen itself stops the app; in the background (the device had no terminal to wait
    // for) a missing terminal must not end the session of whoever is using the till.
    if (!onScreen())
        co_return;
    const QSize screen = SuperDialog::screenSize();
    SuperDialogOptions options;
    options.title = SuperDialog::titleLabel(QStringLiteral("Erreur TPE"));
    options.content = ui::label(QStringLiteral("Aucun terminal Q25 trouvé sur le réseau. Adresse MAC: ") + address,
                                ui::TextRole::Body, {.alignment = Qt::AlignCenter});
    options.width = screen.width() / 2;
    options.height = screen.height() / 2;
    options.showClose = false;
    options.validateAction = [] { quitApplication(5); };
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(QStringLiteral("neptingTerminalErrorDialog"));
    m_dialog = dialog;
    co_await showDialog(dialog);
}
