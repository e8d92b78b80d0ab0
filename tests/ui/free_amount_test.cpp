// The hand-over every calculation tool ends with: which panel a chosen mode opens, what it is
// prefilled with, how a new amount or a back tap returns to the grid, and the grid's three columns of
// tiles at every width.
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

const QJsonObject kCash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};
const QJsonObject kCheck{{"_id", "pm_check"}, {"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};

class FreeAmountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", QJsonArray{kCash, kCheck});
        paymentBox().put("leftToPay", 2000);
    }
    TempStore store;
};

} // namespace

TEST_F(FreeAmountTest, ChosenModeOpensItsPanelWithTheAmount)
{
    const struct
    {
        const char* amount;
        qint64 left;
        QString prefill;
    } cases[] = {{"", 2000, "2000"}, {"", 0, ""}, {"", -500, ""}, {"1250", 2000, "1250"}};
    for (const auto& c : cases) {
        paymentBox().put("leftToPay", c.left);
        FreeAmount tool({.amount = c.amount});
        EXPECT_TRUE(tool.findChild<OrderPaymentModesGrid*>());

        tool.selectMode(kCheck, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* panel = tool.findChild<PaymentMode*>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->entry().amount, c.prefill);
        EXPECT_FALSE(tool.findChild<OrderPaymentModesGrid*>());

        tool.selectMode(kCash, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* cash = tool.findChild<PaymentCash*>();
        ASSERT_TRUE(cash);
        EXPECT_EQ(cash->entry().requested.amount, c.prefill);
    }
}

TEST_F(FreeAmountTest, ModeWithoutReferenceShowsNothing)
{
    FreeAmount tool({});
    tool.selectMode(QJsonObject{{"_id", "pm_x"}, {"name", "Sans référence"}}, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tool.findChild<PaymentMode*>());
    EXPECT_FALSE(tool.findChild<PaymentCash*>());
    EXPECT_FALSE(tool.findChild<OrderPaymentModesGrid*>());
}

TEST_F(FreeAmountTest, NewAmountTakesAnOpenPanelBackToTheGrid)
{
    FreeAmount tool({.amount = "1000"});
    tool.selectMode(kCheck, true);
    EXPECT_TRUE(tool.cashback());
    tool.setAmount("1500");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tool.paymentModeSelected().isEmpty());
    EXPECT_FALSE(tool.cashback());
    EXPECT_TRUE(tool.findChild<OrderPaymentModesGrid*>());
    EXPECT_FALSE(tool.findChild<PaymentMode*>());

    tool.selectMode(kCheck, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tool.findChild<PaymentMode*>()->entry().amount, "1500");
}

TEST_F(FreeAmountTest, ValidateButtonShowsItsTextAndIsNeverDisabled)
{
    int taps = 0;
    ButtonValidateAmount button("12,50 €", [&] { ++taps; });
    EXPECT_TRUE(button.text().endsWith("12,50 €"));
    EXPECT_TRUE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    button.setAmountText("0,00 €");
    EXPECT_TRUE(button.text().endsWith("0,00 €"));
}

// The tiles stand three a row at every width the tool is given, 10 px apart both ways, each 1.618
// times as wide as high: a narrow tool has narrower tiles, never fewer columns, and no tile stands over
// another nor past the tool's edge.
TEST_F(FreeAmountTest, ModeTilesStandThreeARowAtEveryWidth)
{
    QJsonArray modes{kCash, kCheck};
    for (const char* reference : {"gift-voucher", "coupon", "holiday-voucher"})
        modes.append(QJsonObject{{"_id", QString("pm_") + reference},
                                 {"reference", reference},
                                 {"name", reference},
                                 {"pos_allowed", true}});
    paymentModesBox().put("list", modes);
    FreeAmount tool({});
    tool.show();
    auto* grid = tool.findChild<OrderPaymentModesGrid*>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->columns(), 3);
    for (const int width : {700, 409, 352, 300, 200, 700}) {
        tool.resize(width, 800);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QPushButton*> tiles = grid->findChildren<QPushButton*>();
        ASSERT_EQ(tiles.size(), 5);
        std::sort(tiles.begin(), tiles.end(), [&](QPushButton* a, QPushButton* b) {
            const QPoint pa = a->mapTo(&tool, QPoint(0, 0));
            const QPoint pb = b->mapTo(&tool, QPoint(0, 0));
            return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
        });
        QList<QRect> placed;
        QSet<int> lefts;
        for (QPushButton* tile : tiles) {
            const QRect at(tile->mapTo(&tool, QPoint(0, 0)), tile->size());
            // To the pixel: the height is the width over 1.618, rounded.
            EXPECT_NEAR(at.width(), at.height() * 1.618, 1.7) << width;
            EXPECT_GE(at.left(), 0) << width;
            EXPECT_LE(at.right(), width - 1) << width;
            for (const QRect& other : placed)
                EXPECT_FALSE(at.intersects(other)) << width;
            placed.append(at);
            lefts.insert(at.left());
        }
        EXPECT_EQ(lefts.size(), 3) << width;
        // Side by side and one above the other, 10 px apart.
        EXPECT_EQ(placed[1].left() - placed[0].right() - 1, 10) << width;
        EXPECT_EQ(placed[3].top() - placed[0].bottom() - 1, 10) << width;
        EXPECT_EQ(placed[2].right(), width - 1) << "the row fills the tool's width at " << width;
    }
}
