#include "ui/catalogue/catalogue_grid_view.h"

#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/catalogue/grid_layouts_model.h"
#include "domain/order/order_requests.h"
#include "ui/catalogue/grid_card.h"
#include "ui/common/touch_scroll.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
constexpr double kGolden = 1.618;
// How much of a disabled tile shows over the background.
constexpr double kDisabledOpacity = 0.35;
} // namespace

CatalogueGridView::CatalogueGridView(GridArrangement arrangement, QWidget* parent)
    : QAbstractScrollArea(parent), m_arrangement(arrangement)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    ui::touchScroll(this);
    // Tiles that need an order come alive when one is opened, and look disabled again when it is left.
    // The order box changes many times per order (every fetch writes it); the tiles are drawn again
    // only when an order is opened or left.
    m_orderOpen = !currentOrderId().isEmpty();
    connect(&orderBox(), &Box::changed, this, [this] {
        const bool open = !currentOrderId().isEmpty();
        if (open == m_orderOpen)
            return;
        m_orderOpen = open;
        viewport()->update();
    });
}

void CatalogueGridView::setTiles(std::vector<GridTile> tiles)
{
    m_tiles = std::move(tiles);
    m_pressed = -1;
    relayout();
    viewport()->update();
}

void CatalogueGridView::relayout()
{
    const int margin = m_arrangement.margin;
    const int spacing = m_arrangement.spacing;
    const int columns = std::max(1, m_arrangement.columns);
    const double width = std::max(1, viewport()->width() - 2 * margin);
    const double column = (width - spacing * (columns - 1)) / columns;
    m_rects.clear();
    m_rects.reserve(m_tiles.size());
    double bottom = 0;
    if (m_arrangement.staggered) {
        // Positions in cell units; a cell is one column wide and as high, spacing included.
        std::vector<std::pair<int, double>> spans;
        spans.reserve(m_tiles.size());
        for (const GridTile& tile : m_tiles)
            spans.emplace_back(tile.columns, tile.cells);
        const std::vector<grid_layouts::TilePlace> places = grid_layouts::packStaggered(spans, columns);
        const double step = column + spacing;
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            const int span = std::clamp(m_tiles[i].columns, 1, columns);
            const QRectF rect(margin + places[i].column * step, margin + places[i].top * step, span * step - spacing,
                              std::max(1.0, m_tiles[i].cells * step - spacing));
            m_rects.push_back(rect);
            bottom = std::max(bottom, rect.bottom());
        }
    } else {
        const double height = column / kGolden;
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            const int row = int(i) / columns;
            const int col = int(i) % columns;
            const QRectF rect(margin + col * (column + spacing), margin + row * (height + spacing), column, height);
            m_rects.push_back(rect);
            bottom = std::max(bottom, rect.bottom());
        }
    }
    m_contentHeight = int(std::ceil(bottom)) + margin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
}

QRect CatalogueGridView::tileRect(int index) const
{
    if (index < 0 || size_t(index) >= m_rects.size())
        return {};
    return m_rects[size_t(index)].translated(0, -verticalScrollBar()->value()).toAlignedRect();
}

int CatalogueGridView::tileAt(QPoint point) const
{
    const QPointF content(point.x(), point.y() + verticalScrollBar()->value());
    for (size_t i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(content))
            return int(i);
    return -1;
}

int CatalogueGridView::indexOf(const QString& id) const
{
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].id == id)
            return int(i);
    return -1;
}

bool CatalogueGridView::tileDisabled(int index) const
{
    if (index < 0 || size_t(index) >= m_tiles.size())
        return false;
    return tapNeedsOrder(m_tiles[size_t(index)].tap) && currentOrderId().isEmpty();
}

void CatalogueGridView::tapTile(int index)
{
    if (index < 0 || size_t(index) >= m_tiles.size())
        return;
    const GridTile tile = m_tiles[size_t(index)];
    if (tile.placeholder || tile.tap == GridTap::None || tileDisabled(index))
        return;
    if (!stockNeedsConfirmation(tile.card)) {
        Q_EMIT tileTapped(tile);
        return;
    }
    runFor(
        this, confirmTap(tile.card),
        [this, tile](bool goOn) {
            if (goOn)
                Q_EMIT tileTapped(tile);
        },
        "stock confirmation");
}

void CatalogueGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const QRectF visible = QRectF(event->rect()).translated(0, offset);
    const bool displayName = displayProductNameSetting();
    painter.translate(0, -offset);
    for (size_t i = 0; i < m_rects.size(); ++i) {
        if (!m_rects[i].intersects(visible) || m_tiles[i].placeholder)
            continue;
        const bool disabled = tileDisabled(int(i));
        if (disabled)
            painter.setOpacity(kDisabledOpacity);
        paintGridCard(painter, m_rects[i], m_tiles[i].card, displayName);
        if (disabled)
            painter.setOpacity(1.0);
    }
}

void CatalogueGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CatalogueGridView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? tileAt(event->position().toPoint()) : -1;
    QAbstractScrollArea::mousePressEvent(event);
}

void CatalogueGridView::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = tileAt(event->position().toPoint());
    const int pressed = m_pressed;
    m_pressed = -1;
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && index >= 0 && index == pressed)
        tapTile(index);
}
