#pragma once
// The one painted view of both floor-plan canvases: it draws the shapes in view (back to front) over
// the background, pans when the background is dragged, zooms by the wheel or a pinch around the
// pointer, and hands taps, shape drags and palette drops to its policy. On the editor it also shows
// the grid and, over the selected shape, the four option buttons and the resize handle, which keep
// their screen size whatever the zoom.

#include "domain/floor_plan/floor_plan_policy.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace floor_plan_ui {

// The drag data of a palette item: the shape type, and where the pointer holds the dragged copy.
inline const QString shapeMime = QStringLiteral("application/x-pos-floor-plan-shape");
inline const QString hotSpotMime = QStringLiteral("application/x-pos-floor-plan-hotspot");

// A 40 × 40 dark circle holding a white icon; a press runs its action.
class OptionIcon : public QAbstractButton
{
    Q_OBJECT
public:
    OptionIcon(char32_t icon, const QString& objectName, QWidget* parent);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_glyph;
};

class FloorPlanCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit FloorPlanCanvas(floor_plan::FloorPlanPolicy& policy, QWidget* parent = nullptr);

    // The editor's options of the selected shape: delete, duplicate, bind, rename (by object name
    // "floor_plan_option_…"), and the resize handle ("floor_plan_resize_corner").
    QWidget* optionButton(const QString& name) const;
    QWidget* resizeCorner() const { return m_resizeCorner; }
    // The view rectangle of a shape (for tests and pictures).
    QRectF viewRect(const QString& id) const;
    // Shapes painted by the last paint (those in view).
    int paintedCount() const { return m_painted; }

    // The label block of each shape in canvas units, measured with the fonts the view paints with.
    void measureLabels();

Q_SIGNALS:
    // The bind or rename option was pressed: "resources" or "name".
    void editRequested(const QString& id, const QString& mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeDecorations();
    void paintGrid(QPainter& painter) const;

    floor_plan::FloorPlanPolicy& m_policy;
    floor_plan::FloorPlanPolicySet* m_editor = nullptr;
    QList<OptionIcon*> m_options;
    QWidget* m_resizeCorner = nullptr;
    QString m_selected;

    enum class Gesture { None, Pending, Pan, MoveShape };
    Gesture m_gesture = Gesture::None;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    QString m_pressedId;
    QPointF m_pressedOrigin; // the pressed shape's view position when the press began
    int m_painted = 0;
};

} // namespace floor_plan_ui
