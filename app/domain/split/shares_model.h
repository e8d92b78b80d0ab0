#pragma once
// Equal shares of a bill: the input (how many shares of which base) and the list of computed shares,
// each paid as an ordinary payment. Both are layout-free; the phone and large views only draw them.

#include "core/event_bus.h"
#include "domain/payment/order_money.h"
#include "domain/split/tool_payment.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class PaymentPart;

// The nominal share: floor(base / count) in real numbers (toward minus infinity); with no count, the
// whole base.
qint64 estimateShare(qint64 base, qint64 count);
// `count` shares adding up to `base`: count - 1 estimates, the last one takes the remainder
// (1000 in 3 gives 333, 333, 334). Empty for a count of zero or below.
QList<qint64> splitShares(qint64 base, qint64 count);

// The input of the shares tool. Reads the order box ("room_players", "amount_charged") and the
// rest to charge (what is left less the card payments pending) when made, again after each recorded
// payment (PaymentAdd) and whenever the boxes take an order whose amounts differ. It only refreshes
// then: the payment page runs the after-payment job for that event already.
// Both figures are read as the acts read them: a total that is not whole cents, or a rest the boxes do
// not hold readably (`readableShownMoney`), is unknown. An unknown base gives no estimate and no share
// (the views show a dash), and the tool never opens on the rest while it is unknown.
class SharesModel : public QObject
{
    Q_OBJECT
public:
    explicit SharesModel(QObject* parent = nullptr);

    QString currentShares() const { return m_currentShares; }
    qint64 totalPlayers() const { return m_totalPlayers; }
    // The order's total; nothing when it is not whole cents.
    std::optional<qint64> orderAmountCharged() const { return m_amountCharged; }
    // The rest to charge; nothing when the order's money cannot be read.
    std::optional<qint64> orderLeftToPay() const { return m_leftToPay; }
    // "total" or "leftToPay".
    QString calculationMode() const { return m_mode; }
    // The estimated share; nothing when the base is unknown.
    std::optional<qint64> sharesAmount() const { return m_sharesAmount; }
    // The estimate formatted, a dash when it is unknown.
    QString sharesAmountFormatted() const;
    // The base of the current mode; nothing when it is unknown.
    std::optional<qint64> base() const;
    // The validate button's text: "4 x 12,50 €".
    QString buttonText() const;

    void setCalculationMode(const QString& mode);
    // A digit key 0-9; "C" is clear().
    void pressDigit(int digit);
    void clear();
    // The shares of the current inputs, also handed out through sharesComputed; nothing with no count
    // or an unknown base.
    std::optional<QList<qint64>> validate();

    // Reads the boxes again (done on PaymentAdd).
    void refresh();

Q_SIGNALS:
    void changed();
    void sharesComputed(const QList<qint64>& shares);

private:
    void recompute();
    void followBoxes();

    QString m_currentShares = QStringLiteral("0");
    qint64 m_totalPlayers = 0;
    std::optional<qint64> m_amountCharged;
    std::optional<qint64> m_leftToPay;
    QString m_mode = QStringLiteral("total");
    std::optional<qint64> m_sharesAmount;
};

// The computed shares, their paid marks and the selection. The selection only ever holds unpaid
// shares: once every share is paid it is empty and nothing can be paid again.
//
// Paying goes in two steps so that the shares marked are the ones paid for: handOver() gives the
// amount of the selection to a payment panel and remembers those shares; complete() marks them. A
// change of selection while a panel holds an amount withdraws the hand-over (handOverWithdrawn: the
// view takes its panel back to the modes grid).
//
// A share counts as paid through its own completion. The shares are as computed, whatever the order
// holds when the drawer opens: the first order read is only the money later reads are measured
// against. Money taken elsewhere after that (another till's payment on record, or less or more than a
// share paid here) mends the shares: it marks paid the first unpaid shares it covers in full, the last
// unpaid share takes the difference (less when the other till paid less than a share, more when money
// came back), and no unpaid share passes what is left to pay. A card payment or a payment link still
// pending is no money taken: it marks nothing, but nothing beside it may charge the rest it would take
// (`toolRefusal`). A hand-over carries the order's money its amount came from, so that the charge
// passes the gate against it.
class SharesDrawerModel : public QObject
{
    Q_OBJECT
public:
    explicit SharesDrawerModel(const QList<qint64>& shares, QObject* parent = nullptr);
    ~SharesDrawerModel() override;

    int count() const { return int(m_amounts.size()); }
    qint64 amountAt(int position) const { return m_amounts.value(position); }
    bool isPaid(int position) const { return m_paid.value(position); }
    bool isSelected(int position) const { return m_selected.contains(position); }
    QList<int> selectedPayments() const { return m_selected; }
    qint64 selectedAmount() const;
    bool allPaid() const;
    // The validate text: the selected amount, or "all shares are paid" once none is left.
    QString buttonText() const;

    // Phone steps: "capture" (the list) or "payment".
    QString currentStep() const { return m_step; }
    void backToCapture();

    // Toggles one share in the selection; a paid share changes nothing. An empty selection falls back
    // to the first unpaid share.
    void setSelectedPayments(int position);

    // Hands the selection to a payment panel: its amount, with the order's money the shares last
    // followed as its basis, or nothing when no unpaid share is selected, the amount is zero, or card
    // payments pending take the rest it would charge (handOverRefusal says why). On the phone it moves
    // to "payment".
    std::optional<ToolPayment> handOver();
    // Why the selection cannot be handed over on the money the shares last followed: card payments
    // pending take what it would charge. Empty when it can, or when nothing is selected.
    QString handOverRefusal() const;
    bool handedOver() const { return m_handed.has_value(); }
    QList<int> handedPositions() const { return m_handed.value_or(QList<int>()); }

    // The order as read now. The first read is only kept as the money later ones are measured against.
    // When a later one differs from the last followed, the shares are mended by the money taken
    // meanwhile (see the class comment), and a hand-over made on the former money is withdrawn
    // (handOverWithdrawn; on the phone back to "capture"). Runs allPaidReached when no share is left
    // unpaid by it.
    void followOrder(const OrderMoney& money);
    // The money the shares last followed; empty before the first followOrder.
    const std::optional<OrderMoney>& basis() const { return m_basis; }

    // The recorded payment: the shares handed over become paid unless its "status" is "failed"; with
    // `now` (the order as read after the payment) the shares are then mended by what it shows taken
    // besides the shares handed over; unpaid shares move first; the selection is the first unpaid
    // share. Runs allPaidReached once every share is paid.
    void complete(const QJsonObject& payment, const std::optional<OrderMoney>& now = std::nullopt);

Q_SIGNALS:
    void changed();
    void handOverWithdrawn();
    void allPaidReached();

private:
    int firstUnpaid() const;
    // The unpaid shares' positions, in order; `sum` gets what they add up to.
    QList<int> unpaidShares(qint64& sum) const;
    void resetSelection();
    // Mends the unpaid shares by `taken` cents taken elsewhere (less than nothing when money came back)
    // on an order that now has `left` to pay; true when a share changed.
    bool mend(qint64 taken, qint64 left);
    // Recomputes the unpaid shares so that they add up to `target`; true when a share changed.
    bool applyRest(qint64 target);
    // Unpaid shares first, each group in its former order; the selection back on the first unpaid.
    void reorder();

    QList<qint64> m_amounts;
    QList<bool> m_paid;
    QList<int> m_selected;
    std::optional<QList<int>> m_handed;
    // The shares handed over, as the payment posted for them names its part: a second share of the same
    // mode and amount is a payment of its own, the same share validated again the first one's retry.
    std::unique_ptr<PaymentPart> m_part;
    std::optional<OrderMoney> m_basis;
    QString m_step = QStringLiteral("capture");
};
