#include "ui/common/json_table_model.h"

JsonTableModel::JsonTableModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), m_list(new JsonListModel(this)), m_columns(columns)
{
    connect(m_list, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(m_list, &QAbstractItemModel::rowsInserted, this, [this] {
        rowsChanged();
        endInsertRows();
    });
    connect(m_list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, [this] {
        rowsChanged();
        endRemoveRows();
    });
    connect(m_list, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                beginMoveRows({}, first, last, {}, to);
            });
    connect(m_list, &QAbstractItemModel::rowsMoved, this, [this] {
        rowsChanged();
        endMoveRows();
    });
    connect(m_list, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        rowsChanged();
        Q_EMIT dataChanged(index(from.row(), 0), index(to.row(), m_columns - 1));
    });
    connect(m_list, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        m_persistent = persistentIndexList();
        m_persistentRows.clear();
        for (const QModelIndex& index : std::as_const(m_persistent))
            m_persistentRows.append(QPersistentModelIndex(m_list->index(index.row())));
    });
    connect(m_list, &QAbstractItemModel::layoutChanged, this, [this] {
        rowsChanged();
        for (qsizetype i = 0; i < m_persistent.size(); ++i)
            changePersistentIndex(m_persistent[i], index(m_persistentRows[i].row(), m_persistent[i].column()));
        m_persistent.clear();
        m_persistentRows.clear();
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    });
    connect(m_list, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
        rowsChanged();
        endResetModel();
    });
}

JsonTableModel::~JsonTableModel() = default;

int JsonTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list->count(); }

int JsonTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant JsonTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_list->count() || index.column() >= m_columns)
        return {};
    if (role == JsonListModel::RecordRole)
        return QVariant::fromValue(m_list->record(index.row()));
    return cell(index.row(), index.column(), role);
}
