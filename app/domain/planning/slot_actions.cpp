#include "domain/planning/slot_actions.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/planning/booking_requests.h"
#include "domain/planning/calendar_taps.h"
#include "domain/planning/planning.h"

using namespace Qt::StringLiterals;

namespace {

// The new order, its booking, the order made current, the stock, then the order screen.
QCoro::Task<bool> bookOnNewOrder(QJsonObject slot, std::optional<QJsonValue> players)
{
    const std::optional<QJsonValue> created = co_await createOrder();
    const ServerAnswer creation(created);
    if (!acceptedElseBanner(creation, banner_colors::redAccent))
        co_return false;
    const QString orderId = jsonToText(getIn(creation.json(), u"order._id"));
    if (orderId.isEmpty()) {
        alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
        co_return false;
    }
    QJsonObject body{{u"room"_s, slot.value(u"room")},
                     {u"order"_s, orderId},
                     {u"slot"_s, slot.value(u"_id")},
                     {u"mode"_s, u"validate"_s}};
    if (players)
        body.insert(u"players"_s, *players);
    const ServerAnswer saved = co_await checkedPost(u"/bookings/save"_s, body, banner_colors::redAccent);
    if (!saved.accepted())
        co_return false;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order)
        co_return false;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return true;
}

} // namespace

QCoro::Task<bool> bookSlotOnNewOrder(QJsonObject payload)
{
    const QJsonObject slot = payload.value(u"slot").toObject();
    const QJsonValue players = roomDefaultPlayers(getRoom(slot.value(u"room")));
    co_return co_await bookOnNewOrder(slot, std::optional<QJsonValue>(players));
}

QCoro::Task<bool> bookDepartureSlotOnNewOrder(QJsonObject payload)
{
    const QJsonObject slot = payload.value(u"slot").toObject();
    const QJsonValue players = getIn(getRoom(slot.value(u"room")), u"default_players");
    co_return co_await bookOnNewOrder(slot, std::optional<QJsonValue>(players));
}

QCoro::Task<bool> addOrderToSharedSlot(QJsonObject slot) { co_return co_await bookOnNewOrder(slot, std::nullopt); }

QCoro::Task<bool> closeSlotWithComment(QJsonObject payload, QString observations)
{
    const QJsonObject body{{u"rooms"_s, QJsonArray{getIn(payload, u"slot.room")}},
                           {u"start"_s, payload.value(u"startTime")},
                           {u"end"_s, payload.value(u"endTime")},
                           {u"observations"_s, observations}};
    const std::optional<QJsonObject> answer = co_await closeSlot(body);
    co_return acceptedElseBanner(answer ? ServerAnswer(*answer) : ServerAnswer(std::optional<QJsonValue>()),
                                 banner_colors::redAccent);
}

QCoro::Task<bool> reopenClosedSlot(QString closingId)
{
    const std::optional<QJsonObject> answer = co_await removeCloseSlot(closingId);
    co_return acceptedElseBanner(answer ? ServerAnswer(*answer) : ServerAnswer(std::optional<QJsonValue>()),
                                 banner_colors::redAccent);
}

QCoro::Task<std::optional<QJsonArray>> loadSharedSlotBookings(QString slotId)
{
    const std::optional<QJsonObject> answer = co_await loadSlotBookings(slotId);
    if (!answer)
        co_return std::nullopt;
    if (!acceptedElseBanner(ServerAnswer(*answer), banner_colors::redAccent))
        co_return std::nullopt;
    // Bookings that are not a list (reported once) are no answer: the slot is not shown as empty.
    const std::optional<QJsonArray> listed =
        answerList(QJsonValue(*answer), u"bookings", apiPath({u"slots"_s, slotId, u"bookings"_s}));
    if (!listed)
        co_return std::nullopt;
    QJsonArray bookings = *listed;
    for (qsizetype i = 0; i < bookings.size(); ++i) {
        const QString orderId = jsonToText(getIn(bookings.at(i), u"order._id"));
        if (orderId.isEmpty())
            continue;
        const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
        const std::optional<QJsonValue> fetched = co_await baseApi().get(path);
        if (!fetched || !ServerAnswer(*fetched).accepted())
            continue;
        bookings.replace(i, withOrderPayments(bookings.at(i).toObject(), *fetched));
    }
    co_return bookings;
}
