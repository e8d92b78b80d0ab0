#include "ui/orders/order_list_model.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "domain/order/order_lines.h"
#include "domain/orders/order_search.h"

namespace {

using namespace Qt::StringLiterals;

} // namespace

OrderListModel::OrderListModel(QObject* parent) : QAbstractTableModel(parent) {}

void OrderListModel::setSource(const OrderDataSource& source)
{
    beginResetModel();
    m_source = source;
    m_layout = source.layout();
    endResetModel();
}

int OrderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_source.rowCount());
}

int OrderListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(OrderDataSource::columns(m_layout).size());
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const QString column = OrderDataSource::columns(m_layout).at(index.column()).name;
    const QVariant value = m_source.cell(index.row(), column);
    switch (role) {
    case Qt::DisplayRole:
        if (column == u"missingPayment")
            return formatCurrency(value.toDouble());
        if (column == u"status")
            return getOrderStatusTranslated(value.toString());
        if (column == u"customer")
            return getInString(m_source.entry(index.row()), u"customer.user.name.full");
        return value.toString();
    case SortRole:
        return m_source.sortKey(index.row(), column);
    case ColumnNameRole:
        return column;
    case Qt::ForegroundRole:
        if (column == u"reference")
            return QVariant::fromValue(app_colors::primary);
        if (column == u"missingPayment")
            return QVariant::fromValue(value.toDouble() > 0 ? app_colors::primary : app_colors::white);
        if (column == u"status")
            return QVariant::fromValue(app_colors::black);
        return QVariant::fromValue(app_colors::white);
    case LockedRole:
        return column == u"reference" && getIn(m_source.entry(index.row()), u"locked") == QJsonValue(true);
    case BadgeColorRole:
        return column == u"status" ? QVariant::fromValue(orderStatusBadgeColor(value.toString())) : QVariant();
    case FirstLineRole:
        return column == u"customer" ? getInString(m_source.entry(index.row()), u"pos_observations") : QString();
    case Qt::TextAlignmentRole:
        return column == u"customer" ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant OrderListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return i18n(OrderDataSource::columns(m_layout).at(section).headerKey);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == ColumnNameRole)
        return OrderDataSource::columns(m_layout).at(section).name;
    return {};
}

Qt::ItemFlags OrderListModel::flags(const QModelIndex& index) const
{
    // Rows cannot be selected or edited; cells can still be the current one for the keyboard.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

OrderListSortProxy::OrderListSortProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(OrderListModel::SortRole);
    setDynamicSortFilter(false);
}

void OrderListSortProxy::cycle(int column)
{
    if (column != m_column) {
        m_column = column;
        m_order = Qt::AscendingOrder;
    } else if (m_order == Qt::AscendingOrder) {
        m_order = Qt::DescendingOrder;
    } else {
        m_column = -1;
        m_order = Qt::AscendingOrder;
    }
    sort(m_column, m_order);
}

QVariant OrderListSortProxy::data(const QModelIndex& index, int role) const
{
    // Stripes follow the rows as the grid shows them, sorted or not.
    if (role == OrderListModel::StripeRole)
        return QVariant::fromValue(index.row() % 2 == 0 ? row_colors::stripe : Argb(0));
    return QSortFilterProxyModel::data(index, role);
}
