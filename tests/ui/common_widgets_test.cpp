// The shared kit driven as the screens drive it: real widgets offscreen, found by object name and
// clicked with QTest.
#include "grab_helper.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/app_icons.h"
#include "ui/common/avatar.h"
#include "ui/common/banner_host.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/common/toast_host.h"

#include <QApplication>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

namespace {

QStringList namesOf(const QList<QPushButton*>& buttons)
{
    QStringList out;
    for (const QPushButton* b : buttons)
        out.append(b->objectName());
    return out;
}

// Object names of the widgets of a box layout, in order.
QStringList layoutNames(const QLayout* layout)
{
    QStringList out;
    for (int i = 0; layout && i < layout->count(); ++i)
        if (const QWidget* w = layout->itemAt(i)->widget())
            out.append(w->objectName());
    return out;
}

// A main window with a page, as the dialogs and banners find it in the app.
struct MainWindow
{
    MainWindow()
    {
        page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        window.setCentralWidget(page);
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QMainWindow window;
    QWidget* page;
};

// --- SuperDialog -------------------------------------------------------------------------------

struct ButtonRowCase
{
    const char* label;
    bool showActions;
    bool showClose;
    bool showValidate;
    QString extraPlace;
    QStringList expected;
};

void PrintTo(const ButtonRowCase& c, std::ostream* os) { *os << c.label; }

class SuperDialogRowTest : public testing::TestWithParam<ButtonRowCase>
{};

TEST_P(SuperDialogRowTest, ButtonsInTheirOrder)
{
    const ButtonRowCase& c = GetParam();
    auto* extra1 = new QPushButton(QStringLiteral("A"));
    extra1->setObjectName(QStringLiteral("extra1"));
    auto* extra2 = new QPushButton(QStringLiteral("B"));
    extra2->setObjectName(QStringLiteral("extra2"));
    SuperDialog dialog({.content = new QLabel(QStringLiteral("body")),
                        .showActions = c.showActions,
                        .showClose = c.showClose,
                        .showValidate = c.showValidate,
                        .extraButtons = {extra1, extra2},
                        .extraPlace = c.extraPlace});
    dialog.show();

    QList<QPushButton*> visible;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible())
            visible.append(b);
    const auto* actions = dialog.findChild<QWidget*>(QStringLiteral("actions"));
    QStringList order = actions ? layoutNames(actions->layout()) : QStringList();
    EXPECT_EQ(order, c.expected) << c.label;
    EXPECT_EQ(visible.size(), c.expected.size()) << c.label << " " << namesOf(visible).join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SuperDialogRowTest,
    testing::Values(ButtonRowCase{"no row whatever the flags", false, true, true, QStringLiteral("after"), {}},
                    ButtonRowCase{"extras before",
                                  true,
                                  true,
                                  true,
                                  QStringLiteral("before"),
                                  {"closeButton", "extra1", "extra2", "validateButton"}},
                    ButtonRowCase{"extras after",
                                  true,
                                  true,
                                  true,
                                  QStringLiteral("after"),
                                  {"closeButton", "validateButton", "extra1", "extra2"}},
                    ButtonRowCase{"validate only",
                                  true,
                                  false,
                                  true,
                                  QStringLiteral("after"),
                                  {"validateButton", "extra1", "extra2"}},
                    ButtonRowCase{"close only, extras before",
                                  true,
                                  true,
                                  false,
                                  QStringLiteral("before"),
                                  {"closeButton", "extra1", "extra2"}}));

TEST(SuperDialog, DefaultLabelsTitleAndContentBox)
{
    auto* title = SuperDialog::titleLabel(QStringLiteral("<b>Quantity</b>"));
    SuperDialog dialog({.width = 300, .height = 200, .title = title, .content = new QLabel(QStringLiteral("x"))});
    dialog.show();
    EXPECT_EQ(dialog.closeButton()->text(), i18n(QStringLiteral("general.close")));
    EXPECT_EQ(dialog.validateButton()->text(), i18n(QStringLiteral("general.validate")));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("contentBox"))->size(), QSize(300, 200));

    auto* hiddenTitle = SuperDialog::titleLabel(QStringLiteral("hidden"));
    SuperDialog untitled({.showTitle = false, .title = hiddenTitle, .closeLabel = QStringLiteral("No")});
    untitled.show();
    EXPECT_FALSE(hiddenTitle->isVisible());
    EXPECT_EQ(untitled.closeButton()->text(), QStringLiteral("No"));
}

struct ResultCase
{
    const char* button;
    int result;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.button; }

class SuperDialogResultTest : public testing::TestWithParam<ResultCase>
{};

// A button without its own action closes the dialog; the page is blurred only while it is open.
TEST_P(SuperDialogResultTest, ButtonWithoutActionClosesTheDialog)
{
    MainWindow main;
    QPointer<SuperDialog> dialog = new SuperDialog({.content = new QLabel(QStringLiteral("body"))}, &main.window);
    auto task = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_TRUE(qobject_cast<QGraphicsBlurEffect*>(main.page->graphicsEffect()));

    QTimer::singleShot(0, dialog, [&] {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(GetParam().button)), Qt::LeftButton);
    });
    EXPECT_EQ(QCoro::waitFor(task), GetParam().result);
    EXPECT_EQ(main.page->graphicsEffect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })); // deleted once closed
}

INSTANTIATE_TEST_SUITE_P(Buttons, SuperDialogResultTest,
                         testing::Values(ResultCase{"closeButton", QDialog::Rejected},
                                         ResultCase{"validateButton", QDialog::Accepted}));

TEST(SuperDialog, OwnActionsRunInsteadOfClosing)
{
    int closes = 0;
    int validates = 0;
    SuperDialog dialog({.closeAction = [&] { ++closes; }, .validateAction = [&] { ++validates; }});
    dialog.show();
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);
    // Escape leaves as the close button does, with its action.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(validates, 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(DialogHost, DialogDestroyedBeforeClosingEndsTheWait)
{
    auto* dialog = new SuperDialog({});
    auto task = showDialog(dialog);
    QTimer::singleShot(0, [dialog] { delete dialog; });
    EXPECT_EQ(QCoro::waitFor(task), QDialog::Rejected);
}

// --- NumericKeyboard ---------------------------------------------------------------------------

struct KeypadCase
{
    bool doubleZero;
    bool validation;
    QStringList fourthRow;
    QList<int> shares;
};

void PrintTo(const KeypadCase& c, std::ostream* os)
{
    *os << "doubleZero " << c.doubleZero << ", validation " << c.validation;
}

class KeypadRowsTest : public testing::TestWithParam<KeypadCase>
{};

TEST_P(KeypadRowsTest, FourthRowAndValidationRow)
{
    const KeypadCase& c = GetParam();
    NumericKeyboard keypad({.validation = c.validation, .doubleZero = c.doubleZero});
    keypad.resize(420, 420);
    keypad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keypad));

    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow%1").arg(row))->count(), 3);
    const auto* fourth = keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow4"));
    EXPECT_EQ(layoutNames(fourth), c.fourthRow);
    QList<int> shares;
    for (int i = 0; i < fourth->count(); ++i)
        shares.append(fourth->stretch(i));
    EXPECT_EQ(shares, c.shares);

    const auto* fifth = keypad.findChild<QBoxLayout*>(QStringLiteral("keypadRow5"));
    EXPECT_EQ(fifth != nullptr, c.validation);
    EXPECT_EQ(keypad.findChild<QPushButton*>(QStringLiteral("validateKey")) != nullptr, c.validation);

    // The shares as laid out: "0" alone with "C" lines up with the two columns above it.
    const auto geometry = [&](const char* name) {
        return keypad.findChild<QPushButton*>(QString::fromLatin1(name))->geometry();
    };
    const QRect zero = geometry("key_0");
    const QRect clear = geometry("key_C");
    EXPECT_EQ(zero.left(), geometry("key_1").left());
    EXPECT_EQ(clear.right(), geometry("key_3").right());
    if (c.shares.first() == 2) {
        EXPECT_NEAR(zero.right(), geometry("key_2").right(), 1);
    } else if (c.doubleZero) {
        EXPECT_NEAR(zero.width(), geometry("key_1").width(), 1);
        EXPECT_NEAR(geometry("key_00").left(), geometry("key_2").left(), 1);
    } else {
        EXPECT_NEAR(zero.width(), clear.width(), 1);
    }
    if (c.validation) {
        const QRect validate = geometry("validateKey");
        EXPECT_EQ(validate.left(), zero.left());
        EXPECT_EQ(validate.right(), clear.right());
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, KeypadRowsTest,
                         testing::Values(KeypadCase{false, false, {"key_0", "key_C"}, {2, 1}},
                                         KeypadCase{true, false, {"key_0", "key_00", "key_C"}, {1, 1, 1}},
                                         KeypadCase{false, true, {"key_0", "key_C"}, {1, 1}},
                                         KeypadCase{true, true, {"key_0", "key_00", "key_C"}, {1, 1, 1}}));

TEST(NumericKeyboard, KeysReportTheirText)
{
    NumericKeyboard keypad({.validation = true, .doubleZero = true});
    keypad.show();
    QSignalSpy keys(&keypad, &NumericKeyboard::keyPressed);
    QSignalSpy cleared(&keypad, &NumericKeyboard::cleared);
    QSignalSpy validated(&keypad, &NumericKeyboard::validated);

    for (const char* name : {"key_7", "key_0", "key_00", "key_3"})
        QTest::mouseClick(keypad.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    QTest::mouseClick(keypad.findChild<QPushButton*>(QStringLiteral("key_C")), Qt::LeftButton);
    QTest::mouseClick(keypad.findChild<QPushButton*>(QStringLiteral("validateKey")), Qt::LeftButton);

    QStringList typed;
    for (const QList<QVariant>& args : keys)
        typed.append(args.at(0).toString());
    EXPECT_EQ(typed, QStringList({"7", "0", "00", "3"}));
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(validated.count(), 1);
}

TEST(NumericKeyboard, ValidationLabel)
{
    NumericKeyboard byDefault({.validation = true});
    EXPECT_EQ(byDefault.findChild<QPushButton*>(QStringLiteral("validateKey"))->text(),
              i18n(QStringLiteral("order.receive")));
    NumericKeyboard labelled({.validation = true, .validationLabel = QStringLiteral("Pay 12 €")});
    EXPECT_EQ(labelled.findChild<QPushButton*>(QStringLiteral("validateKey"))->text(), QStringLiteral("Pay 12 €"));
}

TEST(NumericKeyboard, SoundNeedsTheFlagAndTheSetting)
{
    TempStore store;
    struct Case
    {
        bool flag;
        QJsonValue setting;
        bool expected;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, QJsonValue(), false}, Case{false, true, false},
                          Case{true, false, false}}) {
        if (c.setting.isUndefined())
            configBox().remove(QStringLiteral("posButtonSoundEnabled"));
        else
            configBox().put(QStringLiteral("posButtonSoundEnabled"), c.setting);
        NumericKeyboard keypad({.sound = c.flag});
        EXPECT_EQ(keypad.soundEnabled(), c.expected) << c.flag << " " << c.setting.toBool();
    }
}

// --- Banner ------------------------------------------------------------------------------------

TEST(BannerHost, ShowsAtTheTopCentreAndLetsTapsThrough)
{
    QWidget window;
    window.resize(800, 600);
    BannerHost banner(&window);
    window.show();
    banner.showBanner(QStringLiteral("<b>Saved</b>"), banner_colors::green);

    const auto* label = window.findChild<QLabel*>(QStringLiteral("alertBanner"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(banner.geometry().top(), 20);
    EXPECT_NEAR(banner.geometry().center().x(), window.rect().center().x(), 1);
    EXPECT_TRUE(banner.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(banner.color(), banner_colors::green);
}

TEST(BannerHost, NewBannerReplacesTheShownOneAndGetsItsFullTime)
{
    QWidget window;
    window.resize(800, 600);
    BannerHost banner(&window);
    banner.setAnimationDuration(0);
    banner.setDuration(1000);
    window.show();
    QSignalSpy dismissed(&banner, &BannerHost::dismissed);

    banner.showBanner(QStringLiteral("first"), banner_colors::red);
    QTest::qWait(300);
    banner.showBanner(QStringLiteral("second"), banner_colors::green);

    QList<QLabel*> shown;
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("alertBanner")))
        if (label->isVisible())
            shown.append(label);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->text(), QStringLiteral("second"));
    // The first banner had at most 700 ms left; the second starts its own full time.
    EXPECT_GT(window.findChild<QTimer*>(QStringLiteral("bannerTimer"))->remainingTime(), 800);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.isShowing(); }, 5000));
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(banner.isVisible());
}

// A dialog over the top of the window would hide the banner: it shows over the dialog, and comes back
// to the window (still shown, not deleted with the dialog) when the dialog closes.
TEST(BannerHost, ShowsOverADialogThatCoversTheTop)
{
    MainWindow main;
    BannerHost banner(&main.window);
    banner.setAnimationDuration(0);
    auto* dialog = new SuperDialog({.width = 760, .height = 520}, &main.window);
    auto task = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->move(main.window.geometry().topLeft());

    banner.showBanner(QStringLiteral("Refused"), banner_colors::redAccent);
    EXPECT_EQ(banner.parentWidget(), dialog);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.geometry().top(), 20);

    dialog->reject();
    QCoro::waitFor(task);
    EXPECT_EQ(banner.parentWidget(), &main.window);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_TRUE(banner.isShowing());
}

// --- Avatar ------------------------------------------------------------------------------------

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

// --- Icons, loader and the keyboard strip ------------------------------------------------------

TEST(IconFontAwesome, GlyphIsNeverClipped)
{
    IconFontAwesome icon(*app_icons::solid(u"truckFast"), 0xFFFFFFFF, QString::fromLatin1(theme::kLightFamily), 38);
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    icon.render(&image, {}, {}, QWidget::DrawChildren); // no window background: ink only

    int ink = 0;
    bool inkOnEdge = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 64)
                continue;
            ++ink;
            inkOnEdge |= x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
        }
    EXPECT_GT(ink, 100); // the glyph itself, not a missing-glyph box of a fallback font
    EXPECT_FALSE(inkOnEdge);
}

TEST(Loader, CentredAcrossTheWidth)
{
    QWidget parent;
    auto* loader = new Loader(38, &parent);
    parent.setLayout(ui::vbox({loader}));
    parent.resize(400, 100);
    parent.show();
    const auto* icon = loader->findChild<IconFontAwesome*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), Loader::kGlyph);
    EXPECT_NEAR(icon->mapTo(&parent, icon->rect().center()).x(), 200, 2);
}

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

// --- Bottom sheet and toasts -------------------------------------------------------------------

TEST(BottomSheet, SlidesUpAndEndsWithItsOwnButton)
{
    MainWindow main;
    auto* content = new QWidget;
    auto* done = new QPushButton(QStringLiteral("Done"), content);
    done->setObjectName(QStringLiteral("done"));
    content->setLayout(ui::vbox({done}, {.margins = {20, 20, 20, 20}}));
    QObject::connect(done, &QPushButton::clicked, done, [done] { BottomSheet::of(done)->dismiss(7); });

    // Without a window given, the sheet goes over the active one.
    QPointer<BottomSheet> sheet = new BottomSheet(content);
    ASSERT_EQ(sheet->parentWidget(), &main.window);
    auto task = showBottomSheet(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->panel()->geometry().bottom() == main.window.height() - 1; }));
    EXPECT_EQ(sheet->geometry(), main.window.rect());
    // A tap on the dimmed page does not close it.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(sheet->isVisible());

    QTimer::singleShot(0, done, [done] { QTest::mouseClick(done, Qt::LeftButton); });
    EXPECT_EQ(QCoro::waitFor(task), 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

TEST(ToastHost, ToastsStackAndLeaveOnTheirOwn)
{
    QWidget window;
    window.resize(800, 600);
    ToastHost toasts(&window);
    toasts.setAnimationDuration(0);
    window.show();

    toasts.showToast(QStringLiteral("one"), 100);
    toasts.showToast(QStringLiteral("<i>two</i>"), 400);
    EXPECT_EQ(toasts.texts(), QStringList({"one", "<i>two</i>"}));
    EXPECT_NEAR(toasts.geometry().center().y(), window.rect().center().y(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts.texts() == QStringList{"<i>two</i>"}; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts.texts().isEmpty() && !toasts.isVisible(); }, 3000));
}

// --- Screenshot --------------------------------------------------------------------------------

// The quantity dialog's look over a page with a banner: dark theme, amber validate button, red "C".
TEST(CommonScreenshot, DialogKeypadBanner)
{
    const QPalette palette = qApp->palette();
    const QFont font = qApp->font();
    const QString styleSheet = qApp->styleSheet();
    theme::apply(*qApp);

    {
        MainWindow main;
        main.window.resize(1024, 700);
        auto* heading = new QLabel(QStringLiteral("Order 2024-0042"), main.page);
        heading->setFont(theme::font(28, QFont::Bold));
        QList<QWidget*> tiles;
        for (const char* name : {"Escape room 60 min", "Soft drink", "Popcorn", "Gift voucher"}) {
            auto* tile = new QPushButton(QString::fromLatin1(name), main.page);
            tile->setMinimumHeight(90);
            tiles.append(tile);
        }
        main.page->setLayout(ui::vbox({heading, ui::hbox({tiles[0], tiles[1]}, {.spacing = 16}),
                                       ui::hbox({tiles[2], tiles[3]}, {.spacing = 16}), ui::stretch()},
                                      {.margins = {32, 90, 32, 32}, .spacing = 16}));
        BannerHost banner(&main.window);
        banner.setAnimationDuration(0);
        banner.showBanner(QStringLiteral("The order has been saved"), banner_colors::green600);

        auto* body = new QWidget;
        auto* amount = new QLineEdit(QStringLiteral("12"));
        amount->setAlignment(Qt::AlignCenter);
        amount->setFont(theme::font(24));
        auto* keypad = new NumericKeyboard({.validation = true,
                                            .validationLabel = QStringLiteral("Add 12"),
                                            .validationColor = banner_colors::green,
                                            .doubleZero = true});
        body->setLayout(ui::vbox({amount, keypad}, {.spacing = 12}));
        auto* dialog = new SuperDialog({.width = 380,
                                        .title = SuperDialog::titleLabel(QStringLiteral("Quantity")),
                                        .content = body,
                                        .validateLabel = QStringLiteral("Validate")},
                                       &main.window);
        auto task = showDialog(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->move(main.window.geometry().center() - dialog->rect().center());
        QTest::qWait(50);

        const QImage image = grab::composeWindow(&main.window, {dialog});
        // The validate button's face, left of its text, where the dialog is painted over the window.
        QPushButton* validate = dialog->validateButton();
        const QPoint validateAt = validate->mapTo(dialog, QPoint(8, validate->height() / 2))
                                  + (dialog->geometry().topLeft() - main.window.geometry().topLeft());
        EXPECT_EQ(image.pixelColor(validateAt), theme::color(app_colors::primary));
        EXPECT_EQ(image.pixelColor(banner.geometry().topLeft() + QPoint(20, 4)), theme::color(banner_colors::green600));
        const QString written = grab::saveIfAsked(image, QStringLiteral("dialog_keypad_banner"));
        if (!written.isEmpty())
            std::cout << "screenshot: " << written.toStdString() << "\n";

        dialog->reject();
        EXPECT_EQ(QCoro::waitFor(task), QDialog::Rejected);
    }
    qApp->setStyleSheet(styleSheet);
    qApp->setPalette(palette);
    qApp->setFont(font);
}

} // namespace
