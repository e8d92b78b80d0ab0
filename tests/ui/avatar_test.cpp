// The initials avatar: its initials, its colour, and the button it is.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/avatar.h"
#include "ui/common/layout.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

struct InitialsCase
{
    QString name;
    QString initials;
};

void PrintTo(const InitialsCase& c, std::ostream* os) { *os << '"' << c.name.toStdString() << '"'; }

class AvatarInitialsTest : public testing::TestWithParam<InitialsCase>
{};

TEST_P(AvatarInitialsTest, FirstCharactersOfTheFirstTwoWords)
{
    EXPECT_EQ(Avatar::initials(GetParam().name), GetParam().initials);
}

INSTANTIATE_TEST_SUITE_P(Names, AvatarInitialsTest,
                         testing::Values(InitialsCase{QStringLiteral("jean Pierre Dupont"), QStringLiteral("jP")},
                                         InitialsCase{QStringLiteral("Zoé"), QStringLiteral("Z")},
                                         InitialsCase{QString(), QString()},
                                         InitialsCase{QStringLiteral(" Anna  Bell "), QStringLiteral("AB")}));

TEST(Avatar, ColourFromTheInitials)
{
    const QList<Argb> colors{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};
    EXPECT_EQ(Avatar::colorIndex(QStringLiteral("FD"), 5), 3); // (70 + 68) % 5
    Avatar named(QStringLiteral("Fanny Durand"), colors, AvatarShape::rectangle(40, 40, 8));
    EXPECT_EQ(named.color(), theme::color(colors[3]));

    Avatar nameless(QString(), colors, AvatarShape::rectangle(40, 40, 8));
    EXPECT_EQ(nameless.initialsText(), QString());
    EXPECT_EQ(nameless.color(), theme::color(tw_colors::grey800));
    EXPECT_EQ(nameless.size(), QSize(40, 40));
}

TEST(Avatar, TapAnywhereOnTheBox)
{
    int taps = 0;
    Avatar avatar(QStringLiteral("Ada"), {0xFF3B82F6}, AvatarShape::rectangle(60, 40, 20), [&] { ++taps; });
    avatar.show();
    // A corner, outside the rounded shape.
    QTest::mouseClick(&avatar, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&avatar, Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(taps, 2);
}

// With a tap action the avatar is a button the keyboard reaches: Tab, then Space or Enter. Without
// one it is only a picture and Tab passes it by.
TEST(Avatar, KeyboardReachesAnAvatarWithAnAction)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    int taps = 0;
    auto* picture =
        new Avatar(QStringLiteral("No Action"), {0xFF3B82F6}, AvatarShape::rectangle(40, 40, 4), {}, &window);
    auto* tappable = new Avatar(
        QStringLiteral("Ada Lovelace"), {0xFF3B82F6}, AvatarShape::rectangle(40, 40, 4), [&] { ++taps; }, &window);
    window.setLayout(ui::vbox({field, picture, tappable}));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));

    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(tappable->hasFocus()) << "the avatar without an action takes no focus";
    EXPECT_FALSE(picture->hasFocus());
    QTest::keyClick(tappable, Qt::Key_Space);
    EXPECT_EQ(taps, 1);
    QTest::keyClick(tappable, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return taps == 2; }));
}

} // namespace
