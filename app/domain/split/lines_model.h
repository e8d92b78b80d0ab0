#pragma once
// Pay by lines: the order shown unit by unit, the units earlier payments settled marked paid, the
// units ticked summed at their discounted prices, and the payment's "origin_paid_lines" built from
// them. The rules are pure functions over the records (pay_lines::); LinesModel holds the state of
// one opening of the tool.

#include "domain/split/tool_payment.h"
#include "domain/split/unit_list_source.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace pay_lines {

// The order's "lines", a line with sub-lines (a room slot, for instance) replaced by its sub-lines;
// package and master product lines stay whole.
QJsonArray splitOrderLines(const QJsonObject& order);

// One unit's amount: a package or master product's "unit_amount_charged" (else its "amount_charged"),
// any other line's "price.amount_charged"; 0 when absent. Pay by lines and the order proof share it.
double unitAmount(const QJsonObject& line);

struct PaidLines
{
    QHash<QString, qint64> quantityByLine; // order line id -> units settled
    int withoutPaidLines = 0;              // payments that settle no line (failed ones included)
};
// What the payments settled: a failed payment settles nothing and counts as carrying no paid lines.
PaidLines parsePaidLines(const QJsonArray& payments);

// One unit row per unit of each split line ("quantity" 1, "selected" false, "is_paid" for the first
// units settled, "amount_charged" the unit amount), lines carrying a coupon left out, unpaid rows
// first.
QJsonArray parseOrderLines(const QJsonArray& splitLines, const PaidLines& paid);

// A unit row's price after line discounts, as an integer text (halves away from zero). A
// "discount_lines" match wins over the "lines_discount" entry.
QString getPriceCharged(const QJsonObject& row, const QJsonArray& linesDiscount, const QJsonArray& discountLines);

// The order's line discounts looked up by line and group, read once, so that pricing thousands of unit
// rows does not scan every discount for each of them. priceCharged(row) is getPriceCharged as cents.
class DiscountIndex
{
public:
    DiscountIndex(const QJsonArray& linesDiscount, const QJsonArray& discountLines);
    qint64 priceCharged(const QJsonObject& row) const;

private:
    struct Hash
    {
        size_t operator()(const QString& key) const noexcept;
    };
    struct PerUnit
    {
        double off = 0;
    };
    QJsonArray m_linesDiscount;
    std::unordered_map<QString, qsizetype, Hash> m_lastByGroup; // "discount_group_uuid" -> last entry
    std::unordered_map<QString, qsizetype, Hash> m_lastByLine;  // "discount_line" -> last entry
    std::unordered_map<QString, PerUnit, Hash> m_perUnit;       // "discount_lines" element "line" -> sum
};

// The "origin_paid_lines" of the ticked rows, one entry per order line in the order first ticked:
// "line", "price", "product", "booking", "quantity", "amount" (undiscounted cents, a number).
QJsonArray buildPaidLines(const QJsonArray& rows, const std::vector<bool>& ticked);

} // namespace pay_lines

class LinesModel : public UnitListSource
{
    Q_OBJECT
public:
    // Reads the order and payments boxes.
    explicit LinesModel(QObject* parent = nullptr);

    const QJsonArray& rows() const override { return m_rows; }
    bool isTicked(int row) const override { return row >= 0 && size_t(row) < m_ticked.size() && m_ticked[size_t(row)]; }
    bool isPaid(int row) const override;
    // The row's price after line discounts, cents.
    qint64 priceAt(int row) const override;
    qint64 totalAmount() const { return m_total; }
    QString buttonText() const;
    int paymentsWithoutPaidLines() const { return m_withoutPaidLines; }
    // "capture" or "payment".
    QString currentStep() const { return m_step; }
    const QJsonObject& order() const override { return m_order; }

    // Ticks or unticks an unpaid row; a paid row changes nothing.
    void toggle(int row) override;
    // Unticks every row.
    void reset();
    // The ticked units as a payment (amount and paid lines), moving to "payment": the amount is the
    // ticked units' sum, decided on the order the rows were read from, which is its basis. Nothing when
    // none is ticked, or when card payments pending take what it would charge (refusal() says why).
    std::optional<ToolPayment> validate();
    // Why the last validation of ticked units opened nothing; empty otherwise.
    QString refusal() const { return m_refusal; }
    // The order's money as the boxes showed it when the rows were read.
    const OrderMoney& basis() const { return m_basis; }
    // What the payment step holds; empty on "capture".
    const std::optional<ToolPayment>& handedOver() const { return m_handed; }
    // Back to the ticks; the rows are read again when the order moved meanwhile.
    void backToCapture();
    // After the panel recorded the payment (it refreshed the boxes first): everything is built again.
    void complete(const QJsonObject& payment);
    // Reads the boxes and builds the rows again, all unticked, back on "capture".
    void reload();
    // The order as read now, when its money differs from the rows' basis. On "capture" the rows, their
    // paid marks and the ticks are read again. On "payment" the hand-over follows it (followHandOver):
    // its amount brought down to the rest to charge when it passes it (handOverMoved, with what the
    // cashier is told), or, with nothing left to charge, the rows read again on "capture"
    // (handOverWithdrawn, with why).
    void followOrder(const OrderMoney& money);

Q_SIGNALS:
    void handOverMoved(const QString& notice);
    void handOverWithdrawn(const QString& reason);

private:
    QJsonObject m_order;
    QJsonArray m_linesDiscount;
    QJsonArray m_discountLines;
    QJsonArray m_rows;
    std::vector<qint64> m_prices;
    std::vector<bool> m_ticked;
    qint64 m_total = 0;
    int m_withoutPaidLines = 0;
    QString m_step = QStringLiteral("capture");
    OrderMoney m_basis;
    std::optional<ToolPayment> m_handed;
    QString m_refusal;
};
