// The live screen's row of order cards: each card is made at its cell's size and laid out once, the
// cards kept stay in their cells when the row is brought up to date, and keep them when it scrolls.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/json_list_model.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/orders_content.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QJsonArray orders(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(
            QJsonObject{{"_id", QStringLiteral("ord_%1").arg(i)},
                        {"reference", QStringLiteral("C%1").arg(1000 + i)},
                        {"lines", QJsonArray{QJsonObject{{"_id", QStringLiteral("l%1").arg(i)}, {"quantity", 1}}}}});
    return out;
}

// The sizes order cards are given while it lives.
class CardResizes final : public QObject
{
public:
    CardResizes() { qApp->installEventFilter(this); }
    ~CardResizes() override { qApp->removeEventFilter(this); }
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched->inherits("LiveCard"))
            sizes.append(static_cast<QResizeEvent*>(event)->size());
        return false;
    }
};

} // namespace

TEST(CardGridView, OrderCardsAreMadeAtTheirCellsSizeAndKeepItWhenTheRowScrolls)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    std::unique_ptr<QWidget> content(makeOrdersContent(orders(12), false));
    auto* view = static_cast<CardGridView*>(content.get());
    view->resize(1280, 700);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTest::qWait(10);
    ASSERT_GT(view->builtCards(), 0);
    const QSize cell = view->visualRect(view->records()->index(0)).size();
    EXPECT_EQ(cell.width(), 250) << "each card is 250 pixels wide";
    for (int row = 0; row < view->records()->count(); ++row) {
        if (QWidget* card = view->cardAt(row)) {
            EXPECT_EQ(card->size(), cell) << "card " << row << " on the first load";
        }
    }

    // A card made again is laid out at one size only, its cell's.
    view->dropCard(0);
    {
        const CardResizes resizes;
        view->updateCards();
        ASSERT_NE(view->cardAt(0), nullptr);
        EXPECT_EQ(view->cardAt(0)->size(), cell);
        EXPECT_EQ(resizes.sizes, QList<QSize>({cell})) << "the card made, and no other, laid out once";
    }
    // The cards kept stay in their cells at once, before the view lays its rows out again: a reload
    // draws them so. (Sizes read before anything asks the view for a rect, which would lay it out.)
    QList<QSize> kept;
    for (int row = 0; row < view->records()->count(); ++row) {
        if (const QWidget* card = view->cardAt(row))
            kept.append(card->size());
    }
    EXPECT_EQ(kept, QList<QSize>(kept.size(), cell));

    // The row scrolled sideways: the cards in sight keep their size.
    view->horizontalScrollBar()->setValue(300);
    QTest::qWait(10);
    for (int row = 0; row < view->records()->count(); ++row) {
        if (QWidget* card = view->cardAt(row)) {
            EXPECT_EQ(card->size(), cell) << "card " << row << " after a scroll";
        }
    }
}
