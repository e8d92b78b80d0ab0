// Pictures of the equal-shares tool, its drawer in both layouts and the pay-by-lines tool in both
// layouts, then the lines tool's payment step and the large drawer once the order moved under them,
// written to docs/ when POS_WRITE_SCREENSHOTS=1. Each checks the marks that carry meaning (the current
// base tile in the primary colour, the selected share on grey, the warning bands in red).
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "ui/common/theme.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace kit_test;

const QSize kLargeTool(760, 720);
const QSize kLargeDrawer(1280, 720);

QColor at(const QImage& image, const QWidget* page, const QWidget* child, QPoint point)
{
    return image.pixelColor(child->mapTo(page, point));
}

void seedBoxes()
{
    paymentModesBox().put("list", QJsonArray{QJsonObject{{"_id", "pm_cash"},
                                                         {"reference", "cash"},
                                                         {"name", "Espèces"},
                                                         {"color", "#10B981"},
                                                         {"pos_allowed", true}},
                                             QJsonObject{{"_id", "pm_card"},
                                                         {"reference", "credit-card"},
                                                         {"name", "Carte"},
                                                         {"color", "#3B82F6"},
                                                         {"pos_allowed", true}},
                                             QJsonObject{{"_id", "pm_check"},
                                                         {"reference", "check"},
                                                         {"name", "Chèque"},
                                                         {"color", "#8B5CF6"},
                                                         {"pos_allowed", true}}});
    auto line = [](const char* id, const char* name, int quantity, int price) {
        return QJsonObject{{"_id", id},
                           {"quantity", quantity},
                           {"product_type", "product"},
                           {"product", QJsonObject{{"_id", QString("prd_") + id}, {"name", name}}},
                           {"price", QJsonObject{{"_id", QString("prc_") + id}, {"amount_charged", price}}},
                           {"amount_charged", quantity * price}};
    };
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"},
                    {"room_players", 4},
                    {"amount_charged", 5000},
                    {"lines", QJsonArray{line("L1", "Entrée escape game", 3, 1000),
                                         line("L2", "Pizza margherita", 2, 1200), line("L3", "Soda", 2, 350)}},
                    {"lines_discount",
                     QJsonArray{QJsonObject{{"discount_line", "L2"},
                                            {"amount_charged", -300},
                                            {"discount", QJsonObject{{"name", "Remise"}, {"amount_off", 300}}}}}}});
    paymentBox().put("leftToPay", 3000);
    // Each payment with its amount, as the server lists it: the screens read the order's money only
    // when every payment has one.
    paymentBox().put(
        "list", QJsonArray{QJsonObject{{"status", "captured"},
                                       {"amount", 1000},
                                       {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "L1"}, {"quantity", 1}}}}},
                           QJsonObject{{"status", "captured"}, {"amount", 1000}}});
}

} // namespace

TEST(SplitViewsScreenshot, SharesTool)
{
    const ThemeApplied themed;
    TempStore store;
    store.open();
    seedBoxes();
    for (const auto& [size, name] :
         {std::pair{kLargeTool, "split_shares_large"}, std::pair{grab::kPhone, "split_shares_phone"}}) {
        Shares tool([](QList<qint64>) {});
        const QImage image = grab::page(&tool, size);
        auto* current = tool.findChild<QPushButton*>("sharesTile_leftToPay");
        EXPECT_EQ(at(image, &tool, current, {6, current->height() / 2}), theme::color(app_colors::primary));
        grab::save(image, QString::fromLatin1(name));
    }
}

TEST(SplitViewsScreenshot, SharesDrawers)
{
    const ThemeApplied themed;
    TempStore store;
    store.open();
    seedBoxes();
    {
        large::SharesDrawer drawer({750, 750, 750, 750}, [] {});
        auto* list = drawer.findChild<QListView*>("shareList");
        drawer.resize(kLargeDrawer);
        drawer.show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(2, 0)).center());
        const QImage image = grab::page(&drawer, kLargeDrawer);
        const QRect selected = list->visualRect(list->model()->index(2, 0));
        EXPECT_EQ(at(image, &drawer, list->viewport(), selected.topRight() + QPoint(-4, 4)),
                  theme::color(tw_colors::grey700));
        grab::save(image, QStringLiteral("split_shares_drawer_large"));
    }
    {
        phone::SharesDrawer drawer({1000, 1000, 1000}, [] {});
        const QImage image = grab::page(&drawer, grab::kPhone);
        grab::save(image, QStringLiteral("split_shares_drawer_phone"));
    }
}

TEST(SplitViewsScreenshot, LinesTool)
{
    const ThemeApplied themed;
    TempStore store;
    store.open();
    seedBoxes();
    for (const auto& [size, name] :
         {std::pair{kLargeTool, "split_lines_large"}, std::pair{grab::kPhone, "split_lines_phone"}}) {
        Lines tool;
        auto* list = tool.findChild<QListView*>("lineUnits");
        tool.resize(size);
        tool.show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(0, 0)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(2, 0)).center());
        const QImage image = grab::page(&tool, size);
        auto* band = tool.findChild<QLabel*>("linesWarning");
        EXPECT_EQ(at(image, &tool, band, {3, band->height() / 2}), QColor(0xDC, 0x26, 0x26));
        grab::save(image, QString::fromLatin1(name));
    }
}

// The pay-by-lines tool's payment step once another till paid part of the order under it: the panel
// open on its mode holds the units' amount brought down to what is left, and the red band above it
// says so.
TEST(SplitViewsScreenshot, LinesPaymentStepBroughtDown)
{
    const ThemeApplied themed;
    TempStore store;
    store.open();
    seedBoxes();
    Lines tool;
    auto* list = tool.findChild<QListView*>("lineUnits");
    tool.resize(kLargeTool);
    tool.show();
    for (const int row : {0, 1, 2})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(row, 0)).center());
    tool.findChild<ButtonValidateAmount*>()->click();
    auto* free = tool.findChild<QWidget*>("linesPayment")->findChild<FreeAmount*>();
    ASSERT_TRUE(free);
    free->selectMode(paymentModesBox().get("list").toArray().at(2).toObject(), false);
    testenv::processEvents(); // the panel shows on the turn after it was laid in
    auto* panel = free->findChild<PaymentMode*>();
    ASSERT_TRUE(panel && panel->isVisible());
    EXPECT_EQ(panel->entry().amount, "2900");
    paymentBox().put("leftToPay", 1500);
    EXPECT_EQ(panel->entry().amount, "1500");
    const QImage image = grab::page(&tool, kLargeTool);
    auto* band = tool.findChild<QLabel*>("toolNotice");
    ASSERT_TRUE(band && band->isVisible());
    EXPECT_EQ(at(image, &tool, band, {3, band->height() / 2}), QColor(0xDC, 0x26, 0x26));
    grab::save(image, QStringLiteral("split_lines_payment_step_brought_down_large"));
}

// The large shares drawer while another till's card payment of the whole rest waits for its terminal:
// no share paid, the modes out of reach, and why under the list.
TEST(SplitViewsScreenshot, SharesDrawerBesideAPendingCardPayment)
{
    const ThemeApplied themed;
    TempStore store;
    store.open();
    seedBoxes();
    large::SharesDrawer drawer({750, 750, 750, 750}, [] {});
    drawer.resize(kLargeDrawer);
    drawer.show();
    QJsonArray payments = paymentBox().get("list").toArray();
    payments.append(QJsonObject{{"_id", "pay_other"},
                                {"mode", "credit-card"},
                                {"provider", "nepting"},
                                {"amount", 3000},
                                {"balance", "credit"},
                                {"status", "pending"}});
    paymentBox().put("list", payments);
    const QImage image = grab::page(&drawer, kLargeDrawer);
    auto* band = drawer.findChild<QLabel*>("sharesRefusal");
    ASSERT_TRUE(band && band->isVisible());
    EXPECT_EQ(at(image, &drawer, band, {3, band->height() / 2}), QColor(0xDC, 0x26, 0x26));
    grab::save(image, QStringLiteral("split_shares_drawer_pending_card_large"));
}
