// The strip that shows a field's text above an on-screen keyboard.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/action_text_keyboard.h"
#include "ui/common/layout.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

TEST(ActionTextKeyboard, FollowsTheFieldWhileFocusedOnKeyboardDevices)
{
    struct Restore
    {
        ~Restore() { KeyboardActionBar::setOnScreenKeyboard(false); }
    } restore;
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    window.setLayout(ui::vbox({field, other, ui::stretch()}));
    window.resize(500, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KeyboardActionBar* bar = keyboardActionsBuildItem(field, QStringLiteral("Email"));

    // A desktop has no on-screen keyboard: no bar.
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_FALSE(bar->isVisible());

    KeyboardActionBar::setOnScreenKeyboard(true);
    other->setFocus();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->geometry(), QRect(0, 350, 500, 50));
    QTest::keyClicks(field, QStringLiteral("a@b.fr"));
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("actionTextLabel"))->text(), QStringLiteral("EMAIL : "));
    EXPECT_EQ(bar->strip()->value(), QStringLiteral("a@b.fr"));

    other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }));
}

} // namespace
