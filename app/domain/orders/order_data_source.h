#pragma once
// The rows of the order list: one row per kept listing entry, in the same order, each a list of named
// cells built once when the source is made. The grid shows the cells' values and sorts by their keys;
// the entry behind a row (for its lock, its customer, its order to open) is the entry at the row's
// position.

#include "core/device.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

struct OrderListCell
{
    QString column;
    QVariant value; // what the grid shows (a formatted text for amounts and dates)
    // What a sort compares, when it is not the value: amounts in cents, dates as milliseconds since the
    // epoch (no date sorts before any date), the customer's name without the observations above it.
    QVariant sortKey = {};
};

struct OrderListColumn
{
    QString name;
    QString headerKey; // translation key of the header
};

class OrderDataSource
{
public:
    OrderDataSource() = default;
    // `now` is the moment the relative "updated_at" texts count from.
    OrderDataSource(const QJsonArray& entries, Layout layout, const QDateTime& now);

    // The columns of a layout, in order.
    static const QList<OrderListColumn>& columns(Layout layout);

    Layout layout() const { return m_layout; }
    qsizetype rowCount() const { return m_rows.size(); }
    const QList<OrderListCell>& row(qsizetype index) const { return m_rows.at(index); }
    // The value of `column` in row `index` (an invalid value when the row has no such cell).
    QVariant cell(qsizetype index, const QString& column) const;
    // The key a sort of `column` compares for row `index`: the cell's sort key, else its value.
    QVariant sortKey(qsizetype index, const QString& column) const;
    // The entry behind row `index` (an empty object out of range).
    QJsonObject entry(qsizetype index) const;
    const QJsonArray& entries() const { return m_entries; }

private:
    Layout m_layout = Layout::Phone;
    QJsonArray m_entries;
    QList<QList<OrderListCell>> m_rows;
};
