#include "ui/floor_plan/floor_plan_canvas.h"

#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"
#include "ui/floor_plan/shape_painter.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGesture>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace floor_plan_ui {

using floor_plan::CanvasComponent;

namespace {

constexpr double kGridStep = 32;
constexpr double kZoomStep = 1.1;

// The resize handle: a transparent 24 × 24 square with a small black square at its centre; dragging
// it grows or shrinks the shape.
class ResizeCorner : public QWidget
{
public:
    ResizeCorner(std::function<void(QPointF)> onDelta, QWidget* parent) : QWidget(parent), m_onDelta(std::move(onDelta))
    {
        setObjectName(QStringLiteral("floor_plan_resize_corner"));
        setFixedSize(24, 24);
        setCursor(Qt::SizeFDiagCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(theme::color(floor_plan_colors::handleOutline), 1));
        p.setBrush(Qt::black);
        p.drawRect(QRectF(8, 8, 8, 8));
    }
    void mousePressEvent(QMouseEvent* event) override { m_last = event->globalPosition(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF delta = event->globalPosition() - m_last;
        m_last = event->globalPosition();
        m_onDelta(delta);
    }

private:
    std::function<void(QPointF)> m_onDelta;
    QPointF m_last;
};

} // namespace

OptionIcon::OptionIcon(char32_t icon, const QString& objectName, QWidget* parent)
    : QAbstractButton(parent), m_glyph(app_icons::glyph(icon))
{
    setObjectName(objectName);
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
}

void OptionIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color(floor_plan_colors::optionIcon));
    p.drawEllipse(rect());
    p.setPen(Qt::white);
    p.setFont(theme::iconFont(20));
    p.drawText(rect(), Qt::AlignCenter, m_glyph);
}

FloorPlanCanvas::FloorPlanCanvas(floor_plan::FloorPlanPolicy& policy, QWidget* parent)
    : QWidget(parent), m_policy(policy), m_editor(dynamic_cast<floor_plan::FloorPlanPolicySet*>(&policy))
{
    setObjectName(QStringLiteral("floor_plan_canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Two fingers pinch to zoom; one finger comes as the mouse.
    grabGesture(Qt::PinchGesture);
    setMinimumSize(200, 200);
    if (m_editor) {
        setAcceptDrops(true);
        struct Option
        {
            char32_t icon;
            const char* name;
        };
        const Option options[] = {{icons::trash, "floor_plan_option_delete"},
                                  {icons::copy, "floor_plan_option_duplicate"},
                                  {app_icons::solid(u"cubes").value_or(icons::table), "floor_plan_option_bind"},
                                  {app_icons::solid(u"iCursor").value_or(icons::pen), "floor_plan_option_rename"}};
        for (const Option& option : options) {
            auto* button = new OptionIcon(option.icon, QString::fromLatin1(option.name), this);
            button->hide();
            m_options.append(button);
        }
        connect(m_options[0], &QAbstractButton::clicked, this, [this] { m_policy.model().remove(m_selected); });
        connect(m_options[1], &QAbstractButton::clicked, this, [this] { m_editor->duplicateSelected(m_selected); });
        connect(m_options[2], &QAbstractButton::clicked, this,
                [this] { Q_EMIT editRequested(m_selected, QStringLiteral("resources")); });
        connect(m_options[3], &QAbstractButton::clicked, this,
                [this] { Q_EMIT editRequested(m_selected, QStringLiteral("name")); });
        m_resizeCorner = new ResizeCorner([this](QPointF delta) { m_editor->resize(m_selected, delta); }, this);
        m_resizeCorner->hide();
    }
    auto refresh = [this] {
        placeDecorations();
        update();
    };
    connect(&m_policy.model(), &floor_plan::CanvasModel::componentChanged, this, refresh);
    connect(&m_policy.model(), &floor_plan::CanvasModel::structureChanged, this, refresh);
    connect(&m_policy.state(), &floor_plan::CanvasState::changed, this, refresh);
}

QWidget* FloorPlanCanvas::optionButton(const QString& name) const
{
    for (auto* button : m_options)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

QRectF FloorPlanCanvas::viewRect(const QString& id) const
{
    const auto* c = m_policy.model().component(id);
    if (!c)
        return {};
    const auto& s = m_policy.state();
    return QRectF(s.toView(c->position), c->size * s.scale());
}

void FloorPlanCanvas::placeDecorations()
{
    if (!m_editor)
        return;
    m_selected = m_editor->selected();
    const bool shown = !m_selected.isEmpty();
    for (auto* button : m_options)
        button->setVisible(shown);
    m_resizeCorner->setVisible(shown);
    if (!shown)
        return;
    const QRectF rect = viewRect(m_selected);
    // Fixed screen offsets: the row sits 24 left of and 48 above the shape's corner at any zoom.
    QPoint at = (rect.topLeft() + QPointF(-24, -48)).toPoint();
    for (auto* button : m_options) {
        button->move(at);
        button->raise();
        at.rx() += 40 + 12;
    }
    m_resizeCorner->move((rect.bottomRight() - QPointF(12, 12)).toPoint());
    m_resizeCorner->raise();
}

void FloorPlanCanvas::paintGrid(QPainter& painter) const
{
    const auto& s = m_policy.state();
    const double step = kGridStep * s.scale();
    if (step < 2)
        return;
    painter.setPen(QPen(theme::color(floor_plan_colors::grid), std::min(s.scale(), 1.0)));
    const double x0 = std::fmod(s.position().x(), step);
    const double y0 = std::fmod(s.position().y(), step);
    for (double x = x0 < 0 ? x0 + step : x0; x < width(); x += step)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = y0 < 0 ? y0 + step : y0; y < height(); y += step)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void FloorPlanCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const auto& s = m_policy.state();
    painter.fillRect(event->rect(), QColor::fromRgba(s.background()));
    if (m_policy.editable())
        paintGrid(painter);
    const QRectF visible = QRectF(event->rect()).adjusted(-2, -2, 2, 2);
    const auto& components = m_policy.model().components();
    std::vector<const CanvasComponent*> order;
    order.reserve(components.size());
    for (const auto& c : components) {
        const QRectF rect(s.toView(c.position), c.size * s.scale());
        if (rect.intersects(visible))
            order.push_back(&c);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->z < b->z; });
    m_painted = 0;
    for (const auto* c : order) {
        const auto look = m_policy.body(*c);
        if (!look)
            continue;
        painter.save();
        painter.translate(s.toView(c->position));
        painter.scale(s.scale(), s.scale());
        paintShape(painter, c->type, c->size, *look);
        painter.restore();
        ++m_painted;
    }
}

void FloorPlanCanvas::measureLabels()
{
    for (const auto& c : m_policy.model().components()) {
        auto* shape = m_policy.model().component(c.id);
        const auto look = m_policy.body(*shape);
        shape->labelSize = look ? labelBlockSize(shape->type, shape->size, *look) : QSizeF();
    }
}

void FloorPlanCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    measureLabels();
    m_pressPoint = m_lastPoint = event->position();
    m_pressedId = m_policy.model().hitTest(m_policy.state().toCanvas(m_pressPoint));
    m_gesture = Gesture::Pending;
    if (!m_pressedId.isEmpty())
        m_pressedOrigin = viewRect(m_pressedId).topLeft();
}

void FloorPlanCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_gesture == Gesture::None)
        return;
    const QPointF point = event->position();
    if (m_gesture == Gesture::Pending) {
        if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        if (!m_pressedId.isEmpty() && m_policy.movesComponents()) {
            m_gesture = Gesture::MoveShape;
            m_policy.onComponentDragStart(m_pressedId, m_pressPoint - m_pressedOrigin);
        } else {
            m_gesture = Gesture::Pan;
        }
    }
    if (m_gesture == Gesture::MoveShape)
        m_policy.onComponentDragUpdate(m_pressedId, point - m_pressedOrigin);
    else
        m_policy.state().panBy(point - m_lastPoint);
    m_lastPoint = point;
}

void FloorPlanCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::None)
        return;
    const Gesture gesture = m_gesture;
    m_gesture = Gesture::None;
    if (gesture != Gesture::Pending)
        return;
    // A tap: the policy may open a dialog or leave the page, so nothing of this view is used after.
    if (m_pressedId.isEmpty())
        m_policy.onCanvasTap();
    else
        m_policy.onComponentTap(m_pressedId);
}

void FloorPlanCanvas::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    m_policy.state().zoomAround(event->position(), steps > 0 ? kZoomStep : 1.0 / kZoomStep);
    event->accept();
}

bool FloorPlanCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                m_policy.state().zoomAround(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_policy.state().zoomAround(gesture->position(), 1.0 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

void FloorPlanCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_editor && event->mimeData()->hasFormat(shapeMime))
        event->acceptProposedAction();
}

void FloorPlanCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_editor && event->mimeData()->hasFormat(shapeMime))
        event->acceptProposedAction();
}

void FloorPlanCanvas::dropEvent(QDropEvent* event)
{
    if (!m_editor || !event->mimeData()->hasFormat(shapeMime))
        return;
    const QString type = QString::fromUtf8(event->mimeData()->data(shapeMime));
    if (!floor_plan::paletteTypes().contains(type))
        return;
    const QStringList hot = QString::fromUtf8(event->mimeData()->data(hotSpotMime)).split(u',');
    const QPointF hotSpot = hot.size() == 2 ? QPointF(hot[0].toDouble(), hot[1].toDouble()) : QPointF();
    // The dragged copy's top-left corner, in this view's coordinates.
    m_editor->drop(floor_plan::paletteTemplate(type), event->position() - hotSpot);
    event->acceptProposedAction();
}

} // namespace floor_plan_ui
