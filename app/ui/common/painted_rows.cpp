#include "ui/common/painted_rows.h"

#include "ui/common/json_list_model.h"
#include "ui/common/touch_scroll.h"

#include <QListView>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double kGolden = 1.618;
} // namespace

PaintedRowDelegate::PaintedRowDelegate(QObject* parent, QSize rowSize) : QStyledItemDelegate(parent), m_rowSize(rowSize)
{}

void PaintedRowDelegate::setRowSize(QSize size)
{
    if (size == m_rowSize)
        return;
    m_rowSize = size;
    // Views lay their items out again on this signal (the index is not looked at).
    Q_EMIT sizeHintChanged(QModelIndex());
}

void PaintedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    paintRow(*painter, option, index);
    painter->restore();
}

QSize PaintedRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return m_rowSize; }

QJsonObject PaintedRowDelegate::record(const QModelIndex& index)
{
    return index.data(JsonListModel::RecordRole).toJsonObject();
}

namespace ui {

void setUpTileGrid(QListView* view)
{
    view->setViewMode(QListView::IconMode);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::touchScroll(view);
}

void fitTiles(QListView* view, PaintedRowDelegate* delegate, int columns, int spacing, int minWidth)
{
    const int width = view->viewport()->width() - spacing;
    const int tileWidth = std::max(minWidth, (width - spacing * columns) / columns);
    const int tileHeight = int(tileWidth / kGolden);
    delegate->setRowSize(QSize(tileWidth, tileHeight));
    view->setGridSize(QSize(tileWidth + spacing, tileHeight + spacing));
}

} // namespace ui
