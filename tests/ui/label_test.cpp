// Labels made by the kit: plain text, wrapped, and coloured by their role through the one style sheet.
#include "support/kit_helpers.h"

#include "core/colors.h"
#include "ui/common/label.h"
#include "ui/common/theme.h"

#include <QHash>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using namespace kit_test;

struct RoleCase
{
    ui::TextRole role;
    Argb color;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << ui::textRoleName(c.role); }

class LabelRoleTest : public testing::TestWithParam<RoleCase>
{};

// The text as drawn: the ink of a block of full glyphs takes the role's colour from the sheet.
TEST_P(LabelRoleTest, TakesTheThemeColourOfItsRole)
{
    const ThemeApplied themed;
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background: black; }"));
    QLabel* label = ui::label(QString(6, QChar(0x2588)), GetParam().role, {.pixelSize = 40, .parent = &window});
    window.resize(300, 80);
    label->setGeometry(0, 0, 300, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(label->property("textRole").toString(), QString::fromLatin1(ui::textRoleName(GetParam().role)));
    const QColor expected = theme::color(GetParam().color);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), expected);
    // Drawn over black, a translucent colour shows as its mix with black: the most frequent colour
    // other than the background is the glyphs' ink.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                ++counts[image.pixel(x, y)];
    ASSERT_FALSE(counts.isEmpty());
    QRgb most = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    const QColor drawn(most);
    EXPECT_NEAR(drawn.red(), expected.red() * expected.alphaF(), 2);
    EXPECT_NEAR(drawn.green(), expected.green() * expected.alphaF(), 2);
    EXPECT_NEAR(drawn.blue(), expected.blue() * expected.alphaF(), 2);
}

INSTANTIATE_TEST_SUITE_P(Roles, LabelRoleTest,
                         testing::Values(RoleCase{ui::TextRole::Title, 0xFFFFFFFF},
                                         RoleCase{ui::TextRole::Body, 0xFFFFFFFF},
                                         RoleCase{ui::TextRole::Muted, app_colors::whiteOpacity75},
                                         RoleCase{ui::TextRole::Error, theme::kErrorRed},
                                         RoleCase{ui::TextRole::OnColor, 0xFFFFFFFF},
                                         RoleCase{ui::TextRole::AppBar, 0xFFFFFFFF}));

TEST(Label, PlainWrappedAndAsAsked)
{
    QWidget parent;
    QLabel* label = ui::label(QStringLiteral("<b>Zoé</b>"), ui::TextRole::Title,
                              {.objectName = QStringLiteral("name"),
                               .alignment = Qt::AlignCenter,
                               .pixelSize = 22,
                               .weight = QFont::Bold,
                               .parent = &parent});
    EXPECT_EQ(label->parent(), &parent);
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << "outside text is never read as markup";
    EXPECT_EQ(label->text(), QStringLiteral("<b>Zoé</b>"));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->objectName(), QStringLiteral("name"));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().pixelSize(), 22);
    EXPECT_EQ(label->font().weight(), QFont::Bold);

    std::unique_ptr<QLabel> single(ui::label(QStringLiteral("one line"), ui::TextRole::Body, {.wordWrap = false}));
    EXPECT_FALSE(single->wordWrap());
    EXPECT_EQ(single->font().pixelSize(), QLabel().font().pixelSize()) << "no size asked: the application's";
}

// The app bar's box and the divider take their backgrounds from the sheet too.
TEST(Label, AppBarAndDividerBackgrounds)
{
    const ThemeApplied themed;
    QWidget window;
    QLabel* bar = ui::label(QString(), ui::TextRole::AppBar, {.parent = &window});
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setGeometry(0, 0, 200, 40);
    QWidget* line = ui::divider(Qt::Horizontal, &window);
    line->setGeometry(0, 50, 200, 1);
    EXPECT_EQ(line->height(), 1);
    window.resize(200, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 20), theme::color(tw_colors::grey900));
    EXPECT_EQ(image.pixelColor(100, 50), theme::color(tw_colors::grey600));
}

} // namespace
