#pragma once
// The order's line list: one row per display line (only the rows in view are drawn, so long orders
// stay smooth), the total and the VAT rows under it. The large order screen gives a selected line and
// a tap callback; the phone screen's swipe form lets one row at a time open its actions (remove,
// discount, edit) by a swipe or a tap.

#include "ui/common/touch_scroll.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class JsonListModel;
class PaintedOrderLines;
class QLabel;
class QListView;
class QVBoxLayout;
struct OrderRowText;

struct OrderResumeDetailsOptions
{
    QJsonObject order;
    QJsonObject lineSelected;
    // The swipe form: rows open their actions.
    bool editable = false;
    // A plain tap gives an empty action; the swipe actions give "remove", "discount" or "edit".
    std::function<void(QJsonObject line, QString action)> onLineAction;
    // A list that only shows its rows and takes taps (no selection, no swipe form, no keyboard): one
    // widget lays out and paints the rows, with the same looks, and scrolls them by drag and wheel.
    // Far lighter to make, for a screen that makes one per order card; view() is null then.
    bool paintedRows = false;
};

class OrderResumeDetails : public QWidget
{
    Q_OBJECT
public:
    explicit OrderResumeDetails(OrderResumeDetailsOptions options, QWidget* parent = nullptr);
    ~OrderResumeDetails() override;

    // Updates the rows in place (a row keeps its place when its line is still there).
    void setOrder(const QJsonObject& order);
    void setSelectedLine(const QJsonObject& line);

    QListView* view() const { return m_view; }
    // The widget showing the rows, in either form.
    QWidget* rows() const;
    // The row whose actions are open in the swipe form; -1 when none.
    int openRow() const { return m_openRow; }
    void setOpenRow(int row);
    // The actions a row offers in the swipe form, in order.
    QStringList rowActions(int row) const;

    // Used by the row painter.
    const OrderRowText& rowText(int row) const;
    bool rowSelected(int row) const;
    // How far a row's sub-rows are scrolled sideways (0 until a drag moves them; a new order resets).
    int subRowsOffset(int row) const;
    void setSubRowsOffset(int row, int offset);
    // The sub-rows of `row` (drawn in `rowRect`) when `point` is on them and they run past their box.
    std::optional<ui::SidewaysRow> sidewaysRowAt(int row, QRect rowRect, QPoint point) const;
    bool swipeForm() const;
    void tapRow(int row, QPoint position, int rowWidth);

private:
    void refreshFooter();
    void updateRows();
    QJsonObject lineAt(int row) const;
    bool locked() const;
    bool publicExpiring() const;

    OrderResumeDetailsOptions m_options;
    JsonListModel* m_model = nullptr;
    QListView* m_view = nullptr;
    // The painted form's rows (see paintedRows).
    PaintedOrderLines* m_painted = nullptr;
    QJsonArray m_lines;
    QLabel* m_total = nullptr;
    QVBoxLayout* m_taxes = nullptr;
    // The footer's rows of taxes, one per tax of the order shown.
    struct TaxRow
    {
        QWidget* row = nullptr;
        QLabel* caption = nullptr;
        QLabel* amount = nullptr;
    };
    QList<TaxRow> m_taxRows;
    QList<OrderRowText> m_texts;
    QHash<int, int> m_subOffsets;
    int m_openRow = -1;
};
