#include "core/colors.h"
#include "core/log_upload.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/shell/login/account_grid.h"
#include "ui/shell/login/large/login_page.h"
#include "ui/shell/login/login_page_controller.h"
#include "ui/shell/login/login_page_state.h"
#include "ui/shell/login/phone/login_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three of the demo server's accounts, in the order c, a, b of the account list.
QJsonObject account(const char* id, const char* username, const char* fullName, QJsonArray profiles)
{
    return QJsonObject{{"_id", id},
                       {"username", username},
                       {"color", "rgb(37, 99, 235)"},
                       {"profiles", profiles},
                       {"user", QJsonObject{{"name", QJsonObject{{"full", fullName}}}}}};
}
const QJsonArray kAccounts{
    account("acc_claire", "claire", "Claire Martin", {"manager"}),
    account("acc_hugo", "hugo", "Hugo Bernard", {"waiter"}),
    account("acc_lea", "lea", "Léa Dubois", {"cashier"}),
};
const char* const kClaireCode = "123456";
const char* const kHugoCode = "234567";

} // namespace

TEST(LoginScreen, LayoutByModel)
{
    TempStore store;
    struct Case
    {
        const char* model;
        const char* className; // nullptr: no login screen
    } cases[] = {
        {"E800", "large::LoginPage"},
        {"E700", "large::LoginPage"},
        {"WINDOWS", "large::LoginPage"},
        {"TABLET", "large::LoginPage"},
        {"A920", "phone::LoginPage"},
        {"MOBILE", "phone::LoginPage"},
        {"OTHER", nullptr},
    };
    for (const Case& c : cases) {
        testenv::setDeviceModel(c.model);
        std::unique_ptr<QWidget> page(buildLoginPage());
        if (c.className)
            EXPECT_STREQ(page->metaObject()->className(), c.className) << c.model;
        else
            EXPECT_EQ(page->findChild<NumericKeyboard*>(), nullptr) << c.model;
    }
}

TEST(LoginScreen, TilesFollowTheDeviceMembers)
{
    TempStore store;
    configBox().put("accounts", kAccounts);
    struct Case
    {
        QJsonArray members;
        QStringList tiles;
    } cases[] = {
        {{}, {"accountTile_acc_claire", "accountTile_acc_hugo", "accountTile_acc_lea"}},
        {{"acc_hugo", "acc_lea"}, {"accountTile_acc_hugo", "accountTile_acc_lea"}},
        {{"acc_nobody"}, {}},
    };
    for (const Case& c : cases) {
        devicesBox().put("device_members", c.members);
        for (int layout = 0; layout < 2; ++layout) {
            std::unique_ptr<QWidget> page(layout == 0 ? static_cast<QWidget*>(new phone::LoginPage)
                                                      : static_cast<QWidget*>(new large::LoginPage));
            QStringList names;
            for (AccountTile* tile : page->findChild<AccountGrid*>()->tiles())
                names.append(tile->objectName());
            EXPECT_EQ(names, c.tiles);
        }
    }
}

TEST(LoginScreen, TileShowsNameProfilesAndVersion)
{
    TempStore store;
    configBox().put("accounts", QJsonArray{account("acc_sam", "sam", "<b>Samuel</b> Petit", {"waiter", "gamemaster"})});
    configBox().put("version", "7.0.30");
    large::LoginPage page;
    auto* tile = page.findChild<AccountTile*>("accountTile_acc_sam");
    ASSERT_NE(tile, nullptr);
    auto* name = tile->findChild<QLabel*>("accountName");
    EXPECT_EQ(name->textFormat(), Qt::PlainText) << "server text is never read as markup";
    EXPECT_EQ(name->text(), "<b>Samuel</b> Petit");
    EXPECT_EQ(tile->findChild<QLabel*>("accountProfiles")->text(), "Waiter, Game master");
    EXPECT_TRUE(tile->isSelected());
    EXPECT_EQ(page.findChild<QLabel*>("versionLabel")->text(), "Version 7.0.30");
}

TEST(LoginScreen, PreselectionOnlyThroughATile)
{
    TempStore store;
    configBox().put("accounts", kAccounts);
    devicesBox().put("device_members", QJsonArray{"acc_hugo", "acc_lea"});
    struct Case
    {
        std::optional<QString> storedUser;
        QString selected;
    } cases[] = {
        {std::nullopt, "acc_hugo"}, // the first account with a tile, not claire
        {"acc_lea", "acc_lea"},     // the stored user
        {"acc_claire", "acc_hugo"}, // a stored user without a tile is not taken
    };
    for (const Case& c : cases) {
        accountBox().clear();
        if (c.storedUser)
            accountBox().put("user", QJsonObject{{"_id", *c.storedUser}});
        LoginPageState state;
        EXPECT_EQ(state.selectedId(), c.selected) << c.storedUser.value_or("(none)").toStdString();
    }
}

TEST(LoginScreen, PasswordMask)
{
    EXPECT_EQ(parsePassword(""), "");
    EXPECT_EQ(parsePassword("123"), "***");
    EXPECT_EQ(parsePassword("123456"), "******");
}

class LoginFlowTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provisionDesktop();
        testenv::setDeviceModel("WINDOWS");
        configBox().put("version", "7.0.30");
        configBox().put("accounts", kAccounts);
        devicesBox().put("device_members", QJsonArray{});
        baseApi().resetForTests();
    }

    void openPage()
    {
        page.reset(buildLoginPage());
        page->resize(1280, 720);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    void type(const QString& digits)
    {
        for (QChar d : digits) {
            auto* key = page->findChild<QPushButton*>(QStringLiteral("key_") + d);
            ASSERT_NE(key, nullptr);
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }
    void tapTile(const QString& id)
    {
        auto* tile = page->findChild<AccountTile*>("accountTile_" + id);
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 5, tile->height() / 2));
    }
    // A key of the physical keyboard: a digit of the main row, a digit of the numeric keypad, or any
    // other key.
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    static Key pad(char digit) { return {Qt::Key(Qt::Key_0 + (digit - '0')), Qt::KeypadModifier}; }
    static Key row(char digit) { return {Qt::Key(Qt::Key_0 + (digit - '0'))}; }
    static std::vector<Key> rowKeys(const char* digits)
    {
        std::vector<Key> keys;
        for (const char* d = digits; *d; ++d)
            keys.push_back(row(*d));
        return keys;
    }
    // Typed on the keyboard, into the window, wherever the focus is.
    void press(const std::vector<Key>& keys)
    {
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        for (const Key& k : keys)
            QTest::keyClick(page->windowHandle(), k.key, k.modifiers);
    }
    QString display() const { return page->findChild<QLabel*>("codeDisplay")->text(); }
    LoginPageState* state() const { return page->findChild<LoginPageState*>(); }
    QJsonArray journal() const { return backend().getJson("/__test/journal").toArray(); }
    QJsonArray tokenRequests() const
    {
        QJsonArray out;
        for (const QJsonValue& entry : journal())
            if (entry["path"] == QJsonValue("/api/v2/auth/token-pos"))
                out.append(entry);
        return out;
    }
    bool idle() const { return !state()->checking(); }

    RecordingUiServices ui;
    std::unique_ptr<QWidget> page;
};

TEST_F(LoginFlowTest, TheSixthDigitSendsTheSelectedUsername)
{
    devicesBox().put("device_members", QJsonArray{"acc_hugo", "acc_lea"});
    openPage();
    type("23456");
    EXPECT_EQ(display(), "*****");
    testenv::processEvents();
    EXPECT_TRUE(tokenRequests().isEmpty()) << "five digits send nothing";

    type("7");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    const QJsonArray sent = tokenRequests();
    ASSERT_EQ(sent.size(), 1);
    // Claire heads the account list but has no tile here: the code goes out under Hugo's name.
    EXPECT_EQ(sent[0]["body"], QJsonValue(QJsonObject{{"username", "hugo"}, {"code", kHugoCode}}));
}

TEST_F(LoginFlowTest, SelectingATileEmptiesTheCode)
{
    openPage();
    type("12");
    tapTile("acc_lea");
    EXPECT_EQ(state()->selectedId(), "acc_lea");
    EXPECT_EQ(display(), "");
    EXPECT_TRUE(page->findChild<AccountTile*>("accountTile_acc_lea")->isSelected());
    EXPECT_FALSE(page->findChild<AccountTile*>("accountTile_acc_claire")->isSelected());
    type("1");
    QTest::mouseClick(page->findChild<QPushButton*>("key_C"), Qt::LeftButton);
    EXPECT_EQ(display(), "");
}

TEST_F(LoginFlowTest, ARefusedCodeShowsTheServersErrorAndClears)
{
    openPage(); // claire preselected
    type("000000");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty() && idle(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Code incorrect");
    EXPECT_EQ(ui.banners[0].color, banner_colors::redAccent);
    EXPECT_EQ(display(), "");
    EXPECT_FALSE(accountBox().contains("token"));
    EXPECT_TRUE(ui.routes.isEmpty());

    // The next digit starts a new code rather than sending the refused one again.
    type("1");
    testenv::processEvents();
    EXPECT_EQ(display(), "*");
    EXPECT_EQ(tokenRequests().size(), 1);
}

TEST_F(LoginFlowTest, KeysWaitWhileTheCodeIsChecked)
{
    backend().postJson("/__test/latency", QJsonObject{{"ms", 400}});
    openPage();
    type(kClaireCode);
    EXPECT_TRUE(state()->checking());
    type("999");
    QTest::mouseClick(page->findChild<QPushButton*>("key_C"), Qt::LeftButton);
    EXPECT_EQ(display(), "******");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(tokenRequests().size(), 1);
    backend().postJson("/__test/latency", QJsonObject{{"ms", 0}});
}

TEST_F(LoginFlowTest, SuccessStoresTheAccountAndOpensTheConfiguredRoute)
{
    struct Case
    {
        std::optional<QString> setting;
        QString route;
    } cases[] = {
        {std::nullopt, "/dashboard"},      {"goto_dashboard", "/dashboard"}, {"goto_planning", "/planning"},
        {"create_order", "/order-create"}, {"goto_payments", "/dashboard"},
    };
    for (const Case& c : cases) {
        accountBox().clear();
        ui.routes.clear();
        configBox().remove("posActionAfterLoggedIn");
        if (c.setting)
            configBox().put("posActionAfterLoggedIn", *c.setting);
        openPage();
        type(kClaireCode);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        EXPECT_EQ(ui.routes, QStringList{c.route}) << c.setting.value_or("(absent)").toStdString();
        EXPECT_TRUE(accountBox().get("token").isString());
        EXPECT_FALSE(accountBox().get("token").toString().isEmpty());
        EXPECT_EQ(accountBox().get("user")["_id"], QJsonValue("acc_claire"));
        EXPECT_TRUE(accountBox().get("permissions")["pos"].toArray().contains(QJsonValue("viewStatistic")));
    }
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(LoginFlowTest, NoSecretReachesTheLogOrItsUpload)
{
    openPage();
    // A refused code, then the right one with the rights request failing: the failure is logged.
    type("654321");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty() && idle(); }));
    backend().postJson("/__test/fail", QJsonObject{{"path", "/api/v2/auth/acl"}, {"status", 500}});
    type(kClaireCode);
    ASSERT_TRUE(testenv::waitFor([&] { return ui.banners.size() == 2 && idle(); }));
    EXPECT_FALSE(accountBox().contains("token")) << "an incomplete login is undone";
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_EQ(display(), "******") << "a code without an answer stays, to be sent again";

    // The token the server issued, as the app sent it with its next requests.
    QString token;
    for (const QJsonValue& entry : journal())
        if (entry["path"] == QJsonValue("/api/v2/auth/me"))
            token = entry["headers"]["authorization"].toString().mid(4);
    ASSERT_FALSE(token.isEmpty());

    ASSERT_GE(logBox().size(), 1);
    QCoro::waitFor(processLog());
    QStringList uploads;
    for (const QJsonValue& entry : journal())
        if (entry["path"] == QJsonValue("/api/v2/devices/VIRTUALDEVICE/logger"))
            uploads.append(QString::fromUtf8(QJsonDocument(entry["body"].toObject()).toJson()));
    ASSERT_EQ(uploads.size(), 1);
    for (const QString& secret : {QString("654321"), QString(kClaireCode), token})
        EXPECT_FALSE(uploads[0].contains(secret)) << secret.toStdString();
    EXPECT_TRUE(uploads[0].contains("/auth/acl")) << "the failure itself is there";
}

TEST_F(LoginFlowTest, TheKeyboardWorksLikeTheKeypad)
{
    const Key backspace{Qt::Key_Backspace};
    const Key escape{Qt::Key_Escape};
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        QString display;
    } cases[] = {
        {"main row", rowKeys("12"), "**"},
        {"numeric keypad", {pad('1'), pad('2'), pad('3')}, "***"},
        {"backspace takes back the last digit", {row('1'), pad('2'), row('3'), backspace}, "**"},
        {"backspace on nothing", {backspace, backspace, row('4')}, "*"},
        {"escape clears", {row('1'), row('2'), escape, pad('3')}, "*"},
        {"other keys do nothing", {{Qt::Key_A}, {Qt::Key_Space}, {Qt::Key_Period}, {Qt::Key_Return}}, ""},
        {"five digits", rowKeys("98765"), "*****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        press(c.keys);
        EXPECT_EQ(display(), c.display);
    }
    testenv::processEvents();
    EXPECT_TRUE(tokenRequests().isEmpty()) << "no sequence reached a sixth digit";
}

TEST_F(LoginFlowTest, TheSixthDigitTypedOnTheKeyboardSendsTheCode)
{
    struct Case
    {
        const char* what;
        const char* tile; // tapped before typing, nullptr: the preselected account
        std::vector<Key> keys;
        QJsonObject sent;
    } cases[] = {
        {"corrected on the way",
         nullptr,
         {row('9'),
          {Qt::Key_Escape},
          row('1'),
          row('2'),
          pad('4'),
          {Qt::Key_Backspace},
          pad('3'),
          row('4'),
          pad('5'),
          row('6')},
         {{"username", "claire"}, {"code", kClaireCode}}},
        {"after a tile was tapped", "acc_hugo", rowKeys(kHugoCode), {{"username", "hugo"}, {"code", kHugoCode}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountBox().clear();
        ui.routes.clear();
        const qsizetype before = tokenRequests().size();
        openPage();
        if (c.tile)
            tapTile(c.tile);
        press(c.keys);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        const QJsonArray sent = tokenRequests();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.last()["body"], QJsonValue(c.sent));
    }
}

TEST_F(LoginFlowTest, KeyboardKeysWaitWhileTheCodeIsChecked)
{
    latency(std::chrono::milliseconds(400));
    openPage();
    press(rowKeys(kClaireCode));
    EXPECT_TRUE(state()->checking());
    press({{Qt::Key_Backspace}, {Qt::Key_Escape}, row('9')});
    EXPECT_EQ(display(), "******");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(tokenRequests().size(), 1);
}
