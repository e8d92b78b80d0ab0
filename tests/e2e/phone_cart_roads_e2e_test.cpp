// The phone add-line page's own roads back to the order and a room booked from it, on the real window
// after the real start of an A920 whose organisation has no grid layouts (the page shows its category
// browser, with the coupon grid and the rooms), against the demo back-end. A coupon, a typed code or
// the global discount goes back to the order with the cart kept, even when a push of the same order
// comes while the page reloads the stock on its way; the add-line page opened again shows the lines
// and one validation posts them once. The close control still drops the cart. A room booked through
// the add-slot sheet leaves the page where it is, its slot line beside the lines already there.
#include "core/device.h"
#include "core/json_path.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/slot_days.h"
#include "domain/slots/slot_grid.h"
#include "support/api_paths.h"
#include "support/grab_helper.h"
#include "support/open_dialogs.h"
#include "support/started_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/common/super_dialog.h"
#include "ui/order/phone/order_page.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/shell/main_window.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QStringList lineTypesIn(const QJsonArray& lines)
{
    QStringList types;
    for (const QJsonValue& line : lines)
        types << line["line_type"].toString();
    return types;
}

class PhoneCartRoadsE2eTest : public StartedTerminalFixture
{
protected:
    // The real start of an A920 whose organisation has no grid layouts, up to a PIN login, with its
    // real-time connection.
    void start()
    {
        clear({u"gridLayouts"_s});
        startTerminal({});
        if (HasFatalFailure())
            return;
        ASSERT_EQ(currentLayout(), Layout::Phone);
        ASSERT_TRUE(gridLayoutsBox().get(u"list"_s).toArray().isEmpty());
    }

    static ProductsBrowserView* browserOf(OrderAddLinePage* addLines)
    {
        return addLines ? qobject_cast<ProductsBrowserView*>(addLines->content()->catalogueArea()) : nullptr;
    }

    // Taps the browser's tiles named by `ids`, one after the other, as a cashier does.
    static void tapTiles(OrderAddLinePage* addLines, std::initializer_list<const char*> ids)
    {
        ProductsBrowserView* browser = browserOf(addLines);
        ASSERT_TRUE(browser) << "the category browser";
        for (const char* id : ids) {
            const int index = browser->grid()->indexOf(QString::fromLatin1(id));
            ASSERT_GE(index, 0) << id;
            browser->grid()->tapTile(index);
            testenv::processEvents();
        }
    }

    // Expresso and Soda through the categories, back on the category grid.
    void fillCart(OrderAddLinePage* addLines)
    {
        ASSERT_TRUE(addLines);
        tapTiles(addLines, {"cat_drinks", "cat_hot", "prd_espresso", "back", "cat_cold", "prd_soda", "back", "back"});
        ASSERT_EQ(productsIn(cartLines()), kFilled);
    }

    // The page's validate control, then the order screen after the save: gives the posts of lines.
    QJsonArray validateOnce(OrderAddLinePage* addLines, const QString& orderId)
    {
        auto* validate = addLines->findChild<QAbstractButton*>(u"addLineValidate"_s);
        EXPECT_TRUE(validate && validate->isVisible()) << "no line to validate";
        if (!validate || !validate->isVisible()) {
            // Back to the order screen for the next case.
            replacePage([&] { addLines->findChild<QAbstractButton*>(u"addLineClose"_s)->click(); });
            return {};
        }
        replacePage([&] { validate->click(); });
        EXPECT_TRUE(page<phone::OrderPage>());
        EXPECT_TRUE(cartLines().isEmpty());
        return requests(api(u"/orders/"_s + orderId + u"/lines"_s), u"POST"_s);
    }

    const QStringList kFilled{u"prd_espresso"_s, u"prd_soda"_s};
};

} // namespace

// The coupon grid's three actions, and a coupon whose way back meets a push of the same order while
// the page reloads the stock: each lands on the order, the cart goes with the order screen, the page
// opened again shows it and its validation posts both lines once.
TEST_F(PhoneCartRoadsE2eTest, TheCouponGridGoesBackToTheOrderWithTheCart)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const QString stock = api(u"/pos/products/stock"_s);
    struct Case
    {
        const char* what;
        QString posted; // the order's path the action posts to
        std::function<void(OrderAddLinePage*, const QString& id)> act;
    };
    const Case cases[] = {
        {"a coupon", u"/voucher"_s,
         [&](OrderAddLinePage* addLines, const QString&) {
             replacePage([&] { tapTiles(addLines, {"coupons", "cpn_welcome10"}); });
         }},
        {"a typed code", u"/voucher"_s,
         [&](OrderAddLinePage* addLines, const QString&) {
             tapTiles(addLines, {"coupons", "free"});
             auto* dialog = testenv::openDialog<SuperDialog>(u"dialogCouponFree"_s);
             ASSERT_TRUE(dialog);
             QTest::keyClicks(dialog->findChild<QLineEdit*>(u"couponCodeField"_s), u"STUDENT5"_s);
             replacePage([&] { dialog->validateButton()->click(); });
         }},
        {"the global discount", u"/discount"_s,
         [&](OrderAddLinePage* addLines, const QString&) {
             tapTiles(addLines, {"coupons", "global"});
             auto* dialog = testenv::openDialog<DialogOrderDiscountBase>(u"orderDiscountDialog"_s);
             ASSERT_TRUE(dialog);
             dialog->findChild<QPushButton*>(u"discountPreset_10"_s)->click();
             replacePage([&] { dialog->findChild<QPushButton*>(u"discountApply"_s)->click(); });
         }},
        {"a coupon, and a push of the order during the stock reload", u"/voucher"_s,
         [&](OrderAddLinePage* addLines, const QString& id) {
             // The stock answer comes one byte at a time: the page waits on its way back meanwhile.
             failNext(FailRule{.method = u"GET"_s,
                               .path = stock,
                               .mode = FailMode::Trickle,
                               .body = QJsonObject{{"success", true}, {"products", QJsonArray{}}},
                               .intervalMs = 60});
             QPointer<OrderAddLinePage> page = addLines;
             tapTiles(addLines, {"coupons", "cpn_welcome10"});
             ASSERT_TRUE(waitUntil([&] { return !requests(stock, u"GET"_s).isEmpty(); }));
             ASSERT_TRUE(page) << "the page waits for the stock";
             ASSERT_EQ(emitEvent(simulator->serial() + u":order:redirect"_s, QJsonObject{{"orderId", id}}), 1);
             ASSERT_TRUE(waitUntil([&] { return page.isNull(); })) << "the push took the page's place";
             // Then the page's own way back ends, once the stock has come.
             replacePage([] {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = openNewOrder();
        fillCart(openAddLines());
        ASSERT_FALSE(HasFatalFailure());
        clearJournal();
        c.act(window->findChild<OrderAddLinePage*>(), id);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(page<phone::OrderPage>());
        EXPECT_EQ(requests(api(u"/orders/"_s + id + c.posted), u"POST"_s).size(), 1) << "the discount went on";
        EXPECT_EQ(productsIn(cartLines()), kFilled) << "the cart back on the order screen";

        OrderAddLinePage* addLines = openAddLines();
        ASSERT_TRUE(addLines);
        EXPECT_EQ(productsIn(cartLines()), kFilled) << "the cart the page shows again";
        const QJsonArray posts = validateOnce(addLines, id);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(posts.size(), 1);
        if (!posts.isEmpty()) {
            EXPECT_EQ(productsIn(posts[0]["body"]["lines"].toArray()), kFilled);
        }
    }
}

// The close control drops the cart, also when a push of the same order comes while the page reloads
// the stock on its way back: what the cashier threw away does not come back.
TEST_F(PhoneCartRoadsE2eTest, TheCloseControlStillDropsTheCart)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const QString stock = api(u"/pos/products/stock"_s);
    for (const bool push : {false, true}) {
        SCOPED_TRACE(push ? "a push during the stock reload" : "alone");
        const QString id = openNewOrder();
        QPointer<OrderAddLinePage> addLines = openAddLines();
        fillCart(addLines);
        ASSERT_FALSE(HasFatalFailure());
        clearJournal();
        if (push)
            failNext(FailRule{.method = u"GET"_s,
                              .path = stock,
                              .mode = FailMode::Trickle,
                              .body = QJsonObject{{"success", true}, {"products", QJsonArray{}}},
                              .intervalMs = 60});
        auto* close = addLines->findChild<QAbstractButton*>(u"addLineClose"_s);
        ASSERT_TRUE(close);
        if (push) {
            close->click();
            ASSERT_TRUE(waitUntil([&] { return !requests(stock, u"GET"_s).isEmpty(); }));
            ASSERT_TRUE(addLines) << "the page waits for the stock";
            ASSERT_EQ(emitEvent(simulator->serial() + u":order:redirect"_s, QJsonObject{{"orderId", id}}), 1);
            ASSERT_TRUE(waitUntil([&] { return addLines.isNull(); }));
            replacePage([] {});
        } else {
            replacePage([&] { close->click(); });
        }
        ASSERT_TRUE(page<phone::OrderPage>());
        EXPECT_TRUE(cartLines().isEmpty()) << productsIn(cartLines()).join(u',').toStdString();
        ASSERT_TRUE(openAddLines());
        EXPECT_TRUE(cartLines().isEmpty());
        replacePage([&] { window->currentPage()->findChild<QAbstractButton*>(u"addLineClose"_s)->click(); });
    }
}

// A room booked through the add-slot sheet with Expresso already in the cart: the sheet closes, the
// page stays with both lines, and one validation books the slot and posts the product, after which the
// page goes back to the order (one stock reload, after the posts).
TEST_F(PhoneCartRoadsE2eTest, ARoomBookedFromTheSheetKeepsThePageAndTheCart)
{
    start();
    ASSERT_FALSE(HasFatalFailure());
    const QString id = openNewOrder();
    QPointer<OrderAddLinePage> addLines = openAddLines();
    ASSERT_TRUE(addLines);
    tapTiles(addLines, {"cat_drinks", "cat_hot", "prd_espresso", "back", "back"});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(productsIn(cartLines()), QStringList{u"prd_espresso"_s});

    tapTiles(addLines, {"room_lab"});
    ASSERT_FALSE(HasFatalFailure());
    QPointer<BuildBottomSheetContentAddRoom> sheet;
    ASSERT_TRUE(waitUntil([&] {
        sheet = window->findChild<BuildBottomSheetContentAddRoom*>();
        return sheet && sheet->isVisible();
    }));
    AddSlotWizardModel* model = sheet->model();
    // The calendar reports its first day, then a day ahead, whose sessions are all still to come.
    ASSERT_TRUE(waitUntil([&] { return model->day().isValid(); }));
    sheet->parts().calendar->tapDay(parisToday().addDays(3));
    ASSERT_TRUE(waitUntil([&] { return model->loader()->state() == DaySlotsLoader::State::Loaded; }));
    const std::optional<int> free = autoPickIndex(model->daySlots());
    ASSERT_TRUE(free);
    sheet->parts().grid->tapTile(*free);
    ASSERT_TRUE(model->hasSlot());
    const QString slotId = model->slotSelected()["slotId"].toString();
    sheet->parts().players->selectors().at(0)->findChild<ChoiceTile*>(u"quantity_2"_s)->click();
    auto* add = sheet->findChild<QPushButton*>(u"sheetValidate"_s);
    ASSERT_TRUE(add && add->isEnabled());
    clearJournal();
    add->click();
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }));
    testenv::processEvents();

    ASSERT_TRUE(addLines) << "the page stays";
    EXPECT_EQ(window->currentPage(), addLines.data());
    EXPECT_EQ(lineTypesIn(cartLines()), (QStringList{u"product"_s, u"slot"_s}));
    grab::save(grab::composeWindow(window.get()), u"phone_cart_after_room"_s);
    const QJsonArray posts = validateOnce(addLines, id);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(productsIn(posts[0]["body"]["lines"].toArray()), QStringList{u"prd_espresso"_s});
    const QJsonArray bookings = requests(api(u"/bookings/save"_s), u"POST"_s);
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(bookings[0]["body"]["slot"].toString(), slotId);
    // The page's only way back was the one after its save: no stock reload before the booking.
    QStringList road;
    for (const QString& path : paths(journal(), true))
        for (const char16_t* step : {u"/estimate-cart-json", u"/bookings/save", u"/lines", u"/pos/products/stock"})
            if (path.endsWith(step))
                road << path;
    EXPECT_EQ(road, (QStringList{u"POST "_s + api(u"/pos/estimate-cart-json"_s), u"POST "_s + api(u"/bookings/save"_s),
                                 u"POST "_s + api(u"/orders/"_s + id + u"/lines"_s),
                                 u"GET "_s + api(u"/pos/products/stock"_s)}));
}
