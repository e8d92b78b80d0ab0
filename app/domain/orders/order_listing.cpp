#include "domain/orders/order_listing.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/settings.h"

#include <QLocale>

namespace {

using namespace Qt::StringLiterals;

constexpr int kListingLimit = 100;

QString day(QDate date) { return QLocale::c().toString(date, u"yyyy-MM-dd"_s); }

} // namespace

OrderListFilters orderListFiltersFromSettings()
{
    OrderListFilters filters;
    filters.todayDate = settings::filterTodayOrderDate();
    filters.todayPlayDate = settings::filterTodayOrder();
    filters.own = settings::filterOwnOrder();
    return filters;
}

const QStringList& orderListStatusChoices()
{
    static const QStringList choices{u"all"_s,    u"pending"_s,  u"on-hold"_s,  u"completed"_s,
                                     u"failed"_s, u"refunded"_s, u"cancelled"_s};
    return choices;
}

QJsonObject orderListingQuery(Layout layout, const OrderListFilters& filters, QDate today, const QString& serial)
{
    QJsonObject query{{u"date"_s, day(today)}, {u"limit"_s, kListingLimit}};
    if (layout != Layout::Large)
        return query;
    if (!filters.todayDate)
        query.remove(u"date"_s);
    if (filters.todayPlayDate)
        query.insert(u"play_date"_s, day(today));
    if (filters.own)
        query.insert(u"pos_serial_number"_s, serial);
    if (filters.status != u"all")
        query.insert(u"status"_s, filters.status);
    return query;
}

QJsonArray keptOrderEntries(const QJsonValue& answer, Layout layout, const QString& chosenStatus)
{
    QStringList kept{u"pending"_s, u"on-hold"_s, u"completed"_s};
    if (layout == Layout::Large)
        kept.append(u"failed"_s);
    if (!chosenStatus.isEmpty() && chosenStatus != u"all")
        kept.append(chosenStatus);
    QJsonArray entries;
    for (const QJsonValue& entry : getIn(answer, u"orders", QJsonArray()).toArray())
        if (kept.contains(getInString(entry, u"status")))
            entries.append(entry);
    return entries;
}

QCoro::Task<std::optional<QJsonValue>> requestOrderListing(QJsonObject query)
{
    const QString path = apiPath({u"pos"_s, u"orders"_s, u"listing"_s});
    co_return co_await baseApi().get(path, query);
}

QCoro::Task<bool> openListedOrder(QString orderId)
{
    if (orderId.isEmpty())
        co_return false;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order)
        co_return false;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return true;
}

QCoro::Task<bool> openListedOrderPayments(QString orderId)
{
    if (orderId.isEmpty())
        co_return false;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order)
        co_return false;
    uiServices().navigate(routes::orderPayments);
    co_return true;
}
