#pragma once
// A table of records over a JsonListModel: the list keeps the records (matched by key, updated in
// place, loads tagged), the table shows columns of them and follows every change of the list with the
// same signals, so a table view keeps its scroll position and repaints only the rows that changed.
// A subclass says what a cell shows:
//
//     class Orders final : public JsonTableModel
//     {
//         QVariant cell(int row, int column, int role) const override;
//     };
//     orders->list()->setRecords(results);

#include "ui/common/json_list_model.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>

class JsonTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit JsonTableModel(int columns, QObject* parent = nullptr);
    ~JsonTableModel() override;

    JsonListModel* list() const { return m_list; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // JsonListModel::RecordRole gives the row's record in every column; other roles come from cell().
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    virtual QVariant cell(int row, int column, int role) const = 0;
    // The list's rows changed (added, removed, moved or updated): what a subclass worked out from them
    // is stale. Called before the views hear of the change.
    virtual void rowsChanged() {}

private:
    JsonListModel* m_list;
    int m_columns;
    // Across a layout change of the list: our persistent indexes and where their rows were.
    QModelIndexList m_persistent;
    QList<QPersistentModelIndex> m_persistentRows;
};
