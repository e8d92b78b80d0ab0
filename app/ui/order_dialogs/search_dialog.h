#pragma once
// The search of past orders: a field, a search button and the grid of the orders found; a tap on an
// order's reference makes it the current order and opens it. One layout for every device.
//
//     co_await SearchDialog::present();

#include "domain/orders/order_search.h"
#include "ui/common/json_table_model.h"
#include "ui/common/painted_rows.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QFont>
#include <QJsonArray>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

// The grid's rows: one per search result, in the answer's order, over a JsonListModel of the results;
// the seven cells of orderSearchCells are worked out once per result, when a row is first drawn.
class Orders final : public JsonTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Reference, PlayDate, Type, Customer, Amount, Status, ColumnCount };
    enum Role { LockedRole = JsonListModel::FirstUserRole, BadgeColorRole, RecordRole = JsonListModel::RecordRole };

    explicit Orders(QObject* parent = nullptr);

    // Brings the rows to `results` (in place: rows that did not change are not drawn again).
    void setResults(const QJsonArray& results);
    QJsonArray results() const { return list()->records(); }

    static QString getCustomerType(const QJsonValue& result) { return orderSearchCustomerType(result); }

    // Column titles of more than one word on two lines, for the narrow columns of the phone, where one
    // line is cut at both ends.
    void setTitlesOnTwoLines(bool twoLines) { m_titlesOnTwoLines = twoLines; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant cell(int row, int column, int role) const override;
    void rowsChanged() override { m_cells.clear(); }

private:
    const OrderSearchCells& cellsOf(int row) const;

    mutable std::vector<std::optional<OrderSearchCells>> m_cells;
    bool m_titlesOnTwoLines = false;
};

// Draws a row: centred texts, the reference bold in the primary colour with its lock, the status as a
// rounded badge, a faint blue tint on the first, third, fifth... rows and a line under each row.
class OrderSearchDelegate final : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit OrderSearchDelegate(QObject* parent = nullptr);

    // A status badge drawn in a cell's `inner` box: its font, its box, the text it shows (elided
    // only when even the smallest font cannot hold it) and the room at its sides.
    struct StatusBadge
    {
        QFont font;
        QRect box;
        QString text;
        int side = 0;
    };
    static StatusBadge statusBadge(const QString& text, const QRect& inner);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class SearchDialog final : public SuperDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent = nullptr);

    // Opens the dialog with an empty grid and completes once it has closed.
    static QCoro::Task<void> present();

    QLineEdit* field() const { return m_field; }
    QPushButton* searchButton() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    Orders* orders() const { return m_orders; }

    // The "search.search" button: nothing for an empty field, otherwise the text as typed.
    void search();
    // A tap on row `row`'s reference.
    void openRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Parts
    {
        QWidget* content;
        QLineEdit* field;
        QPushButton* search;
        QTableView* grid;
    };
    static Parts build();
    SearchDialog(Parts parts, QWidget* parent);

    QLineEdit* m_field;
    QPushButton* m_search;
    QTableView* m_grid;
    Orders* m_orders;
};
