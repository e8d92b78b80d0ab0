#pragma once
// The cash register's grids: the movements of a location, and the close of day's payments and orders
// (not the order search's `Orders`). Each is a JsonTableModel whose cells are texts; one painted
// delegate draws them centred, every other row tinted, and a movement's amount in its coloured box.

#include "ui/common/json_table_model.h"
#include "ui/common/painted_rows.h"

#include <QStringList>

#include <optional>
#include <vector>

class QTableView;

// A table whose cells are the texts of its record, worked out once per row when the row is first drawn
// and dropped when the rows change.
class CashTextTable : public JsonTableModel
{
    Q_OBJECT
public:
    using JsonTableModel::JsonTableModel;

protected:
    virtual QStringList texts(const QJsonObject& record) const = 0;
    const QStringList& textsOf(int row) const;
    void rowsChanged() override { m_texts.clear(); }

private:
    mutable std::vector<std::optional<QStringList>> m_texts;
};

// The movements grid: date and author, amount (with its type), mode, destination, order, description.
class PaymentStorageMovements final : public CashTextTable
{
    Q_OBJECT
public:
    enum Column { CreatedOn, Amount, PaymentMode, To, Order, Description, ColumnCount };
    enum Role { TypeRole = JsonListModel::FirstUserRole + 40 };

    explicit PaymentStorageMovements(QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of a movement's cells, in column order.
    static QStringList cells(const QJsonObject& movement);

protected:
    QVariant cell(int row, int column, int role) const override;
    QStringList texts(const QJsonObject& record) const override { return cells(record); }
};

namespace close_day {

class Payments final : public CashTextTable
{
    Q_OBJECT
public:
    enum Column { Balance, CreatedOn, Order, Customer, Amount, Mode, Status, ColumnCount };
    explicit Payments(QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QStringList cells(const QJsonObject& payment);

protected:
    QVariant cell(int row, int column, int role) const override;
    QStringList texts(const QJsonObject& record) const override { return cells(record); }
};

class Orders final : public CashTextTable
{
    Q_OBJECT
public:
    enum Column { Date, Reference, PlayDate, Type, Customer, Amount, Status, ColumnCount };
    explicit Orders(QObject* parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    static QString getCustomerType(const QJsonObject& order);
    static QStringList cells(const QJsonObject& order);

protected:
    QVariant cell(int row, int column, int role) const override;
    QStringList texts(const QJsonObject& record) const override { return cells(record); }
};

} // namespace close_day

// Centred texts, even rows tinted; the movements' amount in a box green for "in", red for "out", blue
// otherwise; the order reference in the primary colour.
class CashGridDelegate final : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit CashGridDelegate(QObject* parent = nullptr);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A grid view as the cash register's pages show them: columns sharing the width, no selection.
QTableView* cashGrid(const QString& objectName, QAbstractItemModel* model, int rowHeight = 56);
