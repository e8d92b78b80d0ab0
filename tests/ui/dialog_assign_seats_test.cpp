// The seat-count dialog on a phone's and a large screen: 30 % of the window wide and half of it high,
// the cells 1..maximum in three columns 8 px apart, the current count on the primary colour (none
// when it is 0 or above the maximum), a tap that answers its count once the dialog has closed (the
// caller acts on a closed dialog), and the close and validate buttons closing with nothing chosen;
// a maximum of 0 leaves an empty grid. The pictures (docs/seat_count_dialog_*.png) are written with
// POS_WRITE_SCREENSHOTS=1.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/theme.h"
#include "ui/payment/dialog_assign_seats.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Screen
{
    const char* model;
    QSize size;
};
const Screen kScreens[] = {{"A920", grab::kTallPhone}, {"E800", grab::kLarge}};

// What the opener saw once the dialog had closed.
struct Outcome
{
    bool done = false;
    std::optional<int> seats;
    bool dialogShownWhenRun = true;
};

QCoro::Task<void> askSeats(int maximum, int current, Outcome* outcome)
{
    const std::optional<int> seats = co_await DialogAssignSeats::ask(maximum, current);
    // The caller's action: by now the dialog is gone from the screen.
    outcome->dialogShownWhenRun = testenv::openDialog<DialogAssignSeats>() != nullptr;
    outcome->seats = seats;
    outcome->done = true;
}

QPushButton* cell(QWidget* dialog, int n) { return dialog->findChild<QPushButton*>(u"seat_"_s + QString::number(n)); }

QColor fillOf(QPushButton* button)
{
    // A point inside the rounded corner, away from the number.
    return button->grab().toImage().pixelColor(8, 8);
}

} // namespace

TEST(DialogAssignSeats, CellsMarkTapAndClose)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    RecordingUiServices ui;
    enum class Act { Close, Validate, Tap };
    const struct
    {
        int maximum;
        int current;
        Act act;
        int tapped; // the cell tapped with Act::Tap
    } cases[] = {
        {0, 0, Act::Close, 0}, {0, 0, Act::Validate, 0}, {3, 2, Act::Tap, 3},   {3, 4, Act::Validate, 0},
        {12, 5, Act::Tap, 5},  {12, 5, Act::Close, 0},   {12, 0, Act::Tap, 12}, {1, 1, Act::Tap, 1},
    };
    for (const Screen& screen : kScreens) {
        testenv::setDeviceModel(screen.model);
        kit_test::MainWindow main;
        main.window.resize(screen.size);
        QTest::qWait(20);
        for (const auto& c : cases) {
            const std::string what = std::string(screen.model) + " maximum " + std::to_string(c.maximum) + " current "
                                     + std::to_string(c.current);
            Outcome outcome;
            QCoro::Task<void> asked = askSeats(c.maximum, c.current, &outcome);
            auto* dialog = openDialog<DialogAssignSeats>(u"dialogAssignSeats"_s);
            ASSERT_NE(dialog, nullptr) << what;

            // The frame: its title, its two buttons, its share of the window.
            auto* title = dialog->findChild<QLabel*>();
            ASSERT_NE(title, nullptr) << what;
            EXPECT_EQ(title->text(), i18n(u"order.number_of_seats"_s)) << what;
            EXPECT_NE(title->text(), u"order.number_of_seats"_s) << what << ": the key has a text";
            ASSERT_NE(dialog->closeButton(), nullptr) << what;
            ASSERT_NE(dialog->validateButton(), nullptr) << what;
            EXPECT_EQ(dialog->closeButton()->text(), i18n(u"general.close"_s)) << what;
            EXPECT_EQ(dialog->validateButton()->text(), i18n(u"general.validate"_s)) << what;
            const QWidget* box = dialog->findChild<QWidget*>(u"contentBox"_s);
            ASSERT_NE(box, nullptr) << what;
            EXPECT_EQ(box->width(), std::max(240, screen.size.width() * 30 / 100)) << what;
            EXPECT_EQ(box->height(), std::max(240, screen.size.height() * 50 / 100)) << what;
            EXPECT_EQ(box->x(), 24) << what << ": the content's left inset";

            // The cells: 1..maximum, three a row, 8 px apart both ways, the current one marked.
            EXPECT_EQ(dialog->findChildren<QPushButton*>(QRegularExpression(u"^seat_"_s)).size(), c.maximum) << what;
            EXPECT_EQ(cell(dialog, c.maximum + 1), nullptr) << what;
            for (int n = 1; n <= c.maximum; ++n) {
                QPushButton* key = cell(dialog, n);
                ASSERT_NE(key, nullptr) << what << " cell " << n;
                EXPECT_EQ(key->text(), QString::number(n)) << what;
                EXPECT_EQ(key->width(), key->height()) << what << ": a square cell";
                const QColor fill = fillOf(key);
                EXPECT_EQ(fill == theme::color(app_colors::primary), n == c.current)
                    << what << " cell " << n << " " << fill.name().toStdString();
                if (n % DialogAssignSeats::kColumns != 1) {
                    EXPECT_EQ(key->x() - cell(dialog, n - 1)->geometry().right() - 1, DialogAssignSeats::kSpacing)
                        << what << " cell " << n;
                } else {
                    EXPECT_EQ(key->x(), cell(dialog, 1)->x()) << what << " cell " << n << " starts a row";
                }
                if (n > DialogAssignSeats::kColumns) {
                    EXPECT_EQ(key->y() - cell(dialog, n - DialogAssignSeats::kColumns)->geometry().bottom() - 1,
                              DialogAssignSeats::kSpacing)
                        << what << " cell " << n;
                }
            }

            switch (c.act) {
            case Act::Close:
                QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
                break;
            case Act::Validate:
                QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
                break;
            case Act::Tap:
                cell(dialog, c.tapped)->click();
                break;
            }
            ASSERT_TRUE(testenv::waitFor([&] { return outcome.done; })) << what;
            QCoro::waitFor(asked);
            EXPECT_FALSE(outcome.dialogShownWhenRun) << what << ": the caller acts once the dialog has closed";
            if (c.act == Act::Tap)
                EXPECT_EQ(outcome.seats, c.tapped) << what;
            else
                EXPECT_EQ(outcome.seats, std::nullopt) << what << ": closing seats nothing";
        }
    }
}

// Pictures: twelve seats, the fifth chosen, on a phone and on a large screen.
TEST(DialogAssignSeats, Pictures)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const kit_test::LanguageApplied french(u"fr"_s);
    for (const Screen& screen : kScreens) {
        testenv::setDeviceModel(screen.model);
        kit_test::MainWindow main;
        main.window.resize(screen.size);
        main.page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
        QTest::qWait(20);
        Outcome outcome;
        QCoro::Task<void> asked = askSeats(12, 5, &outcome);
        auto* dialog = openDialog<DialogAssignSeats>(u"dialogAssignSeats"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::qWait(100);
        const QImage image = grab::composeWindow(&main.window);
        EXPECT_FALSE(image.isNull());
        grab::save(image,
                   screen.size == grab::kTallPhone ? u"seat_count_dialog_phone"_s : u"seat_count_dialog_large"_s);
        dialog->reject();
        QCoro::waitFor(asked);
        EXPECT_EQ(outcome.seats, std::nullopt);
    }
}
