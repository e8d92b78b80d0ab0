#include "core/channels/method_channel.h"
#include "core/colors.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/shell/provisioning/request_password_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kPassword = "demo-provisioning";
const char* const kKeyPiece = "demo-config-key-0123456789abcdef";

} // namespace

class ProvisioningTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        useProvisioningUrl(backend().baseUrl());
    }
    void TearDown() override { binaryMessenger().clearHostMessageHandlers(); }

    static void useProvisioningUrl(const QString& url)
    {
        DeploymentSettings settings;
        settings.configKeyPiece = kKeyPiece;
        settings.provisioningUrl = url;
        DeploymentSettings::setForTests(settings);
    }

    void openApp()
    {
        app = std::make_unique<RequestPasswordApp>();
        app->resize(800, 600);
        app->show();
        ASSERT_TRUE(testenv::waitFor([&] { return app->deviceSerial().has_value(); }));
    }

    void validate(const QString& serial, const QString& password)
    {
        app->findChild<QLineEdit*>("serialField")->setText(serial);
        app->findChild<QLineEdit*>("passwordField")->setText(password);
        QSignalSpy finished(app.get(), &RequestPasswordApp::validationFinished);
        QTest::mouseClick(app->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    }

    QJsonArray provisioningRequests() const
    {
        QJsonArray out;
        for (const QJsonValue& entry : backend().getJson("/__test/journal").toArray())
            if (entry["path"] == QJsonValue("/device-provisioning"))
                out.append(entry);
        return out;
    }
    QList<std::chrono::milliseconds> delays() { return store.clock().pending(); }
    const QList<int>& quits() const { return store.quitCodes(); }
    // Lets the warning's second go by (it opens its dialog).
    void passWarning()
    {
        store.clock().advance(std::chrono::milliseconds(1000));
        if (QDialog* warning = testenv::openDialog(QStringLiteral("serialWarningDialog")))
            warning->close();
    }
    bool logMentions(const QString& text) const
    {
        for (const QJsonValue& entry : logBox().values())
            if (QJsonDocument(entry.toObject()).toJson().contains(text.toUtf8()))
                return true;
        return false;
    }

    RecordingUiServices ui;
    std::unique_ptr<RequestPasswordApp> app;
};

TEST_F(ProvisioningTest, AVirtualDeviceAsksForItsSerialAndWarns)
{
    openApp();
    EXPECT_TRUE(app->forcedSerial());
    EXPECT_FALSE(app->findChild<QWidget*>("serialBlock")->isHidden());
    EXPECT_EQ(app->findChild<QLineEdit*>("passwordField")->echoMode(), QLineEdit::Password);

    // One second after the serial block shows, the warning opens; its close button closes it.
    ASSERT_EQ(delays(), QList<std::chrono::milliseconds>{std::chrono::milliseconds(1000)});
    store.clock().advance(std::chrono::milliseconds(999));
    testenv::processEvents();
    EXPECT_FALSE(testenv::openDialog(QStringLiteral("serialWarningDialog"))) << "not before the second is up";
    store.clock().advance(std::chrono::milliseconds(1));
    auto* warning = ::openDialog<SuperDialog>(QStringLiteral("serialWarningDialog"));
    ASSERT_TRUE(warning);
    QStringList texts;
    for (QLabel* label : warning->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(i18n("settings.config_file_warning").toUpper()));
    QTest::mouseClick(warning->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([&] { return !warning->isVisible(); }));
}

TEST_F(ProvisioningTest, AnEmptySerialIsRefusedBeforeAnyRequest)
{
    openApp();
    validate("   ", kPassword);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n("settings.config_file_serial_number_error"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::redAccent);
    EXPECT_TRUE(provisioningRequests().isEmpty());
    EXPECT_EQ(configBox().get("sn_forced"), QJsonValue(true));
}

TEST_F(ProvisioningTest, TheTypedSerialIsSentAndKeptCleanThenTheAppQuits)
{
    openApp();
    passWarning();
    validate("  a920serial01 ", kPassword);

    const QJsonArray sent = provisioningRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"], QJsonValue(QJsonObject{{"sn", "A920SERIAL01"}, {"password", kPassword}}));
    EXPECT_TRUE(sent[0]["headers"]["user-agent"].toString().startsWith("RAZ8I/init ("));
    EXPECT_FALSE(sent[0]["headers"].toObject().contains("authorization"));

    EXPECT_EQ(configBox().get("SN"), QJsonValue("A920SERIAL01"));
    EXPECT_EQ(configBox().get("sn_forced"), QJsonValue(true));
    EXPECT_EQ(QFileInfo(configFilePath()).fileName(), "8m_A920SERIAL01.conf");
    ASSERT_TRUE(QFileInfo::exists(configFilePath()));
    // The file is the service's: it opens with the key of that serial.
    EXPECT_EQ(readConfigFile(), ConfigFileStatus::Ok);
    EXPECT_EQ(configBox().get("BASE_URL"), QJsonValue(backend().baseUrl()));

    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n("settings.config_file_download_success"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::green);
    EXPECT_EQ(app->findChild<QLineEdit*>("passwordField")->text(), "") << "the password is not kept";
    EXPECT_FALSE(logMentions(kPassword));

    // Ten seconds later the app quits with code 0, whatever the user does.
    ASSERT_EQ(delays(), QList<std::chrono::milliseconds>{std::chrono::milliseconds(10000)});
    store.clock().advance(std::chrono::milliseconds(9999));
    EXPECT_TRUE(quits().isEmpty());
    store.clock().advance(std::chrono::milliseconds(1));
    EXPECT_EQ(quits(), QList<int>{0});
}

TEST_F(ProvisioningTest, ARefusalWritesNothing)
{
    openApp();
    passWarning();
    struct Case
    {
        const char* serial;
        const char* password;
    } cases[] = {{"VIRTUALDEVICE", "wrong-password"}, {"NO-SUCH-DEVICE", kPassword}};
    for (const Case& c : cases) {
        ui.banners.clear();
        validate(c.serial, c.password);
        ASSERT_EQ(ui.banners.size(), 1) << c.serial;
        EXPECT_EQ(ui.banners[0].text, i18n("settings.config_file_download_error"));
        EXPECT_EQ(ui.banners[0].color, banner_colors::redAccent);
        EXPECT_FALSE(configBox().contains("SN")) << c.serial;
        EXPECT_TRUE(delays().isEmpty());
        EXPECT_FALSE(logMentions(c.password));
    }
    EXPECT_EQ(provisioningRequests().size(), 2);
    // The user may correct and validate again.
    validate("VIRTUALDEVICE", kPassword);
    EXPECT_EQ(ui.banners.last().color, banner_colors::green);
}

TEST_F(ProvisioningTest, ANetworkFailureIsReportedOnce)
{
    useProvisioningUrl("http://127.0.0.1:1");
    openApp();
    validate("VIRTUALDEVICE", kPassword);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.endsWith("Veuillez vérifier votre connexion internet"));
    EXPECT_EQ(configBox().get("sn_forced"), QJsonValue(true));
    EXPECT_FALSE(configBox().contains("SN"));
    EXPECT_FALSE(logMentions(kPassword));
}

TEST_F(ProvisioningTest, ATerminalSendsItsOwnSerial)
{
    PlatformProfile terminal;
    terminal.desktop = false;
    terminal.documentsFolder = store.documents();
    platform().setProfile(terminal);
    MethodChannel system(channels::kSystem, MethodChannel::Side::Host);
    system.setMethodCallHandler([](const MethodCall& call) -> QCoro::Task<QVariant> {
        co_return call.method == "getInfos" ? QVariant("E800SERIAL01") : QVariant();
    });

    openApp();
    EXPECT_FALSE(app->forcedSerial());
    EXPECT_TRUE(app->findChild<QWidget*>("serialBlock")->isHidden());
    EXPECT_TRUE(delays().isEmpty()) << "no warning on a terminal";

    validate("IGNORED", kPassword);
    EXPECT_EQ(configBox().get("sn_forced"), QJsonValue(false));
    const QJsonArray sent = provisioningRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"]["sn"], QJsonValue("E800SERIAL01"));
    EXPECT_EQ(QFileInfo(configFilePath()).absolutePath(), QFileInfo(store.documents()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(configFilePath()));
    EXPECT_EQ(ui.banners.last().color, banner_colors::green);
}
