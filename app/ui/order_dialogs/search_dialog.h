#pragma once
// The search of past orders: a field, a search button and the grid of the orders found; a tap on an
// order's reference makes it the current order and opens it. One layout for every device.
//
//     co_await SearchDialog::present();

#include "domain/orders/order_search.h"
#include "ui/common/super_dialog.h"

#include <QAbstractTableModel>
#include <QCoroTask>
#include <QFont>
#include <QJsonArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;
class QPushButton;
class QTableView;

// The grid's rows: one per search result, in the answer's order, with the seven cells of
// orderSearchCells worked out once per result.
class Orders final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Reference, PlayDate, Type, Customer, Amount, Status, ColumnCount };
    enum Role { LockedRole = Qt::UserRole + 1, BadgeColorRole, RecordRole };

    explicit Orders(QObject* parent = nullptr);

    // Replaces every row.
    void setResults(const QJsonArray& results);
    const QJsonArray& results() const { return m_results; }

    static QString getCustomerType(const QJsonValue& result) { return orderSearchCustomerType(result); }

    // Column titles of more than one word on two lines, for the narrow columns of the phone, where one
    // line is cut at both ends.
    void setTitlesOnTwoLines(bool twoLines) { m_titlesOnTwoLines = twoLines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QJsonArray m_results;
    QList<OrderSearchCells> m_cells;
    bool m_titlesOnTwoLines = false;
};

// Draws a row: centred texts, the reference bold in the primary colour with its lock, the status as a
// rounded badge, a faint blue tint on the first, third, fifth... rows and a line under each row.
class OrderSearchDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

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
    quint64 m_generation = 0;
};
