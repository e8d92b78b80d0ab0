// The phone order screen offscreen (720×1280): what it shows with lines, with a row swiped open, on
// a locked order, without an order and with products not yet sent to preparation; the phone edit
// sheet's booking editor built from the room slot views; the linked products' card with its tag
// chips. Pictures go to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_screen_model.h"
#include "domain/product/line_edit.h"
#include "ui/common/theme.h"
#include "ui/order/order_app_nav.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/phone/order_page.h"
#include "ui/product/bottom_sheet_edit_line.h"
#include "ui/product/linked_products.h"
#include "ui/slots/slot_views.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

void allRights()
{
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder", "addOrder", "addDiscount",
                                                                   "removeDiscount", "removeBooking"}}});
}

QJsonObject productLine(const char* id, const char* name, int quantity, int amount)
{
    return {{"_id", id},
            {"group_uuid", QString("g_") + id},
            {"product", QJsonObject{{"_id", QString("prd_") + id}, {"name", name}, {"pos_is_printable", true}}},
            {"product_type", "product"},
            {"quantity", quantity},
            {"amount_charged", amount},
            {"pos_is_printed", true},
            {"amount_charged_formatted", QString::number(amount / 100.0, 'f', 2).replace('.', ',') + " €"}};
}

QJsonObject phoneOrder(bool locked = false)
{
    return {{"_id", "o1"},
            {"reference", "CMD-2087"},
            {"source", "manual"},
            {"locked", locked},
            {"lines", QJsonArray{productLine("l1", "Latte", 2, 840), productLine("l2", "Burger maison", 1, 1450),
                                 productLine("l3", "Limonade artisanale", 3, 1050)}},
            {"amount_charged_formatted", "33,40 €"},
            {"taxes", QJsonArray{QJsonObject{{"tax_percent", 10}, {"amount_tax", 304}}}},
            {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Léa Dubois"}}},
                                                          {"email", "lea@example.com"}}}}}};
}

void useOrder(const QJsonValue& order, qint64 left, qint64 paid)
{
    orderBox().put("id", order.isObject() ? order["_id"] : QJsonValue());
    orderBox().put("order", order);
    paymentBox().put("leftToPay", left);
    paymentBox().put("alreadyPaid", paid);
}

QAbstractButton* button(QWidget* page, const char* name) { return page->findChild<QAbstractButton*>(name); }

} // namespace

TEST(PhoneOrderPage, WhatTheScreenShows)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    testenv::setDeviceModel("A920");

    // An order with lines: the bar, the card, the lines, the add button and both amounts.
    useOrder(phoneOrder(), 1840, 1500);
    {
        phone::OrderPage page;
        const QImage image = grab::page(&page, grab::kTallPhone);
        EXPECT_NE(page.findChild<phone::OrderAppNav*>(), nullptr);
        EXPECT_EQ(page.findChild<phone::OrderAppNav*>()->height(), 70);
        EXPECT_NE(page.findChild<OrderResumeCard*>(), nullptr);
        EXPECT_EQ(page.lines()->view()->model()->rowCount(), 3);
        EXPECT_TRUE(page.lines()->swipeForm());
        ASSERT_NE(button(&page, "addProductButton"), nullptr);
        EXPECT_EQ(button(&page, "addProductButton")->height(), 75);
        EXPECT_EQ(button(&page, "addProductButton")->text(), i18n("order.add_product"));
        EXPECT_NE(button(&page, "alreadyPaidButton"), nullptr);
        EXPECT_NE(button(&page, "leftToPayButton"), nullptr);
        EXPECT_EQ(button(&page, "sendInPreparation"), nullptr);
        grab::save(image, "order_screen_phone");

        // One row swiped open: its actions drawn over its right half.
        page.lines()->setOpenRow(1);
        EXPECT_EQ(page.lines()->rowActions(1), QStringList({"remove", "discount", "edit"}));
        grab::save(grab::page(&page, grab::kTallPhone), "order_screen_swiped_phone");
    }

    // Locked: no swipe actions, the add button still there.
    useOrder(phoneOrder(true), 1840, 0);
    {
        phone::OrderPage page;
        const QImage image = grab::page(&page, grab::kTallPhone);
        EXPECT_FALSE(page.lines()->swipeForm());
        ASSERT_NE(button(&page, "addProductButton"), nullptr);
        EXPECT_TRUE(button(&page, "addProductButton")->isVisible());
        grab::save(image, "order_screen_locked_phone");
    }

    // No order: the card offers an empty order; the add button, no amounts.
    useOrder(QJsonValue(), 0, 0);
    {
        phone::OrderPage page;
        const QImage image = grab::page(&page, grab::kTallPhone);
        EXPECT_NE(page.findChild<QPushButton*>("createEmptyOrder"), nullptr);
        EXPECT_TRUE(button(&page, "addProductButton")->isVisible());
        EXPECT_EQ(button(&page, "leftToPayButton"), nullptr);
        EXPECT_EQ(button(&page, "couponWarning"), nullptr);
        EXPECT_FALSE(page.findChild<QWidget*>("orderFoot")->isVisible());
        EXPECT_EQ(page.findChild<QLabel*>("orderTotal")->text(), formatCents(0)) << "the empty total is money text";
        grab::save(image, "order_screen_no_order_phone");
    }
}

TEST(PhoneOrderPage, FootButtonsTable)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    struct Case
    {
        const char* what;
        bool notPrinted;
        int coupons;
        qint64 left;
        QStringList shown; // object names present
    };
    const Case cases[] = {
        {"not printed: only the preparation button", true, 2, 500, {"sendInPreparation"}},
        {"coupons and something left", false, 2, 500, {"couponWarning", "alreadyPaidButton", "leftToPayButton"}},
        {"no coupon, paid in full", false, 0, 0, {"alreadyPaidButton", "leftToPayButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject order = phoneOrder();
        order.insert("atLeastOneNotPrint", c.notPrinted);
        useOrder(order, c.left, 0);
        QJsonArray coupons;
        for (int i = 0; i < c.coupons; ++i)
            coupons.append(QJsonObject{{"_id", QString::number(i)}, {"is_credit", true}});
        orderBox().put("coupons", coupons);
        phone::OrderPage page;
        QStringList shown;
        for (const char* name : {"sendInPreparation", "couponWarning", "alreadyPaidButton", "leftToPayButton"})
            if (button(&page, name))
                shown << name;
        EXPECT_EQ(shown, c.shown);
        if (c.coupons > 0 && !c.notPrinted) {
            EXPECT_EQ(button(&page, "couponWarning")->text(), i18nPlural("order.warning_already_coupon", c.coupons));
        }
    }
}

TEST(PhoneOrderPage, EditSheetBookingIsMadeOfTheSlotViews)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    allRights();
    roomsBox().put("list", QJsonArray{QJsonObject{
                               {"_id", "room_pirates"},
                               {"name", "Salle des pirates"},
                               {"customer_categories_allowed",
                                QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"default_players", 2}}}}}});
    const QJsonObject booking{{"_id", "l_booking"},
                              {"slot", "pirates-1000"},
                              {"room", QJsonObject{{"_id", "room_pirates"}, {"name", "Salle des pirates"}}},
                              {"booking", QJsonObject{{"_id", "bk1"},
                                                      {"slot", "pirates-1000"},
                                                      {"start", "2026-12-20T09:00:00.000Z"},
                                                      {"players_category", QJsonArray{"cc_adult", "cc_adult"}}}}};
    BuildBottomSheetContentEditLine sheet(booking);
    sheet.setStyleSheet(
        QStringLiteral("QWidget#bottomSheetEditLine { background: %1; }").arg(theme::css(tw_colors::grey900)));
    sheet.setAttribute(Qt::WA_StyledBackground);
    const QImage image = grab::page(&sheet, {720, 900});
    EXPECT_EQ(sheet.findChild<QLabel*>("editSheetTitle")->text(), "Salle des pirates");
    EXPECT_NE(sheet.findChild<OrderRoomSlotDate*>(), nullptr);
    EXPECT_NE(sheet.findChild<OrderRoomSlotCustomerCategories*>(), nullptr);
    EXPECT_NE(sheet.findChild<OrderRoomAttributes*>(), nullptr);
    EXPECT_EQ(sheet.findChild<OrderRoomSlots*>(), nullptr);
    grab::save(image, "line_edit_sheet_booking_phone");

    // The slot card's tap: the day's slot picker in place of the booking editor.
    sheet.model()->openSlotPicker();
    testenv::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(sheet.findChild<OrderRoomSlots*>(), nullptr);
    EXPECT_EQ(sheet.findChild<OrderRoomSlotDate*>(), nullptr);

    // A package line: the header alone.
    BuildBottomSheetContentEditLine package(QJsonObject{{"_id", "p1"}, {"is_package", true}});
    EXPECT_EQ(package.findChild<OrderRoomSlotDate*>(), nullptr);
    EXPECT_EQ(package.findChild<QWidget*>("editSheetProduct"), nullptr);
    EXPECT_TRUE(package.findChild<QLabel*>("editSheetTitle")->text().isEmpty());
}

TEST(PhoneOrderPage, PlayerCountsFollowTheCategoriesList)
{
    TempStore store;
    customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_child"}}, QJsonObject{{"_id", "cc_adult"}},
                                                   QJsonObject{{"_id", "cc_senior"}}});
    const QJsonObject change{
        {"players", QJsonObject{{"cc_adult", 3}, {"cc_child", 0}, {"cc_unlisted", 1}, {"cc_senior", 2}}}};
    const QList<QPair<QString, int>> counts = BuildBottomSheetContentEditLine::playerCounts(change);
    const QList<QPair<QString, int>> expected{{"cc_child", 0}, {"cc_adult", 3}, {"cc_senior", 2}, {"cc_unlisted", 1}};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(line_edit::playersFromCounts(counts), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}},
                                                                QJsonObject{{"_id", "cc_senior"}, {"value", 2}},
                                                                QJsonObject{{"_id", "cc_unlisted"}, {"value", 1}}}));
    EXPECT_TRUE(BuildBottomSheetContentEditLine::playerCounts(QJsonObject()).isEmpty());
}

TEST(PhoneOrderPage, GridCardOfLinkedProductsShowsTagChips)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    tagsBox().put("list", QJsonArray{QJsonObject{{"_id", "t_kids"}, {"name", "Enfants"}, {"color", "#2563EB"}},
                                     QJsonObject{{"_id", "t_new"}, {"name", "Nouveau"}, {"color", "#DC2626"}}});
    const QJsonObject product{{"_id", "prd_offer"},
                              {"name", "Goûter"},
                              {"tags", QJsonArray{"t_new", "t_gone", "t_kids"}}};
    ProductCard card(QJsonObject{{"product", product}, {"quantity", 1}}, "v2");
    QStringList chips;
    for (QLabel* chip : card.findChildren<QLabel*>("tagChip"))
        chips << chip->text();
    EXPECT_EQ(chips, (QStringList{"Nouveau", "Enfants"})) << "known tags in the product's order";
    EXPECT_EQ(card.findChild<QWidget*>("cardTags")->height(), 18);

    // The list design shows none.
    ProductCard row(QJsonObject{{"product", product}, {"quantity", 1}}, "v1");
    EXPECT_TRUE(row.findChildren<QLabel*>("tagChip").isEmpty());
}
