// The bottom sheet over the window.
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/bottom_sheet.h"
#include "ui/common/layout.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace kit_test;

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

TEST(BottomSheet, ATallSheetLeavesAStripAboveIt)
{
    // Content taller than the window (a wizard's page): the panel stops short of the top edge.
    MainWindow main;
    for (const QSize size : {QSize(400, 760), QSize(720, 1280)}) {
        main.window.resize(size);
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        QPointer<BottomSheet> sheet = new BottomSheet(content);
        auto task = showBottomSheet(sheet);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->panel()->geometry().bottom() == main.window.height() - 1; }));
        EXPECT_GE(sheet->panel()->geometry().top(), 16) << size.width() << ": not against the top edge";
        sheet->dismiss(0);
        QCoro::waitFor(task);
    }
}

// A dismissible sheet: a tap above it, or a drag of its panel down by more than a quarter of its
// height, closes it with 0; a short drag puts the panel back.
TEST(BottomSheet, ADismissibleSheetClosesByATapAboveOrADragDown)
{
    MainWindow main;
    const auto openSheet = [] {
        auto* content = new QWidget;
        auto* title = new QLabel(QStringLiteral("Title"), content);
        title->setObjectName(QStringLiteral("title"));
        title->setMinimumHeight(200);
        content->setLayout(ui::vbox({title}, {.margins = {20, 20, 20, 20}}));
        auto* sheet = new BottomSheet(content);
        sheet->setAnimationDuration(0);
        sheet->setDismissible(true);
        return sheet;
    };

    QPointer<BottomSheet> sheet = openSheet();
    auto tapped = showBottomSheet(sheet);
    const QRect placed = sheet->panel()->geometry();
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, placed.top() + 10)); // on the panel: stays
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, placed.top() - 10));
    EXPECT_EQ(QCoro::waitFor(tapped), 0);

    sheet = openSheet();
    auto dragged = showBottomSheet(sheet);
    auto* title = sheet->findChild<QLabel*>(QStringLiteral("title"));
    const QPoint from = title->rect().center();
    QTest::mousePress(title, Qt::LeftButton, {}, from);
    QTest::mouseMove(title, from + QPoint(0, 20));
    EXPECT_EQ(sheet->panel()->y(), placed.top() + 20) << "the panel follows the finger";
    QTest::mouseRelease(title, Qt::LeftButton, {}, from + QPoint(0, 20));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->panel()->geometry(), placed) << "a short drag puts it back";

    QTest::mousePress(title, Qt::LeftButton, {}, from);
    QTest::mouseMove(title, from + QPoint(0, placed.height() / 2));
    QTest::mouseRelease(title, Qt::LeftButton, {}, from + QPoint(0, placed.height() / 2));
    EXPECT_EQ(QCoro::waitFor(dragged), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));

    // A drag in a list that scrolls moves the list, not the sheet.
    auto* list = new QScrollArea;
    auto* rows = new QWidget;
    rows->setMinimumHeight(1000);
    list->setWidget(rows);
    list->setFixedHeight(150);
    QPointer<BottomSheet> withList = new BottomSheet(list);
    withList->setAnimationDuration(0);
    withList->setDismissible(true);
    auto listed = showBottomSheet(withList);
    const int top = withList->panel()->y();
    const QPoint inList = list->viewport()->rect().center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, inList);
    QTest::mouseMove(list->viewport(), inList + QPoint(0, 100));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, inList + QPoint(0, 100));
    EXPECT_EQ(withList->panel()->y(), top);
    EXPECT_TRUE(withList->isVisible());
    withList->dismiss(0);
    EXPECT_EQ(QCoro::waitFor(listed), 0);
}

} // namespace
