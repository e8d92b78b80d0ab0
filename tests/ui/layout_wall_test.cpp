// The layout wall: the held widget's layout changes stay inside it unless its sizes changed, and
// then the layouts around it follow as they would have followed the widget itself.
#include "support/test_env.h"

#include "ui/order/layout_wall.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the layout runs asked of the widget it is installed on.
struct LayoutRequests : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
};

// A row of two halves, the left one a wall holding a column with one label.
struct Row
{
    Row()
    {
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        wall = new LayoutWall(&window);
        held = new QWidget(wall);
        auto* column = new QVBoxLayout(held);
        column->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(QStringLiteral("Total"), held);
        column->addWidget(label);
        wall->hold(held);
        right = new QLabel(QStringLiteral("Catalogue"), &window);
        row->addWidget(wall, 1);
        row->addWidget(right, 1);
        window.resize(800, 200);
        window.show();
        testenv::processEvents();
        window.installEventFilter(&requests);
    }

    QWidget window;
    LayoutWall* wall = nullptr;
    QWidget* held = nullptr;
    QLabel* label = nullptr;
    QLabel* right = nullptr;
    LayoutRequests requests;
};

TEST(LayoutWall, HeldWidgetFillsTheWallAndTheRowFollowsItsSizes)
{
    struct Case
    {
        const char* what;
        std::function<void(Row&)> change;
        int wallWidth;
    };
    const Case cases[] = {
        {"a wider minimum inside", [](Row& r) { r.label->setMinimumWidth(600); }, 600},
        {"a fixed width of the held widget", [](Row& r) { r.held->setFixedWidth(300); }, 300},
        {"a wider minimum while the wall is hidden",
         [](Row& r) {
             r.wall->hide();
             testenv::processEvents();
             r.label->setMinimumWidth(650);
             testenv::processEvents();
             r.wall->show();
         },
         650},
        {"a fixed width of the held widget while the wall is hidden",
         [](Row& r) {
             r.wall->hide();
             testenv::processEvents();
             r.held->setFixedWidth(250);
             testenv::processEvents();
             r.wall->show();
         },
         250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row;
        EXPECT_EQ(row.wall->width(), 400);
        EXPECT_EQ(row.held->geometry(), row.wall->rect());
        c.change(row);
        testenv::processEvents();
        EXPECT_EQ(row.wall->width(), c.wallWidth);
        EXPECT_EQ(row.right->x(), c.wallWidth);
        EXPECT_EQ(row.held->geometry(), row.wall->rect()) << "the held widget fills the wall";
    }
}

TEST(LayoutWall, ChangeThatKeepsTheSizesStaysInside)
{
    Row row;
    // The column runs again (a new text of the same size, a child's layout asked again) ...
    row.held->layout()->invalidate();
    testenv::processEvents();
    // ... and the row around the wall is not laid out again.
    EXPECT_EQ(row.requests.count, 0);
    EXPECT_EQ(row.wall->width(), 400);

    // A change of size does reach it.
    row.label->setMinimumWidth(500);
    testenv::processEvents();
    EXPECT_EQ(row.requests.count, 1);
    EXPECT_EQ(row.wall->width(), 500);
}

} // namespace
