#include "domain/order/order_screen_taps.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/numbers.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_detail.h"
#include "domain/order/order_screen_model.h"
#include "domain/order/order_settings.h"
#include "domain/settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using namespace order_screen_detail;

int maximumSeats(const QJsonObject& order, const QJsonArray& resources)
{
    int total = 0;
    for (const QJsonValue& used : order.value(u"resources_used"_s).toArray()) {
        const QJsonValue id = getIn(used, u"resource", QJsonValue());
        for (const QJsonValue& resource : resources) {
            if (getIn(resource, u"_id", QJsonValue()) != id)
                continue;
            if (getInString(resource, u"type") == u"table") {
                const int seats = int(countOf(getIn(resource, u"maximum_seats", 0), 0));
                if (seats > 0)
                    total += seats;
            }
            break;
        }
    }
    return total;
}

namespace {
QCoro::Task<void> saveCustomerChange(QPointer<OrderScreenModel> model, QJsonObject map, QString kind)
{
    co_await sendCustomerChange(std::move(map), std::move(kind));
    if (model)
        co_await model->refetchOrderData(true);
}
} // namespace

QCoro::Task<void> OrderScreenTaps::customerTap()
{
    QPointer<OrderScreenModel> self(&m_model);
    if (!m_model.hasOrder() || m_model.publicOnHold() || !m_model.dialogs.customer)
        co_return;
    auto save = [self](QJsonObject map, QString kind) { return saveCustomerChange(self, map, kind); };
    co_await m_model.dialogs.customer(m_model.currentOrder(), m_model.readOnly(), save);
}

QCoro::Task<void> OrderScreenTaps::resourcesTap()
{
    QPointer<OrderScreenModel> self(&m_model);
    if (!m_model.hasOrder() || !m_model.editable() || !m_model.dialogs.resources)
        co_return;
    co_await m_model.dialogs.resources();
    co_await fetchOrder(currentOrderId());
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenTaps::seatsTap()
{
    QPointer<OrderScreenModel> self(&m_model);
    if (!m_model.hasOrder() || !m_model.editable() || !m_model.dialogs.seats)
        co_return;
    const int maximum = maximumSeats(m_model.currentOrder(), settings::resources());
    const int seats = int(getInNumber(m_model.currentOrder(), u"seats", 0));
    const std::optional<int> chosen = co_await m_model.dialogs.seats(maximum, seats);
    if (!chosen)
        co_return;
    co_await editSeats(*chosen);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenTaps::linkedOrdersTap()
{
    if (!m_model.hasOrder() || !m_model.editable() || !m_model.dialogs.linkedOrders)
        co_return;
    co_await m_model.dialogs.linkedOrders(m_model.currentOrder());
}

QCoro::Task<void> OrderScreenTaps::validatePreparation()
{
    QPointer<OrderScreenModel> self(&m_model);
    if (m_model.publicOnHold())
        co_return;
    // Green only for what the server took; a refusal shows its reason (a request that failed was
    // reported by the client). The order is read again either way: a refusal may follow a change.
    const ServerAnswer answer(co_await orderValidatePreparation(getInString(m_model.currentOrder(), u"_id")));
    if (acceptedElseBanner(answer))
        alertBanner(i18n(u"general.update_done"_s), banner_colors::green600);
    co_await fetchOrder(currentOrderId());
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderScreenTaps::loyaltyCard()
{
    if (m_model.publicOnHold())
        co_return;
    const QJsonValue card = m_model.currentOrder().value(u"loyalty_card"_s);
    if (card.isUndefined() || card.isNull()) {
        if (m_model.dialogs.loyaltyCardSearch)
            co_await m_model.dialogs.loyaltyCardSearch();
        co_return;
    }
    const QString key = card.isObject() ? getInString(card, u"uuid", getInString(card, u"_id")) : jsonToText(card);
    const QString path = apiPath({u"loyalty-cards"_s, key});
    QPointer<OrderScreenModel> self(&m_model);
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (succeeded(answer) && uiServices().currentRoute().contains(u"order"_s)) {
        QJsonObject found = getIn(*answer, u"loyaltyCard").toObject();
        found.insert(u"converted_amount_formatted"_s,
                     formatCurrency(getInNumber(found, u"converted_amount", 0) / 100.0));
        // The screen may have gone while the card was read.
        if (self && m_model.dialogs.loyaltyCardScan)
            co_await m_model.dialogs.loyaltyCardScan(found);
        co_return;
    }
    if (succeeded(answer))
        co_return;
    const QString error = answer ? getInString(*answer, u"error") : QString();
    alertBanner(error.contains(u"not found"_s) ? i18n(u"scan.bad_qrcode"_s) : error, banner_colors::red);
}

QCoro::Task<void> OrderScreenTaps::leftToPayTap()
{
    // Not known: the payment page shows the order as it stands.
    if (const std::optional<qint64> left = m_model.amountLeft(); left && *left < 0) {
        if (m_model.dialogs.generateCoupon)
            co_await m_model.dialogs.generateCoupon();
        co_return;
    }
    uiServices().navigate(routes::orderPayments);
}
