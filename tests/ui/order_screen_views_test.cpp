// The order screens' views offscreen: the quantity dialog's keys, the cart panel (labels, reset, rows
// kept in place, selection), the order line action column per line, the line list's swipe form, the
// summary card without an order, the route controllers per model, and leaving the order screen with
// lines in the cart. Pictures of the large order screens go to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/sample_orders.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_screen_model.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/cart/cart_view.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/order/dialog_quantity_entry.h"
#include "ui/order/large/order_page.h"
#include "ui/order/line_action.h"
#include "ui/order/line_actions_view.h"
#include "ui/order/order_page_controller.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/order_row_text.h"
#include "ui/shell/pages.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

void allRights()
{
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder", "addOrder", "addDiscount",
                                                                   "removeDiscount", "removeBooking"}}});
}

void seedCatalogue()
{
    productsBox().put(
        "list",
        QJsonArray{QJsonObject{{"_id", "prd_latte"},
                               {"name", "Latte"},
                               {"type", "product"},
                               {"prices", QJsonArray{QJsonObject{{"_id", "prc_latte"}, {"amount_charged", 420}}}}},
                   QJsonObject{{"_id", "prd_soda"},
                               {"name", "Soda"},
                               {"type", "product"},
                               {"prices", QJsonArray{QJsonObject{{"_id", "prc_soda"}, {"amount_charged", 300}}}}},
                   QJsonObject{{"_id", "prd_burger"},
                               {"name", "Burger maison"},
                               {"type", "product"},
                               {"prices", QJsonArray{QJsonObject{{"_id", "prc_burger"}, {"amount_charged", 1450}}}}}});
}

QJsonObject orderLine(const char* id, const char* name, int quantity, int amount)
{
    return {{"_id", id},
            {"group_uuid", QString("g_") + id},
            {"product", QJsonObject{{"_id", QString("prd_") + id}, {"name", name}, {"pos_is_printable", true}}},
            {"product_type", "product"},
            {"quantity", quantity},
            {"amount_charged", amount},
            {"pos_is_printed", true},
            {"amount_charged_formatted", QString::number(amount / 100.0, 'f', 2) + " €"}};
}

QJsonObject demoOrder(bool locked = false)
{
    QJsonArray lines{orderLine("l1", "Latte", 2, 840), orderLine("l2", "Burger maison", 1, 1450),
                     QJsonObject{{"_id", "l3"},
                                 {"coupon", QJsonObject{{"name", "Bienvenue"}, {"percent_off", 10}}},
                                 {"quantity", 1}}};
    return {{"_id", "o1"},
            {"reference", "CMD-1042"},
            {"source", "manual"},
            {"locked", locked},
            {"lines", lines},
            {"amount_charged_formatted", "22,90 €"},
            {"taxes", QJsonArray{QJsonObject{{"tax_percent", 10}, {"amount_tax", 208}}}},
            {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Alice Martin"}}},
                                                          {"email", "alice@example.com"}}}}}};
}

void useOrder(const QJsonObject& order)
{
    orderBox().put("id", order["_id"]);
    orderBox().put("order", order);
    paymentBox().put("leftToPay", 2290);
    paymentBox().put("alreadyPaid", 0);
}

// The shortcut tiles a page shows.
QStringList shownTiles(QWidget* page)
{
    QStringList names;
    for (QPushButton* tile : page->findChildren<QPushButton*>())
        if (tile->objectName().startsWith(u"shortcut_") && tile->isVisibleTo(page))
            names << tile->objectName();
    return names;
}

} // namespace

TEST(OrderScreenViews, QuantityEntryKeys)
{
    struct Case
    {
        const char* initial;
        QStringList keys;
        const char* expected;
    };
    const Case cases[] = {
        {"1", {"3"}, "13"},
        {"1", {"C", "3"}, "3"},
        {"0", {"0"}, "0"},
        {"0", {"5", "0"}, "50"},
        {"0", {}, "0"},
        {"0", {"1", "2", "0", "C"}, "0"},
        {"0", {"1", "2", "3", "4", "5", "6", "7"}, "123456"}, // six digits at most
        {"0", {"4", "2", "back"}, "4"},
        {"0", {"4", "back"}, "0"},
    };
    for (const Case& c : cases) {
        QString value = c.initial;
        for (const QString& key : c.keys)
            value = quantityEntryKey(value, key);
        EXPECT_EQ(value, QString(c.expected)) << c.initial << " " << c.keys.join(',').toStdString();
    }
}

TEST(OrderScreenViews, QuantityDialogKeyboardAndValidation)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    struct Case
    {
        QList<int> keys;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {{Qt::Key_1, Qt::Key_2, Qt::Key_Return}, QString("12")},
        {{Qt::Key_1, Qt::Key_2, Qt::Key_Backspace, Qt::Key_Enter}, QString("1")},
        {{Qt::Key_7, Qt::Key_Escape}, std::nullopt},
    };
    for (const Case& c : cases) {
        QCoro::Task<std::optional<QString>> asked = DialogQuantityEntry::ask("Quantité", "0");
        DialogQuantityEntry* dialog = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] {
            dialog = main.window.findChild<DialogQuantityEntry*>();
            return dialog && dialog->isVisible();
        }));
        for (int key : c.keys)
            QTest::keyClick(dialog, Qt::Key(key), Qt::NoModifier);
        EXPECT_EQ(testenv::run(std::move(asked)), c.result);
        testenv::processEvents();
    }
}

TEST(OrderScreenViews, CartPanelLabelsResetAndRowsInPlace)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    int resets = 0;
    Subscription sub = eventBus().subscribe<CartReset>([&](const CartReset&) { ++resets; });
    QJsonObject tapped;
    Cart cart({.onLineTap = [&](QJsonObject line) { tapped = line; }});
    auto* validate = cart.findChild<QPushButton*>("cartValidate");
    ASSERT_NE(validate, nullptr);
    EXPECT_EQ(validate->text(), i18n("cart.empty_cart"));

    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_latte"},
                            {"price", "prc_latte"},
                            {"quantity", 1},
                            {"amount_charged", 420}});
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_soda"},
                            {"price", "prc_soda"},
                            {"quantity", 2},
                            {"amount_charged", 600}});
    QList<CartLine*> rows = cart.findChildren<CartLine*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(validate->text(), i18n("cart.validate"));
    configBox().put("posActionAfterCardValidated", "goto_payments");
    cartIncreaseLineQuantity(cartLines()[0].toObject());
    EXPECT_EQ(validate->text(), i18n("cart.validate_and_quit"));
    EXPECT_EQ(cart.findChildren<CartLine*>(), rows) << "rows are updated in place";
    EXPECT_EQ(rows[0]->findChild<QLabel*>("cartLineQuantity")->text(), "2");
    EXPECT_EQ(rows[1]->findChild<QLabel*>("cartLineName")->text(), "Soda");

    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(tapped["product"].toString(), "prd_soda");
    cart.setSelectedLine(tapped);
    EXPECT_FALSE(rows[0]->isSelected());
    EXPECT_TRUE(rows[1]->isSelected());

    QTest::mouseClick(cart.findChild<LineAction*>("cartReset"), Qt::LeftButton);
    EXPECT_TRUE(cartLines().isEmpty());
    QTest::mouseClick(cart.findChild<LineAction*>("cartReset"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return resets == 2; })) << "reset fires even on an empty cart";
    EXPECT_TRUE(cart.findChildren<CartLine*>().isEmpty());
}

namespace {

// A package whose content makes detail rows far wider than the panel.
QJsonObject longPackageLine()
{
    QJsonArray products = productsBox().get("list").toArray();
    products.append(QJsonObject{{"_id", "pkg_birthday"}, {"name", "Formule anniversaire"}, {"type", "package"}});
    products.append(QJsonObject{{"_id", "prd_cake"},
                                {"name", "Gâteau d'anniversaire chocolat framboise avec bougies et décoration "
                                         "personnalisée au nom de l'enfant"},
                                {"type", "product"}});
    productsBox().put("list", products);
    QJsonArray orderLines;
    for (const char* product : {"prd_cake", "prd_soda", "prd_cake"})
        orderLines.append(QJsonObject{{"package", "pkg_birthday"}, {"product", product}, {"quantity", 1}});
    return {{"line_type", "package"},
            {"package", "pkg_birthday"},
            {"quantity", 1},
            {"amount_charged", 28990},
            {"orderLines", orderLines}};
}

} // namespace

TEST(OrderScreenViews, CartLinesFitThePanelWidth)
{
    // The large screen's compact rows and the expanded rows, each at the width its layout gives the
    // panel: the long package wraps in the rows, nothing scrolls sideways and every amount is seen.
    const kit_test::ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    cartAddLine(
        QJsonObject{{"line_type", "product"}, {"product", "prd_latte"}, {"quantity", 1}, {"amount_charged", 420}});
    cartAddLine(longPackageLine());
    cartAddLine(
        QJsonObject{{"line_type", "product"}, {"product", "prd_soda"}, {"quantity", 2}, {"amount_charged", 600}});
    struct Case
    {
        const char* name;
        QString displayMode;
        QSize size;
    };
    for (const Case& c : {Case{"large", "none", {380, 640}}, Case{"phone", "expanded", {720, 900}}}) {
        Cart cart({.displayMode = c.displayMode});
        cart.resize(c.size);
        cart.show();
        testenv::processEvents();
        auto* scroll = cart.findChild<QScrollArea*>("cartLines");
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << c.name;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << c.name;
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << c.name;
        const QRect viewport = scroll->viewport()->rect();
        const QList<QLabel*> amounts = cart.findChildren<QLabel*>("cartLineAmount");
        ASSERT_EQ(amounts.size(), 3) << c.name;
        for (QLabel* amount : amounts) {
            const QRect shown(amount->mapTo(scroll->viewport(), QPoint(0, 0)), amount->size());
            EXPECT_TRUE(viewport.contains(shown)) << c.name << " " << amount->text().toStdString();
            EXPECT_GE(amount->width(), amount->fontMetrics().horizontalAdvance(amount->text())) << c.name;
        }
        for (QLabel* details : cart.findChildren<QLabel*>("cartLineDetails")) {
            if (details->text().isEmpty())
                continue;
            EXPECT_LE(details->mapTo(scroll->viewport(), QPoint(details->width(), 0)).x(), viewport.width()) << c.name;
            EXPECT_GE(details->height(), details->heightForWidth(details->width())) << c.name << " wraps in full";
        }
        grab::save(grab::page(&cart, c.size), QStringLiteral("cart_long_package_%1").arg(c.name));
    }
}

TEST(OrderScreenViews, CartRowsByKeyboard)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    QJsonObject tapped;
    Cart cart({.onLineTap = [&](QJsonObject line) { tapped = line; }});
    for (const char* product : {"prd_latte", "prd_soda", "prd_latte"})
        cartAddLine(QJsonObject{{"line_type", "product"}, {"product", product}, {"quantity", 1}}, true);
    cart.resize(460, 700);
    cart.show();
    QApplication::setActiveWindow(&cart);
    const QList<CartLine*> rows = cart.findChildren<CartLine*>();
    ASSERT_EQ(rows.size(), 3);
    rows[0]->setFocus();

    QTest::keyClick(rows[0], Qt::Key_Up);
    EXPECT_TRUE(rows[0]->hasFocus()) << "no row above the first";
    QTest::keyClick(rows[0], Qt::Key_Down);
    QTest::keyClick(rows[1], Qt::Key_Down);
    EXPECT_TRUE(rows[2]->hasFocus());
    QTest::keyClick(rows[2], Qt::Key_Down);
    EXPECT_TRUE(rows[2]->hasFocus()) << "no row below the last";
    QTest::keyClick(rows[2], Qt::Key_Up);
    ASSERT_TRUE(rows[1]->hasFocus());
    EXPECT_TRUE(tapped.isEmpty()) << "moving does not select";
    QTest::keyClick(rows[1], Qt::Key_Return);
    EXPECT_EQ(tapped["__uuid"], cartLines()[1].toObject()["__uuid"]);
}

TEST(OrderScreenViews, CartLineActionsDuplicateOnlyWithoutRoomItems)
{
    TempStore store;
    struct Case
    {
        QJsonObject line;
        bool plus, duplicate;
    };
    const Case cases[] = {
        {{{"line_type", "product"}, {"product", "p"}}, true, true},
        {{{"line_type", "slot"}, {"slot", "s1"}}, false, false},
        {{{"line_type", "package"}, {"slotLines", QJsonArray{QJsonObject{{"room", "r"}}}}}, false, false},
        {{{"line_type", "package"}, {"slotLines", QJsonArray()}}, false, true},
    };
    for (const Case& c : cases) {
        CartLineActions actions(c.line, {});
        EXPECT_EQ(actions.findChild<LineAction*>("cartLinePlus") != nullptr, c.plus);
        EXPECT_EQ(actions.findChild<LineAction*>("cartLineDuplicate") != nullptr, c.duplicate);
        EXPECT_NE(actions.findChild<LineAction*>("cartLineRemove"), nullptr);
    }
}

TEST(OrderScreenViews, LineActionsPerLine)
{
    TempStore store;
    allRights();
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    struct Case
    {
        const char* what;
        QJsonObject line;
        QStringList shown;
        qint64 paid = 0;
        QStringList rights = {"editOrder", "addDiscount", "removeDiscount", "removeBooking"};
    };
    const Case cases[] = {
        {"plain product",
         {{"_id", "l1"}, {"product", QJsonObject{{"_id", "p"}}}, {"quantity", 3}},
         {"lineEdit", "linePlus", "lineMinus", "lineSplit", "lineDiscount", "lineRemove"}},
        {"coupon", {{"_id", "c"}, {"coupon", QJsonObject()}}, {"lineRemove"}},
        {"fee", {{"_id", "f"}, {"fee", QJsonObject()}}, {"lineRemove"}},
        {"slot booking",
         {{"_id", "b"}, {"booking", QJsonObject{{"_id", "bk"}}}, {"slot", "s"}},
         {"lineEdit", "lineCalendar", "lineDiscount", "lineRemove"}},
        {"booked package",
         {{"_id", "pk"}, {"is_package", true}, {"booking", QJsonObject()}, {"sub_lines", QJsonArray{QJsonObject()}}},
         {"lineDiscount", "lineRemove"}},
        {"paid booking without the right",
         {{"_id", "b"}, {"booking", QJsonObject{{"_id", "bk"}}}},
         {"lineEdit", "lineCalendar", "lineDiscount"},
         100,
         {"editOrder", "addDiscount"}},
        {"shippable gift voucher that can be linked",
         {{"_id", "g"},
          {"product_type", "gift-voucher"},
          {"product", QJsonObject{{"is_shippable", true}}},
          {"quantity", 1}},
         {"lineVouchers", "lineVoucherCustomize", "lineLinkVoucher", "lineShip", "lineEdit", "linePlus", "lineMinus",
          "lineSplit", "lineDiscount", "lineRemove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray::fromStringList(c.rights)}});
        paymentBox().put("alreadyPaid", c.paid);
        LineActions actions(&model, QJsonObject{{"_id", "o"}}, c.line);
        QStringList shown;
        for (QWidget* child : actions.findChildren<QWidget*>())
            if (qobject_cast<LineAction*>(child))
                shown << child->objectName();
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(OrderScreenViews, LineListSwipeFormOpensOneRowAtATime)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    QList<std::pair<QString, QString>> calls;
    OrderResumeDetails list({.order = demoOrder(), .editable = true, .onLineAction = [&](QJsonObject line, QString a) {
                                 calls.append({line["_id"].toString(), a});
                             }});
    list.resize(480, 600);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QListView* view = list.view();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    EXPECT_EQ(list.rowActions(0), QStringList({"remove", "discount", "edit"}));
    EXPECT_EQ(list.rowActions(2), QStringList({"remove"})) << "a coupon line can only be removed";

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(list.openRow(), 0);
    // Beside the quantity badge, which takes no press.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(60, second.center().y()));
    EXPECT_EQ(list.openRow(), 1) << "opening one row closes the other";
    EXPECT_TRUE(calls.isEmpty());
    // The first action sits at the start of the right half.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(second.width() / 2 + 10, second.center().y()));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], std::pair(QString("l2"), QString("remove")));
    EXPECT_EQ(list.openRow(), -1);
}

TEST(OrderScreenViews, RowsOfASlotAPackageAndOneTicket)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    sample_orders::seedCatalogue();
    QJsonObject order{{"_id", "o1"}, {"source", "manual"}, {"events", sample_orders::ticketEvents()}};
    order = parseOrderLines(order, sample_orders::slotPackageAndTicketLines());
    order.insert("amount_charged_formatted", formatCurrency(294));
    for (const auto& [width, name] :
         {std::pair{480, "order_lines_slot_package_large"}, std::pair{360, "order_lines_slot_package_phone"}}) {
        OrderResumeDetails list({.order = order});
        list.resize(width, 640);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        EXPECT_EQ(list.view()->model()->rowCount(), 3);
        grab::save(list.grab().toImage(), name);
    }
}

TEST(OrderScreenViews, LockedLineListIgnoresTaps)
{
    TempStore store;
    int calls = 0;
    OrderResumeDetails list({.order = demoOrder(true), .onLineAction = [&](QJsonObject, QString) { ++calls; }});
    list.resize(480, 600);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QListView* view = list.view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(calls, 0);
}

TEST(OrderScreenViews, PriceTextOfRows)
{
    const QJsonObject line = orderLine("l1", "Latte", 2, 840);
    QJsonObject order{{"lines_discount", QJsonArray{QJsonObject{{"_id", "d"},
                                                                {"discount_line", "l1"},
                                                                {"amount_charged", -840},
                                                                {"coupon", QJsonObject{{"percent_off", 100}}}}}}};
    EXPECT_EQ(getPriceText(order, line), i18n("discount.free"));
    const OrderRowText text = orderRowText(order, line, true, false);
    EXPECT_EQ(text.struckPrice, line["amount_charged_formatted"].toString());
    EXPECT_EQ(removeAllHtmlTags("<b>Menu</b> <i>du jour</i>"), "Menu du jour");
}

TEST(OrderScreenViews, SummaryCardWithoutAnOrder)
{
    TempStore store;
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addOrder"}}});
    {
        OrderResumeCard card({.editable = true});
        EXPECT_NE(card.findChild<QPushButton*>("createEmptyOrder"), nullptr);
        EXPECT_EQ(card.findChild<QLabel*>("cardCustomer")->text(), "Client COMPTOIR");
    }
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder"}}});
    OrderResumeCard card({.editable = true});
    EXPECT_EQ(card.findChild<QPushButton*>("createEmptyOrder"), nullptr);
    EXPECT_FALSE(card.findChild<QLabel*>("cardContact")->text().isEmpty()) << "the counter customer's contact";
}

TEST(OrderScreenViews, ControllersPerModel)
{
    TempStore store;
    allRights();
    struct Case
    {
        const char* model;
        const char* order;  // object name of "/order"
        const char* create; // object name of "/order-create"
    };
    const Case cases[] = {
        {"E700", "orderPage", "createOrderPage"},
        {"E800", "orderPage", "createOrderPage"},
        {"TABLET", "orderPage", "createOrderPage"},
        {"WINDOWS", "orderPage", "createOrderPage"},
        {"MOBILE", "phoneOrderPage", "phoneOrderPage"},
        {"A920", "phoneOrderPage", "phoneOrderPage"},
        {"OTHER", "emptyPage", "emptyPage"},
    };
    for (const Case& c : cases) {
        testenv::setDeviceModel(c.model);
        std::unique_ptr<QWidget> order(OrderPageController::render());
        std::unique_ptr<QWidget> create(OrderCreatePageController::render());
        EXPECT_EQ(order->objectName(), QString(c.order)) << c.model;
        EXPECT_EQ(create->objectName(), QString(c.create)) << c.model;
    }
}

TEST(OrderScreenViews, LeavingTheOrderScreenEmptiesTheCart)
{
    TempStore store;
    allRights();
    seedCatalogue();
    testenv::setDeviceModel("E800");
    registerOrderPages();
    useOrder(demoOrder());
    int resets = 0;
    Subscription sub = eventBus().subscribe<CartReset>([&](const CartReset&) { ++resets; });
    {
        std::unique_ptr<QWidget> page(buildPage(routes::order));
        for (const char* product : {"prd_latte", "prd_soda", "prd_burger"})
            cartAddLine(QJsonObject{{"line_type", "product"}, {"product", product}, {"quantity", 1}}, true);
        ASSERT_EQ(cartLines().size(), 3);
    }
    std::unique_ptr<QWidget> again(buildPage(routes::order));
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_TRUE(again->findChildren<CartLine*>().isEmpty());
    testenv::processEvents();
    EXPECT_EQ(resets, 0) << "emptied without an event";
}

TEST(OrderScreenViews, LargeOrderScreenRegions)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    seedCatalogue();
    testenv::setDeviceModel("E800");

    // Order shown: card, line list, amounts; the catalogue and the action column.
    useOrder(demoOrder());
    {
        large::OrderPage page;
        const QImage image = grab::page(&page, {1280, 800});
        EXPECT_TRUE(page.findChild<QWidget*>("orderCatalogue")->isVisible());
        EXPECT_FALSE(page.findChild<QWidget*>("lockMessage")->isVisible());
        EXPECT_NE(page.findChild<QWidget*>("leftToPayButton"), nullptr);
        EXPECT_EQ(shownTiles(&page), QStringList({"shortcut_loyalty", "shortcut_flows"}));
        grab::save(image, "order_screen_large");

        // An order line selected: its action column.
        page.model()->tapOrderLine(demoOrder()["lines"][0].toObject());
        testenv::processEvents();
        EXPECT_NE(page.findChild<LineActions*>(), nullptr);
        grab::save(grab::page(&page, {1280, 800}), "order_screen_line_selected_large");

        // A cart line selected: the cart shown, the cart line's column.
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_latte"},
                                {"price", "prc_latte"},
                                {"quantity", 2},
                                {"amount_charged", 840}});
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_burger"},
                                {"price", "prc_burger"},
                                {"quantity", 1},
                                {"amount_charged", 1450}});
        ASSERT_TRUE(testenv::waitFor([&] { return page.model()->cartIsDisplayed(); }));
        page.model()->tapCartLine(cartLines()[1].toObject());
        testenv::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_NE(page.findChild<CartLineActions*>(), nullptr);
        EXPECT_EQ(page.findChild<LineActions*>(), nullptr) << "one column at a time";
        grab::save(grab::page(&page, {1280, 720}), "order_screen_cart_large");
    }

    // Locked order: the lock message and none of the right regions.
    useOrder(demoOrder(true));
    {
        large::OrderPage page;
        const QImage image = grab::page(&page, {1280, 800});
        EXPECT_TRUE(page.findChild<QWidget*>("lockMessage")->isVisible());
        EXPECT_FALSE(page.findChild<QWidget*>("orderCatalogue")->isVisible());
        grab::save(image, "order_screen_locked_large");
    }

    // No order: the card offers an empty order, no amounts.
    orderBox().put("order", QJsonValue());
    orderBox().put("id", QJsonValue());
    {
        large::OrderPage page;
        const QImage image = grab::page(&page, {1280, 800});
        EXPECT_NE(page.findChild<QPushButton*>("createEmptyOrder"), nullptr);
        EXPECT_EQ(page.findChild<QWidget*>("leftToPayButton"), nullptr);
        EXPECT_TRUE(page.findChild<QWidget*>("orderCatalogue")->isVisible()) << "a cart can be built";
        EXPECT_TRUE(shownTiles(&page).isEmpty()) << "no shortcut acts without an order";
        grab::save(image, "order_screen_no_order_large");

        // An order made from there brings the column.
        useOrder(demoOrder());
        testenv::run(page.model()->refetchOrderData(true));
        EXPECT_EQ(shownTiles(&page), QStringList({"shortcut_loyalty", "shortcut_flows"}));
    }
    orderBox().put("order", QJsonValue());
    orderBox().put("id", QJsonValue());

    // The new-order screen.
    {
        large::CreateOrderPage page;
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_soda"},
                                {"price", "prc_soda"},
                                {"quantity", 3},
                                {"amount_charged", 900}});
        const QImage image = grab::page(&page, {1280, 800});
        EXPECT_NE(page.findChild<Cart*>(), nullptr);
        EXPECT_EQ(shownTiles(&page), QStringList({"shortcut_flows"})) << "no loyalty card without an order";
        grab::save(image, "order_create_large");
    }
}

// The shortcut column of the large order screen on the E800: a tile keeps its height whether two,
// three or five stand in the column (two or three used to stretch down the whole column), the tiles
// stand from the top 20 apart, and each holds its icon and lines in its middle (they sat at its
// bottom).
TEST(OrderScreenViews, ShortcutTilesKeepTheirHeightWithTheirContentCentred)
{
    const kit_test::ThemeApplied themed;
    const testenv::InFrench french;
    TempStore store;
    seedCatalogue();
    testenv::setDeviceModel("E800");
    const struct
    {
        const char* what;
        QJsonArray rights;
        qint64 left;
        QStringList tiles;
        const char* picture; // written to docs/ when asked to
    } cases[] = {
        {"two tiles", {"editOrder"}, 2290, {"shortcut_loyalty", "shortcut_flows"}, "order_screen_shortcuts_e800"},
        {"three tiles",
         {"editOrder", "addRefund"},
         -500,
         {"shortcut_loyalty", "shortcut_flows", "shortcut_refund"},
         nullptr},
        {"five tiles",
         {"editOrder", "addPayment"},
         2290,
         {"shortcut_loyalty", "shortcut_flows", "shortcut_card", "shortcut_cash", "shortcut_payments"},
         nullptr},
    };
    int tileHeight = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        accountBox().put("permissions", QJsonObject{{"pos", c.rights}});
        useOrder(demoOrder());
        paymentBox().put("leftToPay", c.left);
        large::OrderPage page;
        const QImage image = grab::page(&page, {1280, 720});
        ASSERT_EQ(shownTiles(&page), c.tiles);
        const QWidget* column = page.findChild<QWidget*>("shortcutColumn");
        ASSERT_TRUE(column);
        int previousBottom = -1;
        for (const QString& name : c.tiles) {
            SCOPED_TRACE(name.toStdString());
            const auto* tile = column->findChild<QPushButton*>(name);
            if (tileHeight < 0)
                tileHeight = tile->height();
            EXPECT_EQ(tile->height(), tileHeight) << "the same height in every column";
            EXPECT_LT(tile->height(), column->height() / 3);
            if (previousBottom < 0)
                EXPECT_LE(tile->y(), 4) << "from the top";
            else
                EXPECT_EQ(tile->y() - previousBottom - 1, 20) << "20 apart";
            previousBottom = tile->geometry().bottom();
            // The icon and the lines, as one block, in the middle of the tile.
            QRect content;
            for (const QLabel* label : tile->findChildren<QLabel*>())
                if (label->isVisibleTo(tile))
                    content |= label->geometry();
            EXPECT_LE(std::abs(content.center().y() - tile->rect().center().y()), 1)
                << content.top() << ".." << content.bottom() << " in 0.." << tile->height() - 1;
        }
        if (c.picture)
            grab::save(image, QString::fromLatin1(c.picture));
    }
}

// The customer's tag chips keep their whole names in a row that scrolls sideways under the card's
// width (the card keeps its width); a tap on the row is still a tap on the card.
TEST(OrderScreenViews, SummaryCardTagChipsScrollSideways)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    QJsonArray tags;
    QJsonArray keys;
    for (const char* name : {"Anniversaire", "Entreprise", "Allergènes", "Habitué du samedi", "Nouveau"}) {
        const QString id = QString("tag_%1").arg(tags.size());
        tags.append(QJsonObject{{"_id", id}, {"name", name}, {"color", "#db2777"}});
        keys.append(id);
    }
    tagsBox().put("list", tags);
    QJsonObject order = demoOrder();
    QJsonObject customer = order["customer"].toObject();
    customer.insert("tags", keys);
    order.insert("customer", customer);
    int taps = 0;
    OrderResumeCard card({.order = order, .editable = true, .onCustomerTap = [&] { ++taps; }});
    card.resize(300, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    EXPECT_EQ(card.width(), 300);
    auto* area = card.findChild<QScrollArea*>("cardTagsScroll");
    ASSERT_TRUE(area);
    const auto chips = card.findChildren<QLabel*>("tagChip");
    ASSERT_EQ(chips.size(), 5);
    for (QLabel* chip : chips)
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString() << " whole";
    QScrollBar* sideways = area->horizontalScrollBar();
    EXPECT_GT(sideways->maximum(), 0) << "the chips run past the card";
    sideways->setValue(sideways->maximum());
    EXPECT_GT(chips.last()->mapTo(&card, QPoint(chips.last()->width(), 0)).x(), 0);
    EXPECT_LE(chips.last()->mapTo(&card, QPoint(chips.last()->width() - 1, 0)).x(), card.width())
        << "scrolled to its end, the last chip shows whole";
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(20, area->viewport()->height() / 2));
    EXPECT_EQ(taps, 1);
    grab::save(card.grab().toImage(), "order_summary_card_tags_phone");
}

TEST(OrderScreenViews, PhoneWidthPictures)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    seedCatalogue();
    useOrder(demoOrder());
    {
        OrderResumeCard card({.order = demoOrder(), .editable = true, .onCustomerTap = [] {}});
        grab::save(grab::page(&card, {480, 170}), "order_summary_card_phone");
    }
    {
        OrderResumeDetails list({.order = demoOrder(), .editable = true, .onLineAction = [](QJsonObject, QString) {}});
        list.setOpenRow(1);
        grab::save(grab::page(&list, {480, 420}), "order_line_list_swiped_phone");
    }
    {
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_latte"},
                                {"price", "prc_latte"},
                                {"quantity", 2},
                                {"amount_charged", 840}});
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_soda"},
                                {"price", "prc_soda"},
                                {"quantity", 1},
                                {"amount_charged", 300}});
        Cart cart({.showHeader = false, .showValidate = false, .showWhenEmpty = false, .displayMode = "expanded"});
        auto expanded = cart.findChildren<CartExpandedLine*>();
        ASSERT_EQ(expanded.size(), 2);
        expanded[0]->setOpen(true);
        grab::save(grab::page(&cart, {480, 300}), "cart_expanded_phone");
    }
}

TEST(OrderScreenViews, QuantityDialogPicture)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    auto* dialog = new DialogQuantityEntry(i18n("cart.manual_quantity"), "0", &main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->press("1");
    dialog->press("2");
    EXPECT_EQ(dialog->findChild<QLabel*>("quantityValue")->text(), "12");
    QTest::qWait(50);
    grab::save(grab::composeWindow(&main.window, QList<QWidget*>{dialog}), "quantity_dialog_large");
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST(OrderScreenViews, DiscountTextOfARow)
{
    const struct
    {
        QJsonObject discount;
        QString expected;
    } cases[] = {
        {QJsonObject{{"percent_off", 10}, {"amount_off", QJsonValue()}}, "10%"},
        {QJsonObject{{"percent_off", QJsonValue()}, {"amount_off", 150}}, formatCurrency(1.5)},
        {QJsonObject{{"amount_off", 150}}, formatCurrency(1.5)},
    };
    for (const auto& c : cases) {
        QJsonObject line = orderLine("l1", "Latte", 2, 840);
        QJsonObject order = demoOrder();
        order["lines_discount"] =
            QJsonArray{QJsonObject{{"discount_group_uuid", "g_l1"}, {"discount", c.discount}, {"amount_charged", 150}}};
        const OrderRowText text = orderRowText(order, line, true, false);
        EXPECT_TRUE(text.discount.endsWith("(" + c.expected + ")")) << text.discount.toStdString();
        EXPECT_FALSE(text.discount.contains("null"));
    }
}

// The amounts under the order follow the payment box and the order: a write that changes what they
// show makes them again with the new figures, one that changes nothing leaves the same buttons.
TEST(OrderScreenViews, LargeOrderFootFollowsThePaymentsAndTheOrder)
{
    TempStore store;
    allRights();
    seedCatalogue();
    testenv::setDeviceModel("E800");
    useOrder(demoOrder());
    large::OrderPage page;
    page.resize(1280, 800);
    page.show();
    testenv::processEvents();
    const auto settle = [] {
        testenv::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto cents = [&](const char* name) {
        QWidget* button = page.findChild<QWidget*>(name);
        return button ? button->property("amountCents").toLongLong() : -1;
    };
    ASSERT_EQ(cents("leftToPayButton"), 2290);
    EXPECT_EQ(cents("alreadyPaidButton"), 0);

    const QPointer<QWidget> before = page.findChild<QWidget*>("leftToPayButton");
    paymentBox().put("leftToPay", 2290);
    settle();
    EXPECT_EQ(page.findChild<QWidget*>("leftToPayButton"), before.data()) << "the same amounts, the same buttons";

    // Payments change only the amounts: the buttons standing show the new amounts, captions and
    // colours, as buttons made now would.
    const QPointer<QWidget> paidBefore = page.findChild<QWidget*>("alreadyPaidButton");
    const struct
    {
        qint64 paid, left;
        const char* caption;
        Argb background;
    } payments[] = {{1000, 1290, "order.left_to_pay", tw_colors::red400},
                    {2290, 0, "order.left_to_pay", tw_colors::green600},
                    {2790, -500, "order.too_much_paid", tw_colors::green600}};
    for (const auto& p : payments) {
        SCOPED_TRACE(p.left);
        paymentBox().put("alreadyPaid", p.paid);
        paymentBox().put("leftToPay", p.left);
        settle();
        EXPECT_EQ(cents("leftToPayButton"), p.left);
        EXPECT_EQ(cents("alreadyPaidButton"), p.paid);
        EXPECT_EQ(page.findChild<QWidget*>("leftToPayButton"), before.data());
        EXPECT_EQ(page.findChild<QWidget*>("alreadyPaidButton"), paidBefore.data());
        auto* left = page.findChild<QWidget*>("leftToPayButton");
        EXPECT_EQ(left->accessibleName(), formatCents(p.left) + u' ' + i18n(QString::fromLatin1(p.caption)));
        EXPECT_EQ(page.findChild<QWidget*>("alreadyPaidButton")->accessibleName(),
                  formatCents(p.paid) + u' ' + i18n(QStringLiteral("order.already_paid")));
        // The colour shows in the picture of the button.
        const QImage drawn = left->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, 3).rgb(), theme::color(p.background).rgb());
    }

    QJsonObject notPrinted = demoOrder();
    notPrinted["atLeastOneNotPrint"] = true;
    orderBox().put("order", notPrinted);
    // The screen takes the order from the box when told, as after a fetch.
    QCoro::waitFor(page.model()->refetchOrderData(false));
    settle();
    EXPECT_NE(page.findChild<QWidget*>("sendInPreparation"), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>("leftToPayButton"), nullptr);
}

// The footer's tax rows follow the order handed again at every fetch: a row standing takes the new
// amount, rows come and go with the taxes.
TEST(OrderScreenViews, OrderDetailsTaxRowsFollowTheOrder)
{
    TempStore store;
    OrderResumeDetails details({.order = demoOrder()});
    auto texts = [&] {
        QStringList shown;
        for (QWidget* row : details.findChild<QWidget*>("orderFooter")
                                ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (row->isHidden() || !row->layout() || row->findChildren<QLabel*>().size() != 2)
                continue;
            shown << qobject_cast<QLabel*>(row->layout()->itemAt(0)->widget())->text() + u'|'
                         + qobject_cast<QLabel*>(row->layout()->itemAt(1)->widget())->text();
        }
        return shown;
    };
    const QString vat = i18n(QStringLiteral("general.vat"));
    ASSERT_EQ(texts(), QStringList({vat + QStringLiteral(" 10%|") + formatCents(208)}));
    QLabel* amount = nullptr;
    for (QLabel* label : details.findChild<QWidget*>("orderFooter")->findChildren<QLabel*>())
        if (label->text() == formatCents(208))
            amount = label;
    ASSERT_TRUE(amount);

    const struct
    {
        QJsonArray taxes;
        QStringList shown;
    } cases[] = {
        {{QJsonObject{{"tax_percent", 10}, {"amount_tax", 350}}}, {vat + QStringLiteral(" 10%|") + formatCents(350)}},
        {{QJsonObject{{"tax_percent", 10}, {"amount_tax", 350}}, QJsonObject{{"tax_percent", 20}, {"amount_tax", 90}}},
         {vat + QStringLiteral(" 10%|") + formatCents(350), vat + QStringLiteral(" 20%|") + formatCents(90)}},
        {{QJsonObject{{"tax_percent", 5.5}, {"amount_tax", 11}}}, {vat + QStringLiteral(" 5.5%|") + formatCents(11)}},
        {{}, {}},
        {{QJsonObject{{"tax_percent", 20}, {"amount_tax", 40}}}, {vat + QStringLiteral(" 20%|") + formatCents(40)}},
    };
    for (const auto& c : cases) {
        QJsonObject order = demoOrder();
        order["taxes"] = c.taxes;
        details.setOrder(order);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(texts(), c.shown);
        if (&c == &cases[0]) {
            EXPECT_EQ(amount->text(), formatCents(350)) << "the row standing takes the new amount";
        }
    }
}

// The order card of both order screens is kept across the fetches that leave what it shows as it was
// (every fetch writes the order), and made again as soon as one of its texts or controls changed.
TEST(OrderScreenViews, OrderCardFollowsTheOrderAndIsKeptWhileItShowsTheSame)
{
    TempStore store;
    allRights();
    seedCatalogue();
    for (const char* device : {"E800", "A920"}) {
        SCOPED_TRACE(device);
        testenv::setDeviceModel(device);
        useOrder(demoOrder());
        std::unique_ptr<QWidget> page(OrderPageController::render());
        page->resize(QString(device) == "E800" ? QSize(1280, 800) : QSize(720, 1280));
        page->show();
        testenv::processEvents();
        auto* model = page->findChild<OrderScreenModel*>();
        ASSERT_TRUE(model);
        const auto card = [&] { return page->findChild<OrderResumeCard*>("orderResumeCard"); };
        const auto text = [&](const char* name) {
            auto* label = page->findChild<QLabel*>(name);
            return label ? label->text() : QString();
        };
        const QPointer<OrderResumeCard> first = card();
        ASSERT_TRUE(first);
        EXPECT_EQ(text("cardCustomer"), "Alice Martin");

        // A fetch with other lines and amounts: the card shows the same, it is kept.
        QJsonObject order = demoOrder();
        order["amount_charged_formatted"] = "30,00 €";
        orderBox().put("order", order);
        QCoro::waitFor(model->refetchOrderData(false));
        testenv::processEvents();
        EXPECT_EQ(card(), first.data());

        // Another customer and a display name: a new card with the new texts.
        order["customer"] = QJsonObject{
            {"user", QJsonObject{{"name", QJsonObject{{"full", "Inès Petit"}}}, {"email", "ines@example.invalid"}}}};
        order["pos_display_name"] = "Table 4";
        orderBox().put("order", order);
        QCoro::waitFor(model->refetchOrderData(false));
        testenv::processEvents();
        EXPECT_EQ(text("cardCustomer"), "Inès Petit");
        EXPECT_EQ(text("cardContact"), "ines@example.invalid");
        EXPECT_EQ(text("cardReference"), "CMD-1042 Table 4");
    }
}

// The cart panel behind the order column does not follow the cart box while it is covered; shown
// again, it shows the cart as it is now.
TEST(OrderScreenViews, CoveredCartPanelShowsTheCartWhenShownAgain)
{
    TempStore store;
    allRights();
    seedCatalogue();
    testenv::setDeviceModel("E800");
    useOrder(demoOrder());
    large::OrderPage page;
    page.resize(1280, 800);
    page.show();
    testenv::processEvents();
    auto* cart = page.findChild<Cart*>();
    ASSERT_TRUE(cart);
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_latte"},
                            {"price", "prc_latte"},
                            {"quantity", 1},
                            {"amount_charged", 420}});
    testenv::processEvents();
    ASSERT_TRUE(page.model()->cartIsDisplayed());
    ASSERT_EQ(cart->findChildren<CartLine*>().size(), 1);

    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_soda"},
                            {"price", "prc_soda"},
                            {"quantity", 2},
                            {"amount_charged", 600}});
    testenv::processEvents();
    ASSERT_EQ(cart->findChildren<CartLine*>().size(), 2);

    // Covered by the order column, the cart is written without an event (as the hand-over writes the
    // order's id back): the first line's quantity changes, the second goes.
    page.model()->closeCart();
    testenv::processEvents();
    ASSERT_FALSE(cart->isVisible());
    QJsonObject first = cartLines()[0].toObject();
    first["quantity"] = 3;
    first["amount_charged"] = 1260;
    cartBox().put("lines", QJsonArray{first});
    testenv::processEvents();

    page.model()->toggleCart();
    testenv::processEvents();
    ASSERT_TRUE(cart->isVisible());
    const QList<CartLine*> rows = cart->findChildren<CartLine*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->findChild<QLabel*>("cartLineQuantity")->text(), "3");
    EXPECT_EQ(cart->findChild<QLabel*>("cartTotal")->text(), getCartAmountFormatted());
    EXPECT_EQ(cart->lines().size(), 1);
}
