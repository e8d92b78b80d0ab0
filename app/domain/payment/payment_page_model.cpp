#include "domain/payment/payment_page_model.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/payment_removal.h"
#include "domain/payment/refunds.h"
#include "domain/payment/shown_money.h"
#include "domain/settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QJsonObject orderFromBox() { return orderBox().get(u"order"_s).toObject(); }
// The credit notes already made for the order: what its coupon warning counts.
QJsonArray couponsFromBox() { return currentCreditCoupons(); }

} // namespace

// Not a lambda: the coroutine must not live in a closure that its caller may drop.
static QCoro::Task<void> saveCustomerChange(QPointer<OrderPaymentPageModel> model, QJsonObject map, QString kind)
{
    co_await sendCustomerChange(std::move(map), std::move(kind));
    if (model)
        model->refetchOrderData();
}

PaymentRights PaymentRights::current()
{
    return {.removePayment = hasPermission(u"pos"_s, u"removePayment"_s),
            .addRefund = hasPermission(u"pos"_s, u"addRefund"_s),
            .addPayment = hasPermission(u"pos"_s, u"addPayment"_s)};
}

QStringList paymentActionsFor(const QJsonObject& payment, const PaymentRights& rights)
{
    QStringList actions;
    const Payment p(payment);
    if (!p.locked && rights.removePayment)
        actions << payment_actions::remove;
    if (p.imprint && p.status == u"charged")
        actions << payment_actions::cardprint;
    if (p.status == u"captured" && !p.imprint && !p.locked && p.balance == u"credit" && rights.addRefund)
        actions << payment_actions::refund;
    actions << payment_actions::proof;
    return actions;
}

QString displayedPaymentStatus(const QJsonObject& payment)
{
    const Payment p(payment);
    if (terminalOutcomeToCheck(p))
        return u"to_check"_s;
    return p.status == u"captured" && p.debit ? u"refunded"_s : p.status;
}

quint32 paymentStatusColor(const QString& status)
{
    if (status == u"pending")
        return payment_status_colors::pending;
    if (status == u"processing")
        return payment_status_colors::processing;
    if (status == u"to_check")
        return toCheckColor();
    if (status == u"charged")
        return payment_status_colors::charged;
    if (status == u"captured")
        return payment_status_colors::captured;
    if (status == u"refunded")
        return payment_status_colors::refunded;
    return payment_status_colors::other;
}

// ---------------------------------------------------------------------------------------------------

OrderPaymentPageModel::OrderPaymentPageModel(Layout layout, QObject* parent)
    : QObject(parent), m_layout(layout), m_order(orderFromBox()), m_coupons(couponsFromBox())
{
    auto& bus = eventBus();
    m_subscriptions.push_back(bus.subscribe<PaymentAdd>([this](const PaymentAdd& e) { onPaymentAdd(e.payment); }));
    m_subscriptions.push_back(
        bus.subscribe<PaymentUpdate>([this](const PaymentUpdate& e) { onPaymentUpdate(e.payment); }));
    m_subscriptions.push_back(bus.subscribe<PaymentSended>([this](const PaymentSended&) { rebuild(); }));
    // A credit note or a refund made from the page (or its dialogs) has fetched the order: the page,
    // whichever its layout, announces what is left of the excess from it. Only these read the order's
    // credit notes again; the page's other rebuilds keep the list read when it opened.
    m_subscriptions.push_back(bus.subscribe<CouponAdd>([this](const CouponAdd&) { readCouponsAgain(); }));
    m_subscriptions.push_back(bus.subscribe<PaymentRefundAdd>([this](const PaymentRefundAdd&) { readCouponsAgain(); }));
    connect(&ActsInDoubt::instance(), &ActsInDoubt::changed, this, &OrderPaymentPageModel::rebuild);
}

OrderPaymentPageModel::~OrderPaymentPageModel() { *m_alive = false; }

bool OrderPaymentPageModel::locked() const { return Order(m_order, {}).locked; }

bool OrderPaymentPageModel::publicOnHold() const
{
    const QJsonValue source = m_order.value(u"source"_s);
    const bool isPublic = source.isUndefined() || source.isNull() || source == u"public"_s;
    const QJsonValue expires = m_order.value(u"expires_on"_s);
    return isPublic && !expires.isUndefined() && !expires.isNull();
}

std::optional<qint64> OrderPaymentPageModel::leftToPay() const { return shownLeftToPay(); }

QString OrderPaymentPageModel::refundWaitingNotice() const
{
    const QJsonArray list = payments();
    QStringList notices{chargeNotOnRecordText(), cardPaymentsToCheckText(cardPaymentsToCheckCents(list)),
                        refundsUnderWayText(list)};
    notices.removeAll(QString());
    return notices.join(u'\n');
}

QString OrderPaymentPageModel::actsInDoubtNotice() const { return ::actsInDoubtNotice(currentOrderId()); }

QCoro::Task<void> OrderPaymentPageModel::giveUpActsInDoubt()
{
    const QString orderId = currentOrderId();
    const QString notice = ::actsInDoubtNotice(orderId);
    if (notice.isEmpty() || !dialogs.confirmGiveUpActsInDoubt)
        co_return;
    const bool yes = co_await dialogs.confirmGiveUpActsInDoubt(notice);
    if (!yes)
        co_return;
    for (const DoubtedAct& act : ActsInDoubt::instance().on(orderId))
        ActsInDoubt::instance().settleByCashier(act.id);
}

std::optional<qint64> OrderPaymentPageModel::alreadyPaid() const { return shownAlreadyPaid(); }

bool OrderPaymentPageModel::emptyOrder() const
{
    const bool empty = !locked() && m_order.value(u"lines"_s).toArray().isEmpty() && Order::currentAlreadyPaid() == 0;
    return m_layout == Layout::Large ? empty && !publicOnHold() : empty;
}

QJsonArray OrderPaymentPageModel::payments() const { return paymentBox().get(u"list"_s).toArray(); }

int OrderPaymentPageModel::seatsMaximum() const { return maximumSeats(m_order, settings::resources()); }

bool OrderPaymentPageModel::canAddPayment() const
{
    return !publicOnHold() && hasPermission(u"pos"_s, u"addPayment"_s);
}

QStringList OrderPaymentPageModel::actionsFor(const QJsonObject& payment) const
{
    return paymentActionsFor(payment, PaymentRights::current());
}

QStringList OrderPaymentPageModel::selectedActions() const
{
    if (m_selected.isEmpty())
        return {};
    // The selection may have changed on the server since it was tapped: act on the newest record.
    for (const QJsonValue& payment : payments())
        if (payment.toObject().value(u"_id"_s) == m_selected.value(u"_id"_s))
            return actionsFor(payment.toObject());
    return {};
}

void OrderPaymentPageModel::setShown(bool shown)
{
    m_shown = shown;
    if (shown && m_stale)
        rebuild();
}

void OrderPaymentPageModel::rebuild()
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    m_stale = false;
    Q_EMIT changed();
}

void OrderPaymentPageModel::readCouponsAgain()
{
    m_coupons = couponsFromBox();
    rebuild();
}

void OrderPaymentPageModel::refetchOrderData()
{
    m_order = orderFromBox();
    rebuild();
}

void OrderPaymentPageModel::selectPayment(const QJsonObject& payment)
{
    if (publicOnHold())
        return;
    m_selected = payment;
    rebuild();
}

void OrderPaymentPageModel::afterPaid(const QJsonObject& payment)
{
    QPointer<OrderPaymentPageModel> self(this);
    fireAndForget(processActionAfterOrderPaid(payment,
                                              [self] {
                                                  if (self)
                                                      self->refetchOrderData();
                                              }),
                  "after a payment");
}

void OrderPaymentPageModel::onPaymentAdd(const QJsonObject& payment)
{
    // A card payment waiting for its terminal: its outcome comes as an update; until then the page
    // shows it waiting.
    if (const Payment p(payment); p.mode == u"credit-card" && p.status == u"pending") {
        rebuild();
        return;
    }
    afterPaid(payment);
}

void OrderPaymentPageModel::onPaymentUpdate(const QJsonObject& payment)
{
    // Cashback results are recorded by the refund side.
    if (const Payment p(payment);
        m_layout == Layout::Large && p.mode == u"credit-card" && p.cashback && p.status == u"captured")
        return;
    afterPaid(payment);
}

QCoro::Task<void> OrderPaymentPageModel::paymentAction(QJsonObject payment, QString action)
{
    QPointer<OrderPaymentPageModel> self(this);
    if (action == payment_actions::remove) {
        if (!dialogs.confirmRemovePayment)
            co_return;
        const bool yes = co_await dialogs.confirmRemovePayment(payment);
        if (!yes)
            co_return;
        co_await removePaymentAsShown(payment);
        if (self) {
            self->m_selected = {};
            self->refetchOrderData();
        }
    } else if (action == payment_actions::proof && dialogs.proof) {
        co_await dialogs.proof(payment);
    } else if (action == payment_actions::refund && dialogs.refund) {
        const bool byHand = co_await dialogs.refund(payment);
        if (self) {
            if (byHand)
                self->m_selected = {};
            self->refetchOrderData();
        }
    } else if (action == payment_actions::cardprint && dialogs.cardprint) {
        co_await dialogs.cardprint(payment);
        if (self) {
            self->m_selected = {};
            self->refetchOrderData();
        }
    }
}

QCoro::Task<void> OrderPaymentPageModel::customerTap()
{
    QPointer<OrderPaymentPageModel> self(this);
    if (publicOnHold() || !dialogs.order.customer)
        co_return;
    auto save = [self](QJsonObject map, QString kind) { return saveCustomerChange(self, map, kind); };
    co_await dialogs.order.customer(m_order, locked(), save);
}

QCoro::Task<void> OrderPaymentPageModel::resourcesTap()
{
    QPointer<OrderPaymentPageModel> self(this);
    if (publicOnHold() || locked() || !dialogs.order.resources)
        co_return;
    co_await dialogs.order.resources();
    co_await fetchOrder(currentOrderId());
    if (self)
        self->refetchOrderData();
}

QCoro::Task<void> OrderPaymentPageModel::seatsTap()
{
    QPointer<OrderPaymentPageModel> self(this);
    if (publicOnHold() || locked() || !dialogs.order.seats)
        co_return;
    const int maximum = seatsMaximum();
    const int seats = int(getInNumber(m_order, u"seats", 0));
    const std::optional<int> chosen = co_await dialogs.order.seats(maximum, seats);
    if (!chosen)
        co_return;
    co_await editSeats(*chosen);
    if (self)
        self->refetchOrderData();
}

QCoro::Task<void> OrderPaymentPageModel::linkedOrdersTap()
{
    if (publicOnHold() || locked() || !dialogs.order.linkedOrders)
        co_return;
    co_await dialogs.order.linkedOrders(m_order);
}

QCoro::Task<void> OrderPaymentPageModel::leftToPayTap()
{
    // The phone's button takes no action at all on a customer's cart on hold, overpaid or not; the
    // large layout's still offers the credit coupon for an overpaid one.
    if (m_layout == Layout::Phone && publicOnHold())
        co_return;
    if (const std::optional<qint64> left = leftToPay(); left && *left < 0 && dialogs.order.generateCoupon)
        co_await dialogs.order.generateCoupon();
}
