#include "ui/floor_plan/draggable_menu.h"

#include "domain/floor_plan/floor_plan_policy.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/floor_plan/floor_plan_canvas.h"
#include "ui/floor_plan/shape_painter.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace floor_plan_ui {

namespace {

constexpr QSizeF kShape(120, 72);

floor_plan::ShapeLook templateLook()
{
    floor_plan::ShapeLook look;
    look.borderWidth = 2.0;
    return look;
}

} // namespace

DraggableComponent::DraggableComponent(const QString& type, QWidget* parent) : QWidget(parent), m_type(type)
{
    setObjectName(QStringLiteral("floor_plan_palette_") + type);
    ui::plainToolTip(this, type);
    setCursor(Qt::OpenHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize DraggableComponent::sizeHint() const { return kShape.toSize(); }

int DraggableComponent::heightForWidth(int width) const
{
    return width >= kShape.width() ? int(kShape.height()) : int(width * kShape.height() / kShape.width());
}

QMimeData* DraggableComponent::dragData(QPoint point) const
{
    // The copy is dragged at 120 × 72 whatever the item's size: the pointer keeps its share of it.
    const double ratio = kShape.width() / std::min<double>(width(), kShape.width());
    const double left = (width() - std::min<double>(width(), kShape.width())) / 2;
    const QPointF hotSpot((point.x() - left) * ratio, point.y() * ratio);
    auto* data = new QMimeData;
    data->setData(shapeMime, m_type.toUtf8());
    data->setData(hotSpotMime, QStringLiteral("%1,%2").arg(hotSpot.x()).arg(hotSpot.y()).toUtf8());
    return data;
}

void DraggableComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double scale = std::min(1.0, width() / kShape.width());
    painter.translate((width() - kShape.width() * scale) / 2, 0);
    painter.scale(scale, scale);
    paintShape(painter, m_type, kShape, templateLook());
}

void DraggableComponent::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressPoint = event->position().toPoint();
    event->ignore();
}

void DraggableComponent::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint delta = event->position().toPoint() - m_pressPoint;
    // Only a horizontal movement starts a drag: vertical ones belong to the list's scrolling.
    if (!m_pressed || delta.manhattanLength() < QApplication::startDragDistance()
        || std::abs(delta.x()) <= std::abs(delta.y())) {
        event->ignore();
        return;
    }
    m_pressed = false;
    QPixmap copy(kShape.toSize() * devicePixelRatioF());
    copy.setDevicePixelRatio(devicePixelRatioF());
    copy.fill(Qt::transparent);
    {
        QPainter painter(&copy);
        paintShape(painter, m_type, kShape, templateLook());
    }
    QMimeData* data = dragData(m_pressPoint);
    const QStringList hot = QString::fromUtf8(data->data(hotSpotMime)).split(u',');
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(copy);
    drag->setHotSpot(QPointF(hot.value(0).toDouble(), hot.value(1).toDouble()).toPoint());
    drag->exec(Qt::CopyAction);
}

DraggableMenu::DraggableMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("floor_plan_palette"));
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(8, 8, 8, 8);
    list->setSpacing(16);
    for (const QString& type : floor_plan::paletteTypes())
        list->addWidget(new DraggableComponent(type, content));
    list->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::scrollArea(content, {.objectName = QStringLiteral("floor_plan_palette_scroll"),
                                               .horizontal = Qt::ScrollBarAlwaysOff,
                                               .bare = true}));
}

} // namespace floor_plan_ui
