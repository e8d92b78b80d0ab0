// The painted floor-plan canvas driven by the mouse: a drag on the background pans, the wheel zooms
// around the pointer within 0.5 to 1.0, a drag on a shape moves it without selecting it (a selected
// one keeps its options over it), a tap outside an oval's outline misses it, and the live canvas
// neither moves shapes nor shows options.
#include "domain/floor_plan/floor_plan_policy.h"
#include "support/taps.h"
#include "support/test_env.h"
#include "ui/floor_plan/draggable_menu.h"
#include "ui/floor_plan/floor_plan_canvas.h"

#include <QMimeData>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace floor_plan;
using floor_plan_ui::FloorPlanCanvas;

namespace {

void drag(QWidget* w, QPointF from, QPointF to)
{
    testenv::sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        testenv::sendMouse(w, QEvent::MouseMove, from + (to - from) * i / 5.0, Qt::LeftButton);
    testenv::sendMouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void wheel(QWidget* w, QPointF at, int delta)
{
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

CanvasComponent shapeAt(const QString& type, QPointF position)
{
    CanvasComponent shape = paletteTemplate(type);
    shape.position = position;
    return shape;
}

struct Editor
{
    TempStore store;
    CanvasModel model;
    CanvasState state;
    FloorPlanPolicySet policy{model, state};
    FloorPlanCanvas canvas{policy};
    Editor()
    {
        canvas.resize(800, 600);
        canvas.show();
    }
};

} // namespace

TEST(FloorPlanCanvasView, BackgroundDragPansAndTheWheelZoomsAroundThePointer)
{
    Editor e;
    drag(&e.canvas, QPointF(400, 300), QPointF(430, 280));
    EXPECT_EQ(e.state.position(), QPointF(30, -20));
    const QPointF pointer(200, 150);
    const QPointF anchor = e.state.toCanvas(pointer);
    for (int i = 0; i < 12; ++i)
        wheel(&e.canvas, pointer, -120);
    EXPECT_DOUBLE_EQ(e.state.scale(), 0.5);
    EXPECT_NEAR(e.state.toCanvas(pointer).x(), anchor.x(), 1e-9);
    EXPECT_NEAR(e.state.toCanvas(pointer).y(), anchor.y(), 1e-9);
    for (int i = 0; i < 12; ++i)
        wheel(&e.canvas, pointer, 120);
    EXPECT_DOUBLE_EQ(e.state.scale(), 1.0);
}

TEST(FloorPlanCanvasView, ShapesMoveWithoutSelectionAndOptionsFollowTheSelectedOne)
{
    Editor e;
    e.state.setPlacement(0.5, QPointF(0, 0));
    const QString rect = e.model.add(shapeAt(rectType, QPointF(100, 100)));
    const QString oval = e.model.add(shapeAt(ovalType, QPointF(400, 100)));

    drag(&e.canvas, QPointF(80, 68), QPointF(100, 78)); // view delta (20, 10) at scale 0.5
    EXPECT_EQ(e.model.component(rect)->position, QPointF(140, 120));
    EXPECT_TRUE(e.policy.selected().isEmpty());
    QWidget* remove = e.canvas.optionButton("floor_plan_option_delete");
    EXPECT_FALSE(remove->isVisible());

    testenv::tapAt(&e.canvas, e.canvas.viewRect(rect).center());
    EXPECT_EQ(e.policy.selected(), rect);
    EXPECT_TRUE(remove->isVisible());
    const QPoint before = remove->pos();
    drag(&e.canvas, e.canvas.viewRect(rect).center(), e.canvas.viewRect(rect).center() + QPointF(30, 0));
    EXPECT_EQ(remove->pos(), before + QPoint(30, 0)) << "the options follow the moved shape, at screen size";
    EXPECT_EQ(e.policy.selected(), rect);

    // The oval's box corner lies outside its outline: the tap reaches the empty canvas.
    testenv::tapAt(&e.canvas, e.canvas.viewRect(oval).topLeft() + QPointF(2, 2));
    EXPECT_TRUE(e.policy.selected().isEmpty());
    testenv::tapAt(&e.canvas, e.canvas.viewRect(oval).center());
    EXPECT_EQ(e.policy.selected(), oval);

    static_cast<QAbstractButton*>(remove)->click();
    EXPECT_EQ(e.model.size(), 1);
    EXPECT_FALSE(remove->isVisible());
    testenv::tapAt(&e.canvas, QPointF(700, 500));
    EXPECT_TRUE(e.policy.selected().isEmpty());
}

TEST(FloorPlanCanvasView, TheLiveCanvasPansButNeverMovesShapes)
{
    TempStore store;
    CanvasModel model;
    CanvasState state;
    LiveFloorPlanPolicySet live(model, state);
    FloorPlanCanvas canvas(live);
    canvas.resize(800, 600);
    canvas.show();
    EXPECT_EQ(state.background(), 0xFF374151u);
    CanvasComponent shape = shapeAt(rectType, QPointF(100, 100));
    shape.data = LiveFloorPlanComponentData{};
    const QString id = model.add(shape);
    int actions = 0;
    live.setOnTableAction([&](const TableAction&) { ++actions; });
    drag(&canvas, QPointF(150, 130), QPointF(200, 160));
    EXPECT_EQ(model.component(id)->position, QPointF(100, 100));
    EXPECT_EQ(state.position(), QPointF(50, 30));
    EXPECT_FALSE(canvas.optionButton("floor_plan_option_delete"));
    testenv::tapAt(&canvas, canvas.viewRect(id).center());
    EXPECT_EQ(actions, 0) << "a shape bound to nothing ignores taps";
}

TEST(FloorPlanCanvasView, PaletteItemsCarryTheirTypeAndWhereThePointerHoldsTheFullSizeCopy)
{
    struct Case
    {
        const char* type;
        int width;
        QPoint press;
        int height;
        QByteArray hotSpot;
    };
    // Narrower than 120 the item is scaled down (ratio kept); the dragged copy is always 120 × 72, so
    // the pointer's place in the item is scaled back up. Wider, the shape is centred in the item.
    const Case cases[] = {
        {"rect", 60, {30, 18}, 36, "60,36"},
        {"oval", 120, {10, 70}, 72, "10,70"},
        {"rect", 200, {50, 10}, 72, "10,10"},
    };
    for (const Case& c : cases) {
        floor_plan_ui::DraggableComponent item(QString::fromLatin1(c.type));
        item.resize(c.width, item.heightForWidth(c.width));
        EXPECT_EQ(item.heightForWidth(c.width), c.height) << c.width;
        std::unique_ptr<QMimeData> data(item.dragData(c.press));
        EXPECT_EQ(data->data(floor_plan_ui::shapeMime), QByteArray(c.type));
        EXPECT_EQ(data->data(floor_plan_ui::hotSpotMime), c.hotSpot) << c.width;
    }
}
