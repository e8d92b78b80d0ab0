#include "domain/payment/payment_removal.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_payments_read.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QJsonObject paymentOf(const QJsonArray& payments, const QJsonValue& id)
{
    for (const QJsonValue& payment : payments)
        if (payment.toObject().value(u"_id"_s) == id)
            return payment.toObject();
    return {};
}

// A payment's amount as the banner names it: a dash for one not in whole cents, as its row shows it.
QString amountOf(const QJsonObject& payment) { return formatCentsOrDash(wholeCentsOf(payment.value(u"amount"_s))); }

} // namespace

RowPayment rowPaymentNow(const QJsonObject& shown, const QJsonArray& paymentsNow)
{
    const QJsonObject now = paymentOf(paymentsNow, shown.value(u"_id"_s));
    if (now.isEmpty())
        return RowPayment::Gone;
    const std::optional<qint64> cents = wholeCentsOf(now.value(u"amount"_s));
    const QJsonValue status = now.value(u"status"_s);
    if (!cents || !status.isString() || status.toString().isEmpty())
        return RowPayment::Unreadable;
    const QString statusShown = shown.value(u"status"_s).toString();
    if (status.toString() != statusShown) {
        if (status == u"captured"_s)
            return RowPayment::Captured;
        if (status == u"failed"_s)
            return RowPayment::Failed;
        return RowPayment::Changed;
    }
    return cents == wholeCentsOf(shown.value(u"amount"_s)) ? RowPayment::AsShown : RowPayment::Changed;
}

QString removalRefusalText(RowPayment state, const QJsonObject& shown, const QJsonObject& now)
{
    switch (state) {
    case RowPayment::AsShown:
        return {};
    case RowPayment::Gone:
        return i18n(u"payment.removal.gone"_s, {{u"amount"_s, amountOf(shown)}});
    case RowPayment::Captured:
        return i18n(u"payment.removal.captured"_s, {{u"amount"_s, amountOf(now)}});
    case RowPayment::Failed:
        return i18n(u"payment.removal.failed"_s, {{u"amount"_s, amountOf(now)}});
    case RowPayment::Changed:
        if (wholeCentsOf(now.value(u"amount"_s)) != wholeCentsOf(shown.value(u"amount"_s)))
            return i18n(u"payment.removal.amount_changed"_s,
                        {{u"before"_s, amountOf(shown)}, {u"after"_s, amountOf(now)}});
        return i18n(u"payment.removal.changed"_s, {{u"amount"_s, amountOf(now)}});
    case RowPayment::Unreadable:
        break;
    }
    return i18n(u"payment.removal.unreadable"_s);
}

namespace {

// The boxes take the order as it stands, and the screens showing it are told.
QCoro::Task<void> showOrderAsItStands(QString orderId)
{
    co_await fetchOrder(orderId);
    eventBus().fire(PaymentSended{});
}

} // namespace

QCoro::Task<bool> removePaymentAsShown(QJsonObject shown)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return false;
    const std::optional<QJsonArray> payments = co_await readOrderPayments(orderId);
    const RowPayment state = payments ? rowPaymentNow(shown, *payments) : RowPayment::Unreadable;
    const QJsonObject now = payments ? paymentOf(*payments, shown.value(u"_id"_s)) : QJsonObject();
    pushLog(u"POS: Payment removal read"_s, QJsonObject{{u"order"_s, orderId},
                                                        {u"payment"_s, shown.value(u"_id"_s)},
                                                        {u"shownStatus"_s, shown.value(u"status"_s)},
                                                        {u"shownAmount"_s, shown.value(u"amount"_s)},
                                                        {u"status"_s, now.value(u"status"_s)},
                                                        {u"amount"_s, now.value(u"amount"_s)},
                                                        {u"read"_s, payments.has_value()}});
    // Not read: the read told the cashier why, once; nothing was posted.
    if (!payments)
        co_return false;
    // Another order became the current one meanwhile: this removal is no longer the cashier's.
    if (currentOrderId() != orderId)
        co_return false;
    if (state == RowPayment::AsShown) {
        const ServerAnswer removed(co_await removeOrderPayment(shown));
        if (removed.accepted())
            co_return true;
        // Refused (another till removed or locked it between the read and the post) or unanswered: the
        // cashier reads the server's word, and the page shows the order as it now stands rather than
        // the row still waiting.
        acceptedElseBanner(removed);
        if (currentOrderId() == orderId)
            co_await showOrderAsItStands(orderId);
        co_return false;
    }
    alertBanner(removalRefusalText(state, shown, now), banner_colors::red);
    co_await showOrderAsItStands(orderId);
    co_return false;
}
