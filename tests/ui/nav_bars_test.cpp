// The top bars and their buttons on the real widgets: which buttons each bar shows for a device, a
// user's rights and the settings; which one is the active screen's; the badges following the orders
// store and the config box; where each button leads, by tap and by keyboard; the logout; the scan.
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/stores/orders_model.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/alerts/alerts_button.h"
#include "ui/common/badge.h"
#include "ui/common/qr_code.h"
#include "ui/nav/app_nav_bar.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_clock.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/scan/dialog_scan.h"
#include "ui/scan/frame_source.h"
#include "ui/shell/main_window.h"
#include "ui/shell/pages.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

const QJsonObject kWaiterRights{{"pos", QJsonArray{"addOrder", "editOrder", "addPayment"}}};
const QJsonObject kGameMasterRights{{"pos", QJsonArray{"addBooking", "openSlot", "closeSlot"}}};

// The buttons of a bar, in the order its rows show them.
QStringList buttonsOf(const QWidget* bar)
{
    QStringList names;
    const std::function<void(const QLayout*)> walk = [&](const QLayout* layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (auto* button = qobject_cast<QAbstractButton*>(item->widget()))
                names.append(button->objectName());
            walk(item->layout());
        }
    };
    walk(bar->layout());
    return names;
}

QStringList menuValues(const QMenu* menu)
{
    QStringList values;
    for (const QAction* action : menu->actions())
        values.append(action->isSeparator() ? QStringLiteral("-") : action->data().toString());
    return values;
}

void setDevice(const char* model, bool desktop)
{
    testenv::setDeviceModel(model);
    PlatformProfile profile = platform().profile();
    profile.desktop = desktop;
    platform().setProfile(profile);
}

// A window holding a bar, shown, as dialogs and menus find it in the app.
struct Window
{
    explicit Window(QWidget* bar)
    {
        page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch(1);
        window.setCentralWidget(page);
        window.resize(1280, 720);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QMainWindow window;
    QWidget* page;
};

bool anyDialogOpen() { return testenv::anyDialogOpen(); }

class NavBarsTest : public ::testing::Test
{
protected:
    void SetUp() override { ui.current = routes::dashboard; }
    void TearDown() override { setScanDispatcher({}); }

    TempStore store;
    RecordingUiServices ui;
};

TEST_F(NavBarsTest, ButtonsPerDeviceRightAndSetting)
{
    struct Case
    {
        const char* name;
        bool phone;
        const char* model;
        bool desktop;
        std::optional<QJsonObject> rights; // nothing: no rights stored, everything allowed
        std::optional<bool> liveEnabled;   // nothing: the setting is absent
        const char* pageName;
        QStringList buttons;
        QStringList menu; // phone only
    } cases[] = {
        {"phone, every right",
         true,
         "A920",
         false,
         std::nullopt,
         std::nullopt,
         "",
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "scanButton", "menuButton"},
         {"refresh", "-", "settings"}},
        {"phone, no settings access",
         true,
         "A920",
         false,
         kWaiterRights,
         std::nullopt,
         "",
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "scanButton", "menuButton"},
         {"refresh"}},
        {"phone on a desktop still scans, no new order without the right",
         true,
         "MOBILE",
         true,
         kGameMasterRights,
         std::nullopt,
         "",
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "scanButton", "menuButton"},
         {"refresh"}},
        {"large terminal, dashboard",
         false,
         "E800",
         false,
         std::nullopt,
         std::nullopt,
         "dashboard",
         {"avatarButton", "homeButton", "liveButton", "planningButton", "ordersButton", "addOrderButton",
          "refreshButton", "searchButton", "scanButton", "settingsButton"},
         {}},
        {"large desktop: no scan",
         false,
         "WINDOWS",
         true,
         std::nullopt,
         true,
         "dashboard",
         {"avatarButton", "homeButton", "liveButton", "planningButton", "ordersButton", "addOrderButton",
          "refreshButton", "searchButton", "settingsButton"},
         {}},
        {"live switched off, no settings access",
         false,
         "E800",
         false,
         kWaiterRights,
         false,
         "dashboard",
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "refreshButton",
          "searchButton", "scanButton"},
         {}},
        {"order list: filter, no settings",
         false,
         "E800",
         false,
         std::nullopt,
         std::nullopt,
         "orders",
         {"avatarButton", "homeButton", "liveButton", "planningButton", "ordersButton", "addOrderButton",
          "refreshButton", "searchButton", "scanButton", "filterButton"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setDevice(c.model, c.desktop);
        accountBox().clear();
        if (c.rights)
            accountBox().put("permissions", *c.rights);
        configBox().remove("posLiveEnabled");
        if (c.liveEnabled)
            configBox().put("posLiveEnabled", *c.liveEnabled);
        if (c.phone) {
            phone::DashboardAppNav bar;
            EXPECT_EQ(buttonsOf(&bar), c.buttons);
            EXPECT_EQ(menuValues(bar.menu()), c.menu);
        } else {
            large::DashboardAppNav bar({.pageName = QString::fromLatin1(c.pageName)});
            EXPECT_EQ(buttonsOf(&bar), c.buttons);
            EXPECT_NE(bar.findChild<NavClock*>(), nullptr);
        }
    }
}

TEST_F(NavBarsTest, ActiveScreenIsUnderlinedAndDisabledUnlessItKeepsABadge)
{
    struct Case
    {
        QString route;
        const char* model;
        bool onHoldAlert;
        QString active; // the underlined button, or none
        bool enabled;   // whether the underlined one is enabled
    } cases[] = {
        {routes::dashboard, "E800", false, "homeButton", false},
        {routes::dashboard, "E800", true, "homeButton", true},  // the badge form stays enabled
        {routes::dashboard, "A920", true, "homeButton", false}, // no badge form on the A920
        {routes::planning, "E800", false, "planningButton", false},
        {routes::live, "E800", false, "liveButton", false},
        {routes::orders, "E800", false, "ordersButton", true},
        {routes::settings, "E800", false, "settingsButton", false},
        {routes::order, "E800", false, "", true}, // "/order" is not the order list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.toStdString() + " " + c.model);
        ui.current = c.route;
        setDevice(c.model, false);
        configBox().put("posOrderOnHoldAlert", c.onHoldAlert);
        large::DashboardAppNav bar;
        for (auto* button : bar.findChildren<NavRouteButton*>()) {
            const bool isActive = button->objectName() == c.active;
            EXPECT_EQ(button->isActive(), isActive) << button->objectName().toStdString();
            EXPECT_EQ(button->isEnabled(), isActive ? c.enabled : true) << button->objectName().toStdString();
        }
    }
}

TEST_F(NavBarsTest, BadgesFollowTheOrdersStore)
{
    setDevice("E800", false);
    configBox().put("posOrderOnHoldAlert", true);
    large::DashboardAppNav bar;
    Badge* orders = bar.findChild<NavIconButton*>("ordersButton")->existingBadge();
    Badge* home = bar.findChild<NavIconButton*>("homeButton")->existingBadge();
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(orders->text(), "0");
    EXPECT_EQ(orders->color(), app_colors::primary);
    EXPECT_FALSE(home->isMarked());

    ordersModel().apply(QJsonObject{
        {"orders", QJsonArray{QJsonObject{{"_id", "o1"}, {"status", "pending"}, {"missingPayment", 1500}},
                              QJsonObject{{"_id", "o2"}, {"status", "completed"}, {"missingPayment", 0}}}}});
    EXPECT_EQ(orders->text(), "!");
    EXPECT_EQ(home->text(), "!");
    EXPECT_EQ(home->color(), banner_colors::redAccent);

    ordersModel().apply(QJsonObject{{"orders", QJsonArray{QJsonObject{{"_id", "o2"}, {"status", "completed"}}}}});
    EXPECT_EQ(orders->text(), "!");
    EXPECT_FALSE(home->isMarked()) << "nothing left to pay: transparent and empty";
    ordersModel().apply(QJsonObject{{"orders", QJsonArray{}}});
    EXPECT_EQ(orders->text(), "0");

    // Without the on-hold alert the home button has no badge at all.
    configBox().put("posOrderOnHoldAlert", false);
    large::DashboardAppNav plain;
    EXPECT_EQ(plain.findChild<NavIconButton*>("homeButton")->existingBadge(), nullptr);
}

TEST_F(NavBarsTest, RefreshMarkOnlyOnPlanningRoutes)
{
    struct Case
    {
        QString route;
        bool needRefresh;
        bool marked;
    } cases[] = {
        {routes::planning, true, true},
        {routes::planning, false, false},
        {routes::dashboard, true, false},
        {routes::live, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.toStdString());
        ui.current = c.route;
        configBox().put("needRefreshPlanning", c.needRefresh);
        int runs = 0;
        RefreshButton button([&runs] { ++runs; });
        Badge* badge = button.existingBadge();
        EXPECT_EQ(badge && badge->isMarked(), c.marked);
        if (c.marked) {
            EXPECT_EQ(badge->text(), "!");
            EXPECT_EQ(badge->color(), banner_colors::redAccent);
        }
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(runs, 1);
    }
    // It looks again whenever the config box changes.
    ui.current = routes::planning;
    configBox().put("needRefreshPlanning", false);
    RefreshButton button;
    configBox().put("needRefreshPlanning", true);
    ASSERT_NE(button.existingBadge(), nullptr);
    EXPECT_TRUE(button.existingBadge()->isMarked());
    configBox().remove("needRefreshPlanning");
    EXPECT_FALSE(button.existingBadge()->isMarked());
    QTest::mouseClick(&button, Qt::LeftButton); // no action: nothing happens
}

TEST_F(NavBarsTest, ButtonsLeadToTheirScreensByTapAndKeyboard)
{
    setDevice("E800", false);
    ui.current = routes::dashboard;
    auto* bar = new large::DashboardAppNav;
    Window window(bar);
    struct Case
    {
        const char* button;
        QString route;
    } cases[] = {{"liveButton", routes::live},
                 {"planningButton", routes::planning},
                 {"ordersButton", routes::orders},
                 {"settingsButton", routes::settings}};
    for (const Case& c : cases) {
        ui.routes.clear();
        auto* button = bar->findChild<QAbstractButton*>(c.button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); })) << c.button;
        EXPECT_EQ(ui.routes, QStringList{c.route}) << c.button;
    }
    // Every button is reached with Tab and pressed with Space or Enter.
    auto* planning = bar->findChild<QAbstractButton*>("planningButton");
    EXPECT_EQ(planning->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        ui.routes.clear();
        planning->setFocus();
        QTest::keyClick(planning, key);
        EXPECT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        EXPECT_EQ(ui.routes, QStringList{routes::planning});
    }
    bar->findChild<QAbstractButton*>("homeButton")->click(); // disabled on its own screen
    testenv::processEvents();
    EXPECT_EQ(ui.routes, QStringList{routes::planning});
}

TEST_F(NavBarsTest, PhoneMenuByKeyboard)
{
    setDevice("A920", false);
    int refreshes = 0;
    auto* bar = new phone::DashboardAppNav([&refreshes] { ++refreshes; });
    Window window(bar);

    bar->menuButton()->setFocus();
    QTest::keyClick(bar->menuButton(), Qt::Key_Space);
    ASSERT_TRUE(testenv::waitFor([&] { return bar->menu()->isVisible(); }));
    EXPECT_EQ(bar->menu()->activeAction()->data().toString(), "refresh");
    QTest::keyClick(bar->menu(), Qt::Key_Return);
    EXPECT_TRUE(testenv::waitFor([&] { return refreshes == 1; }));
    EXPECT_TRUE(ui.routes.isEmpty());

    QTest::keyClick(bar->menuButton(), Qt::Key_Return);
    ASSERT_TRUE(testenv::waitFor([&] { return bar->menu()->isVisible(); }));
    QTest::keyClick(bar->menu(), Qt::Key_Down);
    QTest::keyClick(bar->menu(), Qt::Key_Return);
    EXPECT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::settings});

    // Already on the settings: the entry does nothing.
    ui.routes.clear();
    ui.current = routes::settings;
    bar->choose("settings");
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(NavBarsTest, LogoutLandsOnLoginWithAnEmptyAccountBox)
{
    setDevice("E800", false);
    accountBox().put("token", "tok-1");
    accountBox().put("user", QJsonObject{{"_id", "acc_claire"},
                                         {"color", "rgb(37, 99, 235)"},
                                         {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}});
    orderBox().put("id", "ord_1");
    cartBox().put("list", QJsonArray{QJsonObject{{"product", "prd_soda"}}});
    auto* bar = new large::DashboardAppNav;
    Window window(bar);
    auto* avatar = bar->findChild<AvatarButton*>("avatarButton");
    EXPECT_EQ(avatar->initialsText(), "CM");
    EXPECT_EQ(avatar->color(), QColor(37, 99, 235));

    // "No" closes and changes nothing.
    QTest::mouseClick(avatar, Qt::LeftButton);
    QDialog* dialog = openDialog("logoutDialog");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([] { return !anyDialogOpen(); }));
    EXPECT_EQ(accountBox().get("token"), QJsonValue("tok-1"));
    EXPECT_TRUE(ui.routes.isEmpty());

    // "Yes" by keyboard: the avatar is reached and pressed like any button.
    avatar->setFocus();
    QTest::keyClick(avatar, Qt::Key_Return);
    dialog = openDialog("logoutDialog");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::login});
    EXPECT_TRUE(accountBox().isEmpty());
    EXPECT_TRUE(orderBox().isEmpty());
    EXPECT_FALSE(cartBox().isEmpty()) << "the cart stays until the next order fetch or clear";
}

TEST_F(NavBarsTest, AvatarWithoutAStoredNameShowsThePlaceholder)
{
    AvatarButton avatar;
    EXPECT_EQ(avatar.initialsText(), Avatar::initials(AvatarButton::placeholderName()));
    EXPECT_EQ(avatar.initialsText().size(), 2);
}

TEST_F(NavBarsTest, NewOrderOnAnUnpaidOrderOpensOrderCreateWithoutADialog)
{
    setDevice("E800", false);
    configBox().put("posOrderOnHoldAlert", true);
    configBox().put("posOrderNoCustomerExitAllowed", false);
    ui.current = routes::order;
    orderBox().put("id", "ord_1");
    orderBox().put("order",
                   QJsonObject{{"_id", "ord_1"},
                               {"customer", QJsonObject{{"user", QJsonObject{{"email", "x@pos-customer.test"}}}}}});
    paymentBox().put("leftToPay", 1500);
    cartBox().put("list", QJsonArray{QJsonObject{{"product", "prd_soda"}}});
    auto* bar = new large::DashboardAppNav;
    Window window(bar);

    QTest::mouseClick(bar->findChild<QAbstractButton*>("addOrderButton"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::orderCreate});
    EXPECT_FALSE(anyDialogOpen());
    EXPECT_TRUE(orderBox().isEmpty());
    EXPECT_TRUE(cartBox().isEmpty());
    EXPECT_TRUE(paymentBox().isEmpty());
}

TEST_F(NavBarsTest, ScanHandsTheCodeToTheDispatcher)
{
    QStringList dispatched;
    setScanDispatcher([&dispatched](const QString& code) { dispatched.append(code); });
    struct Case
    {
        const char* name;
        std::optional<QString> cameraReads; // nothing: no native side answers
        QStringList dispatched;
        int banners;
    } cases[] = {
        {"the rear camera reads a code", QStringLiteral("VOUCHER-42"), {"VOUCHER-42"}, 0},
        {"the rear camera reads nothing", QString(), {}, 0},
        {"no scanner channel", std::nullopt, {}, 1},
    };
    setDevice("A920", false);
    configBox().put("SN", "A920SERIAL01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dispatched.clear();
        ui.banners.clear();
        const int logsBefore = logBox().size();
        std::unique_ptr<TerminalSimulator> simulator;
        if (c.cameraReads) {
            simulator = std::make_unique<TerminalSimulator>(TerminalSimulatorOptions{.model = "A920"});
            simulator->setScanAnswer(*c.cameraReads);
            simulator->install();
        }
        ScanButton button;
        QTest::mouseClick(&button, Qt::LeftButton);
        if (c.cameraReads) {
            EXPECT_TRUE(testenv::waitFor([&] { return !simulator->calls("scanner", "launchScanner").isEmpty(); }));
        }
        testenv::waitFor([&] { return !dispatched.isEmpty() || !ui.banners.isEmpty(); }, 300);
        EXPECT_EQ(dispatched, c.dispatched);
        ASSERT_EQ(ui.banners.size(), c.banners);
        if (c.banners) {
            EXPECT_EQ(ui.banners[0].color, banner_colors::red);
            EXPECT_EQ(logBox().size(), logsBefore + 1);
        }
    }
}

TEST_F(NavBarsTest, VirtualDeviceScansThroughTheCameraDialog)
{
    QStringList dispatched;
    setScanDispatcher([&dispatched](const QString& code) { dispatched.append(code); });
    configBox().put("SN", "VIRTUALDEVICE");
    setDevice("WINDOWS", true);
    auto* bar = new phone::DashboardAppNav;
    Window window(bar);
    auto* scan = bar->findChild<QAbstractButton*>("scanButton");
    // The camera shows a QR code of the voucher; the second time the dialog is closed.
    QTemporaryDir dir;
    const QString picture = dir.filePath("voucher.png");
    ASSERT_TRUE(ui::qrCodeImage("GV-DEMO-2000", 240).save(picture));
    frame_sources::setFactory([picture] { return std::make_unique<PictureFrameSource>(QStringList{picture}, 50); });
    for (const bool read : {true, false}) {
        if (!read)
            frame_sources::setFactory([] { return std::make_unique<PictureFrameSource>(QStringList{}, 50); });
        QTest::mouseClick(scan, Qt::LeftButton);
        auto* dialog = openDialog<DialogScan>("dialogScan");
        ASSERT_NE(dialog, nullptr);
        if (!read)
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        EXPECT_TRUE(testenv::waitFor([] { return !anyDialogOpen(); }));
    }
    testenv::processEvents();
    EXPECT_EQ(dispatched, QStringList{"GV-DEMO-2000"}) << "a closed camera gives nothing";
}

TEST_F(NavBarsTest, ClockRedrawsEveryTenSeconds)
{
    TestClock& time = store.clock();
    NavClock clock;
    const QDate day = time.now().toTimeZone(QTimeZone("Europe/Paris")).date();
    EXPECT_EQ(clock.dateText(), formatSkeleton(time.now(), u"MMMMEEEEd"));
    EXPECT_TRUE(clock.dateText().contains(QLocale(QLocale::English).dayName(day.dayOfWeek()))) << "the weekday in full";
    EXPECT_TRUE(clock.dateText().contains(QLocale(QLocale::English).monthName(day.month()))) << "the month in full";
    // Over a minute of ten-second steps the minute turns at least once, and the text follows only at
    // the redraws.
    int changes = 0;
    for (int step = 0; step < 7; ++step) {
        const QString shown = clock.timeText();
        EXPECT_EQ(shown, formatSkeleton(time.now(), u"Hm"));
        time.advance(9s);
        EXPECT_EQ(clock.timeText(), shown) << "not before its ten seconds";
        time.advance(1s);
        EXPECT_EQ(clock.timeText(), formatSkeleton(time.now(), u"Hm"));
        changes += clock.timeText() != shown;
    }
    EXPECT_GE(changes, 1);
}

TEST_F(NavBarsTest, ShellScreensCarryTheirBarAndTheBarsNavigate)
{
    setDevice("WINDOWS", true);
    accountBox().put("token", "tok-1");
    registerAppPages();
    MainWindow window;
    window.resize(1280, 720);
    window.show();
    window.navigate(routes::dashboard);
    ASSERT_NE(window.currentPage()->findChild<large::DashboardAppNav*>(), nullptr);

    QTest::mouseClick(window.currentPage()->findChild<QAbstractButton*>("planningButton"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return window.currentRoute() == routes::planning; }));
    EXPECT_NE(window.currentPage()->findChild<AlertsButton*>(), nullptr) << "the planning's stand-in bar";
    EXPECT_TRUE(window.currentPage()->findChild<NavRouteButton*>("planningButton")->isActive());

    // A device that opens on the new order after its login can leave it through the bar.
    QTest::mouseClick(window.currentPage()->findChild<QAbstractButton*>("addOrderButton"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return window.currentRoute() == routes::orderCreate; }));
    ASSERT_NE(window.currentPage()->findChild<AppNavBar*>(), nullptr);
    QTest::mouseClick(window.currentPage()->findChild<QAbstractButton*>("ordersButton"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([&] { return window.currentRoute() == routes::orders; }));
    EXPECT_NE(window.currentPage()->findChild<QAbstractButton*>("filterButton"), nullptr);
}

} // namespace
