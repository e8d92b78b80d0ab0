// Long texts from outside on the phone, on the real window after the real start of an A920 against the
// demo back-end: an order whose observation, customer name, company, e-mail and tags are long is shown
// on the order screen, then the home screen; the window keeps the screen's width, the card cuts the
// texts within it, and the amounts and the menu stay on the screen. Both windows are tried: the one the
// program makes for the terminal (it keeps the screen's size) and one free to grow, which only the
// screens' own texts keep at its width.
#include "core/device.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/started_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/phone/order_page.h"
#include "ui/shell/main_window.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kA920(400, 760);

const QString kObservation = u"Anniversaire de Lucie, prevoir bougies et gateau au chocolat a 15h30 table du fond"_s;

// How the window stands for the A920's screen.
enum class Window {
    Screen, // as the program makes it for a phone terminal: it keeps the screen's size
    Free,   // a window of the screen's size that may grow
};

class PhoneLongTextsE2eTest : public StartedTerminalFixture, public ::testing::WithParamInterface<Window>
{
protected:
    // The real start of an A920 up to a PIN login.
    void start()
    {
        startTerminal({.size = kA920, .keepScreenSize = GetParam() == Window::Screen, .realtime = false});
        if (HasFatalFailure())
            return;
        ASSERT_EQ(currentLayout(), Layout::Phone);
    }

    // The widget's right edge in the window.
    int rightEdge(const QWidget* widget) const { return widget->mapTo(window.get(), widget->rect().topRight()).x(); }

    void expectWithinTheScreen(const char* where)
    {
        SCOPED_TRACE(where);
        testenv::processEvents();
        EXPECT_EQ(window->width(), kA920.width());
        EXPECT_EQ(window->currentPage()->width(), kA920.width());
        EXPECT_LE(window->centralWidget()->minimumSizeHint().width(), kA920.width());
    }

    // The look the program applies at its start.
    kit_test::ThemeApplied theme;
};

} // namespace

TEST_P(PhoneLongTextsE2eTest, LongTextsOfAnOrderKeepTheScreensAtTheDeviceWidth)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 2}}};
    ASSERT_TRUE(testenv::run(addLines(lines)));
    replacePage([&] { window->navigate(routes::order); });
    auto* order = page<phone::OrderPage>();
    ASSERT_TRUE(order);
    expectWithinTheScreen("the order before its texts");

    // The texts as the customer dialog sends them.
    const QJsonObject customer{
        {"user", QJsonObject{{"name", QJsonObject{{"given_name", "Marie-Charlotte-Eugénie"},
                                                  {"family_name", "de La Rochefoucauld-Montmorency-Laval"}}}}},
        {"email", "marie-charlotte.delarochefoucauldmontmorency@entreprise-evenementielle.invalid"},
        {"company", QJsonObject{{"name", "Société Évènementielle des Grands Anniversaires du Sud-Ouest"}}}};
    ASSERT_TRUE(testenv::run(editCustomer(customer)));
    ASSERT_TRUE(testenv::run(editCustomerTags(
        QJsonObject{{"tags", QJsonArray{"tag_vip", "tag_birthday", "tag_company", "tag_allergen", "tag_new"}}})));
    ASSERT_TRUE(testenv::run(editPosObservation(QJsonObject{{"pos_observations", kObservation}})));
    // As the customer dialog's callback ends.
    testenv::run(order->model()->refetchOrderData(true));
    QLabel* observation = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        observation = order->findChild<QLabel*>(u"cardObservations"_s);
        return observation && observation->isVisible();
    }));
    EXPECT_EQ(observation->text(), kObservation) << "the label keeps the whole text";
    expectWithinTheScreen("the order with its long texts");
    auto* card = order->findChild<OrderResumeCard*>();
    ASSERT_TRUE(card);
    EXPECT_LE(rightEdge(card), kA920.width());
    EXPECT_LE(rightEdge(observation), rightEdge(card)) << "the observation is cut within the card";
    for (const char* name : {"cardCustomer", "cardContact", "orderFoot", "addProductButton", "orderBar"}) {
        auto* shown = order->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(shown) << name;
        EXPECT_LE(rightEdge(shown), kA920.width()) << name;
    }
    if (GetParam() == Window::Screen)
        grab::save(grab::composeWindow(window.get()), u"order_long_observation_a920"_s);

    // The home screen afterwards, with that order among the day's.
    replacePage([&] { window->navigate(routes::dashboard); });
    ASSERT_TRUE(page<phone::DashboardPage>());
    expectWithinTheScreen("the home screen");
}

INSTANTIATE_TEST_SUITE_P(Windows, PhoneLongTextsE2eTest, ::testing::Values(Window::Screen, Window::Free),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return info.param == Window::Screen ? "TheTerminalsWindow" : "AWindowFreeToGrow";
                         });
