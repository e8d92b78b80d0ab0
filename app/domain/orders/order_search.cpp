#include "domain/orders/order_search.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "domain/order/order_lines.h"

#include <QDateTime>
#include <QJsonObject>

#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

// The instant of a date text read in Paris or in the organisation's zone; invalid when unreadable.
QDateTime readDate(const QJsonValue& text, bool organisationZone)
{
    return instantOf(text, organisationZone).value_or(QDateTime());
}

bool hasSlotOrBooking(const QJsonValue& result)
{
    for (const QJsonValue& line : getIn(result, u"lines", QJsonArray()).toArray()) {
        for (const char16_t* key : {u"slot", u"booking"}) {
            const QJsonValue value = line.toObject().value(QString::fromUtf16(key));
            if (!value.isUndefined() && !value.isNull())
                return true;
        }
    }
    return false;
}

} // namespace

QCoro::Task<std::optional<QJsonArray>> searchOrders(QString text)
{
    QJsonObject query;
    query.insert(QStringLiteral("q"), text);
    const QString path = apiPath({QStringLiteral("orders"), QStringLiteral("search"), QStringLiteral("json")});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    std::optional<QJsonArray> orders;
    if (const ServerAnswer reply(answer); reply.arrived())
        orders = reply.accepted() ? getIn(*answer, u"orders", QJsonArray()).toArray() : QJsonArray();
    co_return orders;
}

QString searchDateText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    // The formatter writes Paris time; the same wall clock in Paris keeps the zone the caller chose.
    const QDateTime wall(when.date(), when.time(), parisZone());
    return formatSkeleton(wall, u"yMd") + u' ' + formatSkeleton(wall, u"jm");
}

QString orderSearchCustomerType(const QJsonValue& result)
{
    if (!getInBool(result, u"customer.is_company"))
        return i18n(u"customer.type.private"_s);
    return getInBool(result, u"customer.is_public_administration") ? i18n(u"customer.type.public_administration"_s)
                                                                   : i18n(u"customer.type.company"_s);
}

Argb orderStatusBadgeColor(const QString& status)
{
    if (status == u"pending")
        return order_status_colors::pending;
    if (status == u"on-hold")
        return order_status_colors::onHold;
    if (status == u"completed" || status == u"refunded")
        return order_status_colors::done;
    return order_status_colors::other;
}

OrderSearchCells orderSearchCells(const QJsonValue& result)
{
    OrderSearchCells cells;
    cells.date = searchDateText(readDate(getIn(result, u"date", QJsonValue()), true));
    cells.reference = getInString(result, u"reference");
    cells.locked = getInBool(result, u"locked");
    cells.playDate =
        hasSlotOrBooking(result) ? searchDateText(readDate(getIn(result, u"play_date", QJsonValue()), false)) : u"/"_s;
    cells.type = orderSearchCustomerType(result);
    cells.customer = getInString(result, u"customer.user.name.full");
    cells.amount = formatCurrency(getInNumber(result, u"amount_charged", 0) / 100.0);
    const QString status = getInString(result, u"status");
    cells.status = getOrderStatusTranslated(status);
    cells.statusColor = orderStatusBadgeColor(status);
    return cells;
}
