// The login screen's account tiles as buttons (click, Tab, Space, Enter, focus mark) and the list that
// ends under whole rows on a touch screen.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "ui/common/theme.h"
#include "ui/shell/login/account_grid.h"
#include "ui/shell/login/login_page_state.h"
#include "ui/shell/login/phone/login_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace kit_test;

QJsonObject account(int i)
{
    const QString id = QStringLiteral("acc_%1").arg(i);
    return QJsonObject{{"_id", id},
                       {"username", id},
                       {"color", "rgb(37, 99, 235)"},
                       {"profiles", QJsonArray{"waiter"}},
                       {"user", QJsonObject{{"name", QJsonObject{{"full", QStringLiteral("Member %1").arg(i)}}}}}};
}

TEST(AccountTile, ClickSpaceAndEnterSelectWithAFocusMark)
{
    const ThemeApplied themed;
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* tile = new AccountTile(account(1), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(tile);
    tile->setFixedHeight(60);
    window.resize(300, 140);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicks(tile, &AccountTile::clicked);

    // A tap anywhere, on the avatar too, and it takes no focus.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() - 5, tile->height() / 2));
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->findChild<QWidget*>("accountAvatar")->geometry().center());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(tile->hasFocus());
    const QPoint edge(1, tile->height() / 2);
    EXPECT_EQ(tile->grab().toImage().pixelColor(edge), theme::color(tw_colors::grey800));

    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(tile->hasFocus());
    EXPECT_EQ(tile->grab().toImage().pixelColor(edge), theme::color(app_colors::primary)) << "the focus mark";
    QTest::keyClick(tile, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
    QTest::keyClick(tile, Qt::Key_Enter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 4; }));
}

TEST(AccountGrid, SpaceOnATileSelectsItsAccount)
{
    TempStore store;
    configBox().put("accounts", QJsonArray{account(1), account(2)});
    LoginPageState state;
    AccountGrid grid(&state, 1);
    grid.resize(400, 400);
    grid.show();
    ASSERT_EQ(state.selectedId(), "acc_1");
    QTest::keyClick(grid.tiles().at(1), Qt::Key_Space);
    EXPECT_EQ(state.selectedId(), "acc_2");
    EXPECT_TRUE(grid.tiles().at(1)->isSelected());
}

// On the phone the list shows whole tiles above the keypad: never a sliver of the next one. It
// scrolls by dragging, under a thin bar without arrows.
TEST(AccountGrid, PhoneListEndsUnderAWholeRow)
{
    const ThemeApplied themed;
    TempStore store;
    QJsonArray accounts;
    for (int i = 0; i < 8; ++i)
        accounts.append(account(i));
    configBox().put("accounts", accounts);
    for (const QSize size : {QSize(480, 800), QSize(360, 640), QSize(540, 960)}) {
        phone::LoginPage page;
        page.resize(size);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        auto* grid = page.findChild<AccountGrid*>();
        const int row = grid->tileHeight() + AccountGrid::kGridSpacing;
        const int shown = grid->visibleHeight() - AccountGrid::kTopPadding + AccountGrid::kGridSpacing;
        EXPECT_GT(shown / row, 0) << size.height();
        EXPECT_EQ(shown % row, 0) << "visible " << grid->visibleHeight() << ", tile " << grid->tileHeight();

        EXPECT_TRUE(QScroller::hasScroller(grid->viewport()));
        QScrollBar* bar = grid->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible()) << "eight accounts do not fit";
        EXPECT_LE(bar->width(), 4);
    }
}

TEST(AccountGrid, AListThatFitsKeepsItsFullHeight)
{
    TempStore store;
    configBox().put("accounts", QJsonArray{account(1)});
    phone::LoginPage page;
    page.resize(480, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* grid = page.findChild<AccountGrid*>();
    EXPECT_EQ(grid->visibleHeight(), grid->height());
}

} // namespace
