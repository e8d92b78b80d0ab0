// The strip that shows a field's text above an on-screen keyboard.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/action_text_keyboard.h"
#include "ui/common/layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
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

// A value wider than the strip (a long e-mail on the A920's 400 pixels) shows the stretch where the caret
// is, cut with "…", never both its ends cut as a centred text was: the end while typing at the end,
// the start with the caret there, the text up to the caret in between; a short value shows whole.
TEST(ActionTextKeyboard, ALongValueShowsWhereTheCaretIs)
{
    struct Restore
    {
        ~Restore() { KeyboardActionBar::setOnScreenKeyboard(false); }
    } restore;
    KeyboardActionBar::setOnScreenKeyboard(true);
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.setLayout(ui::vbox({field, ui::stretch()}));
    window.resize(400, 760);
    KeyboardActionBar* bar = keyboardActionsBuildItem(field, QStringLiteral("E-mail"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }));
    const QString mail =
        QStringLiteral("jean-baptiste.delacroix-martin.de-la-fontaine@service-comptabilite.exemple-entreprise.fr");
    QTest::keyClicks(field, mail);
    const QLabel* shown = bar->findChild<QLabel*>(QStringLiteral("actionTextValue"));
    ASSERT_TRUE(shown);

    const QString ellipsis = QStringLiteral("…");
    struct Case
    {
        const char* what;
        std::function<void()> move;
        std::function<bool(const QString&)> reads;
    };
    const Case cases[] = {
        {"typing at the end: the end", [] {},
         [&](const QString& s) { return s.startsWith(ellipsis) && mail.endsWith(s.mid(1)) && s.size() > 10; }},
        {"the caret at the start: the start", [&] { field->home(false); },
         [&](const QString& s) { return s.endsWith(ellipsis) && mail.startsWith(s.chopped(1)) && s.size() > 10; }},
        {"the caret in the middle: up to it", [&] { field->setCursorPosition(44); },
         [&](const QString& s) {
             return s.startsWith(ellipsis) && s.endsWith(ellipsis) && mail.left(44).endsWith(s.mid(1).chopped(1));
         }},
        {"a short value: whole", [&] { field->setText(QStringLiteral("a@b.fr")); },
         [](const QString& s) { return s == QStringLiteral("a@b.fr"); }},
    };
    for (const Case& c : cases) {
        c.move();
        const QString text = shown->text();
        EXPECT_TRUE(c.reads(text)) << c.what << ": " << text.toStdString();
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(text), shown->contentsRect().width()) << c.what;
        EXPECT_GT(shown->contentsRect().width(), 200) << "the rest of the strip after its label";
        EXPECT_EQ(bar->strip()->value(), field->text()) << "the value itself is whole";
    }
}

} // namespace
