#pragma once
// The view of pay by lines over LinesModel (domain/split): the order unit by unit in a painted list
// (only rows in view are drawn, so a big order opens at once), ticks summed on the validate button,
// then the payment of the ticked units through `FreeAmount`, which carries them as paid lines. The
// rows are read again whenever the order's money changes under them.

#include "ui/order/order_row_text.h"

#include <QJsonArray>
#include <QListView>
#include <QWidget>

#include <optional>
#include <vector>

class ButtonValidateAmount;
class LinesModel;
struct ToolPayment;
class UnitListSource;
class QLabel;
class QStackedWidget;

// The unit rows of any unit source (pay by lines, the order proof): a checkbox for an unpaid unit, the
// line's title and detail, the unit's price after line discounts (the undiscounted one struck through
// beside it); a paid unit dimmed, without a box.
class LineUnitList : public QListView
{
    Q_OBJECT
public:
    explicit LineUnitList(UnitListSource* model, QWidget* parent = nullptr);
    ~LineUnitList() override;

    UnitListSource* linesModel() const { return m_model; }
    // The row's texts, worked out the first time the row is drawn.
    const OrderRowText& rowText(int row) const;

private:
    void rebuild();

    UnitListSource* m_model;
    mutable std::vector<std::optional<OrderRowText>> m_texts;
};

// Pay by lines: the unit rows of the order, ticked, paid with the lines they settle.
class Lines : public QWidget
{
    Q_OBJECT
public:
    explicit Lines(QWidget* parent = nullptr);

    LinesModel* model() const { return m_model; }

private:
    void refresh();
    void showPayment(const ToolPayment& payment);

    LinesModel* m_model;
    QStackedWidget* m_steps;
    QWidget* m_capture;
    QWidget* m_payment;
    QLabel* m_warning;
    ButtonValidateAmount* m_validate;
};
