#include "domain/order/order_screen_model.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/cart/product_taps.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/lookups.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_print.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_detail.h"
#include "domain/payment/refunds.h"
#include "domain/payment/shown_money.h"
#include "domain/settings.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

using namespace order_screen_detail;

std::optional<QJsonObject> scannedProductLine(const QJsonObject& product)
{
    QJsonObject line = directProductLine(product);
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

bool orderLineCanBeSelected(const QJsonObject& line)
{
    const auto has = [&](const QString& key) {
        const QJsonValue v = line.value(key);
        return !v.isUndefined() && !v.isNull();
    };
    if (has(u"product"_s) && (!has(u"slot"_s) || line.value(u"product_type"_s) == u"ticket"_s))
        return true;
    if (has(u"slot"_s) && has(u"booking"_s))
        return true;
    if (has(u"coupon"_s) || has(u"gift_voucher"_s) || has(u"fee"_s))
        return true;
    return truthy(line.value(u"is_package"_s));
}

std::optional<QJsonObject> followOrderLine(const QJsonObject& old, const QJsonArray& lines)
{
    const QJsonValue slot = old.value(u"slot"_s);
    const QJsonValue group = old.value(u"group_uuid"_s);
    const bool hasSlot = !slot.isUndefined() && !slot.isNull();
    const bool hasGroup = !group.isUndefined() && !group.isNull() && group != QJsonValue(QString());
    std::optional<QJsonObject> candidate;
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        if (hasSlot && line.value(u"slot"_s) == slot) {
            candidate = line;
            continue;
        }
        if (hasGroup && line.value(u"group_uuid"_s) == group)
            candidate = line;
        else if (!candidate && line.value(u"_id"_s) == old.value(u"_id"_s))
            candidate = line;
    }
    return candidate;
}

// ---------------------------------------------------------------------------------------------------

OrderScreenModel::OrderScreenModel(Kind kind, QObject* parent) : QObject(parent), m_kind(kind)
{
    m_order = orderBox().get(u"order"_s).toObject();
    m_orderCoupons = currentCreditCoupons();
    m_automaticCast = settings::orderAutomaticCast();
    if (m_kind == Kind::Create) {
        // A new sale starts from no order: whatever order was current is left, so that the cart is
        // never posted into an order nobody sees.
        m_order = {};
        if (orderBox().get(u"order"_s).isObject() || !orderBox().get(u"id"_s).toString().isEmpty())
            fireAndForget(clearOrderData(), "clear the order for a new one");
    }
    subscribe();
}

OrderScreenModel::~OrderScreenModel()
{
    *m_alive = false;
    m_subscriptions.clear();
    // Leaving the order empties the cart, unless the cart went on to the add-line page or a new
    // screen of the same order took this one's place.
    if (!m_cartHandedOn)
        m_cartHolder.release();
}

void OrderScreenModel::subscribe()
{
    auto& bus = eventBus();
    auto add = [this](Subscription s) { m_subscriptions.push_back(std::move(s)); };
    if (m_kind == Kind::Create) {
        add(bus.subscribe<CartSave>([this](const CartSave& e) { fireAndForget(handOver(e), "cart hand-over"); }));
        add(bus.subscribe<ScanAddProduct>([this](const ScanAddProduct& e) { onScanAddProduct(e); }));
        return;
    }
    if (m_kind == Kind::Phone) {
        add(bus.subscribe<CartSave>([this](const CartSave& e) { fireAndForget(handOver(e), "cart hand-over"); }));
        add(bus.subscribe<PaymentSended>([this](const PaymentSended&) { Q_EMIT orderChanged(); }));
        add(bus.subscribe<CouponAdd>([this](const CouponAdd&) {
            // Only the coupon warning changes: the order itself is not read again.
            m_orderCoupons = currentCreditCoupons();
            Q_EMIT orderChanged();
        }));
        add(bus.subscribe<PaymentRefundAdd>([this](const PaymentRefundAdd&) { Q_EMIT orderChanged(); }));
        add(bus.subscribe<DialogScanAddVoucher>(
            [this](const DialogScanAddVoucher& e) { fireAndForget(onScanAddVoucher(e.code), "scanned voucher"); }));
        add(bus.subscribe<ScanAddProduct>([this](const ScanAddProduct& e) { onScanAddProduct(e); }));
        return;
    }
    add(bus.subscribe<PaymentSended>([this](const PaymentSended&) { Q_EMIT orderChanged(); }));
    add(bus.subscribe<CartSave>([this](const CartSave& e) { fireAndForget(handOver(e), "cart hand-over"); }));
    add(bus.subscribe<CartAddLine>([this](const CartAddLine&) {
        if (m_cartIsDisplayed)
            return;
        m_selectedCartLine = {};
        setCartDisplayed(true);
        Q_EMIT selectionChanged();
    }));
    add(bus.subscribe<CartReset>([this](const CartReset&) {
        m_selectedCartLine = {};
        setCartDisplayed(false);
        Q_EMIT selectionChanged();
    }));
    add(bus.subscribe<DialogOrderInvoiceClose>(
        [this](const DialogOrderInvoiceClose&) { fireAndForget(refetchOrderData(false), "refresh after invoice"); }));
    add(bus.subscribe<DialogScanAddVoucher>(
        [this](const DialogScanAddVoucher& e) { fireAndForget(onScanAddVoucher(e.code), "scanned voucher"); }));
    add(bus.subscribe<ScanAddProduct>([this](const ScanAddProduct& e) { onScanAddProduct(e); }));
    add(bus.subscribe<LoyaltyCardUpdate>([this](const LoyaltyCardUpdate&) {
        QPointer<OrderScreenModel> self(this);
        fireAndForget(
            [](QPointer<OrderScreenModel> self) -> QCoro::Task<void> {
                co_await fetchOrder(currentOrderId());
                if (self)
                    co_await self->refetchOrderData(false);
            }(self),
            "refresh after loyalty card");
    }));
    add(bus.subscribe<PaymentUpdate>(
        [this](const PaymentUpdate& e) { fireAndForget(onPayment(e.payment), "after payment update"); }));
    add(bus.subscribe<PaymentAdd>([this](const PaymentAdd& e) {
        if (getInString(e.payment, u"mode") == u"credit-card" && getInString(e.payment, u"status") == u"pending")
            return;
        fireAndForget(onPayment(e.payment), "after payment");
    }));
}

// --- flags -------------------------------------------------------------------------------------------

bool OrderScreenModel::readOnly() const
{
    return truthy(m_order.value(u"locked"_s)) || !hasPermission(u"pos"_s, u"editOrder"_s);
}

bool OrderScreenModel::publicOnHold() const
{
    if (!hasOrder())
        return false;
    const QJsonValue source = m_order.value(u"source"_s);
    const bool isPublic = source.isUndefined() || source.isNull() || source == u"public"_s;
    const QJsonValue expires = m_order.value(u"expires_on"_s);
    return isPublic && !expires.isUndefined() && !expires.isNull();
}

bool OrderScreenModel::editable() const
{
    return !readOnly() && !publicOnHold() && hasPermission(u"pos"_s, u"editOrder"_s);
}

bool OrderScreenModel::notPrinted() const { return truthy(m_order.value(u"atLeastOneNotPrint"_s)); }

std::optional<qint64> OrderScreenModel::amountLeft() const { return shownLeftToPay(); }

qint64 OrderScreenModel::alreadyPaid() const { return Order::currentAlreadyPaid(); }

std::optional<qint64> OrderScreenModel::alreadyPaidShown() const { return shownAlreadyPaid(); }

bool OrderScreenModel::canRemoveOrder() const
{
    return hasOrder() && editable() && orderLinesOf(m_order).isEmpty() && alreadyPaid() == 0;
}

OrderScreenModel::ActionColumn OrderScreenModel::actionColumn() const
{
    const bool order = !m_selectedOrderLine.isEmpty();
    const bool cart = !m_selectedCartLine.isEmpty();
    if (order == cart)
        return ActionColumn::None;
    return order ? ActionColumn::OrderLine : ActionColumn::CartLine;
}

// --- state changes -----------------------------------------------------------------------------------

void OrderScreenModel::setBusy(bool busy)
{
    if (m_actionInProgress == busy)
        return;
    m_actionInProgress = busy;
    Q_EMIT regionsChanged();
}

void OrderScreenModel::setCartDisplayed(bool shown)
{
    if (m_cartIsDisplayed == shown)
        return;
    m_cartIsDisplayed = shown;
    Q_EMIT regionsChanged();
}

void OrderScreenModel::setSelections(const QJsonObject& orderLine, const QJsonObject& cartLine)
{
    if (orderLine == m_selectedOrderLine && cartLine == m_selectedCartLine)
        return;
    m_selectedOrderLine = orderLine;
    m_selectedCartLine = cartLine;
    Q_EMIT selectionChanged();
}

void OrderScreenModel::resetAllVariables()
{
    setCartDisplayed(false);
    setSelections(m_selectedOrderLine, {});
}

QCoro::Task<void> OrderScreenModel::refetchOrderData(bool reset)
{
    QPointer<OrderScreenModel> self(this);
    const QJsonObject order = orderBox().get(u"order"_s).toObject();
    auto& display = DisplayManagerHelper::instance();
    // The phone screens leave the customer display alone.
    if (m_kind != Kind::Phone && (m_automaticCast || display.lastMethod() == QString::fromUtf16(display::kOrderResume)))
        display.invokMethod(QString::fromUtf16(display::kOrderResume),
                            {{u"order"_s, order.toVariantMap()}, {u"lines"_s, orderLinesOf(order).toVariantList()}});
    if (!self)
        co_return;
    m_order = m_kind == Kind::Create ? QJsonObject() : order;
    m_actionInProgress = false;
    if (reset) {
        m_cartIsDisplayed = false;
        m_selectedOrderLine = {};
        m_selectedCartLine = {};
    }
    Q_EMIT orderChanged();
    Q_EMIT regionsChanged();
    Q_EMIT selectionChanged();
}

void OrderScreenModel::tapCartLine(const QJsonObject& line)
{
    const bool same = !m_selectedCartLine.isEmpty() && m_selectedCartLine.value(u"__uuid"_s) == line.value(u"__uuid"_s);
    setSelections({}, same ? QJsonObject() : line);
}

void OrderScreenModel::tapOrderLine(const QJsonObject& line)
{
    if (truthy(m_order.value(u"locked"_s)) || publicOnHold())
        return;
    if (!orderLineCanBeSelected(line))
        return;
    setSelections(line, m_selectedCartLine);
}

void OrderScreenModel::toggleCart()
{
    const bool show = !m_cartIsDisplayed;
    setCartDisplayed(show);
    setSelections({}, show ? m_selectedCartLine : QJsonObject());
}

void OrderScreenModel::closeCart()
{
    setCartDisplayed(false);
    setSelections({}, {});
}

void OrderScreenModel::beforeCartLineRemoved() { setSelections(m_selectedOrderLine, {}); }

void OrderScreenModel::beforeCartLineChanged()
{
    // The selected cart line is a copy: after the change its quantity shown in the column is read
    // again from the cart by the same "__uuid".
    Q_EMIT selectionChanged();
}

// --- events ------------------------------------------------------------------------------------------

void OrderScreenModel::onScanAddProduct(const ScanAddProduct& event)
{
    const std::optional<QJsonObject> line = scannedProductLine(event.product);
    if (!line)
        return;
    cartAddLine(*line);
    // The phone screen has no cart of its own: the line is shown where the cart is.
    if (m_kind == Kind::Phone)
        openAddLines();
}

void OrderScreenModel::openAddLines()
{
    m_cartHandedOn = true;
    uiServices().navigate(routes::orderAddLines);
}

QCoro::Task<void> OrderScreenModel::onScanAddVoucher(QString code)
{
    return runChange([code] { return addCouponToOrder(code); }, AfterRefusal::Stay);
}

QCoro::Task<void> OrderScreenModel::onPayment(QJsonObject payment)
{
    QPointer<OrderScreenModel> self(this);
    // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression
    // twice, and its second end released the model's guard once too often (heap corruption later).
    std::function<void()> refresh = [self] {
        if (self)
            fireAndForget(self->refetchOrderData(true), "refresh after payment");
    };
    co_await processActionAfterOrderPaid(payment, std::move(refresh));
}

// --- the cart hand-over ------------------------------------------------------------------------------

QCoro::Task<void> OrderScreenModel::handOver(CartSave save)
{
    QPointer<OrderScreenModel> self(this);
    const Kind kind = m_kind; // read after the awaits, when the screen may be gone
    if (kind == Kind::Create) {
        m_saveInProgress = true;
    } else if (kind == Kind::Order) {
        m_actionInProgress = true;
        m_cartIsDisplayed = false;
    }
    Q_EMIT regionsChanged();

    // A route the navigation does not open would leave this screen up and busy: it stays and
    // refreshes, as with no route.
    std::optional<QString> route = save.redirectRoute;
    if (route && !findRoute(*route))
        route.reset();
    const CartHandOverResult result = co_await handOverCart(std::move(save));
    if (result.status == CartHandOverResult::Status::AlreadyRunning)
        co_return; // the running one moves the screen on
    if (!result.ok()) {
        // The lines the order did not get are back in the cart: show them and stay. A refusal is told
        // with the server's reason; a post still to check was told so, and may still land: no failure.
        if (result.status == CartHandOverResult::Status::Failed)
            alertBanner(i18n(u"general.error_occurred"_s) + u' ' + result.error, banner_colors::red);
        if (!self)
            co_return;
        m_order = m_kind == Kind::Create ? QJsonObject() : orderBox().get(u"order"_s).toObject();
        m_actionInProgress = false;
        m_saveInProgress = false;
        m_cartIsDisplayed = m_kind == Kind::Order && !cartLines().isEmpty();
        m_selectedOrderLine = {};
        m_selectedCartLine = {};
        Q_EMIT orderChanged();
        Q_EMIT regionsChanged();
        Q_EMIT selectionChanged();
        co_return;
    }

    if (settings::sendProductsAfterCardValidation()) {
        const QString orderId = getInString(orderBox().get(u"order"_s), u"_id");
        try {
            co_await orderPrintToDevice(orderId);
        } catch (...) {
            logTaskFailure("print after cart validation", std::current_exception());
        }
        co_await fetchOrder(currentOrderId());
        if (self && kind != Kind::Create)
            co_await self->refetchOrderData(true);
    }

    if (!route) {
        if (kind == Kind::Create) {
            co_await reloadProductsStock();
            uiServices().navigate(routes::order);
        } else if (self) {
            co_await self->refetchOrderData(true);
        }
        co_return;
    }
    if (*route == routes::orderCreate && hasPermission(u"pos"_s, u"addOrder"_s)) {
        co_await clearOrderData();
        uiServices().navigate(routes::orderCreate);
        co_return;
    }
    uiServices().navigate(*route);
}

// --- the change requests of the model and its parts ---------------------------------------------------

QCoro::Task<void> OrderScreenModel::runChange(std::function<QCoro::Task<std::optional<QJsonValue>>()> request,
                                              AfterRefusal afterRefusal)
{
    QPointer<OrderScreenModel> self(this);
    setBusy(true);
    const std::optional<QJsonValue> answer = co_await request();
    if (succeeded(answer)) {
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    if (afterRefusal == AfterRefusal::Refresh) {
        // A missing answer was already reported by the server client; a refusal shows the server's text.
        if (answer)
            errorBanner(answer);
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    errorBanner(answer);
    if (self)
        setBusy(false);
}
