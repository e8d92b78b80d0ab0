#include "domain/terminal_login.h"

#include "core/clock.h"
#include "core/device.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/network_scanner/first_of.h"
#include "core/network_scanner/terminal_lookup.h"
#include "core/platform.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QLoggingCategory>
#include <QScopeGuard>

#include <optional>

Q_LOGGING_CATEGORY(lcNeptingLogin, "pos.nepting.login")

namespace {

const QString kCanUseNepting = QStringLiteral("CAN_USE_NEPTING");
const QString kTerminalIp = QStringLiteral("terminalIp");
const QString kConnecting = QStringLiteral("Connexion au terminal...");

int g_running = 0;

const bool kRegistered = registerSeamReset([] { resetNeptingLoginEnvironment(); });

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

ProcessRunner& runner()
{
    ProcessRunner* runner = neptingLoginEnvironment().processRunner;
    return runner ? *runner : systemProcessRunner();
}

// One login's view of its screen: whether it may still ask, show and navigate.
struct Session
{
    TerminalLoginPrompts prompts;
    bool left = false;
    // Ends the current token wait early (the token came).
    std::function<void(bool)> wakeTokenWait;

    bool onScreen() const { return !left && !prompts.screen.isNull(); }
    void status(const QString& text) const
    {
        if (onScreen() && prompts.status)
            prompts.status(text);
    }
    // Replaces the navigation with the PIN login, once, and only while the screen is shown.
    void leave()
    {
        if (!onScreen())
            return;
        left = true;
        if (prompts.leave)
            prompts.leave();
    }
};

QCoro::Task<std::optional<QString>> locateNetworkTerminal(std::shared_ptr<Session> session, QString configured)
{
    const bool android = !platform().isDesktop();
    std::optional<QString> found;
    if (android && validateMACAddress(configured))
        found = co_await findIpFromMac(runner(), configured);
    else if (validateIP4Address(configured))
        found = configured;
    if (!found && android) {
        // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression
        // twice (here the session's last reference, while it is still in use).
        std::function<void(const QString&)> progress = [session](const QString& text) { session->status(text); };
        found = co_await pingSubnetForMac(runner(), configured, std::move(progress));
    }

    if (!found) {
        session->status(i18n(QStringLiteral("settings.network_detecting")));
        session->status(QStringLiteral("Scan du réseau en cours..."));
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
        session->status(QStringLiteral("Recherche des terminaux Q25..."));
        for (const ScannedHost& host : std::as_const(hosts)) {
            if (!host.hostName.toLower().contains(u"q25"))
                continue;
            session->status(QStringLiteral("Terminal Q25 trouvé: %1 (%2)").arg(host.hostName, host.address));
            configBox().put(kTerminalIp, host.address);
            configBox().put(kCanUseNepting, true);
            found = host.address;
            break;
        }
    }
    configBox().put(kTerminalIp, found ? QJsonValue(*found) : QJsonValue());
    co_return found;
}

QCoro::Task<bool> callLogin(QString merchantCode, QString type, std::optional<QString> terminalIp)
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

QCoro::Task<void> waitForToken(std::shared_ptr<Session> session, QString merchantCode, QString type,
                               std::optional<QString> terminalIp)
{
    while (session->onScreen()) {
        FirstOf<bool> waiter;
        const auto finish = waiter.finisher();
        session->wakeTokenWait = finish;
        QObject* screen = session->prompts.screen.data();
        // The screen going away ends the wait as the token would.
        const QMetaObject::Connection gone = QObject::connect(screen, &QObject::destroyed, [finish] { finish(true); });
        appclock::singleShot(kTerminalTokenTimeout, screen, [finish] { finish(false); });
        const bool woken = co_await waiter;
        session->wakeTokenWait = nullptr;
        QObject::disconnect(gone);
        // Woken: the token came (the screen has handed over) or the screen went away.
        if (woken || !session->onScreen())
            co_return;
        const bool retry = co_await session->prompts.retryAfterTokenTimeout();
        if (!session->onScreen())
            co_return;
        if (!retry) {
            // The user goes on without card payments through the terminal.
            configBox().put(kCanUseNepting, false);
            session->leave();
            co_return;
        }
        session->status(kConnecting);
        if (!co_await callLogin(merchantCode, type, terminalIp)) {
            session->leave();
            co_return;
        }
    }
}

QCoro::Task<void> steps(std::shared_ptr<Session> session)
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
        session->leave();
    }

    std::optional<QString> address;
    if (isVirtualDevice() && type == u"usb") {
        bool found = false;
        try {
            const auto& list = neptingLoginEnvironment().listUsbDevices;
            const QList<UsbSerialDevice> devices = list ? list() : QList<UsbSerialDevice>();
            for (const UsbSerialDevice& device : devices)
                found = found || isTerminalDevice(device);
        } catch (const std::exception& e) {
            qCWarning(lcNeptingLogin) << "USB listing failed:" << e.what();
            found = false;
        }
        configBox().put(kCanUseNepting, found);
        if (!found)
            session->leave();
    } else if (isVirtualDevice() && type == u"network") {
        const QString configured = settingText(configBox().get(QStringLiteral("terminalAddress")));
        address = co_await locateNetworkTerminal(session, configured);
        if (!address && !platform().isDesktop()) {
            // Only the screen itself stops the app; in the background (the device had no terminal
            // to wait for) a missing terminal must not end the session of whoever uses the till.
            if (session->onScreen())
                co_await session->prompts.terminalNotFound(configured);
            co_return;
        }
    }

    if (!hasMerchantCode)
        co_return;
    configBox().put(kCanUseNepting, true);
    session->status(kConnecting);
    // No address found (a desktop goes on without one): the library is told none, not an empty one.
    const std::optional<QString> terminalIp = type == u"network" ? address : std::nullopt;
    if (!co_await callLogin(merchantCode, type, terminalIp)) {
        session->leave();
        co_return;
    }
    co_await waitForToken(session, merchantCode, type, terminalIp);
}

} // namespace

NeptingLoginEnvironment& neptingLoginEnvironment()
{
    static NeptingLoginEnvironment environment;
    return environment;
}

void resetNeptingLoginEnvironment() { neptingLoginEnvironment() = NeptingLoginEnvironment(); }

int runningPaymentTerminalLogins() { return g_running; }

QCoro::Task<void> loginPaymentTerminal(TerminalLoginPrompts prompts)
{
    ++g_running;
    const auto done = qScopeGuard([] { --g_running; });
    auto session = std::make_shared<Session>();
    session->prompts = std::move(prompts);
    const Subscription tokenSubscription =
        eventBus().subscribe<MethodChannelResponseToken>([session](const MethodChannelResponseToken&) {
            if (!session->onScreen())
                return;
            // Leave first: the screen's closing of the time-out question resumes the wait, which
            // must find the screen left and not read the closing as "continue without a terminal".
            session->leave();
            if (auto wake = std::exchange(session->wakeTokenWait, nullptr))
                wake(true);
        });
    try {
        co_await steps(session);
    } catch (const std::exception& e) {
        // The screen has no button: whatever broke, the user must still reach the PIN login.
        qCWarning(lcNeptingLogin) << "terminal login failed:" << e.what();
        session->leave();
    }
}
