// The phone's cart when its own order is opened again, on the real window after the real start of an
// A920 against the demo back-end: a real-time push over the socket ("<SN>:order:redirect") or a
// hand-over sent by another device rebuilds the screens while the add-line page holds lines; the lines
// stay for the order screen that comes back, and validating them posts them once. Leaving the order,
// another order, or the page's own close control still empty the cart. A product options sheet open
// at the push goes without a word and adds nothing, on the phone as on the large layout.
#include "core/device.h"
#include "core/json_path.h"
#include "core/platform.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/grab_helper.h"
#include "support/open_dialogs.h"
#include "support/started_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_card.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/common/bottom_sheet.h"
#include "ui/order/large/order_page.h"
#include "ui/order/phone/order_page.h"
#include "ui/product/add_product_wizard.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How the order comes back to this till while its add-line page is open.
enum class Road {
    Push,     // the back-end pushes "<SN>:order:redirect" on this till's socket
    HandOver, // another device sends the order to this till ("Envoyer à une caisse")
};

const char* nameOf(Road road) { return road == Road::Push ? "push" : "hand-over"; }

class PhoneCartReopenE2eTest : public StartedTerminalFixture
{
protected:
    // The real start of the terminal `model` up to a PIN login, with its real-time connection.
    void start(const char* model)
    {
        const QString name = QString::fromLatin1(model);
        startTerminal({.model = name, .size = name == u"A920" ? grab::kTallPhone : grab::kLarge});
    }

    // Taps the product's tile on the bar's button page of the screen's catalogue.
    static void tapTile(QWidget* screen, const QString& productId)
    {
        auto* grid = screen->findChild<CatalogueGridView*>(u"gridLayoutsButtons"_s);
        ASSERT_TRUE(grid);
        if (grid->indexOf(productId) < 0) {
            auto* bar = screen->findChild<GridCard*>(u"gridLayoutTab_gl_bar"_s);
            ASSERT_TRUE(bar);
            bar->click();
            testenv::processEvents();
        }
        const int index = grid->indexOf(productId);
        ASSERT_GE(index, 0) << productId.toStdString();
        grid->tapTile(index);
        testenv::processEvents();
    }

    // Expresso and Soda tapped on the add-line page's catalogue.
    void fillCart(OrderAddLinePage* addLines)
    {
        ASSERT_TRUE(addLines);
        for (const char* product : {"prd_espresso", "prd_soda"})
            tapTile(addLines, QString::fromLatin1(product));
        ASSERT_EQ(productsIn(cartLines()), kFilled);
    }

    // Opens the order `orderId` on this till by `road`, and waits until the order screen that comes
    // back has replaced the page shown before.
    void reopen(Road road, const QString& orderId)
    {
        QPointer<QWidget> before = window->currentPage();
        const QString target = simulator->serial();
        if (road == Road::Push) {
            ASSERT_EQ(emitEvent(target + u":order:redirect"_s, QJsonObject{{"orderId", orderId}}), 1);
        } else {
            // The desktop's hand-over: the event its "Envoyer à une caisse" emits, on its own connection.
            SocketIoOptions options;
            options.url = QUrl(backend().baseUrl());
            options.query = QJsonObject{{"serial_number", BackendProcess::kVirtualSerial}};
            options.auth = QJsonObject{{"apiKey", BackendProcess::kVirtualApiKey}};
            SocketIoClient desktop(options);
            desktop.connectToServer();
            ASSERT_TRUE(waitUntil([&] { return desktop.isConnected(); }));
            desktop.emitEvent(u"order:redirect"_s, QJsonObject{{"orderId", orderId}, {"serial_number", target}});
            ASSERT_TRUE(waitUntil([&] { return before.isNull(); }));
            desktop.disconnectFromServer();
        }
        ASSERT_TRUE(waitUntil([&] { return before.isNull(); }))
            << "the screens were not rebuilt; requests: " << paths(journal(), true).join(u", "_s).toStdString();
        ASSERT_EQ(window->currentRoute(), routes::order);
        ASSERT_EQ(currentOrderId(), orderId);
        testenv::processEvents();
    }

    // Expresso in the cart, then the options of a Café latte open when the push of the order comes.
    void optionsWizardAtThePush(const char* model, Layout layout)
    {
        start(model);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(currentLayout(), layout);
        const QString id = openNewOrder();
        QWidget* screen = layout == Layout::Phone ? static_cast<QWidget*>(openAddLines())
                                                  : static_cast<QWidget*>(page<large::OrderPage>());
        ASSERT_TRUE(screen);
        tapTile(screen, u"prd_espresso"_s);
        ASSERT_EQ(productsIn(cartLines()), QStringList{u"prd_espresso"_s});
        tapTile(screen, u"prd_latte"_s);
        QPointer<QWidget> wizard;
        ASSERT_TRUE(waitUntil([&] {
            if (layout == Layout::Phone)
                wizard = window->findChild<BuildBottomSheetContentAddProcuct*>();
            else
                wizard = testenv::openDialog<DialogOrderAddProduct>();
            return wizard && wizard->isVisible();
        }));

        reopen(Road::Push, id);
        ASSERT_FALSE(HasFatalFailure());
        // Gone with its screen: nothing is left that could add the latte.
        ASSERT_TRUE(waitUntil([&] { return wizard.isNull(); }));
        EXPECT_FALSE(testenv::openDialog<BottomSheet>());
        EXPECT_FALSE(testenv::openDialog<DialogOrderAddProduct>());
        EXPECT_EQ(productsIn(cartLines()), QStringList{u"prd_espresso"_s});
    }

    const QStringList kFilled{u"prd_espresso"_s, u"prd_soda"_s};
};

} // namespace

// The push and the hand-over of the order being filled: the order screen comes back with the cart as
// it was; the add-line page opened again shows the two lines, and validating posts them in one
// request, after which the cart is empty.
TEST_F(PhoneCartReopenE2eTest, TheOrderOpenedAgainKeepsTheCartAndValidatingPostsItOnce)
{
    start("A920");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(currentLayout(), Layout::Phone);
    for (const Road road : {Road::Push, Road::HandOver}) {
        SCOPED_TRACE(nameOf(road));
        const QString id = openNewOrder();
        fillCart(openAddLines());
        ASSERT_FALSE(HasFatalFailure());

        reopen(road, id);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(qobject_cast<phone::OrderPage*>(window->currentPage()));
        EXPECT_EQ(productsIn(cartLines()), kFilled) << "the cart after the order came back";

        OrderAddLinePage* addLines = openAddLines();
        ASSERT_TRUE(addLines);
        EXPECT_EQ(productsIn(cartLines()), kFilled) << "the cart the add-line page shows";
        if (road == Road::Push) {
            testenv::processEvents();
            grab::save(grab::composeWindow(window.get()), u"phone_cart_after_push"_s);
        }
        clearJournal();
        auto* validate = addLines->findChild<QAbstractButton*>(u"addLineValidate"_s);
        ASSERT_TRUE(validate && validate->isVisible());
        QPointer<QWidget> validated = addLines;
        validate->click();
        const QString path = api(u"/orders/"_s + id + u"/lines"_s);
        // The validation's road ends when the page has gone back to the order: no second post can
        // come after it.
        ASSERT_TRUE(
            waitUntil([&] { return validated.isNull() && qobject_cast<phone::OrderPage*>(window->currentPage()); }));
        ASSERT_TRUE(cartLines().isEmpty());
        const QJsonArray posts = requests(path, u"POST"_s);
        ASSERT_EQ(posts.size(), 1);
        EXPECT_EQ(productsIn(posts[0]["body"]["lines"].toArray()), kFilled);
        QStringList ordered;
        for (const QJsonValue& line : getIn(orderBox().get(u"order"_s), u"lines").toArray())
            ordered << getInString(line, u"product._id");
        for (const QString& product : kFilled) {
            EXPECT_TRUE(ordered.contains(product)) << product.toStdString();
        }
    }
}

// What is not the same order coming back still drops the lines not validated: another order pushed or
// handed over, leaving the order screen that came back, the page's own close control.
TEST_F(PhoneCartReopenE2eTest, LeavingTheOrderOrOpeningAnotherStillEmptiesTheCart)
{
    start("A920");
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QString other = (*created)["order"]["_id"].toString();
    struct Case
    {
        const char* what;
        std::function<void(const QString& id)> leave;
    };
    const Case cases[] = {
        {"another order pushed", [&](const QString&) { reopen(Road::Push, other); }},
        {"another order handed over", [&](const QString&) { reopen(Road::HandOver, other); }},
        {"the order left after a push",
         [&](const QString& id) {
             reopen(Road::Push, id);
             EXPECT_EQ(productsIn(cartLines()), kFilled);
             replacePage([&] { window->navigate(routes::dashboard); });
         }},
        {"the page's close control",
         [&](const QString&) {
             auto* close = window->currentPage()->findChild<QAbstractButton*>(u"addLineClose"_s);
             ASSERT_TRUE(close);
             replacePage([&] { close->click(); });
             ASSERT_TRUE(page<phone::OrderPage>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = openNewOrder();
        fillCart(openAddLines());
        ASSERT_FALSE(HasFatalFailure());
        c.leave(id);
        ASSERT_FALSE(HasFatalFailure());
        testenv::processEvents();
        EXPECT_TRUE(cartLines().isEmpty()) << productsIn(cartLines()).join(u',').toStdString();
    }
}

// A product's options open at the push of the same order: the sheet (phone) or the dialog (large
// layout) goes with the old screen, without a word, and the product is not added; the line already in
// the cart stays.
TEST_F(PhoneCartReopenE2eTest, AnOptionsSheetOpenAtThePushGoesWithoutAddingItsProduct)
{
    optionsWizardAtThePush("A920", Layout::Phone);
}

TEST_F(PhoneCartReopenE2eTest, AnOptionsDialogOpenAtThePushGoesWithoutAddingItsProductOnTheLargeLayout)
{
    optionsWizardAtThePush("E800", Layout::Large);
}
