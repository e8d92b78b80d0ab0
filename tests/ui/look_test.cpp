// The kit's looks as they reach real widgets: the roles of the one style sheet, colours chosen at run
// time, and the one dialog header.
#include "support/kit_helpers.h"
#include "ui/common/dialog_header.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using kit_test::ThemeApplied;

enum class Kind { Frame, Label, Button };

struct RoleCase
{
    const char* role;
    Kind kind;
    Argb background;
};

void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.role; }

QWidget* make(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::Label:
        return new QLabel(parent);
    case Kind::Button:
        return new QPushButton(parent);
    case Kind::Frame:
        break;
    }
    auto* frame = new QWidget(parent);
    frame->setAttribute(Qt::WA_StyledBackground);
    return frame;
}

QImage shown(QWidget& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class LookRoleTest : public testing::TestWithParam<RoleCase>
{};

TEST_P(LookRoleTest, PaintsTheRoleBackground)
{
    const ThemeApplied themed;
    const RoleCase& c = GetParam();
    QWidget window;
    window.resize(200, 80);
    QWidget* widget = make(c.kind, &window);
    widget->setGeometry(0, 0, 200, 80);
    ui::setRole(widget, c.role);
    EXPECT_EQ(shown(window).pixelColor(100, 40), theme::color(c.background));
}

INSTANTIATE_TEST_SUITE_P(Roles, LookRoleTest,
                         testing::Values(RoleCase{"card", Kind::Frame, tw_colors::grey800},
                                         RoleCase{"panel", Kind::Frame, tw_colors::grey900},
                                         RoleCase{"amountField", Kind::Label, tw_colors::grey800},
                                         RoleCase{"accent", Kind::Button, app_colors::primary},
                                         RoleCase{"danger", Kind::Button, tw_colors::red400},
                                         RoleCase{"grey600", Kind::Button, tw_colors::grey600},
                                         RoleCase{"grey700", Kind::Button, tw_colors::grey700},
                                         RoleCase{"grey800", Kind::Button, tw_colors::grey800},
                                         RoleCase{"grey900", Kind::Button, tw_colors::grey900},
                                         RoleCase{"confirm", Kind::Button, tw_colors::green600}));

// A button role of the sheet draws exactly what the run-time colours of the same pair draw: the screens
// moved from one to the other without a pixel changing.
TEST(LookButtons, ARoleDrawsAsItsRunTimeColours)
{
    const ThemeApplied themed;
    const std::pair<const char*, Argb> roles[] = {{"accent", app_colors::primary}, {"grey700", tw_colors::grey700}};
    for (const auto& [role, background] : roles) {
        QWidget window;
        window.resize(320, 60);
        auto* byRole = new QPushButton(QStringLiteral("Valider"), &window);
        auto* byColours = new QPushButton(QStringLiteral("Valider"), &window);
        byRole->setGeometry(0, 0, 160, 60);
        byColours->setGeometry(160, 0, 160, 60);
        ui::setRole(byRole, role);
        ui::setButtonColors(byColours, background, 0xFFFFFFFF);
        const QImage image = shown(window);
        EXPECT_EQ(image.copy(0, 0, 160, 60), image.copy(160, 0, 160, 60)) << role;
        EXPECT_EQ(image.pixelColor(10, 30), theme::color(background)) << role;
    }
}

// A widget already on screen takes its new role at once (a selected key, a state that changes).
TEST(LookButtons, ARoleSetOnAShownWidgetRestylesIt)
{
    const ThemeApplied themed;
    QWidget window;
    window.resize(160, 60);
    auto* button = new QPushButton(&window);
    button->setGeometry(0, 0, 160, 60);
    ui::setRole(button, "grey700");
    ASSERT_EQ(shown(window).pixelColor(80, 30), theme::color(tw_colors::grey700));
    ui::setRole(button, "accent");
    EXPECT_EQ(window.grab().toImage().pixelColor(80, 30), theme::color(app_colors::primary));
}

// A look set again unchanged leaves the widget and what it holds as they are (a screen sets its looks
// on every refresh; each style sheet set polishes the whole subtree anew); a changed look still shows.
TEST(LookButtons, ALookSetAgainUnchangedRestylesNothingAChangedOneShows)
{
    const ThemeApplied themed;
    QWidget window;
    window.resize(160, 60);
    auto* button = new QPushButton(QStringLiteral("Valider"), &window);
    button->setGeometry(0, 0, 160, 60);
    auto* inside = new QLabel(button);
    ui::setButtonColors(button, tw_colors::grey700, 0xFFFFFFFF);
    ui::setBox(&window, {.background = tw_colors::grey900});
    ASSERT_EQ(shown(window).pixelColor(80, 30), theme::color(tw_colors::grey700));

    kit_test::StyleChanges changes;
    for (QObject* watched :
         {static_cast<QObject*>(&window), static_cast<QObject*>(button), static_cast<QObject*>(inside)})
        watched->installEventFilter(&changes);
    ui::setButtonColors(button, tw_colors::grey700, 0xFFFFFFFF);
    ui::setBox(&window, {.background = tw_colors::grey900});
    ui::setTextColor(inside, tw_colors::grey400);
    const int first = changes.count; // the label's first own look
    ui::setTextColor(inside, tw_colors::grey400);
    EXPECT_EQ(changes.count, first);
    EXPECT_EQ(first, 1);

    ui::setButtonColors(button, app_colors::primary, 0xFFFFFFFF);
    EXPECT_GT(changes.count, first);
    EXPECT_EQ(window.grab().toImage().pixelColor(80, 30), theme::color(app_colors::primary));
    ui::clearLook(button);
    EXPECT_NE(window.grab().toImage().pixelColor(80, 30), theme::color(app_colors::primary));
}

// The header puts the title in the middle of the whole header when asked, whichever side the cross is
// on, and otherwise keeps the title, the controls beside it, then the cross at the far end.
TEST(DialogHeader, CentresTheTitleAndPutsTheCrossAtItsEnd)
{
    for (const bool closeFirst : {false, true}) {
        QWidget header;
        auto* title = new QLabel(QStringLiteral("Formule anniversaire"));
        title->setAlignment(Qt::AlignCenter);
        QPushButton* close = ui::closeButton(QStringLiteral("close"));
        header.setLayout(ui::dialogHeader(title, close, {.centred = true, .closeFirst = closeFirst}));
        header.resize(400, 60);
        header.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
        EXPECT_EQ(title->geometry().center().x(), header.rect().center().x()) << closeFirst;
        EXPECT_EQ(close->geometry().left(), closeFirst ? 0 : 400 - 48) << closeFirst;
        EXPECT_EQ(close->size(), QSize(48, 48));
    }

    QWidget header;
    auto* title = new QLabel(QStringLiteral("Offres"));
    title->setObjectName(QStringLiteral("title"));
    auto* day = new QLabel(QStringLiteral("15/12"));
    day->setObjectName(QStringLiteral("day"));
    QPushButton* close = ui::closeButton(QStringLiteral("close"));
    QHBoxLayout* row = ui::dialogHeader(title, close, {.extras = {day}, .spacing = 8});
    header.setLayout(row);
    header.resize(500, 60);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    EXPECT_EQ(kit_test::layoutNames(row), (QStringList{u"title"_s, u"day"_s, u"close"_s}));
    EXPECT_LT(title->geometry().right(), day->geometry().left());
    EXPECT_EQ(close->geometry().right(), 499);
}

} // namespace
