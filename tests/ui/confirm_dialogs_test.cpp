// The removal confirmations: their texts and size, "general.no" running nothing and "general.yes"
// running the removal once, after the dialog has closed.
#include "support/find_dialog.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "ui/common/super_dialog.h"
#include "ui/order/confirm_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace kit_test;

struct ConfirmCase
{
    const char* name;
    std::function<QCoro::Task<void>(std::function<void()>, QWidget*)> open;
    const char* title;
    const char* message;
};

void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class ConfirmDialogTest : public testing::TestWithParam<ConfirmCase>
{
protected:
    // The confirmation open over the main window.
    static SuperDialog* openDialog()
    {
        SuperDialog* found = ::openDialog<SuperDialog>(QStringLiteral("confirmDialog"));
        EXPECT_TRUE(found);
        return found;
    }

    TempStore store;
};

TEST_P(ConfirmDialogTest, TextsAndSize)
{
    const ConfirmCase& c = GetParam();
    MainWindow main;
    main.window.resize(1000, 700);
    auto task = c.open([] {}, &main.window);
    SuperDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);

    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(i18n(QString::fromLatin1(c.title)))) << texts.join(u'|').toStdString();
    EXPECT_NE(i18n(QString::fromLatin1(c.title)), QString::fromLatin1(c.title)) << "the title key has a text";
    auto* message = dialog->findChild<QLabel*>(QStringLiteral("confirmMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), i18n(QString::fromLatin1(c.message)));
    EXPECT_NE(message->text(), QString::fromLatin1(c.message)) << "the message key has a text";
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(dialog->closeButton()->text(), i18n(QStringLiteral("general.no")));
    EXPECT_EQ(dialog->validateButton()->text(), i18n(QStringLiteral("general.yes")));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("contentBox"))->size(), QSize(300, 210));

    dialog->reject();
    QCoro::waitFor(task);
}

TEST_P(ConfirmDialogTest, OnlyYesRunsTheRemoval)
{
    const ConfirmCase& c = GetParam();
    MainWindow main;
    for (const auto& [button, runs] : {std::pair{"closeButton", 0}, std::pair{"validateButton", 1}}) {
        int removals = 0;
        bool closedFirst = false;
        auto task = c.open(
            [&] {
                ++removals;
                closedFirst = !testenv::anyDialogOpen();
            },
            &main.window);
        QPointer<SuperDialog> dialog = openDialog();
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QCoro::waitFor(task);
        EXPECT_EQ(removals, runs) << button;
        if (runs) {
            EXPECT_TRUE(closedFirst) << "the removal runs once the dialog has closed";
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); })) << button;
    }
    // Escape is "no" too.
    int removals = 0;
    auto task = c.open([&] { ++removals; }, &main.window);
    SuperDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoro::waitFor(task);
    EXPECT_EQ(removals, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, ConfirmDialogTest,
    testing::Values(ConfirmCase{"line", dialogConfirmRemoveLine, "order.remove_line", "order.warning_remove_line"},
                    ConfirmCase{"discount", dialogConfirmRemoveDiscount, "order.remove_discount",
                                "order.warning_remove_discount"},
                    ConfirmCase{"payment", dialogConfirmRemovePayment, "payment.remove", "payment.warning_remove"}));

} // namespace
