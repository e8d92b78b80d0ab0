#include "domain/planning/booking_listing.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/seams.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"

using namespace Qt::StringLiterals;

namespace {

BookingListingSource& source()
{
    static BookingListingSource current;
    return current;
}
const bool kSourceReset = registerSeamReset([] { source() = nullptr; });

} // namespace

void setBookingListingSource(BookingListingSource source) { ::source() = std::move(source); }

QJsonObject bookingListingQuery(QDate day, const StoreSelection& premises, const StoreSelection& rooms)
{
    const QString text = day.toString(u"yyyy-MM-dd"_s);
    return QJsonObject{{u"start"_s, text},
                       {u"end"_s, text},
                       {u"premises"_s, selectedIds(premises)},
                       {u"rooms"_s, selectedIds(rooms)}};
}

QCoro::Task<std::optional<QJsonArray>> loadBookingListing(QDate day, StoreSelection premises, StoreSelection rooms)
{
    const QJsonObject query = bookingListingQuery(day, premises, rooms);
    if (source())
        co_return co_await source()(query);
    const QString path = u"/bookings/listing/order-payments"_s;
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    co_return answerList(answer, u"bookings", path);
}

QCoro::Task<bool> openBookingOrder(QString orderId)
{
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order)
        co_return false;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return true;
}
