#pragma once
// The order proof: a printed copy of the current order marked as a proof, either of ticked units with
// their own total and tax table ("lines"), or of the whole order with a free text ("custom"). The
// rules are pure functions over the order record; `printOrderProof` does the printing after the
// dialog has closed, from values captured when the user pressed print.

#include "domain/split/lines_model.h"
#include "domain/split/unit_list_source.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <vector>

namespace proof {

// Every unit of the order's split lines (`pay_lines::splitOrderLines`): a copy of its line per unit
// with "selected" and "is_paid" false, "quantity" 1 and "amount_charged" the unit amount
// (`pay_lines::unitAmount`), in the lines' order.
QJsonArray units(const QJsonObject& order);

// What one ticked unit counts for: its "unit_amount_charged" less the absolute "unit_amount_charged"
// of every "discount_lines" item naming its "_id".
qint64 unitTotal(const QJsonObject& unit, const QJsonArray& discountLines);
// The ticked units' total, in cents.
qint64 total(const QJsonArray& units, const QJsonArray& discountLines);
// The ticked units' tax table: each unit's "unit_taxes" entry less the "unit_amount" and
// "unit_amount_tax" of every matching discount item, entries of one "tax_percent" summed, in order of
// first appearance ({"amount", "amount_tax", "tax_percent"}).
QJsonArray taxes(const QJsonArray& units, const QJsonArray& discountLines);

// What the print button captured.
struct Request
{
    QJsonObject order;        // the order record as the dialog read it
    bool lineDetails = false; // the detailed proof
    QJsonArray ticked;        // the ticked units, in list order (detailed proof)
    QString text;             // the proof text as typed
};

// The selection printed: nothing for a custom proof; the ticked units, or the order's display lines
// when none is ticked.
QJsonArray selection(const Request& request);
// The order printed: the record, with "amount_charged", "amount_charged_formatted" and "taxes" of the
// ticked units for a detailed proof of ticked units.
QJsonObject printedOrder(const Request& request);

// The printer channel's "print" map. The dates are texts in Europe/Paris (empty when the order lacks
// the date or it cannot be read); `now` is the device's current time.
QJsonObject channelMap(const Request& request, const QJsonValue& organization, const QJsonValue& startText,
                       const QJsonValue& endText, const QString& deviceModel, const QJsonValue& payments,
                       const QDateTime& now);
// The printer pool's body: "order" (id), "startText", "endText", "lines" (null for a custom proof),
// "lineDetails", "observations".
QJsonObject poolBody(const Request& request, const QJsonValue& startText, const QJsonValue& endText);

// Prints the proof: the pool printer without a status check, else "getPrinterStatus" must answer
// "Success" (else its answer in a red banner, nothing printed), then "print". A print that throws
// and a pool answer that is not accepted give a red banner.
QCoro::Task<void> printOrderProof(Request request);

} // namespace proof

// The proof dialog's state: the steps, the units and their ticks, the text. Read once from the order
// box when made; never reads it again.
class OrderProofState : public UnitListSource
{
    Q_OBJECT
public:
    enum class Step { Choice, Lines, Custom };

    explicit OrderProofState(QObject* parent = nullptr);
    explicit OrderProofState(QJsonObject order, QObject* parent = nullptr);

    Step step() const { return m_step; }
    bool lineDetails() const { return m_lineDetails; }
    const QJsonObject& order() const override { return m_order; }
    const QJsonArray& rows() const override { return m_units; }
    bool isTicked(int row) const override { return row >= 0 && size_t(row) < m_ticked.size() && m_ticked[size_t(row)]; }
    bool isPaid(int) const override { return false; }
    qint64 priceAt(int row) const override;
    void toggle(int row) override;
    int tickedCount() const;
    const QString& text() const { return m_text; }

    void chooseLines();
    void chooseCustom();
    // Back to the choice: the ticks and the text stay.
    void back();
    void setText(const QString& text);

    // What the print button hands to printOrderProof.
    proof::Request request() const;

Q_SIGNALS:
    // The close button at the first step: the dialog closes.
    void closeRequested();

private:
    QJsonObject m_order;
    QJsonArray m_units;
    pay_lines::DiscountIndex m_discounts;
    std::vector<bool> m_ticked;
    Step m_step = Step::Choice;
    bool m_lineDetails = false;
    QString m_text;
};
