// The payment-terminal login screen: where the terminal is (built in, USB, network address, MAC in
// the neighbour table, subnet scan), the login call, the token, the time-out, the error dialog and
// the hand-over to the PIN login. System programs and the scan are fakes: no network is touched.
#include "core/channels/method_channel.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/inbound/inbound_handlers.h"
#include "core/log_upload.h"
#include "core/network_scanner/terminal_lookup.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "domain/terminal_login.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/shell/nepting_login/nepting_login_page.h"

#include <QApplication>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Canned outputs of system programs, by program and first argument; records every call.
class FakeRunner final : public ProcessRunner
{
public:
    QCoro::Task<std::optional<QString>> run(QString program, QStringList arguments, std::chrono::milliseconds) override
    {
        calls << (QStringList{program} + arguments).join(u' ');
        const QString key = program + u' ' + arguments.value(0);
        if (outputs.contains(key))
            co_return outputs.value(key);
        co_return std::nullopt;
    }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& call : calls)
            n += call.startsWith(prefix);
        return n;
    }

    QHash<QString, QString> outputs;
    QStringList calls;
};

class FakeScanner final : public NetworkScanner
{
public:
    QCoro::Task<QList<ScannedHost>> scanLocalNetwork() override
    {
        ++scans;
        if (fails)
            throw NetworkScanError();
        co_return hosts;
    }
    QList<ScannedHost> hosts;
    bool fails = false;
    int scans = 0;
};

template <typename T>
T* findTopLevel(const QString& name)
{
    return testenv::openDialog<T>(name);
}

class NeptingLoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetNeptingLoginEnvironment();
        neptingLoginEnvironment().processRunner = &runner;
        neptingLoginEnvironment().scanner = scanner;
        QCoro::waitFor(registerInboundChannelHandlers());
    }

    void TearDown() override
    {
        closePage();
        simulator.reset();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
    }

    // A terminal (no desktop) of that serial and model, answered by the simulator.
    void terminalDevice(const QString& serial, const QString& model)
    {
        testenv::setDesktop(false);
        configBox().put(QStringLiteral("SN"), serial);
        testenv::setDeviceModel(model);
        TerminalSimulatorOptions options;
        options.model = model;
        options.serial = serial;
        options.usbTerminal = false; // each test says what is plugged in
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
    }

    void settings(const QJsonValue& merchantCode, const QString& type, const QJsonValue& address = QJsonValue())
    {
        configBox().put(QStringLiteral("MERCHANT_CODE"), merchantCode);
        configBox().put(QStringLiteral("terminalInitType"), type);
        configBox().put(QStringLiteral("terminalAddress"), address);
    }

    NeptingLoginPage* openPage()
    {
        page = std::make_unique<NeptingLoginPage>();
        QObject::connect(page.get(), &NeptingLoginPage::statusChanged,
                         [this](const QString& text) { statuses << text; });
        firstStatus = page->statusMessage();
        // The login starts once the first frame is up.
        EXPECT_TRUE(testenv::waitFor([this] { return page->loginStarted(); }));
        return page.get();
    }

    void closePage()
    {
        page.reset();
        // The login ends its steps in the background.
        EXPECT_TRUE(testenv::waitFor([] { return runningPaymentTerminalLogins() == 0; }));
    }

    QList<TerminalSimulator::Call> logins() const
    {
        return simulator ? simulator->calls(QStringLiteral("nepting"), QStringLiteral("login"))
                         : QList<TerminalSimulator::Call>();
    }

    bool flowDone() const { return runningPaymentTerminalLogins() == 0; }
    const QList<int>& exitCodes() const { return store.quitCodes(); }

    TempStore store;
    RecordingUiServices ui;
    FakeRunner runner;
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>();
    std::unique_ptr<TerminalSimulator> simulator;
    std::unique_ptr<NeptingLoginPage> page;
    QString firstStatus;
    QStringList statuses;
};

} // namespace

TEST(NeptingAddresses, PatternsOfMacAndIPv4Addresses)
{
    struct Case
    {
        const char* text;
        bool mac;
        bool ipv4;
    } cases[] = {
        {"aa:bb:cc:dd:ee:ff", true, false},    {"AA-BB-CC-DD-EE-0F", true, false}, {"aa:bb:cc:dd:ee", false, false},
        {"aa:bb:cc:dd:ee:fg", false, false},   {"192.168.1.50", false, true},      {"010.001.000.255", false, true},
        {"256.1.1.1", false, false},           {"192.168.1", false, false},        {"", false, false},
        {"192.168.1.5; reboot", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeptingLoginPage::validateMACAddress(c.text), c.mac) << c.text;
        EXPECT_EQ(NeptingLoginPage::validateIP4Address(c.text), c.ipv4) << c.text;
    }
}

TEST(NeptingAddresses, NeighbourTableAndLocalAddress)
{
    const QString linux = QStringLiteral("192.168.1.12 dev wlan0 lladdr 11:22:33:44:55:66 STALE\n"
                                         "192.168.1.77 dev wlan0 lladdr AA:BB:CC:DD:EE:FF REACHABLE\n");
    const QString windows = QStringLiteral("  Internet Address      Physical Address      Type\n"
                                           "  192.168.1.77          aa-bb-cc-dd-ee-ff     dynamic\n");
    EXPECT_EQ(ipFromNeighbourTable(linux, "aa:bb:cc:dd:ee:ff"), std::optional<QString>("192.168.1.77"));
    EXPECT_EQ(ipFromNeighbourTable(windows, "AA-BB-CC-DD-EE-FF"), std::optional<QString>("192.168.1.77"));
    EXPECT_EQ(ipFromNeighbourTable(linux, "aa:bb:cc:dd:ee:00"), std::nullopt);
    // An empty or malformed text would be "contained" in every line.
    EXPECT_EQ(ipFromNeighbourTable(linux, ""), std::nullopt);
    EXPECT_EQ(lastIPv4In("default via 10.0.0.1 dev wlan0\n10.0.0.0/24 dev wlan0 src 10.0.0.23"),
              std::optional<QString>("10.0.0.23"));

    // The loopback interface is known by its flag: a Wi-Fi card called "wlo1" is a real one.
    const QList<LocalInterface> interfaces{{"lo", true, {"127.0.0.1"}},
                                           {"wlo1", false, {"169.254.3.4", "192.168.1.23"}},
                                           {"eth0", false, {"10.0.0.5"}}};
    EXPECT_EQ(pickLocalIPv4(interfaces), std::optional<QString>("192.168.1.23"));
    EXPECT_EQ(pickLocalIPv4({{"lo", true, {"127.0.0.1"}}}), std::nullopt);
    EXPECT_EQ(hostNameFromHostOutput("31.1.168.192.in-addr.arpa domain name pointer q25-caisse.lan.\n"),
              std::optional<QString>("q25-caisse.lan"));
    EXPECT_EQ(
        hostNameFromNslookupOutput("Server: router\nAddress: 192.168.1.1\n\nName:    Q25-BAR\nAddress: 192.168.1.31\n"),
        std::optional<QString>("Q25-BAR"));
    EXPECT_EQ(hostNameFromHostOutput("Host 31.1.168.192.in-addr.arpa. not found: 3(NXDOMAIN)"), std::nullopt);
}

TEST(SubnetScanner, OnlyHostsAcceptingThePortAreListedWithTheirNames)
{
    // The real probes, on the loopback subnet only: a listener on 127.0.0.1, nothing on .2 to .254.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    FakeRunner runner;
    SubnetScanner::Options options;
    options.port = server.serverPort();
    options.connectTimeout = 300ms;
    options.interfaces = [] { return QList<LocalInterface>{{"lo", true, {"127.0.0.1"}}}; };
    options.runner = &runner;
    SubnetScanner scanner(options);

    std::optional<QList<ScannedHost>> hosts;
    QCoro::waitFor([](SubnetScanner& s, std::optional<QList<ScannedHost>>& out) -> QCoro::Task<void> {
        out = co_await s.scanSubnet(QStringLiteral("127.0.0"));
    }(scanner, hosts));
    ASSERT_TRUE(hosts.has_value());
    ASSERT_EQ(hosts->size(), 1);
    EXPECT_EQ(hosts->first().address, QStringLiteral("127.0.0.1"));
    // Its reverse name, or "Unknown" when neither the look-up nor the tool names it.
    EXPECT_FALSE(hosts->first().hostName.isEmpty());
    EXPECT_NE(hosts->first().hostName, QStringLiteral("127.0.0.1"));

    // Only a loopback interface: no address to scan from.
    bool raised = false;
    QCoro::waitFor([](SubnetScanner& s, bool& r) -> QCoro::Task<void> {
        try {
            co_await s.scanLocalNetwork();
        } catch (const NetworkScanError& e) {
            r = QString::fromUtf8(e.what()) == QStringLiteral("Impossible de récupérer l'IP locale");
        }
    }(scanner, raised));
    EXPECT_TRUE(raised);
}

TEST_F(NeptingLoginTest, NoTerminalToWaitForGoesToLoginAtOnce)
{
    struct Case
    {
        QJsonValue merchantCode;
        bool deviceTerminal;
        int logins; // the steps still run in the background
    } cases[] = {
        {QJsonValue(), false, 0},
        {QString(), false, 0},
        {QStringLiteral("1234567"), true, 1}, // a server-side terminal over USB
    };
    terminalDevice(QStringLiteral("A920SERIAL01"), QStringLiteral("A920"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merchantCode.toString().toStdString());
        ui.routes.clear();
        simulator->clearCalls();
        settings(c.merchantCode, QStringLiteral("usb"));
        devicesBox().put(QStringLiteral("current_device"),
                         c.deviceTerminal ? QJsonObject{{"terminal", QJsonObject{{"_id", "term_a920"}}}}
                                          : QJsonObject{});
        neptingBox().put(QStringLiteral("token"), QStringLiteral("old"));
        openPage();
        ASSERT_TRUE(testenv::waitFor([&] { return flowDone(); }));
        testenv::processEvents();
        EXPECT_EQ(ui.routes, QStringList{"/login"});
        EXPECT_EQ(logins().size(), c.logins);
        closePage();
        if (c.logins == 0) {
            EXPECT_TRUE(neptingBox().get(QStringLiteral("token")).isNull());
        }
        EXPECT_EQ(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool(), c.logins > 0);
    }
}

TEST_F(NeptingLoginTest, ABuiltInTerminalLogsInAndTheTokenMovesOnToLogin)
{
    terminalDevice(QStringLiteral("A920SERIAL01"), QStringLiteral("A920"));
    settings(QStringLiteral("1234567"), QStringLiteral("usb"));
    openPage();
    EXPECT_EQ(firstStatus, i18n("settings.payment_provider_waiting"));
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));

    EXPECT_EQ(ui.routes, QStringList{"/login"});
    ASSERT_EQ(logins().size(), 1);
    EXPECT_EQ(logins()[0].arguments, QJsonValue(QJsonObject{{"merchantCode", "1234567"},
                                                            {"terminalInitType", "usb"},
                                                            {"terminalIp", QJsonValue()},
                                                            {"isProd", true}}));
    EXPECT_EQ(neptingBox().get(QStringLiteral("token")).toString(), QStringLiteral("sim-token-A920SERIAL01"));
    EXPECT_TRUE(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool());
    EXPECT_TRUE(statuses.contains("Connexion au terminal..."));
    EXPECT_EQ(runner.calls, QStringList());
    EXPECT_EQ(scanner->scans, 0);
}

TEST_F(NeptingLoginTest, AVirtualDeviceLooksForATerminalOnUsb)
{
    struct Case
    {
        QList<UsbSerialDevice> devices;
        bool throws;
        bool found;
    } cases[] = {
        {{{"USB Serial", "FTDI"}, {"Q25", "Castles"}}, false, true},
        {{{"Q20", ""}}, false, true},
        {{{"Terminal", "PAX"}}, false, true},
        {{{"USB Serial", "FTDI"}}, false, false},
        {{}, true, false},
    };
    terminalDevice(QStringLiteral("VIRTUALDEVICE"), QStringLiteral("TABLET"));
    simulator->setLoginToken(std::nullopt); // the terminal stays silent: the screen only leaves on its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found ? "found" : "not found");
        neptingLoginEnvironment().listUsbDevices = [&c]() -> QList<UsbSerialDevice> {
            if (c.throws)
                throw std::runtime_error("no permission on /dev");
            return c.devices;
        };

        // Without a merchant code nothing overwrites what the listing found.
        ui.routes.clear();
        settings(QString(), QStringLiteral("usb"));
        openPage();
        ASSERT_TRUE(testenv::waitFor([&] { return flowDone(); }));
        EXPECT_EQ(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool(), c.found);
        closePage();

        // With one, a terminal on USB keeps the screen waiting for its token; without, it hands over at once.
        ui.routes.clear();
        simulator->clearCalls();
        settings(QStringLiteral("7654321"), QStringLiteral("usb"));
        openPage();
        ASSERT_TRUE(testenv::waitFor([&] { return logins().size() == 1; }));
        testenv::processEvents();
        EXPECT_EQ(ui.routes, c.found ? QStringList() : QStringList{"/login"});
        EXPECT_EQ(logins()[0].arguments[QStringLiteral("terminalInitType")].toString(), QStringLiteral("usb"));
        EXPECT_TRUE(logins()[0].arguments[QStringLiteral("terminalIp")].isNull());
        EXPECT_TRUE(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool());
        closePage();
    }
}

TEST_F(NeptingLoginTest, ANetworkTerminalGivenByItsIPv4AddressIsUsedDirectly)
{
    terminalDevice(QStringLiteral("VIRTUALDEVICE"), QStringLiteral("MOBILE"));
    settings(QStringLiteral("7654321"), QStringLiteral("network"), QStringLiteral("192.168.1.50"));
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));

    ASSERT_EQ(logins().size(), 1);
    EXPECT_EQ(logins()[0].arguments[QStringLiteral("terminalInitType")].toString(), QStringLiteral("network"));
    EXPECT_EQ(logins()[0].arguments[QStringLiteral("terminalIp")].toString(), QStringLiteral("192.168.1.50"));
    EXPECT_EQ(configBox().get(QStringLiteral("terminalIp")).toString(), QStringLiteral("192.168.1.50"));
    EXPECT_TRUE(runner.calls.isEmpty());
    EXPECT_EQ(scanner->scans, 0);
}

TEST_F(NeptingLoginTest, AMacAddressIsFoundInTheNeighbourTableWhateverItsCase)
{
    struct Case
    {
        const char* configured;
        const char* table;
    } cases[] = {
        {"aa:bb:cc:dd:ee:ff", "192.168.1.12 dev wlan0 lladdr 11:22:33:44:55:66 STALE\n"
                              "192.168.1.77 dev wlan0 lladdr AA:BB:CC:DD:EE:FF REACHABLE\n"},
        {"AA:BB:CC:DD:EE:FF", "192.168.1.77 dev wlan0 lladdr aa:bb:cc:dd:ee:ff REACHABLE\n"},
    };
    terminalDevice(QStringLiteral("VIRTUALDEVICE"), QStringLiteral("TABLET"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        ui.routes.clear();
        simulator->clearCalls();
        runner.calls.clear();
        runner.outputs = {{"ip neigh", c.table}};
        settings(QStringLiteral("7654321"), QStringLiteral("network"), QString::fromLatin1(c.configured));
        openPage();
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        ASSERT_EQ(logins().size(), 1);
        EXPECT_EQ(logins()[0].arguments[QStringLiteral("terminalIp")].toString(), QStringLiteral("192.168.1.77"));
        EXPECT_EQ(runner.calls, QStringList{"ip neigh"});
        EXPECT_EQ(scanner->scans, 0);
        closePage();
    }
}

TEST_F(NeptingLoginTest, WithoutTheMacInTheTableThePingSweepThenTheScanFindTheFirstQ25)
{
    terminalDevice(QStringLiteral("VIRTUALDEVICE"), QStringLiteral("TABLET"));
    settings(QStringLiteral("7654321"), QStringLiteral("network"), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    runner.outputs = {{"ip neigh", "192.168.1.12 dev wlan0 lladdr 11:22:33:44:55:66 STALE\n"},
                      {"ip route", "default via 192.168.1.1 dev wlan0\n192.168.1.0/24 dev wlan0 src 192.168.1.23\n"}};
    scanner->hosts = {{"192.168.1.10", "printer.lan"},
                      {"192.168.1.20", "Unknown"},
                      {"192.168.1.31", "Q25-caisse.lan"},
                      {"192.168.1.40", "q25-bar"}};
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));

    EXPECT_EQ(runner.count("ping -c 1 192.168.1."), 254);
    EXPECT_TRUE(runner.calls.contains("ping -c 1 192.168.1.254"));
    EXPECT_EQ(runner.count("ip neigh"), 2); // before and after the sweep
    EXPECT_EQ(scanner->scans, 1);
    ASSERT_EQ(logins().size(), 1);
    EXPECT_EQ(logins()[0].arguments[QStringLiteral("terminalIp")].toString(), QStringLiteral("192.168.1.31"));
    EXPECT_EQ(configBox().get(QStringLiteral("terminalIp")).toString(), QStringLiteral("192.168.1.31"));
    EXPECT_TRUE(statuses.contains(i18n("network.detecting")));
    EXPECT_TRUE(statuses.contains("Scan du réseau en cours..."));
    EXPECT_TRUE(statuses.contains("Terminal Q25 trouvé: Q25-caisse.lan (192.168.1.31)"));
}

TEST_F(NeptingLoginTest, NoTerminalOnTheNetworkShowsTheErrorAndQuitsWithCode5)
{
    struct Case
    {
        QList<ScannedHost> hosts;
        bool scanFails;
    } cases[] = {
        {{{"192.168.1.20", "Unknown"}, {"192.168.1.21", "nas.lan"}}, false},
        {{}, true}, // no local address to scan from: the same outcome
    };
    terminalDevice(QStringLiteral("VIRTUALDEVICE"), QStringLiteral("TABLET"));
    settings(QStringLiteral("7654321"), QStringLiteral("network"), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    for (const Case& c : cases) {
        const qsizetype quitsBefore = exitCodes().size();
        scanner->hosts = c.hosts;
        scanner->fails = c.scanFails;
        openPage();
        SuperDialog* dialog = nullptr;
        ASSERT_TRUE(
            testenv::waitFor([&] { return (dialog = findTopLevel<SuperDialog>("neptingTerminalErrorDialog")); }));
        EXPECT_EQ(dialog->closeButton(), nullptr); // only the validate button leaves it
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        EXPECT_EQ(exitCodes().mid(quitsBefore), QList<int>{5});
        EXPECT_TRUE(logins().isEmpty());
        EXPECT_TRUE(ui.routes.isEmpty());
        EXPECT_TRUE(configBox().get(QStringLiteral("terminalIp")).isNull());
        closePage();
    }
}

TEST_F(NeptingLoginTest, ATokenThatNeverComesOffersARetryOrToContinueWithoutTerminal)
{
    terminalDevice(QStringLiteral("E800SERIAL01"), QStringLiteral("E800"));
    settings(QStringLiteral("7654321"), QStringLiteral("usb"));
    simulator->setLoginToken(std::nullopt);

    // Retry: the login goes out again, and this time the terminal answers.
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return store.clock().pending().contains(60s); }));
    store.clock().advance(59999ms);
    EXPECT_EQ(findTopLevel<SuperDialog>("neptingTimeoutDialog"), nullptr) << "a minute is waited in full";
    store.clock().advance(1ms);
    SuperDialog* dialog = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (dialog = findTopLevel<SuperDialog>("neptingTimeoutDialog")); }));
    EXPECT_TRUE(ui.routes.isEmpty());
    simulator->setLoginToken(QStringLiteral("tok-2"));
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(logins().size(), 2);
    EXPECT_EQ(ui.routes, QStringList{"/login"});
    EXPECT_TRUE(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool());
    closePage();

    // Continue without the terminal: on to the PIN login, card payments through it are off.
    ui.routes.clear();
    simulator->clearCalls();
    simulator->setLoginToken(std::nullopt);
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return store.clock().pending().contains(60s); }));
    store.clock().advance(60s);
    ASSERT_TRUE(testenv::waitFor([&] { return (dialog = findTopLevel<SuperDialog>("neptingTimeoutDialog")); }));
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{"/login"});
    EXPECT_EQ(logins().size(), 1);
    EXPECT_FALSE(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool());
}

TEST_F(NeptingLoginTest, ATokenArrivingWhileTheQuestionIsOpenClosesItAndHandsOver)
{
    terminalDevice(QStringLiteral("E800SERIAL01"), QStringLiteral("E800"));
    settings(QStringLiteral("7654321"), QStringLiteral("usb"));
    simulator->setLoginToken(std::nullopt);
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return store.clock().pending().contains(60s); }));
    store.clock().advance(60s);
    SuperDialog* dialog = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (dialog = findTopLevel<SuperDialog>("neptingTimeoutDialog")); }));
    QPointer<SuperDialog> open(dialog);

    // The terminal's token comes late, while the user still reads the question.
    eventBus().fire(MethodChannelResponseToken{});
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_TRUE(testenv::waitFor([&] { return open.isNull() || !open->isVisible(); }));
    testenv::processEvents();
    EXPECT_EQ(ui.routes, QStringList{"/login"}) << "the closing is not read as an answer";
    EXPECT_EQ(logins().size(), 1);
    EXPECT_TRUE(configBox().get(QStringLiteral("CAN_USE_NEPTING")).toBool());
}

TEST_F(NeptingLoginTest, OnADesktopTheLoginCallFailsAndTheScreenHandsOver)
{
    // TempStore's profile is a desktop: no terminal library answers.
    configBox().put(QStringLiteral("SN"), QStringLiteral("VIRTUALDEVICE"));
    testenv::setDeviceModel(QStringLiteral("WINDOWS"));
    settings(QStringLiteral("7654321"), QStringLiteral("network"), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    scanner->hosts = {{"192.168.1.31", "Q25-caisse"}};
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{"/login"});
    // A desktop skips the neighbour table and the sweep, and goes straight to the scan.
    EXPECT_TRUE(runner.calls.isEmpty());
    EXPECT_EQ(scanner->scans, 1);
    EXPECT_EQ(configBox().get(QStringLiteral("terminalIp")).toString(), QStringLiteral("192.168.1.31"));
}

TEST_F(NeptingLoginTest, ADesktopNetworkTerminalNotFoundIsSentAsNoAddress)
{
    // A desktop with a terminal library (the simulator) that the scan cannot find: the login still
    // goes out, with no address rather than an empty one.
    configBox().put(QStringLiteral("SN"), QStringLiteral("VIRTUALDEVICE"));
    testenv::setDeviceModel(QStringLiteral("WINDOWS"));
    TerminalSimulatorOptions options;
    options.model = QStringLiteral("TABLET");
    options.serial = QStringLiteral("VIRTUALDEVICE");
    options.usbTerminal = false;
    simulator = std::make_unique<TerminalSimulator>(options);
    simulator->install();
    settings(QStringLiteral("7654321"), QStringLiteral("network"), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    scanner->hosts = {{"192.168.1.20", "nas.lan"}};
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return logins().size() == 1; }));
    const QJsonObject arguments = logins()[0].arguments.toObject();
    EXPECT_EQ(arguments[QStringLiteral("terminalInitType")].toString(), QStringLiteral("network"));
    ASSERT_TRUE(arguments.contains(QStringLiteral("terminalIp")));
    EXPECT_TRUE(arguments[QStringLiteral("terminalIp")].isNull())
        << arguments[QStringLiteral("terminalIp")].toString().toStdString();
    EXPECT_TRUE(configBox().get(QStringLiteral("terminalIp")).isNull());
    EXPECT_TRUE(findTopLevel<SuperDialog>("neptingTerminalErrorDialog") == nullptr) << "a desktop goes on";
}

TEST_F(NeptingLoginTest, LeavingTheScreenStartsTheLogUpload)
{
    configBox().put(QStringLiteral("SN"), QStringLiteral("A920SERIAL01"));
    settings(QString(), QStringLiteral("usb"));
    stopLogTimer();
    openPage();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_FALSE(logTimerActive());
    closePage();
    EXPECT_TRUE(logTimerActive());
}
