// The kit as a screen shows it, with the app's theme: a dialog with the keypad over a page and a banner.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "support/grab_helper.h"
#include "ui/common/banner_host.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/super_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

// The quantity dialog's look over a page with a banner: dark theme, amber validate button, red "C".
TEST(CommonScreenshot, DialogKeypadBanner)
{
    const ThemeApplied themed;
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
        QTest::qWait(50);

        const QImage image = grab::composeWindow(&main.window, {dialog});
        // The validate button's face, left of its text, where the dialog is painted over the window.
        QPushButton* validate = dialog->validateButton();
        const QPoint validateAt = validate->mapTo(dialog, QPoint(8, validate->height() / 2))
                                  + (dialog->geometry().topLeft() - main.window.geometry().topLeft());
        EXPECT_EQ(image.pixelColor(validateAt), theme::color(app_colors::primary));
        EXPECT_EQ(image.pixelColor(banner.geometry().topLeft() + QPoint(20, 4)), theme::color(banner_colors::green600));
        grab::save(image, QStringLiteral("dialog_keypad_banner"));

        dialog->reject();
        EXPECT_EQ(QCoro::waitFor(task), QDialog::Rejected);
    }
}

// Every QCheckBox on the dark theme, as the settings, dashboard and booking screens show them: ticked,
// not ticked and disabled, on the page and on a grey card.
TEST(CommonScreenshot, CheckBoxesOnTheDarkTheme)
{
    const ThemeApplied themed;
    const LanguageApplied french(QStringLiteral("fr"));
    MainWindow main;
    main.window.resize(720, 420);
    auto column = [](bool disabled) {
        QList<QWidget*> boxes;
        const char* keys[] = {"settings.only_this_pos", "settings.waiting_preparation", "booking.is_session_success",
                              "payment.make_card_print"};
        for (int i = 0; i < 4; ++i) {
            auto* box = new QCheckBox(i18n(QString::fromLatin1(keys[i])));
            box->setChecked(i % 2 == 1);
            box->setEnabled(!disabled || i >= 2);
            box->setMinimumHeight(40);
            boxes.append(box);
        }
        return boxes;
    };
    const QList<QWidget*> onPage = column(false);
    auto* card = new QWidget;
    ui::setRole(card, "card");
    const QList<QWidget*> onCard = column(true);
    card->setLayout(ui::vbox({onCard[0], onCard[1], onCard[2], onCard[3]}, {.margins = {16, 16, 16, 16}}));
    main.page->setLayout(ui::hbox(
        {ui::vbox({onPage[0], onPage[1], onPage[2], onPage[3], ui::stretch()}), ui::vbox({card, ui::stretch()})},
        {.margins = {32, 32, 32, 32}, .spacing = 32}));
    QTest::qWait(50);
    const QImage image = grab::composeWindow(&main.window);
    // A ticked box is filled primary.
    auto* ticked = static_cast<QCheckBox*>(onPage[1]);
    QStyleOptionButton option;
    option.initFrom(ticked);
    const QRect indicator = ticked->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ticked);
    const QPoint corner = ticked->mapTo(&main.window, indicator.topLeft() + QPoint(4, 4));
    EXPECT_EQ(image.pixelColor(corner), theme::color(app_colors::primary));
    grab::save(image, QStringLiteral("kit_check_boxes"));
}

} // namespace
