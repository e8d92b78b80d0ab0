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
// - the hand-over of a validated cart (`CartSave`) and the route taken after it;
// - the actions on the selected order line and the three requests the screen makes itself.
//
// Leaving the screen (destroying the model) empties the cart without an event, so lines that were not
// validated never survive the screen.

#include "core/event_bus.h"
#include "core/events.h"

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

// The route a validated cart leads to, from "posActionAfterCardValidated" (absent counts as "none"):
// nothing for "none" (stay), the named route for the known actions, the empty text otherwise.
std::optional<QString> routeAfterCartValidation(const QJsonValue& setting);

// The cart panel's validate action, on the lines the panel showed. Creates the order first when there
// is none (with the resource `dialogs.assignResource` gives, when "posShowResourceAfterOrderCreated"
// is set), prepares the lines and fires `CartSave`. An empty cart does nothing. When the order cannot
// be created nothing is fired and the lines stay in the cart: false.
QCoro::Task<bool> validateCart(QJsonArray lines, OrderScreenDialogs dialogs);

// The cart line a scanned product makes, or nothing when the product has no price.
std::optional<QJsonObject> scannedProductLine(const QJsonObject& product);

// Whether a tap on a display line selects it.
bool orderLineCanBeSelected(const QJsonObject& line);

// The line of `lines` that stands for `old` after a fetch: the last one of the same "slot" or
// "group_uuid", or else the first of the same "_id"; nothing when none matches.
std::optional<QJsonObject> followOrderLine(const QJsonObject& old, const QJsonArray& lines);

// The seats of the order's table resources (their "maximum_seats" summed).
int maximumSeats(const QJsonObject& order, const QJsonArray& resources);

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
    // The order box's "coupons" read when the model was made (empty when absent).
    const QJsonArray& orderCoupons() const { return m_orderCoupons; }

    // Flags, derived from the order and the boxes at each call.
    bool readOnly() const;
    bool publicOnHold() const;
    bool editable() const;
    bool notPrinted() const;
    qint64 amountLeft() const;
    qint64 alreadyPaid() const;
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

    // The order requests of the screen itself; each gives the server's answer after the order was
    // fetched again (nothing when the request failed).
    QCoro::Task<std::optional<QJsonValue>> splitOrSliceLineQty(QString lineId, QJsonObject body);
    QCoro::Task<std::optional<QJsonValue>> shipOrderProduct(QString lineId, QString shippedOn);
    QCoro::Task<std::optional<QJsonValue>> linkVoucherToOrder(QString lineId, QString voucherId);

    // The line actions on the selected order line.
    QCoro::Task<void> decreaseLine();
    // Nothing: one more than the line's quantity.
    QCoro::Task<void> setLineQuantity(std::optional<int> quantity);
    QCoro::Task<void> removeLine();
    QCoro::Task<void> discountLine(QJsonObject discount, QString action);
    QCoro::Task<void> splitLine(QString mode, QString quantityText);
    QCoro::Task<void> shipLine(QString shippedOn);
    QCoro::Task<void> linkVoucher(QString voucherId);
    QCoro::Task<void> editLine(QString mode);
    QCoro::Task<void> afterVoucherDialog();

    // The summary card's callbacks.
    QCoro::Task<void> customerTap();
    QCoro::Task<void> resourcesTap();
    QCoro::Task<void> seatsTap();
    QCoro::Task<void> linkedOrdersTap();
    // The shortcut column's callbacks.
    QCoro::Task<void> validatePreparation();
    QCoro::Task<void> loyaltyCard();
    // The left-to-pay button: the credit coupon when overpaid, else the payment screen.
    QCoro::Task<void> leftToPayTap();

    // The hand-over of a validated cart (also what `CartSave` runs).
    QCoro::Task<void> handOver(CartSave save);

    // The phone line list's swipe actions on `line`: "remove" (asked first; a package by its
    // "first_line_id"), "discount" (the line's discount removed when it has one and the right allows,
    // else a new one chosen and applied, with its banner), "edit" (the line's editor); each ends with
    // the order re-read. Any other action does nothing.
    QCoro::Task<void> swipeLineAction(QJsonObject line, QString action);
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
    QCoro::Task<void> afterLineChange(QJsonObject oldLine, bool keepSelected, bool reset);
    QCoro::Task<void> swipeRemove(QJsonObject line);
    QCoro::Task<void> swipeDiscount(QJsonObject line);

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
    std::vector<Subscription> m_subscriptions;
    // Shared with running coroutines, so that they can tell the model is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
