#include "ui/live/card_grid_view.h"

#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The cells are the cards' room: the delegate paints nothing and gives every row the grid's size.
class CellDelegate final : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

    // A card fills its cell's item, placed again by the view at every layout of its rows: the place
    // is the item's rect, not the text area a style works out from the font.
    void updateEditorGeometry(QWidget* card, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        card->setGeometry(option.rect);
    }

protected:
    void paintRow(QPainter&, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};

} // namespace

CardGridView::CardGridView(JsonListModel* model, Factory factory, CardGridOptions options, QWidget* parent)
    : CardGridView(
        model, [factory = std::move(factory)](const QJsonObject& record, QWidget*) { return factory(record); }, options,
        parent)
{}

CardGridView::CardGridView(JsonListModel* model, PlacedFactory factory, CardGridOptions options, QWidget* parent)
    : QListView(parent), m_model(model), m_factory(std::move(factory)), m_options(options)
{
    setObjectName(u"cardGrid"_s);
    ui::setUpTileGrid(this);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    if (m_options.columns == 0) {
        setFlow(QListView::LeftToRight);
        setWrapping(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new CellDelegate(this));
    setModel(model);
    if (!model->parent())
        model->setParent(this);
    // A changed record gets a new card; new rows get theirs when in sight.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            if (indexWidget(m_model->index(row)))
                setIndexWidget(m_model->index(row), nullptr);
        scheduleUpdate();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &CardGridView::scheduleUpdate);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CardGridView::scheduleUpdate);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CardGridView::scheduleUpdate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CardGridView::scheduleUpdate);
    connect(model, &QAbstractItemModel::modelReset, this, &CardGridView::scheduleUpdate);
    fitCells();
    scheduleUpdate();
}

QWidget* CardGridView::cardAt(int row) const { return indexWidget(m_model->index(row)); }

int CardGridView::builtCards() const
{
    int built = 0;
    for (int row = 0; row < m_model->count(); ++row)
        built += indexWidget(m_model->index(row)) ? 1 : 0;
    return built;
}

void CardGridView::fitCells()
{
    const int spacing = m_options.spacing;
    QSize cell;
    if (m_options.columns > 0) {
        const int room = viewport()->width() - spacing;
        const int columns = qBound(1, room / qMax(1, m_options.minCellWidth), m_options.columns);
        const int width = qMax(m_options.minCellWidth / 2, room / columns);
        cell = {width, m_options.cellHeight + spacing};
    } else {
        cell = {m_options.cellWidth + spacing, qMax(120, viewport()->height())};
    }
    if (cell != gridSize()) {
        setGridSize(cell);
        if (auto* delegate = qobject_cast<PaintedRowDelegate*>(itemDelegate()))
            delegate->setRowSize(cell - QSize(spacing, spacing));
    }
}

void CardGridView::scheduleUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        updateCards();
    });
}

void CardGridView::updateCards()
{
    const QRect sight = viewport()->rect();
    // A screen's worth on each side is kept, so a short scroll does not rebuild.
    const QRect kept = sight.adjusted(-sight.width(), -sight.height(), sight.width(), sight.height());
    for (int row = 0; row < m_model->count(); ++row) {
        const QModelIndex index = m_model->index(row);
        // The item's rect, the spacing already left out: where the view places the card at every
        // layout of its rows (CellDelegate).
        const QRect cell = visualRect(index);
        QWidget* card = indexWidget(index);
        if (!cell.intersects(kept)) {
            if (card)
                setIndexWidget(index, nullptr);
            continue;
        }
        if (!card && cell.intersects(sight)) {
            card = m_factory(m_model->record(row), viewport());
            if (!card)
                continue;
            // Placed before it is shown, so that it is laid out once, at its size: shown unplaced it
            // would be laid out at its own preferred size first, then again in its cell.
            card->setGeometry(cell);
            setIndexWidget(index, card);
        }
        if (card)
            card->setGeometry(cell);
    }
}

void CardGridView::dropCard(int row)
{
    const QModelIndex index = m_model->index(row);
    if (!indexWidget(index))
        return;
    setIndexWidget(index, nullptr);
    scheduleUpdate();
}

void CardGridView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitCells();
    scheduleUpdate();
}

void CardGridView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    scheduleUpdate();
}
