// The payment step of the phone's three calculation tools (shares, lines, calculator) on the A920's
// screen, reached as the user reaches it from the payment choice: the mode tiles stand three a row,
// 1.618 times as wide as high, none over another nor past the sheet's edge, each name read whole. The
// shares step's picture goes to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "support/grab_helper.h"
#include "support/keypad.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/common/bottom_sheet.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_openers.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The A920's screen as the simulated terminal opens it (host/main.cpp).
constexpr QSize kA920(400, 760);

QJsonObject mode(const char* reference, const char* name, const char* color)
{
    return {{"_id", QString("pm_") + reference},
            {"reference", reference},
            {"name", name},
            {"color", color},
            {"pos_allowed", true}};
}

void seed()
{
    paymentModesBox().put(
        "list", QJsonArray{mode("cash", "Espèces", "#10B981"), mode("credit-card", "Carte bancaire", "#3B82F6"),
                           mode("check", "Chèque", "#8B5CF6"), mode("gift-voucher", "Bon cadeau", "#EC4899"),
                           mode("coupon", "Avoir", "#F59E0B"), mode("holiday-voucher", "Chèques-Vacances", "#0EA5E9"),
                           mode("meal-voucher", "Titre-restaurant", "#64748B")});
    auto line = [](const char* id, const char* name, int quantity, int price) {
        return QJsonObject{{"_id", id},
                           {"quantity", quantity},
                           {"product_type", "product"},
                           {"product", QJsonObject{{"_id", QString("prd_") + id}, {"name", name}}},
                           {"price", QJsonObject{{"_id", QString("prc_") + id}, {"amount_charged", price}}},
                           {"amount_charged", quantity * price}};
    };
    orderBox().put("order", QJsonObject{{"_id", "ord_1"},
                                        {"room_players", 3},
                                        {"amount_charged", 3000},
                                        {"lines", QJsonArray{line("L1", "Entrée escape game", 3, 1000)}}});
    paymentBox().put("leftToPay", 3000);
    paymentBox().put("list", QJsonArray{});
}

// The one sheet open, once it has come up to the window's bottom edge.
BottomSheet* openSheet(QWidget* window, const char* holding)
{
    BottomSheet* sheet = nullptr;
    const bool up = QTest::qWaitFor([&] {
        const auto sheets = window->findChildren<BottomSheet*>();
        sheet = sheets.size() == 1 ? sheets.first() : nullptr;
        return sheet && sheet->findChild<QWidget*>(holding) && sheet->panel()->isVisible()
               && sheet->panel()->geometry().bottom() == window->height() - 1;
    });
    return up ? sheet : nullptr;
}

struct Road
{
    const char* name; // the road of the choice sheet
    const char* step; // the payment step's object name
    // From the tool's sheet to its payment step.
    std::function<void(QWidget* window)> toPaymentStep;
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

void sharesToStep(QWidget* window)
{
    BottomSheet* tool = openSheet(window, "shares");
    ASSERT_TRUE(tool);
    press(tool, "C 3");
    tool->findChild<ButtonValidateAmount*>()->click();
    // The tool's sheet goes and the shares' list comes: its first share is selected.
    BottomSheet* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = openSheet(window, "sharesDrawer");
        return list && !window->findChild<Shares*>();
    }));
    list->findChild<ButtonValidateAmount*>()->click();
}

void linesToStep(QWidget* window)
{
    BottomSheet* tool = openSheet(window, "linesTool");
    ASSERT_TRUE(tool);
    auto* units = tool->findChild<QListView*>("lineUnits");
    ASSERT_TRUE(units);
    QTest::mouseClick(units->viewport(), Qt::LeftButton, Qt::NoModifier,
                      units->visualRect(units->model()->index(0, 0)).center());
    tool->findChild<ButtonValidateAmount*>()->click();
}

void calculatorToStep(QWidget* window)
{
    BottomSheet* tool = openSheet(window, "calculator");
    ASSERT_TRUE(tool);
    for (const char* key : {"calcKey_1", "calcKey_5", "calcKey_equals"})
        tool->findChild<QPushButton*>(key)->click();
    tool->findChild<ButtonValidateAmount*>()->click();
}

class SplitPhoneStepsTest : public ::testing::TestWithParam<Road>
{
protected:
    SplitPhoneStepsTest()
    {
        seed();
        testenv::setDeviceModel("A920");
        main.window.resize(kA920);
    }
    const kit_test::ThemeApplied themed;
    const testenv::InFrench french;
    TempStore store;
    kit_test::MainWindow main;
};

} // namespace

TEST_P(SplitPhoneStepsTest, ModeTilesStandSideBySideInsideTheSheet)
{
    const Road& road = GetParam();
    ASSERT_TRUE(french.loaded());
    QCoro::Task<void> shown = openPaymentHelper(QString::fromLatin1(road.name));
    ASSERT_NO_FATAL_FAILURE(road.toPaymentStep(&main.window));
    QWidget* step = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        step = main.window.findChild<QWidget*>(road.step);
        return step && step->isVisible() && step->findChild<OrderPaymentModesGrid*>();
    }));
    BottomSheet* sheet = BottomSheet::of(step);
    ASSERT_TRUE(sheet);
    auto* grid = step->findChild<OrderPaymentModesGrid*>();
    const QList<QPushButton*> tiles = grid->findChildren<QPushButton*>();
    ASSERT_EQ(tiles.size(), 7);
    // The grid laid out at its present width: as high as that width makes its rows, the last row's
    // tile at its bottom edge.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return grid->width() > 0 && grid->height() == grid->heightForWidth(grid->width())
               && tiles.last()->geometry().bottom() == grid->height() - 1;
    }));

    EXPECT_EQ(grid->columns(), 3) << "the split step's grid has three columns, on the A920 too";
    const QRect panel(sheet->panel()->mapTo(&main.window, QPoint(0, 0)), sheet->panel()->size());
    QList<QRect> placed;
    QSet<int> lefts;
    for (QPushButton* tile : tiles) {
        const std::string name = tile->objectName().toStdString();
        ASSERT_TRUE(tile->isVisible()) << name;
        const QRect at(tile->mapTo(&main.window, QPoint(0, 0)), tile->size());
        EXPECT_NEAR(at.width(), at.height() * 1.618, 1.7) << name << " is 1.618 times as wide as high";
        EXPECT_TRUE(panel.contains(at.topLeft()) && panel.contains(at.topRight()))
            << name << " reaches past the sheet's edge";
        for (const QRect& other : placed)
            EXPECT_FALSE(at.intersects(other)) << name << " covers another tile";
        placed.append(at);
        lefts.insert(at.left());
        // The name reads whole within the tile's padding, on two lines at most, in the tile's font or
        // one at least 11 px high.
        const QRect box = tile->rect().adjusted(8, 4, -8, -4);
        QFont font = tile->font();
        bool whole = false;
        for (int pixels = font.pixelSize(); pixels >= 11 && !whole; --pixels) {
            font.setPixelSize(pixels);
            const QFontMetrics metrics(font);
            const QRect text = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, tile->text());
            // Two lines at most: fewer than three line spacings (two lines measure a pixel over two).
            whole = text.width() <= box.width() && text.height() <= box.height()
                    && text.height() < 3 * metrics.lineSpacing();
        }
        EXPECT_TRUE(whole) << name << " is cut";
    }
    EXPECT_EQ(lefts.size(), 3);

    if (QString::fromLatin1(road.name) == u"shares")
        grab::save(grab::composeWindow(&main.window), "split_payment_step_phone");
    sheet->findChild<QPushButton*>("sheetClose")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Roads, SplitPhoneStepsTest,
                         ::testing::Values(Road{"shares", "sharesPayment", sharesToStep},
                                           Road{"lines", "linesPayment", linesToStep},
                                           Road{"calculator", "calculatorPayment", calculatorToStep}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });
