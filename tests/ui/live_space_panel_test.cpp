// A space panel of the live screen: its bookings in three tabs, the tiles of a tab made when the tab
// is first chosen and kept after; a tile's drawer made when the tile is first tapped.
#include "support/test_env.h"
#include "ui/live/resource_tiles.h"
#include "ui/live/slide_drawer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject bookingAt(const QString& id, const QDateTime& start, int minutes)
{
    return QJsonObject{{"_id", id},
                       {"start", start.toUTC().toString(Qt::ISODateWithMs)},
                       {"end", start.addSecs(60 * minutes).toUTC().toString(Qt::ISODateWithMs)},
                       {"room", QJsonObject{{"name", "Salle"},
                                            {"resources_needed", QJsonArray{QJsonObject{{"resource", "space_1"}}}}}},
                       {"order", QJsonObject{{"_id", "ord_" + id}, {"status", "pending"}}}};
}

class LiveSpacePanelTest : public ::testing::Test
{
protected:
    TempStore store;
};

TEST_F(LiveSpacePanelTest, EachTabShowsItsOwnBookingsWhenChosen)
{
    const QDateTime now(QDate(2026, 7, 14), QTime(15, 0), Qt::UTC);
    const QJsonArray bookings{bookingAt(u"now"_s, now.addSecs(-600), 60), bookingAt(u"later"_s, now.addSecs(3600), 60),
                              bookingAt(u"before"_s, now.addSecs(-7200), 60)};
    PhysicalSpaceResourceCard panel(QJsonObject{{"_id", "space_1"}, {"name", "Espace"}, {"color", "#6366F1"}}, bookings,
                                    now);
    panel.resize(300, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto tile = [&panel](const QString& id) { return panel.findChild<QWidget*>(u"bookingTile_"_s + id); };
    auto* tabs = panel.findChild<QTabBar*>(u"spaceTabs"_s);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);

    ASSERT_NE(tile(u"now"_s), nullptr);
    EXPECT_TRUE(tile(u"now"_s)->isVisible()) << "the current booking, in the tab shown first";
    EXPECT_EQ(tile(u"later"_s), nullptr) << "a tab not chosen yet has no tiles";
    EXPECT_EQ(tile(u"before"_s), nullptr);

    struct Step
    {
        int tab;
        const char* shown;
    };
    const Step steps[] = {{1, "later"}, {2, "before"}, {0, "now"}, {1, "later"}};
    QWidget* later = nullptr;
    for (const Step& step : steps) {
        tabs->setCurrentIndex(step.tab);
        QWidget* shown = tile(QString::fromLatin1(step.shown));
        ASSERT_NE(shown, nullptr) << step.shown;
        EXPECT_TRUE(shown->isVisible()) << step.shown;
        for (const char* other : {"now", "later", "before"}) {
            QWidget* hidden = tile(QString::fromLatin1(other));
            if (hidden && hidden != shown) {
                EXPECT_FALSE(hidden->isVisible()) << other << " behind " << step.shown;
            }
        }
        if (step.tab == 1) {
            if (later) {
                EXPECT_EQ(shown, later) << "a tab chosen again shows the tiles made the first time";
            }
            later = shown;
        }
    }
    EXPECT_EQ(panel.findChild<QStackedWidget*>()->count(), 3);
}

TEST_F(LiveSpacePanelTest, ATilesDrawerIsMadeWhenTheTileIsFirstTapped)
{
    const QDateTime now = appclock::now().toUTC();
    PhysicalSpaceResourceCard panel(QJsonObject{{"_id", "space_1"}, {"name", "Espace"}, {"color", "#6366F1"}},
                                    QJsonArray{bookingAt(u"now"_s, now.addSecs(-600), 60)}, now);
    panel.resize(300, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* tile = panel.findChild<DrawerTile*>(u"bookingTile_now"_s);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(panel.findChild<SlideDrawer*>(), nullptr) << "no drawer before a tap";

    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    SlideDrawer* drawer = panel.findChild<SlideDrawer*>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(tile->drawer(), drawer);
    EXPECT_TRUE(drawer->isOpen());
    ASSERT_TRUE(QTest::qWaitFor([drawer] { return drawer->isVisible() && drawer->x() == 0; }));
    EXPECT_NE(drawer->findChild<QWidget*>(u"liveShowOrder"_s), nullptr) << "the drawer shows its order's button";

    drawer->close();
    ASSERT_TRUE(QTest::qWaitFor([drawer] { return drawer->isHidden(); }));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    EXPECT_EQ(panel.findChildren<SlideDrawer*>().size(), 1) << "a second tap opens the same drawer";
    EXPECT_TRUE(drawer->isOpen());
}

} // namespace
