#pragma once
// The base of every painted list of records: a delegate whose rows (or tiles) all have one size and
// are drawn from the model's roles, the painter saved and restored around each. Lists of server
// records pair it with a JsonListModel (app/ui/common/json_list_model.h):
//
//     class TagDelegate final : public PaintedRowDelegate
//     {
//         void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
//         override;
//     };
//     view->setModel(model); // a JsonListModel
//     view->setItemDelegate(new TagDelegate(view));

#include <QJsonObject>
#include <QSize>
#include <QStyledItemDelegate>

class QListView;

class PaintedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PaintedRowDelegate(QObject* parent = nullptr, QSize rowSize = {80, 48});

    // Every row's size; a change lays the views out again.
    void setRowSize(QSize size);
    QSize rowSize() const { return m_rowSize; }

    // Saves the painter, paints the row and restores it: a row leaves no pen, font or hint behind.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const final;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The record a row shows (JsonListModel's RecordRole); empty for other models.
    static QJsonObject record(const QModelIndex& index);

protected:
    virtual void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;

private:
    QSize m_rowSize;
};

namespace ui {

// A wrapping grid of painted tiles over a list view: no frame, no selection, no editing, vertical touch
// scroll, a transparent background.
void setUpTileGrid(QListView* view);
// The tile size of a grid of `columns` tiles per row at the golden ratio in the view's width, with
// `spacing` between them and never narrower than `minWidth`; sets the view's grid and the delegate's
// row size.
void fitTiles(QListView* view, PaintedRowDelegate* delegate, int columns, int spacing, int minWidth);

} // namespace ui
