// The bottom sheet over the window.
#include "kit_helpers.h"
#include "support/test_env.h"

#include "ui/common/bottom_sheet.h"
#include "ui/common/layout.h"

#include <QPointer>
#include <QPushButton>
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

} // namespace
