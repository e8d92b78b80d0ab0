#include "domain/order/order_screen_model.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/cart/product_taps.h"
#include "domain/lookups.h"
#include "domain/order/after_payment.h"
#include "domain/order/line_actions.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_print.h"
#include "domain/order/order_requests.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

bool truthy(const QJsonValue& value) { return value.isBool() && value.toBool(); }

// "general.error_occurred", a blank and the answer's "error", in red.
void errorBanner(const std::optional<QJsonValue>& answer)
{
    const QString error = answer ? getInString(*answer, u"error") : QString();
    alertBanner(i18n(u"general.error_occurred"_s) + u' ' + error, banner_colors::red);
}

QCoro::Task<void> noChange() { co_return; }

bool succeeded(const std::optional<QJsonValue>& answer) { return answer && truthy(getIn(*answer, u"success")); }

QJsonArray orderLinesOf(const QJsonObject& order) { return order.value(u"lines"_s).toArray(); }

// The first price of a product (its "prices" list), or an empty map when it has none.
} // namespace

std::optional<QString> routeAfterCartValidation(const QJsonValue& setting)
{
    const QString action = setting.isString() ? setting.toString() : u"none"_s;
    if (action == u"none")
        return std::nullopt;
    if (action == u"goto_dashboard")
        return routes::dashboard;
    if (action == u"goto_planning")
        return routes::planning;
    if (action == u"goto_payments")
        return routes::orderPayments;
    if (action == u"create_order")
        return routes::orderCreate;
    return QString();
}

QCoro::Task<bool> validateCart(QJsonArray lines, OrderScreenDialogs dialogs)
{
    if (lines.isEmpty())
        co_return false;
    if (!orderBox().get(u"order"_s).isObject()) {
        std::optional<QString> resource;
        if (truthy(configBox().get(u"posShowResourceAfterOrderCreated"_s)) && dialogs.assignResource)
            resource = co_await dialogs.assignResource();
        const std::optional<QJsonValue> created = co_await createOrder(resource);
        // Without an order the lines would be posted nowhere; they stay in the cart instead (the
        // creation emptied the box, so they are put back as they were).
        if (!created || currentOrderId().isEmpty()) {
            if (cartLines().isEmpty())
                cartBox().put(u"lines"_s, lines);
            co_return false;
        }
    }
    const QJsonObject prepared = prepareCartLines(lines);
    CartSave save;
    // The server shows the attribute titles the cart showed: they travel with the posted lines.
    save.cartLines = withAttributeTitles(prepared.value(u"cartLines"_s).toArray());
    save.orderLines = withAttributeTitles(prepared.value(u"orderLines"_s).toArray(), true);
    save.slotLines = withAttributeTitles(prepared.value(u"slotLines"_s).toArray());
    save.validatedLines = lines;
    save.redirectRoute = routeAfterCartValidation(configBox().get(u"posActionAfterCardValidated"_s));
    eventBus().fire(std::move(save));
    co_return true;
}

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

int maximumSeats(const QJsonObject& order, const QJsonArray& resources)
{
    int total = 0;
    for (const QJsonValue& used : order.value(u"resources_used"_s).toArray()) {
        const QJsonValue id = getIn(used, u"resource", QJsonValue());
        for (const QJsonValue& resource : resources) {
            if (getIn(resource, u"_id", QJsonValue()) != id)
                continue;
            if (getInString(resource, u"type") == u"table") {
                const int seats = jsonToText(getIn(resource, u"maximum_seats", 0)).toInt();
                if (seats > 0)
                    total += seats;
            }
            break;
        }
    }
    return total;
}

// ---------------------------------------------------------------------------------------------------

OrderScreenModel::OrderScreenModel(Kind kind, QObject* parent) : QObject(parent), m_kind(kind)
{
    m_order = orderBox().get(u"order"_s).toObject();
    m_orderCoupons = orderBox().get(u"coupons"_s).toArray();
    m_automaticCast = truthy(configBox().get(u"posOrderAutomaticalCast"_s));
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
    if (!m_cartHandedOn)
        resetCart();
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
            m_orderCoupons = orderBox().get(u"coupons"_s).toArray();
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

qint64 OrderScreenModel::amountLeft() const { return qint64(paymentBox().get(u"leftToPay"_s).toDouble(0)); }

qint64 OrderScreenModel::alreadyPaid() const { return qint64(paymentBox().get(u"alreadyPaid"_s).toDouble(0)); }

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

    const std::optional<QString> route = save.redirectRoute;
    const CartHandOverResult result = co_await handOverCart(std::move(save));
    if (result.status == CartHandOverResult::Status::AlreadyRunning)
        co_return; // the running one moves the screen on
    if (!result.ok()) {
        // The lines the server did not take are back in the cart: show them with the server's reason
        // and stay.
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

    if (truthy(configBox().get(u"posSendProductsAfterCardValidation"_s))) {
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

// --- the screen's own requests -------------------------------------------------------------------------

namespace {
QCoro::Task<std::optional<QJsonValue>> postAndFetch(QString path, QJsonObject body)
{
    const QString orderId = currentOrderId();
    std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    co_await refreshCurrentOrder(orderId);
    co_return answer;
}
} // namespace

QCoro::Task<std::optional<QJsonValue>> OrderScreenModel::splitOrSliceLineQty(QString lineId, QJsonObject body)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    body.insert(u"line_id"_s, lineId);
    body.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
    const QString path = apiPath({u"orders"_s, orderId, u"lines-product-update"_s});
    co_return co_await postAndFetch(path, body);
}

QCoro::Task<std::optional<QJsonValue>> OrderScreenModel::shipOrderProduct(QString lineId, QString shippedOn)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QJsonObject body{{u"shipped_on"_s, shippedOn}};
    const QString path = apiPath({u"orders"_s, orderId, u"line"_s, lineId, u"product-shipping"_s});
    co_return co_await postAndFetch(path, body);
}

QCoro::Task<std::optional<QJsonValue>> OrderScreenModel::linkVoucherToOrder(QString lineId, QString voucherId)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QJsonObject body{{u"voucher"_s, voucherId}, {u"line_id"_s, lineId}};
    const QString path = apiPath({u"orders"_s, orderId, u"voucher-link"_s});
    co_return co_await postAndFetch(path, body);
}

// --- line actions --------------------------------------------------------------------------------------

QCoro::Task<void> OrderScreenModel::afterLineChange(QJsonObject oldLine, bool keepSelected, bool reset)
{
    const std::optional<QJsonObject> followed =
        followOrderLine(oldLine, orderLinesOf(orderBox().get(u"order"_s).toObject()));
    m_selectedOrderLine = keepSelected && followed ? *followed : QJsonObject();
    Q_EMIT selectionChanged();
    co_await refetchOrderData(reset);
}

QCoro::Task<void> OrderScreenModel::decreaseLine()
{
    QPointer<OrderScreenModel> self(this);
    const QJsonObject line = m_selectedOrderLine;
    if (line.isEmpty())
        co_return;
    setBusy(true);
    const int quantity = int(getInNumber(line, u"quantity", 0)) - 1;
    const QJsonObject body{{u"quantity"_s, quantity}};
    const std::optional<QJsonValue> answer = co_await editLineQty(getInString(line, u"_id"), body);
    if (!self)
        co_return;
    if (!answer) {
        setBusy(false);
        co_return;
    }
    co_await afterLineChange(line, quantity > 0, quantity <= 0);
}

QCoro::Task<void> OrderScreenModel::setLineQuantity(std::optional<int> quantity)
{
    QPointer<OrderScreenModel> self(this);
    const QJsonObject line = m_selectedOrderLine;
    if (line.isEmpty())
        co_return;
    setBusy(true);
    const int current = int(getInNumber(line, u"quantity", 0));
    const int target = quantity.value_or(current + 1);
    QString mode = u"update"_s;
    QJsonObject body;
    // The line's product says how it is sold; a line without it reads the catalogue's.
    QString perLine = getInString(line, u"product.default_quantity_per_line_mode");
    if (perLine.isEmpty())
        perLine = getInString(getProduct(getIn(line, u"product._id", QJsonValue())), u"default_quantity_per_line_mode");
    if (perLine == u"single") {
        body = QJsonObject{{u"price"_s, getIn(line, u"price._id", QJsonValue())},
                           {u"product"_s, getIn(line, u"product._id", QJsonValue())}};
        // Only a quantity above the current one can make a new line: lowering through "add" would send
        // a negative quantity.
        if (target > current && dialogs.quantityMode) {
            const QString answer = co_await dialogs.quantityMode();
            if (!self)
                co_return;
            if (answer == u"cancel") {
                setBusy(false);
                co_return;
            }
            if (answer == u"add")
                mode = u"add"_s;
        }
    }
    const int sent = mode == u"add" ? target - current : target;
    if (getInString(line, u"product_type") == u"ticket") {
        const QJsonValue slot = getIn(line, u"slot", getIn(line, u"slotData._id", QJsonValue()));
        body = QJsonObject{{u"roomId"_s, getIn(line, u"room._id", getIn(line, u"room", QJsonValue()))},
                           {u"order"_s, currentOrderId()},
                           {u"slotId"_s, slot},
                           {u"customer"_s, slot}};
    }
    body.insert(u"quantity"_s, sent);
    const std::optional<QJsonValue> answer = co_await editLineQty(getInString(line, u"_id"), body, mode);
    if (!self)
        co_return;
    if (!answer) {
        setBusy(false);
        co_return;
    }
    co_await afterLineChange(line, true, false);
}

QCoro::Task<void> OrderScreenModel::removeLine()
{
    QPointer<OrderScreenModel> self(this);
    const QJsonObject line = m_selectedOrderLine;
    if (line.isEmpty() || !dialogs.confirmRemoveLine)
        co_return;
    const bool yes = co_await dialogs.confirmRemoveLine();
    if (!yes || !self)
        co_return;
    setBusy(true);
    const QString id =
        truthy(line.value(u"is_package"_s)) ? getInString(line, u"first_line_id") : getInString(line, u"_id");
    co_await removeOrderLine(id);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::discountLine(QJsonObject discount, QString action)
{
    QPointer<OrderScreenModel> self(this);
    if (action == u"remove" && hasPermission(u"pos"_s, u"removeDiscount"_s)) {
        if (!dialogs.confirmRemoveDiscount)
            co_return;
        const bool yes = co_await dialogs.confirmRemoveDiscount();
        if (!yes || !self)
            co_return;
        setBusy(true);
        const QString discountId = getInString(discount, u"_id");
        co_await removeOrderLine(discountId);
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    if (action == u"remove" || !hasPermission(u"pos"_s, u"addDiscount"_s))
        co_return;
    setBusy(true);
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(discount);
    if (!self)
        co_return;
    if (!answer) {
        setBusy(false);
        co_return;
    }
    if (!succeeded(answer)) {
        errorBanner(answer);
        setBusy(false);
        co_return;
    }
    co_await refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::splitLine(QString mode, QString quantityText)
{
    const QString lineId = getInString(m_selectedOrderLine, u"_id");
    if (m_selectedOrderLine.isEmpty())
        return noChange();
    const QJsonObject body{{u"update_line_mode"_s, mode}, {u"quantity"_s, quantityText.toInt()}};
    return runChange([this, lineId, body] { return splitOrSliceLineQty(lineId, body); }, AfterRefusal::Refresh);
}

QCoro::Task<void> OrderScreenModel::shipLine(QString shippedOn)
{
    const QString lineId = getInString(m_selectedOrderLine, u"_id");
    if (m_selectedOrderLine.isEmpty())
        return noChange();
    return runChange([this, lineId, shippedOn] { return shipOrderProduct(lineId, shippedOn); }, AfterRefusal::Stay);
}

QCoro::Task<void> OrderScreenModel::linkVoucher(QString voucherId)
{
    const QString lineId = getInString(m_selectedOrderLine, u"_id");
    if (m_selectedOrderLine.isEmpty())
        return noChange();
    return runChange([this, lineId, voucherId] { return linkVoucherToOrder(lineId, voucherId); },
                     AfterRefusal::Refresh);
}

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

QCoro::Task<void> OrderScreenModel::editLine(QString mode)
{
    QPointer<OrderScreenModel> self(this);
    const QJsonObject line = m_selectedOrderLine;
    if (line.isEmpty() || !dialogs.editLine)
        co_return;
    const bool changed = co_await dialogs.editLine(line, mode == u"calendar");
    if (changed && self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::afterVoucherDialog()
{
    QPointer<OrderScreenModel> self(this);
    const QJsonValue choice = configBox().get(u"second_display_choice"_s);
    const QString method = choice.isString() && !choice.toString().isEmpty()
                               ? choice.toString()
                               : QString::fromUtf16(display::kFirstScreen);
    fireAndForget(DisplayManagerHelper::callDirect(method), "reset the customer display");
    co_await fetchOrder(currentOrderId());
    if (!self)
        co_return;
    const QJsonValue id = m_selectedOrderLine.value(u"_id"_s);
    QJsonObject found;
    if (!id.isUndefined() && !id.isNull())
        for (const QJsonValue& line : orderLinesOf(orderBox().get(u"order"_s).toObject()))
            if (line.toObject().value(u"_id"_s) == id)
                found = line.toObject();
    m_selectedOrderLine = found;
    Q_EMIT selectionChanged();
    co_await refetchOrderData(false);
}

// --- summary card and shortcuts -------------------------------------------------------------------------

namespace {
QCoro::Task<void> saveCustomerChange(QPointer<OrderScreenModel> model, QJsonObject map, QString kind)
{
    if (kind == u"customer")
        co_await editCustomer(map);
    else if (kind == u"tags")
        co_await editCustomerTags(map);
    else
        co_await editPosObservation(map);
    if (model)
        co_await model->refetchOrderData(true);
}
} // namespace

QCoro::Task<void> OrderScreenModel::customerTap()
{
    QPointer<OrderScreenModel> self(this);
    if (!hasOrder() || publicOnHold() || !dialogs.customer)
        co_return;
    auto save = [self](QJsonObject map, QString kind) { return saveCustomerChange(self, map, kind); };
    co_await dialogs.customer(m_order, readOnly(), save);
}

QCoro::Task<void> OrderScreenModel::resourcesTap()
{
    QPointer<OrderScreenModel> self(this);
    if (!hasOrder() || !editable() || !dialogs.resources)
        co_return;
    co_await dialogs.resources();
    co_await fetchOrder(currentOrderId());
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::seatsTap()
{
    QPointer<OrderScreenModel> self(this);
    if (!hasOrder() || !editable() || !dialogs.seats)
        co_return;
    const int maximum = maximumSeats(m_order, configBox().get(u"resources"_s).toArray());
    const int seats = int(getInNumber(m_order, u"seats", 0));
    const std::optional<int> chosen = co_await dialogs.seats(maximum, seats);
    if (!chosen)
        co_return;
    co_await editSeats(*chosen);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::linkedOrdersTap()
{
    if (!hasOrder() || !editable() || !dialogs.linkedOrders)
        co_return;
    co_await dialogs.linkedOrders(m_order);
}

QCoro::Task<void> OrderScreenModel::validatePreparation()
{
    QPointer<OrderScreenModel> self(this);
    if (publicOnHold())
        co_return;
    co_await orderValidatePreparation(getInString(m_order, u"_id"));
    alertBanner(i18n(u"general.update_done"_s), banner_colors::green600);
    co_await fetchOrder(currentOrderId());
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::loyaltyCard()
{
    if (publicOnHold())
        co_return;
    const QJsonValue card = m_order.value(u"loyalty_card"_s);
    if (card.isUndefined() || card.isNull()) {
        if (dialogs.loyaltyCardSearch)
            co_await dialogs.loyaltyCardSearch();
        co_return;
    }
    const QString key = card.isObject() ? getInString(card, u"uuid", getInString(card, u"_id")) : jsonToText(card);
    const QString path = apiPath({u"loyalty-cards"_s, key});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (succeeded(answer) && uiServices().currentRoute().contains(u"order"_s)) {
        QJsonObject found = getIn(*answer, u"loyaltyCard").toObject();
        found.insert(u"converted_amount_formatted"_s,
                     formatCurrency(getInNumber(found, u"converted_amount", 0) / 100.0));
        if (dialogs.loyaltyCardScan)
            co_await dialogs.loyaltyCardScan(found);
        co_return;
    }
    if (succeeded(answer))
        co_return;
    const QString error = answer ? getInString(*answer, u"error") : QString();
    alertBanner(error.contains(u"not found"_s) ? i18n(u"scan.bad_qrcode"_s) : error, banner_colors::red);
}

QCoro::Task<void> OrderScreenModel::leftToPayTap()
{
    if (amountLeft() < 0) {
        if (dialogs.generateCoupon)
            co_await dialogs.generateCoupon();
        co_return;
    }
    uiServices().navigate(routes::orderPayments);
}

// --- the phone line list's swipe actions ------------------------------------------------------------------

QCoro::Task<void> OrderScreenModel::swipeLineAction(QJsonObject line, QString action)
{
    if (action == u"remove")
        return swipeRemove(std::move(line));
    if (action == u"discount")
        return swipeDiscount(std::move(line));
    if (action != u"edit" || !dialogs.editLine)
        return noChange();
    QPointer<OrderScreenModel> self(this);
    return [](QPointer<OrderScreenModel> self, OrderScreenDialogs dialogs, QJsonObject line) -> QCoro::Task<void> {
        co_await dialogs.editLine(line, false);
        if (self)
            co_await self->refetchOrderData(true);
    }(self, dialogs, std::move(line));
}

QCoro::Task<void> OrderScreenModel::swipeRemove(QJsonObject line)
{
    QPointer<OrderScreenModel> self(this);
    const OrderScreenDialogs asked = dialogs; // the model may be gone while the question is open
    if (!asked.confirmRemoveLine)
        co_return;
    const bool yes = co_await asked.confirmRemoveLine();
    if (!yes)
        co_return;
    const QString id =
        truthy(line.value(u"is_package"_s)) ? getInString(line, u"first_line_id") : getInString(line, u"_id");
    co_await removeOrderLine(id);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenModel::swipeDiscount(QJsonObject line)
{
    QPointer<OrderScreenModel> self(this);
    const OrderScreenDialogs asked = dialogs; // the model may be gone while a dialog is open
    const QJsonObject entry = lineDiscountEntry(m_order, line);
    if (!entry.isEmpty() && hasPermission(u"pos"_s, u"removeDiscount"_s)) {
        if (!asked.confirmRemoveDiscount)
            co_return;
        const bool yes = co_await asked.confirmRemoveDiscount();
        if (!yes)
            co_return;
        const QString discountId = getInString(entry, u"_id");
        co_await removeOrderLine(discountId);
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    if (!hasPermission(u"pos"_s, u"addDiscount"_s) || !asked.discount)
        co_return;
    std::optional<QJsonObject> discount = co_await asked.discount(i18n(u"discount.on_line"_s));
    if (!discount)
        co_return;
    const QString group = getInString(line, u"group_uuid");
    if (group.isEmpty())
        discount->insert(u"discount_line"_s, line.value(u"_id"_s));
    else
        discount->insert(u"discount_group_uuid"_s, group);
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(*discount);
    // Without an answer the server client has shown its banner already.
    if (succeeded(answer))
        alertBanner(i18n(u"order.discount_applied"_s), banner_colors::green600);
    else if (answer)
        errorBanner(answer);
    if (self)
        co_await self->refetchOrderData(true);
}
