// Pictures of the shell's screens in the app's theme, written to docs/ when POS_WRITE_SCREENSHOTS=1:
// splash, PIN login (phone and large), provisioning and the payment-terminal login. Each also checks
// a few pixels of its look, so that a lost style shows as a failure and not only in a picture.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/log_upload.h"
#include "core/store/hive_helper.h"
#include "domain/terminal_login.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/order/confirm_dialogs.h"
#include "ui/shell/login/large/login_page.h"
#include "ui/shell/login/phone/login_page.h"
#include "ui/shell/nepting_login/nepting_login_page.h"
#include "ui/shell/provisioning/request_password_app.h"
#include "ui/shell/splash_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace kit_test;

// The colour under a child widget's point, in the page's picture.
QColor at(const QImage& image, const QWidget* page, const QWidget* child, QPoint point)
{
    return image.pixelColor(child->mapTo(page, point));
}

QJsonObject account(const char* id, const char* fullName, const char* color, const char* profile)
{
    return QJsonObject{{"_id", id},
                       {"username", id},
                       {"color", color},
                       {"profiles", QJsonArray{profile}},
                       {"user", QJsonObject{{"name", QJsonObject{{"full", fullName}}}}}};
}

TEST(ScreensScreenshot, Splash)
{
    const ThemeApplied themed;
    TempStore store;
    for (const auto& [size, name] :
         {std::pair{grab::kPhone, "splash_phone"}, std::pair{grab::kLarge, "splash_large"}}) {
        SplashScreenLoader page;
        const QStringList steps = splash_screen::loaderStepKeys();
        eventBus().fire(SplashScreenStep{steps.at(steps.size() / 2)});
        testenv::processEvents();
        const QImage image = grab::page(&page, size);
        EXPECT_EQ(image.pixelColor(2, 2), theme::color(app_colors::midnight));
        auto* caption = page.findChild<QLabel*>("splashCaption");
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
        grab::save(image, QString::fromLatin1(name));
    }
}

TEST(ScreensScreenshot, LoginPhoneAndLarge)
{
    const ThemeApplied themed;
    TempStore store;
    configBox().put("accounts", QJsonArray{account("a1", "Claire Martin", "rgb(37, 99, 235)", "manager"),
                                           account("a2", "Hugo Bernard", "rgb(220, 38, 38)", "waiter"),
                                           account("a3", "Léa Dubois", "rgb(5, 150, 105)", "cashier"),
                                           account("a4", "Samuel Petit", "rgb(217, 119, 6)", "gamemaster"),
                                           account("a5", "Inès Moreau", "rgb(124, 58, 237)", "waiter")});
    configBox().put("version", "7.0.30");

    const auto check = [](QWidget& page, const QImage& image) {
        auto* selected = page.findChild<QWidget*>("accountTile_a1");
        EXPECT_EQ(at(image, &page, selected, {selected->width() / 2, 2}), theme::color(tw_colors::grey700));
        auto* key = page.findChild<QWidget*>("key_5");
        EXPECT_EQ(at(image, &page, key, {12, 12}), theme::color(tw_colors::grey700)) << "the keypad's keys";
        EXPECT_EQ(page.findChild<QLabel*>("versionLabel")->palette().color(QPalette::WindowText),
                  theme::color(app_colors::whiteOpacity75));
    };
    {
        phone::LoginPage page;
        const QImage image = grab::page(&page, grab::kPhone);
        check(page, image);
        grab::save(image, QStringLiteral("login_phone"));
    }
    {
        large::LoginPage page;
        const QImage image = grab::page(&page, grab::kLarge);
        check(page, image);
        grab::save(image, QStringLiteral("login_large"));
    }
}

// A dialog over the login page: the account list, the code and the keypad are all under the dim
// layer, in either layout.
TEST(ScreensScreenshot, DialogOverTheLoginListDimsAllOfIt)
{
    const ThemeApplied themed;
    TempStore store;
    configBox().put("accounts", QJsonArray{account("a1", "Claire Martin", "rgb(37, 99, 235)", "manager"),
                                           account("a2", "Hugo Bernard", "rgb(220, 38, 38)", "waiter"),
                                           account("a3", "Léa Dubois", "rgb(5, 150, 105)", "cashier")});
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "phone");
        QMainWindow window;
        if (large)
            window.setCentralWidget(new large::LoginPage);
        else
            window.setCentralWidget(new phone::LoginPage);
        window.resize(large ? grab::kLarge : grab::kPhone);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        ASSERT_GT(grab::undimmedOutside(grab::composeWindow(&window), {}), 1000) << "a page with light parts";

        auto* dialog =
            new SuperDialog({.width = 300, .title = SuperDialog::titleLabel(QStringLiteral("Badge"))}, &window);
        QCoro::Task<int> shown = showDialog(dialog);
        QTest::qWait(50);
        const QImage image = grab::composeWindow(&window);
        EXPECT_EQ(grab::undimmedOutside(image, dialog->geometry()), 0);
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

TEST(ScreensScreenshot, Provisioning)
{
    const ThemeApplied themed;
    TempStore store;
    RecordingUiServices ui;
    for (const auto& [size, name] :
         {std::pair{grab::kPhone, "provisioning_phone"}, std::pair{grab::kLarge, "provisioning_large"}}) {
        RequestPasswordApp page;
        const QImage image = grab::page(&page, size);
        auto* bar = page.findChild<QLabel*>("appBarTitle");
        EXPECT_EQ(at(image, &page, bar, {4, 4}), theme::color(tw_colors::grey900)) << "the app bar";
        grab::save(image, QString::fromLatin1(name));
    }
    QTest::qWait(0); // the serial read fails at once here (no terminal); let it end while the store is open
}

TEST(ScreensScreenshot, NeptingLogin)
{
    const ThemeApplied themed;
    TempStore store;
    RecordingUiServices ui;
    for (const auto& [size, name] :
         {std::pair{grab::kPhone, "nepting_login_phone"}, std::pair{grab::kLarge, "nepting_login_large"}}) {
        {
            NeptingLoginPage page;
            const QImage image = grab::page(&page, size);
            auto* status = page.findChild<QLabel*>("neptingStatus");
            EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(Qt::white));
            auto* ring = page.findChild<QWidget*>("neptingSpinner");
            EXPECT_EQ(at(image, &page, ring, {ring->width() / 2, 2}), theme::color(app_colors::primary));
            grab::save(image, QString::fromLatin1(name));
        }
        EXPECT_TRUE(testenv::waitFor([] { return runningPaymentTerminalLogins() == 0; }));
    }
}

// The removal confirmation over an order page, on a phone and on a large screen: the validate button
// in the app's primary colour, the page blurred behind.
TEST(ScreensScreenshot, ConfirmRemoveLine)
{
    const ThemeApplied themed;
    TempStore store;
    for (const auto& [size, name] : {std::pair{QSize(720, 1280), "confirm_remove_line_phone"},
                                     std::pair{grab::kLarge, "confirm_remove_line_large"}}) {
        MainWindow main;
        main.window.resize(size);
        std::vector<ui::Item> items{
            ui::label(QStringLiteral("Order C1042"), ui::TextRole::Title, {.pixelSize = 28, .weight = QFont::Bold})};
        for (const char* line : {"2 × Medium pizza  24.00 €", "1 × Escape room 60 min  90.00 €", "3 × Soda  9.00 €"})
            items.emplace_back(ui::label(QString::fromUtf8(line), ui::TextRole::Body, {.pixelSize = 20}));
        items.push_back(ui::stretch());
        main.page->setLayout(ui::vbox(items, {.margins = {32, 48, 32, 32}, .spacing = 16}));

        SuperDialog* dialog = makeConfirmDialog(QStringLiteral("order.remove_line"),
                                                QStringLiteral("order.warning_remove_line"), &main.window);
        auto task = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QTest::qWait(50);

        const QImage image = grab::composeWindow(&main.window, {dialog});
        QPushButton* validate = dialog->validateButton();
        const QPoint validateAt = validate->mapTo(dialog, QPoint(8, validate->height() / 2))
                                  + (dialog->geometry().topLeft() - main.window.geometry().topLeft());
        EXPECT_EQ(image.pixelColor(validateAt), theme::color(app_colors::primary)) << name;
        EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("contentBox"))->size(), size * 3 / 10) << name;
        grab::save(image, QString::fromLatin1(name));

        dialog->reject();
        QCoro::waitFor(task);
    }
}

} // namespace

// The dialogs that follow a payment, over a page, in both layouts.
#include "core/i18n.h"
#include "domain/domain_dialogs.h"
#include "ui/common/dialog_host.h"
#include "ui/order/finish_dialog.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/dialog_payment_status.h"

namespace {

// Opens the dialog over a themed window of `size`, grabs the window with it and closes it.
template <typename Check>
void grabDialogOver(const QSize& size, const QString& name, QDialog* (*make)(QWidget*), Check check)
{
    kit_test::MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(50);
    const QImage image = grab::composeWindow(&main.window, {dialog});
    check(image, dialog, main.window.geometry().topLeft());
    grab::save(image, name);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST(ScreensScreenshot, FinishDialogPhoneAndLarge)
{
    const ThemeApplied themed;
    TempStore store;
    for (const auto& [size, name] :
         {std::pair{grab::kTallPhone, "finish_dialog_phone"}, std::pair{grab::kLarge, "finish_dialog_large"}}) {
        grabDialogOver(
            size, QString::fromLatin1(name), [](QWidget* parent) -> QDialog* { return new FinishDialog(parent); },
            [](const QImage& image, QDialog* dialog, QPoint windowAt) {
                auto* band = dialog->findChild<QWidget*>("finishBand");
                const QPoint bandAt = band->mapTo(dialog, QPoint(4, 4)) + dialog->geometry().topLeft() - windowAt;
                EXPECT_EQ(image.pixelColor(bandAt), theme::color(banner_colors::green)) << "the green band";
                auto* stay = dialog->findChild<QWidget*>("finishStay");
                const QPoint tileAt =
                    stay->mapTo(dialog, QPoint(stay->width() / 2, 3)) + dialog->geometry().topLeft() - windowAt;
                EXPECT_EQ(image.pixelColor(tileAt), theme::color(tw_colors::grey800)) << "the tile's face";
            });
    }
}

// Both outcomes in French on both screens: half the window each way, the success text whatever the
// message, the warning word over a failure's message; and the longest message it shows, a card payment
// whose outcome is not known, on the narrowest phone.
TEST(ScreensScreenshot, PaymentStatusPhoneAndLarge)
{
    const ThemeApplied themed;
    const LanguageApplied french(QStringLiteral("fr"));
    TempStore store;
    struct Shot
    {
        QSize size;
        const char* name;
        bool success;
        const char* messageKey = "payment.payment_failed";
    };
    for (const Shot& shot :
         {Shot{grab::kTallPhone, "payment_status_phone", false}, Shot{grab::kLarge, "payment_status_large", false},
          Shot{grab::kTallPhone, "payment_status_success_phone", true},
          Shot{grab::kLarge, "payment_status_success_large", true},
          Shot{grab::kPhone, "payment_status_to_check_phone", false, "payment.terminal_outcome.sale_unknown"}}) {
        SCOPED_TRACE(shot.name);
        static bool success = false;
        static QString message;
        success = shot.success;
        message = i18n(QString::fromLatin1(shot.messageKey), {{QStringLiteral("amount"), QStringLiteral("8,50 €")}});
        const QSize window = shot.size;
        grabDialogOver(
            shot.size, QString::fromLatin1(shot.name),
            [](QWidget* parent) -> QDialog* { return new DialogPaymentStatus(success, message, parent); },
            [window](const QImage&, QDialog* dialog, QPoint) {
                auto* message = dialog->findChild<QLabel*>("paymentStatusMessage");
                ASSERT_NE(message, nullptr);
                EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(Qt::white));
                auto* box = dialog->findChild<QWidget*>("contentBox");
                // The narrow phone's box is wider than half the window, and taller for a long message,
                // which it shows whole.
                if (window != grab::kPhone) {
                    EXPECT_EQ(box->size(), window / 2);
                }
                EXPECT_TRUE(box->rect().contains(message->mapTo(box, message->rect().bottomRight())));
                EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            });
    }
}

TEST(ScreensScreenshot, TerminalWaitingAndTimeLimitPhoneAndLarge)
{
    const ThemeApplied themed;
    TempStore store;
    for (const auto& [size, suffix] : {std::pair{grab::kTallPhone, "phone"}, std::pair{grab::kLarge, "large"}}) {
        grabDialogOver(
            size, QStringLiteral("terminal_waiting_") + QString::fromLatin1(suffix),
            [](QWidget* parent) -> QDialog* { return new DialogPaymentGatewayWaiting(parent); },
            [](const QImage&, QDialog* dialog, QPoint) {
                auto* text = dialog->findChild<QLabel*>("gatewayWaitingText");
                ASSERT_NE(text, nullptr);
                EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty()) << "nothing to press while it waits";
            });
        // Handed to the server's terminal: how long it may take, whole, under the waiting text.
        grabDialogOver(
            size, QStringLiteral("terminal_waiting_server_") + QString::fromLatin1(suffix),
            [](QWidget* parent) -> QDialog* {
                return new DialogPaymentGatewayWaiting(parent, false, std::chrono::minutes(3));
            },
            [](const QImage&, QDialog* dialog, QPoint) {
                auto* limit = dialog->findChild<QLabel*>("gatewayWaitingLimit");
                ASSERT_NE(limit, nullptr);
                EXPECT_EQ(limit->text(), i18n("payment.gateway_waiting_limit", {{"minutes", "3"}}));
                EXPECT_TRUE(dialog->rect().contains(limit->mapTo(dialog, limit->rect().bottomRight())));
                EXPECT_GE(limit->height(), limit->heightForWidth(limit->width()));
            });
        const bool large = size == grab::kLarge;
        grabDialogOver(
            size, QStringLiteral("terminal_time_limit_") + QString::fromLatin1(suffix),
            large ? [](QWidget* parent) -> QDialog* {
                return new DialogTerminalTimeLimit(DialogTerminalTimeLimit::Wait::Result, true, parent);
            }
                  : [](QWidget* parent) -> QDialog* {
                        return new DialogTerminalTimeLimit(DialogTerminalTimeLimit::Wait::Result, false, parent);
                    },
            [](const QImage&, QDialog* dialog, QPoint) {
                auto* limit = static_cast<SuperDialog*>(dialog);
                EXPECT_EQ(limit->validateButton()->text(), i18n("payment.terminal_wait.keep_waiting"));
                EXPECT_EQ(limit->closeButton()->text(), i18n("payment.terminal_wait.finish_later"));
            });
    }
}

} // namespace

// The top bars, the logout dialog and the planning's alerts, on the seeded demo day of the back-end:
// nav_bar_phone (menu open), nav_bar_large, logout_dialog_*, alerts_button_large, alerts_dialog_*.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"

#include "core/clock.h"
#include "core/routing/routes.h"
#include "ui/alerts/alerts_button.h"
#include "ui/alerts/dialog_alerts.h"
#include "ui/common/badge.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/shell/pages.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <memory>
#include <tuple>

namespace {

class NavScreenshots : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accountBox().put("user", QJsonObject{{"_id", "acc_claire"},
                                             {"color", "rgb(37, 99, 235)"},
                                             {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}});
        configBox().put("posOrderOnHoldAlert", true);
        attributeValuesBox().put("list", seed("attribute-values.json"));
        productsBox().put("list", seed("products.json"));
        premisesBox().put("list", seed("premises.json"));
        roomsBox().put("list", seed("rooms.json"));
        registerAppPages();
    }

    static QJsonArray seed(const char* file)
    {
        QFile f(testenv::sourceDir() + QStringLiteral("/backend/seed/") + QString::fromLatin1(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).array();
    }

    // The route's page in a window of the screen's size, as the app shows it.
    void open(const QString& route, const char* model, const QSize& screen)
    {
        testenv::setDeviceModel(model);
        testenv::setDesktop(false);
        ui.current = route;
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(buildPage(route));
        window->resize(screen);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The pictures show the bars as a finger leaves them, without the keyboard's focus mark.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }

    template <typename T>
    T* topLevel(const QString& name)
    {
        return ::openDialog<T>(name);
    }

    QImage withDialog(QDialog* dialog)
    {
        if (dialog->isWindow())
            dialog->move(window->geometry().center() - dialog->rect().center());
        QTest::qWait(50);
        return grab::composeWindow(window.get(), {dialog});
    }

    const kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    std::unique_ptr<QMainWindow> window;
};

TEST_F(NavScreenshots, BarsWithBadgesAndThePhoneMenu)
{
    for (const auto& [model, screen, name] :
         {std::tuple{"A920", grab::kTallPhone, "nav_bar_phone"}, std::tuple{"E800", grab::kLarge, "nav_bar_large"}}) {
        SCOPED_TRACE(name);
        open(routes::dashboard, model, screen);
        auto* orders = window->findChild<NavIconButton*>("ordersButton");
        ASSERT_TRUE(testenv::waitFor([&] { return orders->existingBadge()->text() == "!"; }))
            << "the dashboard loads the day's orders";
        QList<QWidget*> over;
        if (auto* bar = window->findChild<phone::DashboardAppNav*>()) {
            bar->openMenu();
            ASSERT_TRUE(testenv::waitFor([&] { return bar->menu()->isVisible(); }));
            over.append(bar->menu());
        } else {
            auto* home = window->findChild<NavIconButton*>("homeButton");
            ASSERT_TRUE(testenv::waitFor([&] { return home->existingBadge()->isMarked(); }));
        }
        QTest::qWait(50);
        const QImage image = grab::composeWindow(window.get(), over);
        auto* home = window->findChild<NavIconButton*>("homeButton");
        EXPECT_EQ(image.pixelColor(home->mapTo(window.get(), QPoint(home->width() / 2, 2))),
                  theme::color(tw_colors::grey900))
            << "the bar";
        const QColor line = image.pixelColor(home->mapTo(window.get(), QPoint(2, home->height() - 1)));
        EXPECT_GT(line.red(), 60) << "the active screen's line, lighter than the bar";
        const Badge* badge = orders->existingBadge();
        EXPECT_EQ(image.pixelColor(badge->mapTo(window.get(), QPoint(2, badge->height() / 2))),
                  theme::color(app_colors::primary));
        grab::save(image, QString::fromLatin1(name));
        for (QWidget* w : over)
            w->hide();
        window.reset();
    }
}

TEST_F(NavScreenshots, LogoutDialog)
{
    for (const auto& [model, screen, name] : {std::tuple{"A920", grab::kTallPhone, "logout_dialog_phone"},
                                              std::tuple{"E800", grab::kLarge, "logout_dialog_large"}}) {
        SCOPED_TRACE(name);
        open(routes::settings, model, screen);
        QTest::mouseClick(window->findChild<QWidget*>("avatarButton"), Qt::LeftButton);
        auto* dialog = topLevel<QDialog>("logoutDialog");
        ASSERT_NE(dialog, nullptr);
        const QImage image = withDialog(dialog);
        grab::save(image, QString::fromLatin1(name));
        dialog->reject();
        testenv::processEvents();
        window.reset();
    }
}

TEST_F(NavScreenshots, AlertsButtonAndDialog)
{
    for (const auto& [model, screen, suffix] :
         {std::tuple{"A920", grab::kTallPhone, "phone"}, std::tuple{"E800", grab::kLarge, "large"}}) {
        SCOPED_TRACE(suffix);
        const bool phone = QString::fromLatin1(suffix) == u"phone";
        open(routes::planning, model, screen);
        AlertsButton* button = window->findChild<AlertsButton*>();
        if (phone) {
            // The phone's planning bar has no alerts button: the dialog opens here over the screen.
            EXPECT_EQ(button, nullptr);
            button = new AlertsButton(appclock::now().date(), {}, {}, window->centralWidget());
            button->hide();
        }
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return button->isLoaded(); }));
        ASSERT_GT(button->alerts().alertCount(), 0);
        if (!phone) {
            const QImage bar = grab::composeWindow(window.get());
            EXPECT_EQ(bar.pixelColor(button->badge()->mapTo(window.get(), QPoint(2, button->badge()->height() / 2))),
                      theme::color(app_colors::primary));
            grab::save(bar, QStringLiteral("alerts_button_large"));
        }
        button->click();
        auto* dialog = topLevel<DialogAlerts>(QString());
        ASSERT_NE(dialog, nullptr);
        const QImage image = withDialog(dialog);
        grab::save(image, QStringLiteral("alerts_dialog_") + QString::fromLatin1(suffix));
        dialog->reject();
        testenv::processEvents();
        window.reset();
    }
}

} // namespace

// The two warnings of leaving an order by a top-bar button, in both layouts.
#include "ui/nav/nav_leave.h"

namespace {

// Every text of the dialog is seen whole: wrapped labels are as high as their lines, button texts
// are as narrow as their buttons.
void expectTextsWhole(QWidget* dialog, const char* where)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << where << ": " << label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << where << ": " << label->text().toStdString();
        }
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
            << where << ": " << button->text().toStdString();
    }
}

TEST(ScreensScreenshot, LeaveOrderWarningsPhoneAndLarge)
{
    const ThemeApplied themed;
    TempStore store;
    const LanguageApplied french(QStringLiteral("fr"));
    const auto redLeaveButton = [](const QImage& image, QDialog* dialog, QPoint windowAt) {
        auto* leave = static_cast<SuperDialog*>(dialog)->closeButton();
        ASSERT_TRUE(leave && leave->isVisible());
        const QPoint at =
            leave->mapTo(dialog, QPoint(4, leave->height() / 2)) + dialog->geometry().topLeft() - windowAt;
        EXPECT_EQ(image.pixelColor(at), theme::color(banner_colors::redAccent)) << "the red leave button";
        expectTextsWhole(dialog, qPrintable(testenv::deviceModel()));
    };
    // The demo's phone window (400 × 760) is the narrowest.
    for (const auto& [size, suffix] : {std::pair{grab::kTallPhone, "phone"}, std::pair{QSize(400, 760), "phone_narrow"},
                                       std::pair{grab::kLarge, "large"}}) {
        testenv::setDeviceModel(std::string_view(suffix).starts_with("phone") ? "A920" : "E800");
        grabDialogOver(
            size, QStringLiteral("leave_order_customer_%1").arg(QString::fromLatin1(suffix)),
            [](QWidget* parent) -> QDialog* { return makeCustomerNotFilledDialog(parent); }, redLeaveButton);
        grabDialogOver(
            size, QStringLiteral("leave_order_payment_%1").arg(QString::fromLatin1(suffix)),
            [](QWidget* parent) -> QDialog* {
                return makeOrderNotSettledDialog(QStringLiteral("order.warning_not_paid"), true, false, parent);
            },
            redLeaveButton);
    }
}

// The finish step in French on the demo's narrow phone window: every text whole.
TEST(ScreensScreenshot, FinishDialogTextsWholeOnTheNarrowPhone)
{
    const ThemeApplied themed;
    TempStore store;
    const LanguageApplied french(QStringLiteral("fr"));
    testenv::setDeviceModel("A920");
    grabDialogOver(
        QSize(400, 760), QStringLiteral("finish_dialog_phone_narrow"),
        [](QWidget* parent) -> QDialog* { return new FinishDialog(parent); },
        [](const QImage&, QDialog* dialog, QPoint) { expectTextsWhole(dialog, "A920 400x760"); });
}

} // namespace
