// The small planning and flow views: the event's corner glyph, the icon squares, the game master's
// avatar, the header tiles' styles and the flow card's texts.
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/flows/flow.h"
#include "ui/common/app_icons.h"
#include "ui/common/avatar.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/flows/flow_views.h"
#include "ui/planning/planning_views.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

TEST(PlanningViews, EventIconOnlyWhereTheMarkersAskForOne)
{
    QWidget host;
    auto* ban =
        qobject_cast<IconFontAwesome*>(getEventIcon(QJsonObject{{"className", "unavailable-booking-delay"}}, &host));
    ASSERT_NE(ban, nullptr);
    EXPECT_EQ(ban->icon(), char32_t(0xF05E));
    auto* closing = qobject_cast<IconFontAwesome*>(getEventIcon(QJsonObject{{"className", "closing-event"}}, &host));
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->icon(), char32_t(0xE071));
    EXPECT_EQ(getEventIcon(QJsonObject{{"className", "closing-event order-status"}}, &host), nullptr);
    EXPECT_EQ(getEventIcon(QJsonObject{{"className", "booked-event unavailable-resources"}}, &host), nullptr);
}

TEST(PlanningViews, IconSquaresPerDistinctPair)
{
    QWidget host;
    const QJsonArray items{QJsonObject{{"icon", "fas fa-star"}, {"color", "#FF0000"}},
                           QJsonObject{{"icon", "fas fa-star"}, {"color", "#FF0000"}},
                           QJsonObject{{"type", "order"}, {"icon", "fas fa-star"}},
                           QJsonObject{{"icon", "fas fa-no-such-icon-at-all"}}};
    const QList<EventIconSquare*> squares = generateEventIcons(items, &host);
    ASSERT_EQ(squares.size(), 2);
    EXPECT_EQ(squares[0]->glyph(), app_icons::getIconSolid(u"fas fa-star"));
    EXPECT_EQ(squares[0]->fill(), QColor(255, 0, 0));
    EXPECT_FALSE(squares[1]->glyph()) << "an unknown name draws an empty square";
    EXPECT_EQ(squares[1]->fill().rgba(), app_colors::primary);
    EXPECT_EQ(squares[0]->sizeHint(), QSize(20, 15)) << "15 × 15 and a right margin of 5";
    // The square is painted in its colour with the glyph in white over it.
    squares[0]->resize(squares[0]->sizeHint());
    const QImage image = squares[0]->grab().toImage();
    EXPECT_EQ(image.pixelColor(7, 1), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(18, 7), QColor(255, 0, 0)) << "the margin is not filled";
}

TEST(PlanningViews, GameMasterAvatar)
{
    TempStore store;
    configBox().put("members",
                    QJsonArray{QJsonObject{{"_id", "mbr_1"},
                                           {"color", "rgb(16, 32, 48)"},
                                           {"user", QJsonObject{{"name", QJsonObject{{"full", "Ann Bell"}}}}}}});
    QWidget host;
    auto* avatar = qobject_cast<Avatar*>(buildGmAvatar("mbr_1", &host));
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->initialsText(), "AB");
    EXPECT_EQ(avatar->color(), QColor(16, 32, 48));
    EXPECT_EQ(avatar->sizeHint(), QSize(15, 15));

    QWidget* none = buildGmAvatar("mbr_9", &host);
    EXPECT_EQ(qobject_cast<Avatar*>(none), nullptr);
    auto* text = qobject_cast<QLabel*>(none);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().isEmpty());
}

TEST(PlanningViews, HeaderTileStyles)
{
    const TextStyle title = headerTileTitleStyle();
    EXPECT_EQ(title.font.family(), "SanFrancisco");
    EXPECT_EQ(title.font.pixelSize(), 24);
    EXPECT_EQ(title.font.weight(), QFont::Normal);
    EXPECT_EQ(title.lineHeight, 1.5);
    EXPECT_FALSE(title.color);
    const TextStyle caption = headerTileCaptionStyle();
    EXPECT_EQ(caption.font.pixelSize(), 12);
    EXPECT_EQ(caption.font.weight(), QFont::Light);
    ASSERT_TRUE(caption.color);
    EXPECT_EQ(caption.color->rgba(), 0xBFFFFFFFu);
}

TEST(FlowViews, CardTexts)
{
    QWidget host;
    const QJsonObject teams{{"booking_groupby_method", "teams"},
                            {"cache", QJsonObject{{"slotRemainingTeams", 3},
                                                  {"slotMaximumTeams", 8},
                                                  {"slotRemainingPlayers", 30},
                                                  {"players", 12},
                                                  {"playersReady", 5},
                                                  {"failedReason", "resource"}}}};
    QWidget* row = flow::getRemainingPlayers(teams, &host);
    EXPECT_EQ(row->findChild<QLabel*>("flowRemaining")->text(), "3");
    EXPECT_EQ(row->findChild<QLabel*>("flowMaximum")->text(), " / 8");

    QLabel* waiting = flow::getTotalWaitingPlayers(teams, &host);
    EXPECT_EQ(waiting->text(), i18n("flow.waiting_players", {{"count", "7"}}));
    EXPECT_EQ(waiting->textFormat(), Qt::PlainText);

    QLabel* struck = flow::getUnavailableTitle(teams, &host);
    EXPECT_EQ(struck->text(), i18n("flow.failed_status.resource"));
    EXPECT_TRUE(struck->font().strikeOut());
    QLabel* full = flow::getUnavailableTitle(QJsonObject{{"cache", QJsonObject{{"failedReason", "?"}}}}, &host);
    EXPECT_EQ(full->text(), i18n("flow.failed_status.full"));
    EXPECT_FALSE(full->font().strikeOut());
    full->ensurePolished();
    EXPECT_EQ(full->palette().color(QPalette::WindowText).rgba(), 0xFF334155u) << "slate 700";
}
