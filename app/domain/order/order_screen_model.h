#pragma once
// The state and rules of the screens that work on the current order with a cart beside it: the
// current-order screen and the new-order screen of the large layout (the phone screen uses the same
// model). Layout-free: the views only read it and call its actions; the dialogs it needs are reached
// through `OrderScreenDialogs`, which the ui fills in and tests script.
//
// What it owns:
// - the order shown (re-read from the order box by every refresh), the selected order line and cart
//   line, the busy flag and whether the left region shows the cart;
// - the events the screens hear (payments, cart, scans, invoice and loyalty dialogs);
// - the hand-over of a validated cart (`CartSave`) and the route taken after it.
// Its two action parts, which it owns: the line actions (`OrderLineActions`, order_line_actions.h) and
// the summary card's, shortcut column's and left-to-pay taps (`OrderScreenTaps`, order_screen_taps.h).
// The cart's validate control is `validateCart` (domain/cart/cart_validation.h).
//
// Leaving the screen (destroying the model) empties the cart without an event, so lines that were not
// validated never survive the screen, unless they went on to the add-line page or a new screen of the
// same order took its place (`OrderCartHolder`).

#include "core/event_bus.h"
#include "core/events.h"
#include "domain/order/order_cart_holder.h"
#include "domain/order/order_line_actions.h"
#include "domain/order/order_screen_taps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The dialogs of other screens the model opens. An unset member answers its harmless default at once.
struct OrderScreenDialogs
{
    // Confirmations of a removal; true on "yes". Default: no.
    std::function<QCoro::Task<bool>()> confirmRemoveLine;
    std::function<QCoro::Task<bool>()> confirmRemoveDiscount;
    // The "single" product question: "add", "update" or "cancel"; empty when closed without answer.
    std::function<QCoro::Task<QString>()> quantityMode;
    // The line's edit dialog; `calendar` opens a slot's on its calendar. True when the line changed.
    std::function<QCoro::Task<bool>(QJsonObject line, bool calendar)> editLine;
    // The customer dialog; `save` is called with the edited map and its kind ("customer", "tags", ...).
    std::function<QCoro::Task<void>(QJsonObject order, bool locked,
                                    std::function<QCoro::Task<void>(QJsonObject map, QString kind)> save)>
        customer;
    // Change resources; completes when closed.
    std::function<QCoro::Task<void>()> resources;
    // Seats: the number chosen, nothing when closed.
    std::function<QCoro::Task<std::optional<int>>(int maximum, int seats)> seats;
    std::function<QCoro::Task<void>(QJsonObject order)> linkedOrders;
    std::function<QCoro::Task<void>()> generateCoupon;
    std::function<QCoro::Task<void>(QJsonObject order)> printToDevice;
    std::function<QCoro::Task<void>()> flows;
    std::function<QCoro::Task<void>()> loyaltyCardSearch;
    std::function<QCoro::Task<void>(QJsonObject card)> loyaltyCardScan;
    // Assign a resource before a new order is made: its "_id", nothing when closed without one.
    std::function<QCoro::Task<std::optional<QString>>()> assignResource;
    // The discount dialog titled `title`: the discount chosen, nothing when closed.
    std::function<QCoro::Task<std::optional<QJsonObject>>(QString title)> discount;
};

// The cart line a scanned product makes, or nothing when the product has no price.
std::optional<QJsonObject> scannedProductLine(const QJsonObject& product);

// Whether a tap on a display line selects it.
bool orderLineCanBeSelected(const QJsonObject& line);

// The line of `lines` that stands for `old` after a fetch: the last one of the same "slot" or
// "group_uuid", or else the first of the same "_id"; nothing when none matches.
std::optional<QJsonObject> followOrderLine(const QJsonObject& old, const QJsonArray& lines);

class OrderScreenModel : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Order,  // "/order": the current order, its cart beside it
        Create, // "/order-create": a new order made from the cart alone
        // "/order" and "/order-create" on a phone: the order alone, its lines acted on by swipe; the
        // cart is filled on the add-line page. No busy state and no customer display.
        Phone,
    };

    explicit OrderScreenModel(Kind kind, QObject* parent = nullptr);
    ~OrderScreenModel() override;

    OrderScreenDialogs dialogs;

    // Its two action parts: the actions on the order lines and the taps of the summary card, the
    // shortcut column and the left-to-pay button. They live as long as the model.
    OrderLineActions& lineActions() { return m_lineActions; }
    OrderScreenTaps& taps() { return m_taps; }

    Kind kind() const { return m_kind; }

    // State.
    const QJsonObject& currentOrder() const { return m_order; }
    bool hasOrder() const { return !m_order.isEmpty(); }
    const QJsonObject& selectedOrderLine() const { return m_selectedOrderLine; }
    const QJsonObject& selectedCartLine() const { return m_selectedCartLine; }
    bool actionInProgress() const { return m_actionInProgress; }
    bool cartIsDisplayed() const { return m_kind == Kind::Create || m_cartIsDisplayed; }
    // The new-order screen shows only a loader from the start of a hand-over.
    bool saveInProgress() const { return m_saveInProgress; }
    // The credit coupons of the order box's "coupons" read when the model was made (empty when absent).
    const QJsonArray& orderCoupons() const { return m_orderCoupons; }

    // Flags, derived from the order and the boxes at each call.
    bool readOnly() const;
    bool publicOnHold() const;
    bool editable() const;
    bool notPrinted() const;
    // What is left to pay, or (below 0) what of an excess may still go back (`leftToPayShown`); nothing
    // when the order's money cannot be read as the acts read it (`shownLeftToPay`).
    std::optional<qint64> amountLeft() const;
    // What was paid as the payments box holds it (`Order::currentAlreadyPaid`, 0 when absent).
    qint64 alreadyPaid() const;
    // What the foot shows as paid, 0 when not above 0; nothing when not whole cents (`shownAlreadyPaid`).
    std::optional<qint64> alreadyPaidShown() const;
    bool canRemoveOrder() const;
    // Which line action column shows: none, the order line's or the cart line's.
    enum class ActionColumn { None, OrderLine, CartLine };
    ActionColumn actionColumn() const;

    // Re-reads the order box (and casts it to the customer display when casting), clears the busy
    // flag; `reset` also clears the selected order line, hides the cart and clears the cart line.
    QCoro::Task<void> refetchOrderData(bool reset);
    void resetAllVariables();

    // Selections.
    void tapCartLine(const QJsonObject& line);
    void tapOrderLine(const QJsonObject& line);
    void toggleCart();
    void closeCart();
    // The cart line action column's callbacks, before each cart operation.
    void beforeCartLineRemoved();
    void beforeCartLineChanged();

    // The hand-over of a validated cart (also what `CartSave` runs).
    QCoro::Task<void> handOver(CartSave save);

    // Opens the add-line page. The cart goes with it: leaving for it does not empty the cart.
    void openAddLines();

Q_SIGNALS:
    // The order shown changed (a refresh).
    void orderChanged();
    // Either selection changed.
    void selectionChanged();
    // The busy flag, the cart's display or the save in progress changed.
    void regionsChanged();

private:
    // The parts act on the selection and the busy flag as the model's own actions do.
    friend class OrderLineActions;
    friend class OrderScreenTaps;

    // What a refused change leaves: the screen as it was, or the order fetched again (the server may
    // have changed part of it).
    enum class AfterRefusal { Stay, Refresh };
    // Runs a change request with the screen busy; a success fetches the order again, a refusal shows
    // the server's error in red.
    QCoro::Task<void> runChange(std::function<QCoro::Task<std::optional<QJsonValue>>()> request,
                                AfterRefusal afterRefusal);
    void subscribe();
    void setBusy(bool busy);
    void setCartDisplayed(bool shown);
    void setSelections(const QJsonObject& orderLine, const QJsonObject& cartLine);
    void onScanAddProduct(const ScanAddProduct& event);
    QCoro::Task<void> onScanAddVoucher(QString code);
    QCoro::Task<void> onPayment(QJsonObject payment);

    Kind m_kind;
    QJsonObject m_order;
    QJsonObject m_selectedOrderLine;
    QJsonObject m_selectedCartLine;
    QJsonArray m_orderCoupons;
    bool m_automaticCast = false;
    bool m_actionInProgress = false;
    bool m_cartIsDisplayed = false;
    bool m_saveInProgress = false;
    // The cart was handed on to the add-line page: leaving keeps it.
    bool m_cartHandedOn = false;
    // The new-order screen's order is always empty: it never takes the cart of a screen that goes.
    OrderCartHolder m_cartHolder{[this] { return m_order.value(u"_id").toString(); }};
    std::vector<Subscription> m_subscriptions;
    OrderLineActions m_lineActions{*this};
    OrderScreenTaps m_taps{*this};
    // Shared with running coroutines, so that they can tell the model is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
