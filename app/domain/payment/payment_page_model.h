#pragma once
// The state and rules of the payment page, layout-free: what the order owes and has paid, whether it
// is locked or a customer's cart on hold, which actions each payment offers, the selected payment of
// the large layout, the seats maximum, and the payment events the page answers while it is shown.
// The phone and large views only read it and call its actions; the dialogs it opens are reached
// through `PaymentPageDialogs`, which the ui fills in and tests script.
//
// It asks nothing of the server on creation: the order and the totals come from the boxes that the
// order fetch writes. What it announces is read again after every act of its own (a payment, a
// refund, a credit note: each fetched the order first), on both layouts. Subscriptions end with the
// model.

#include "core/device.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "domain/order/order_screen_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The action names a payment row reports.
namespace payment_actions {
inline const QString remove = QStringLiteral("remove");
inline const QString cardprint = QStringLiteral("cardprint");
inline const QString refund = QStringLiteral("refund");
inline const QString proof = QStringLiteral("proof");
} // namespace payment_actions

struct PaymentRights
{
    bool removePayment = false;
    bool addRefund = false;
    bool addPayment = false;
    static PaymentRights current();
};

// The actions one payment offers, in display order. Both layouts use the same rule: remove for an
// unlocked payment with the right; card-imprint closing for a charged imprint; refund only for a
// captured credit that is not an imprint, unlocked, with the right (money that was really taken);
// proof always.
QStringList paymentActionsFor(const QJsonObject& payment, const PaymentRights& rights);

// The status a row shows: "to_check" for a card payment or refund pending that nothing follows any
// more (`terminalOutcomeToCheck`), "refunded" for a captured debit, else the payment's "status".
QString displayedPaymentStatus(const QJsonObject& payment);
// The badge colour of a displayed status.
quint32 paymentStatusColor(const QString& displayedStatus);

// The dialogs the page opens beyond those of the order screens. Unset: the harmless default.
struct PaymentPageDialogs
{
    OrderScreenDialogs order; // customer, resources, seats, linked orders, credit coupon
    // Whether the cashier confirms the removal of `payment` (the record its row shows).
    std::function<QCoro::Task<bool>(QJsonObject payment)> confirmRemovePayment;
    // True when a refund by hand was recorded (a terminal refund goes on without the page).
    std::function<QCoro::Task<bool>(QJsonObject payment)> refund;
    std::function<QCoro::Task<void>(QJsonObject payment)> cardprint;
    std::function<QCoro::Task<void>(QJsonObject payment)> proof;
    // Whether the cashier, having checked the acts of the order whose answer never came (`notice`, in
    // their words), gives them up: no read settles them any more.
    std::function<QCoro::Task<bool>(QString notice)> confirmGiveUpActsInDoubt;
};

class OrderPaymentPageModel : public QObject
{
    Q_OBJECT
public:
    explicit OrderPaymentPageModel(Layout layout, QObject* parent = nullptr);
    ~OrderPaymentPageModel() override;

    PaymentPageDialogs dialogs;

    Layout layout() const { return m_layout; }
    const QJsonObject& currentOrder() const { return m_order; }
    // The credit notes already made for the order (its coupons marked "is_credit"), as read when the
    // page opened and again after each credit note and refund made from it (`CouponAdd`,
    // `PaymentRefundAdd`), not at its other rebuilds.
    const QJsonArray& orderCoupons() const { return m_coupons; }
    // That refunds of the order still wait for their terminal, and what to do if they did not go
    // through (`refundWaitingText`, read from the payments list); before them, the card payments and
    // refunds nothing follows any more, as to check, with how to settle them, and first a card charged
    // for a payment of the order no longer on record (followed_payments); empty when none is so.
    QString refundWaitingNotice() const;
    // The acts of the order whose answer never came and that no read has shown yet (a payment, lines,
    // a discount...): to check, each with when it was sent (acts_in_doubt.h); empty when none.
    QString actsInDoubtNotice() const;
    // The cashier checked them: asked to confirm, then they are given up (logged).
    QCoro::Task<void> giveUpActsInDoubt();
    const QJsonObject& selectedPayment() const { return m_selected; }

    bool locked() const;
    bool publicOnHold() const;
    // What is left to pay, or (below 0) what of an excess may still go back (`leftToPayShown`): an
    // excess already given back, or on its way back, reads as settled. Nothing when the order's money
    // cannot be read as the acts read it (`shownLeftToPay`): the page shows it unknown.
    std::optional<qint64> leftToPay() const;
    // What was paid, 0 when not above 0; nothing when not in whole cents (`shownAlreadyPaid`).
    std::optional<qint64> alreadyPaid() const;
    bool emptyOrder() const;
    QJsonArray payments() const;
    int seatsMaximum() const;
    bool canAddPayment() const;
    QStringList actionsFor(const QJsonObject& payment) const;
    // The actions of the large layout's column: those of the selected payment, none without one.
    QStringList selectedActions() const;

    // Only a shown page rebuilds on events; a hidden one catches up when shown again.
    void setShown(bool shown);

    // Re-reads the order from the box and tells the views.
    void refetchOrderData();
    // A tap on a row (large layout): selects it, except on a public order on hold.
    void selectPayment(const QJsonObject& payment);
    // A payment action from a row or the action column. A removal confirmed is posted only when the
    // payment is still as the row showed it (`removePaymentAsShown`).
    QCoro::Task<void> paymentAction(QJsonObject payment, QString action);
    // The summary card's taps.
    QCoro::Task<void> customerTap();
    QCoro::Task<void> resourcesTap();
    QCoro::Task<void> seatsTap();
    QCoro::Task<void> linkedOrdersTap();
    // The left-to-pay button: the credit coupon when overpaid, except on the phone for a customer's
    // cart on hold, where the button does nothing; otherwise nothing here (the phone page starts a
    // payment itself, which a cart on hold does not allow).
    QCoro::Task<void> leftToPayTap();

Q_SIGNALS:
    void changed();

private:
    void onPaymentAdd(const QJsonObject& payment);
    void onPaymentUpdate(const QJsonObject& payment);
    void afterPaid(const QJsonObject& payment);
    void rebuild();
    void readCouponsAgain();

    Layout m_layout;
    bool m_shown = true;
    bool m_stale = false;
    QJsonObject m_order;
    QJsonArray m_coupons;
    QJsonObject m_selected;
    std::vector<Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
