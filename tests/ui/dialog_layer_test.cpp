// Dialogs and sheets on the window's dim layer: which ones a tap on the layer or Escape closes, Enter on
// the primary button, stacking, the focus kept in the top dialog, and the keypad's keyboard keys.
#include "support/find_dialog.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/dialog_layer.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/super_dialog.h"
#include "ui/nav/nav_leave.h"
#include "ui/order/dialog_quantity_entry.h"
#include "ui/order/finish_dialog.h"
#include "ui/order_dialogs/resource_dialogs.h"
#include "ui/order_dialogs/search_dialog.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/dialog_payment_status.h"
#include "ui/payment/payment_cash.h"
#include "ui/product/quantity_selector.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using namespace kit_test;
using namespace Qt::StringLiterals;

QCoro::Task<void> shown(QDialog* dialog) { co_await showDialog(dialog); }

struct OpenerCase
{
    const char* name; // the dialog's object name
    const char* model;
    std::function<QCoro::Task<void>(QWidget* window)> open;
    bool dismissible; // by a tap on the dim layer and by Escape
};

void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name << " on " << c.model; }

enum class Gesture { TapOnLayer, Escape };

class DialogDismissTest : public testing::TestWithParam<std::tuple<OpenerCase, Gesture>>
{};

// Each opener's dialog closes with no answer, or stays, as its own rule says; both ways of leaving
// (tap on the dim layer, Escape) agree.
TEST_P(DialogDismissTest, TapOnTheLayerAndEscapeFollowTheOpener)
{
    const auto& [c, gesture] = GetParam();
    TempStore store;
    testenv::setDeviceModel(c.model);
    MainWindow main;
    main.window.resize(1280, 800);
    QCoro::Task<void> task = c.open(&main.window);
    QPointer<QDialog> dialog = ::openDialog(QString::fromLatin1(c.name));
    ASSERT_TRUE(dialog) << c.name;
    auto* layer = qobject_cast<DialogLayer*>(dialog->parentWidget());
    ASSERT_TRUE(layer) << "on the window's dim layer, not a window of its own";
    EXPECT_TRUE(layer->isVisible());

    QSignalSpy finished(dialog.data(), &QDialog::finished);
    if (gesture == Gesture::TapOnLayer) {
        ASSERT_FALSE(dialog->geometry().contains(QPoint(2, 2)));
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
    } else {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && (focus == dialog || dialog->isAncestorOf(focus))) << "the focus is in the dialog";
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    testenv::processEvents();
    if (c.dismissible) {
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << "closed";
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Rejected)) << "no answer";
        EXPECT_TRUE(testenv::waitFor([&] { return !layer->isVisible(); })) << "the layer goes with the last dialog";
    } else {
        EXPECT_TRUE(dialog && dialog->isVisible()) << "kept";
        EXPECT_EQ(finished.size(), 0);
    }
    if (dialog)
        dialog->reject();
    QCoro::waitFor(task);
}

const OpenerCase kOpeners[] = {
    {"searchDialog", "E800", [](QWidget* w) { return shown(new SearchDialog(w)); }, true},
    {"orderNotSettledDialog", "E800",
     [](QWidget* w) { return shown(makeOrderNotSettledDialog(u"order.warning_not_paid"_s, true, false, w)); }, true},
    {"customerNotFilledDialog", "E800", [](QWidget* w) { return shown(makeCustomerNotFilledDialog(w)); }, false},
    {"customQuantityDialog", "E800", [](QWidget* w) { return shown(new CustomQuantityDialog(w)); }, true},
    {"dialogQuantityEntry", "E800", [](QWidget* w) { return shown(new DialogQuantityEntry(u"Quantity"_s, u"0"_s, w)); },
     true},
    {"terminalDisconnectedDialog", "A920", [](QWidget* w) { return shown(new DialogTerminalDisconnected(w)); }, true},
    {"gatewayWaitingDialog", "A920", [](QWidget* w) { return shown(new DialogPaymentGatewayWaiting(w, false)); },
     false},
    {"gatewayWarningDialog", "A920",
     [](QWidget* w) { return shown(new phone::DialogPaymentGatewayWarning({}, {}, w)); }, false},
    {"gatewayWarningDialog", "E800",
     [](QWidget* w) { return shown(new large::DialogPaymentGatewayWarning({}, {}, w)); }, false},
    {"dialogPaymentStatus", "E800", [](QWidget* w) { return shown(new DialogPaymentStatus(true, u"ok"_s, w)); }, false},
    {"finishDialog", "E800", [](QWidget* w) { return shown(new FinishDialog(w)); }, false},
    {"cashChangeDialog", "E800", [](QWidget*) { return openCashChangeDialog(u"12,00 €"_s); }, false},
    {"assignResourcesDialog", "E800", [](QWidget* w) { return shown(new large::DialogAssignResources(w)); }, false},
    {"assignResourcesDialog", "A920", [](QWidget* w) { return shown(new phone::DialogAssignResources(w)); }, false},
    {"changeResourcesDialog", "E800", [](QWidget* w) { return shown(new large::DialogChangeResources(w)); }, true},
};

INSTANTIATE_TEST_SUITE_P(Openers, DialogDismissTest,
                         testing::Combine(testing::ValuesIn(kOpeners),
                                          testing::Values(Gesture::TapOnLayer, Gesture::Escape)));

// Enter presses the primary button wherever the focus is in the dialog, a multi-line field excepted.
TEST(DialogLayer, EnterRunsThePrimaryActionOutsideMultiLineFields)
{
    MainWindow main;
    for (const bool multiLine : {false, true}) {
        auto* content = new QWidget;
        auto* field = new QLineEdit(content);
        auto* notes = new QPlainTextEdit(content);
        content->setLayout(new QVBoxLayout);
        content->layout()->addWidget(field);
        content->layout()->addWidget(notes);
        int validated = 0;
        auto* dialog =
            new SuperDialog({.content = content, .validateAction = [&validated] { ++validated; }}, &main.window);
        auto task = showDialog(dialog);
        QWidget* target = multiLine ? static_cast<QWidget*>(notes) : field;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(validated, multiLine ? 0 : 2) << (multiLine ? "a new line in the notes" : "from the field");
        if (multiLine) {
            EXPECT_EQ(notes->toPlainText(), u"\n\n"_s);
        }
        dialog->validateButton()->setEnabled(false);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(validated, multiLine ? 0 : 2) << "a disabled primary button is not pressed";
        dialog->reject();
        QCoro::waitFor(task);
    }
}

// A dialog opened over another closes alone, by its own gesture; the one under it stays open and gets
// the focus back; nothing under a kept dialog closes.
TEST(DialogLayer, AStackedDialogClosesAlone)
{
    MainWindow main;
    auto* lowerField = new QLineEdit;
    auto* lower = new SuperDialog({.content = lowerField}, &main.window);
    lower->setObjectName(u"lower"_s);
    auto lowerTask = showDialog(lower);
    auto* upper = new SuperDialog({.width = 120, .height = 80}, &main.window);
    upper->setObjectName(u"upper"_s);
    auto upperTask = showDialog(upper);
    auto* layer = DialogLayer::of(&main.window);
    ASSERT_EQ(layer->dialogs(), (QList<QWidget*>{lower, upper}));
    EXPECT_EQ(testenv::openDialog(), upper) << "the last opened is on top";

    // Not dismissible on top: a tap closes nothing, not even the dialog under it.
    upper->setDismissible(false);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
    testenv::processEvents();
    EXPECT_TRUE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());

    upper->setDismissible(true);
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(QCoro::waitFor(upperTask), int(QDialog::Rejected));
    testenv::processEvents();
    ASSERT_TRUE(lower->isVisible()) << "the lower dialog stays";
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(lowerField->hasFocus()) << "the focus goes back to the dialog now on top";

    QTest::keyClick(lowerField, Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(lowerTask), int(QDialog::Rejected));
    EXPECT_TRUE(testenv::waitFor([&] { return !layer->isVisible(); }));
}

// A sheet stacks on the same layer: a tap above a dismissible sheet closes the sheet only.
TEST(DialogLayer, ASheetOverADialogClosesAlone)
{
    MainWindow main;
    auto* dialog = new SuperDialog({}, &main.window);
    auto dialogTask = showDialog(dialog);
    auto* content = new QLabel(u"sheet"_s);
    content->setMinimumHeight(100);
    auto* sheet = new BottomSheet(content, &main.window);
    sheet->setAnimationDuration(0);
    sheet->setDismissible(true);
    auto sheetTask = showBottomSheet(sheet);
    auto* layer = DialogLayer::of(&main.window);
    ASSERT_EQ(sheet->parentWidget(), layer);
    EXPECT_EQ(layer->top(), sheet);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(QCoro::waitFor(sheetTask), 0);
    testenv::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(layer->top(), dialog);
    dialog->reject();
    QCoro::waitFor(dialogTask);
}

// Tab cycles through the top dialog's fields only; a page that takes the focus back while a dialog
// is open loses it to the dialog; the page's field has it again once the dialog is gone.
TEST(DialogLayer, TheFocusStaysInTheTopDialog)
{
    MainWindow main;
    auto* pageField = new QLineEdit(main.page);
    pageField->setObjectName(u"pageField"_s);
    pageField->show();
    pageField->setFocus();
    ASSERT_TRUE(testenv::waitFor([&] { return pageField->hasFocus(); }));

    auto* content = new QWidget;
    auto* first = new QLineEdit(content);
    auto* second = new QLineEdit(content);
    content->setLayout(new QVBoxLayout);
    content->layout()->addWidget(first);
    content->layout()->addWidget(second);
    auto* dialog = new SuperDialog({.content = content}, &main.window);
    auto task = showDialog(dialog);
    ASSERT_TRUE(first->hasFocus()) << "its first field";

    QList<QWidget*> visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    for (QWidget* w : visited)
        EXPECT_TRUE(dialog->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_TRUE(visited.contains(second));
    EXPECT_TRUE(visited.contains(dialog->validateButton()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget()));

    pageField->setFocus();
    EXPECT_TRUE(testenv::waitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }))
        << "the page under the layer does not keep the focus";
    QTest::keyClicks(QApplication::focusWidget(), u"42"_s);
    EXPECT_TRUE(pageField->text().isEmpty()) << "no key reaches the page";

    dialog->reject();
    QCoro::waitFor(task);
    EXPECT_TRUE(testenv::waitFor([&] { return pageField->hasFocus(); })) << "given back";
}

// The keypad takes a keyboard's keys wherever the focus is in its dialog, a text field excepted.
TEST(DialogLayer, TheKeypadTakesTheKeyboard)
{
    MainWindow main;
    for (const bool withErase : {false, true}) {
        auto* content = new QWidget;
        auto* field = new QLineEdit(content);
        auto* keypad = new NumericKeyboard({.validation = true, .doubleZero = true}, content);
        content->setLayout(new QVBoxLayout);
        content->layout()->addWidget(field);
        content->layout()->addWidget(keypad);
        QStringList keys;
        int cleared = 0, erased = 0, validated = 0, accepted = 0;
        QObject::connect(keypad, &NumericKeyboard::keyPressed, [&](const QString& k) { keys.append(k); });
        QObject::connect(keypad, &NumericKeyboard::cleared, [&] { ++cleared; });
        QObject::connect(keypad, &NumericKeyboard::validated, [&] { ++validated; });
        if (withErase)
            QObject::connect(keypad, &NumericKeyboard::erased, [&] { ++erased; });
        auto* dialog =
            new SuperDialog({.content = content, .validateAction = [&accepted] { ++accepted; }}, &main.window);
        auto task = showDialog(dialog);
        dialog->validateButton()->setFocus();

        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus, u"12.5,0"_s);
        QTest::keyClick(focus, Qt::Key_7, Qt::KeypadModifier);
        QTest::keyClick(focus, Qt::Key_Backspace);
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(keys, (QStringList{u"1"_s, u"2"_s, u"5"_s, u"0"_s, u"7"_s})) << "separators add nothing";
        EXPECT_EQ(erased, withErase ? 1 : 0);
        EXPECT_EQ(cleared, withErase ? 1 : 2) << "Backspace clears when nobody erases";
        EXPECT_EQ(validated, 1) << "Enter is the keypad's validation key";
        EXPECT_EQ(accepted, 0) << "not the dialog's button as well";

        field->setFocus();
        QTest::keyClicks(field, u"34"_s);
        EXPECT_EQ(field->text(), u"34"_s) << "a text field keeps its digits";
        EXPECT_EQ(keys.size(), 5);
        dialog->reject();
        QCoro::waitFor(task);
    }
}

} // namespace

// A dialog is made on the layer of the window that shows it, so that showing it moves nothing (under the
// app's style sheet a moved widget is styled again with all it holds); one opened by open() rather than
// through the layer is put on the layer's stack all the same.
TEST(DialogLayer, ADialogIsMadeOnItsWindowsLayerAndShownThereWithoutBeingStyledAgain)
{
    MainWindow main;
    auto* field = new QLineEdit;
    auto* dialog = new SuperDialog({.content = field}, &main.window);
    auto* layer = DialogLayer::of(&main.window);
    EXPECT_EQ(dialog->parentWidget(), layer);
    EXPECT_FALSE(dialog->isWindow());

    StyleChanges changes;
    field->installEventFilter(&changes);
    auto task = showDialog(dialog);
    testenv::processEvents();
    EXPECT_EQ(layer->dialogs(), QList<QWidget*>{dialog});
    EXPECT_EQ(changes.count, 0);
    field->removeEventFilter(&changes);
    dialog->reject();
    QCoro::waitFor(task);

    auto* opened = new SuperDialog({.width = 120, .height = 80}, &main.window);
    opened->open();
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(layer->dialogs(), QList<QWidget*>{opened});
    delete opened;
}
