// The theme's palette, style sheet and fonts as they reach real widgets, and the icon names.
#include "ui/common/app_icons.h"
#include "ui/common/loader.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

struct SolidCase
{
    const char16_t* classText;
    const char16_t* name;
    std::optional<char32_t> codePoint;
};

void PrintTo(const SolidCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.classText).toStdString() << '"';
}

class SolidIconTest : public testing::TestWithParam<SolidCase>
{};

TEST_P(SolidIconTest, ReadsTheClassText)
{
    const SolidCase& c = GetParam();
    EXPECT_EQ(app_icons::solidName(c.classText), QString::fromUtf16(c.name));
    EXPECT_EQ(app_icons::getIconSolid(c.classText), c.codePoint);
}

INSTANTIATE_TEST_SUITE_P(
    AppIcons, SolidIconTest,
    testing::Values(
        // The free font lacks this icon of the full set: the name is read, the table has no entry.
        SolidCase{u"fas fa-alarm-clock", u"alarmClock", std::nullopt},
        // "fas" inside an icon's name stays.
        SolidCase{u"fas fa-truck-fast", u"truckFast", 0xf48b}, SolidCase{u"fas fa-clock", u"clock", 0xf017},
        SolidCase{u"", u"", std::nullopt}, SolidCase{u"fas", u"", std::nullopt},
        SolidCase{u"fas fa-no-such-icon", u"noSuchIcon", std::nullopt},
        // Older names of the set are aliases of the same glyph.
        SolidCase{u"fas fa-shipping-fast", u"shippingFast", 0xf48b},
        SolidCase{u"  fas  fa-arrow-down-1-9 ", u"arrowDown19", 0xf162},
        // Every separator, and capitals that start words unless the whole text is in capitals.
        SolidCase{u"fa-user_group", u"userGroup", 0xf500}, SolidCase{u"fas fa-userGroup", u"userGroup", 0xf500},
        SolidCase{u"fas fa-USER.GROUP", u"userGroup", 0xf500}, SolidCase{u"fas a/b\\c d", u"aBCD", std::nullopt}));

TEST(AppIcons, LooksUpByCamelName)
{
    EXPECT_EQ(app_icons::solid(u"truckFast"), 0xf48b);
    EXPECT_EQ(app_icons::solid(u"spinner"), Loader::kGlyph);
    EXPECT_EQ(app_icons::solid(u"truckfast"), std::nullopt);
    EXPECT_EQ(app_icons::solid(u"zzz"), std::nullopt);
    EXPECT_EQ(app_icons::glyph(0xf48b), QString(QChar(0xf48b)));
}

// The theme is applied to the whole application for a test and taken off afterwards, so that the
// other widget tests keep their plain looks.
class ThemeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_palette = qApp->palette();
        m_font = qApp->font();
        m_styleSheet = qApp->styleSheet();
        theme::apply(*qApp);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_styleSheet);
        qApp->setPalette(m_palette);
        qApp->setFont(m_font);
    }

private:
    QPalette m_palette;
    QFont m_font;
    QString m_styleSheet;
};

TEST_F(ThemeTest, SetsThePaletteAndFonts)
{
    const QPalette p = qApp->palette();
    EXPECT_EQ(p.color(QPalette::Window), theme::color(app_colors::midnight));
    EXPECT_EQ(p.color(QPalette::Highlight), theme::color(app_colors::primary));
    EXPECT_EQ(p.color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(p.color(QPalette::PlaceholderText), theme::color(tw_colors::grey400));
    EXPECT_EQ(qApp->font().family(), theme::fontFamily());
    EXPECT_EQ(text_styles::bodyLight().pixelSize(), 16);
    EXPECT_EQ(text_styles::bodyLight().weight(), QFont::Light);
}

TEST_F(ThemeTest, IconFontAnswersToBothDesignNames)
{
    ASSERT_TRUE(theme::loadFonts());
    const QString solidFamily = QFontInfo(theme::iconFont(20)).family();
    EXPECT_TRUE(solidFamily.startsWith(QLatin1String("Font Awesome 6 Free"))) << solidFamily.toStdString();
    EXPECT_TRUE(QFontMetrics(theme::iconFont(20)).inFontUcs4(0xf48b));
    for (const char* name : {theme::kSolidFamily, theme::kLightFamily}) {
        QFont byName(QString::fromLatin1(name));
        byName.setWeight(QFont::Black);
        EXPECT_EQ(QFontInfo(byName).family(), solidFamily) << name;
    }
}

QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

TEST_F(ThemeTest, FieldsAndButtonsTakeTheThemeColours)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    layout->addWidget(button);
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));

    const int middle = field->height() / 2;
    // The outline: primary while focused, black otherwise.
    EXPECT_EQ(pixel(*field, {0, middle}), theme::color(app_colors::primary));
    EXPECT_EQ(pixel(*other, {0, middle}), QColor(Qt::black));
    // The button's face, off its text.
    EXPECT_EQ(pixel(*button, {4, button->height() / 2}), theme::color(tw_colors::amber600));
}

// WCAG's contrast ratio of two colours (1 to 21); 3 is the least a control's outline needs.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ThemeTest, CheckBoxesStandOutOnTheDarkPagesAndCards)
{
    // On the page's midnight and on a grey card: an unticked box has an outline that reads, a ticked
    // one is filled primary with a white tick.
    for (const Argb background : {app_colors::midnight, tw_colors::grey800}) {
        SCOPED_TRACE(theme::css(background).toStdString());
        // The ground as the pages give it: through a style sheet (a palette loses to the app's sheet).
        QWidget window;
        window.setStyleSheet(QStringLiteral("QWidget { background-color: %1; }").arg(theme::css(background)));
        auto* unticked = new QCheckBox(QStringLiteral("Uniquement cette caisse"), &window);
        auto* ticked = new QCheckBox(QStringLiteral("Session réussie"), &window);
        ticked->setChecked(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(unticked);
        layout->addWidget(ticked);
        window.resize(300, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        for (QCheckBox* box : {unticked, ticked}) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            EXPECT_GE(indicator.width(), theme::kCheckBoxSide - 1) << "a box a finger finds";
            const QImage image = box->grab().toImage();
            // The ground beside the box, between it and its text.
            const QColor ground = image.pixelColor(indicator.right() + 3, indicator.center().y());
            EXPECT_EQ(ground, theme::color(background));
            double best = 1;
            int white = 0;
            int primary = 0;
            for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
                for (int x = indicator.left(); x <= indicator.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    best = std::max(best, contrast(c, ground));
                    white += c.lightness() > 240;
                    primary += c == theme::color(app_colors::primary);
                }
            }
            EXPECT_GE(best, 3.0) << box->text().toStdString();
            if (box == ticked) {
                EXPECT_GT(primary, indicator.width() * indicator.height() / 4) << "filled primary";
                EXPECT_GT(white, 8) << "a white tick";
            } else {
                EXPECT_EQ(primary, 0);
            }
        }
    }
}

} // namespace

TEST(TextFit, ShrinksToTheLargestSizeThatKeepsWordsWhole)
{
    // A word is never cut: the font shrinks until the longest word and the wrapped lines fit the box,
    // and stops at the smallest size when nothing fits.
    struct Case
    {
        const char* text;
        QSizeF box;
        bool fits;
    };
    const Case cases[] = {
        {"Lait d'avoine", {200, 40}, true}, // room to spare: the full size
        {"Difficile", {52, 60}, true},      // one long word in a narrow tile
        {"Reste à payer", {70, 34}, true},  // two lines of a column title
        {"Aujourd'hui", {40, 20}, true},    // the calendar's mark under a day
        {"Anticonstitutionnellement", {20, 20}, false},
    };
    for (const Case& c : cases) {
        const QFont font = ui::fittingFont(c.text, c.box, 15, 6, QFont::DemiBold);
        EXPECT_EQ(ui::textFits(c.text, font, c.box), c.fits) << c.text;
        if (c.fits && font.pixelSize() < 15) {
            EXPECT_FALSE(ui::textFits(c.text, theme::font(font.pixelSize() + 1, QFont::DemiBold), c.box))
                << c.text << ": the largest size that fits";
        }
        if (!c.fits) {
            EXPECT_EQ(font.pixelSize(), 6) << c.text;
        }
    }
    EXPECT_EQ(ui::fittingFont("Lait d'avoine", {200, 40}, 15, 6).pixelSize(), 15);
}
