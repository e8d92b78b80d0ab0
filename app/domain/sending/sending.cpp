#include "domain/sending/sending.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/realtime/socket_io_helper.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_print.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/sending/sending_rules.h"

#include <algorithm>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The red banner of an answer that came and was not a success: its "error", else `fallbackKey`.
void reportNotDone(const ServerAnswer& answer, Argb color, const QString& fallbackKey = {})
{
    if (!answer.arrived())
        return;
    if (!answer.error().isEmpty())
        alertBanner(answer.error(), color);
    else if (!fallbackKey.isEmpty())
        alertBanner(i18n(fallbackKey), color);
    else
        alertBanner(answer.banner(), color);
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
QJsonObject linkWithdrawnLog(const QString& paymentId, const QString& reason)
{
    return QJsonObject{{u"paymentId"_s, paymentId}, {u"reason"_s, reason}};
}

// A link withdrawn before its mail: it fails on record with the reason, and holds the rest no more.
QJsonObject linkWithdrawal(const QString& reason)
{
    return QJsonObject{{u"status"_s, u"failed"_s},
                       {u"charged_on"_s, chargedOnNow()},
                       {u"metadata"_s, QJsonObject{{u"error"_s, reason}}}};
}

} // namespace

QCoro::Task<void> sendCartLink(QString orderId, QString to, QString minutes)
{
    if (orderId.isEmpty())
        co_return;
    const QJsonObject body{{u"to"_s, to}, {u"expires_on_minutes"_s, minutes}};
    const QString path = apiPath({u"orders"_s, orderId, u"switch-to-public-cart"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    if (const ServerAnswer read(answer); !read.accepted())
        reportNotDone(read, banner_colors::red);
    co_await fetchOrder(orderId);
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
}

QCoro::Task<void> sendPaymentLinkFor(QString amountText, QString minutes, OrderMoney basis)
{
    QJsonObject payment = paymentLinkMap(amountText, minutes);
    // A link charges the customer as a card does: decided on the order as the server holds it now,
    // against the order the amount was decided from.
    const qint64 cents = centsFromJson(payment.value(u"amount"_s)).value_or(0);
    const std::optional<OrderMoney> now = co_await orderMoneyBeforeCharging(std::move(basis), cents);
    if (!now)
        co_return;
    const QString orderId = now->orderId;
    const std::optional<QJsonValue> recorded = co_await addPaymentToOrder(payment);
    const ServerAnswer paid(recorded);
    if (!paid.accepted()) {
        reportNotDone(paid, banner_colors::red);
        co_return;
    }
    const QString paymentId = getInString(paid.json(), u"payment._id");
    // Another till may have started a card payment or a link of the same rest meanwhile: only the one
    // the server recorded first goes to the customer.
    if (!paymentId.isEmpty()) {
        const qint64 ofRest = std::min(cents, std::max<qint64>(0, now->left));
        if (const std::optional<RestWithdrawal> withdrawn = co_await restTakenBefore(orderId, paymentId, ofRest)) {
            pushLog(u"POS: Payment link withdrawn"_s, linkWithdrawnLog(paymentId, withdrawn->reason));
            if (!withdrawn->banner.isEmpty())
                alertBanner(withdrawn->banner, banner_colors::red);
            co_await updatePaymentOfOrder(orderId, paymentId, linkWithdrawal(withdrawn->reason));
            eventBus().fire(PaymentSended{});
            co_return;
        }
    }
    std::optional<QJsonValue> linked;
    if (!paymentId.isEmpty())
        linked = co_await sendPaymentLink(paymentId);
    // The payment is on the order whatever became of its link: the screens show it.
    eventBus().fire(PaymentSended{});
    if (paymentId.isEmpty()) {
        alertBanner(i18n(u"sending.link_not_sent"_s), banner_colors::red);
        co_return;
    }
    const ServerAnswer link(linked);
    if (link.accepted())
        alertBanner(i18n(u"general.operation_done"_s), banner_colors::green600);
    else
        reportNotDone(link, banner_colors::red, u"sending.link_not_sent"_s);
}

void sendOrderToDevices(const QString& orderId, const QStringList& references)
{
    SocketIoClient* client = SocketIoHelper::instance().current();
    if (!client) {
        if (!references.isEmpty())
            qWarning("hand-over: no real-time connection set up, %lld till(s) not told", qint64(references.size()));
        return;
    }
    for (const QString& reference : references)
        client->emitEvent(u"order:redirect"_s, QJsonObject{{u"orderId"_s, orderId}, {u"serial_number"_s, reference}});
}

QCoro::Task<void> sendInPreparation(QString orderId, PreparationExit exit)
{
    std::optional<QJsonValue> answer;
    bool channelFailed = false;
    try {
        answer = co_await orderPrintToDevice(orderId);
    } catch (const std::exception& error) {
        qWarning("preparation: printer channel failed: %s", error.what());
        channelFailed = true;
    }
    const ServerAnswer read(answer);
    if (exit == PreparationExit::Quit) {
        co_await fetchOrder(orderId);
        uiServices().navigate(routes::dashboard);
    }
    if (channelFailed) {
        alertBanner(i18n(u"sending.printer_failed"_s), banner_colors::redAccent);
        co_return;
    }
    if (!read.accepted()) {
        reportNotDone(read, banner_colors::redAccent);
        co_return;
    }
    alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green600);
    if (exit == PreparationExit::StayOnOrder) {
        co_await fetchOrder(orderId);
        co_await reloadProductsStock();
        uiServices().navigate(routes::order);
    }
}

QCoro::Task<void> notifyCustomer(QString orderId)
{
    if (orderId.isEmpty())
        co_return;
    const QString path = apiPath({u"orders"_s, orderId, u"notify"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, QJsonObject());
    if (const ServerAnswer read(answer); read.accepted())
        alertBanner(i18n(u"general.operation_done"_s), banner_colors::green600);
    else
        reportNotDone(read, banner_colors::red);
}

QCoro::Task<bool> castQrCode(QByteArray png)
{
    bool shown = true;
    try {
        co_await DisplayManagerHelper::showQrCode(png);
    } catch (const std::exception& error) {
        qWarning("QR code: customer display failed: %s", error.what());
        shown = false;
    }
    if (!shown)
        alertBanner(i18n(u"sending.display_failed"_s), banner_colors::red);
    co_return shown;
}
