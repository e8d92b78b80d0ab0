#include "domain/scan/scanned_offers.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/ui_services.h"
#include "domain/order/order_requests.h"
#include "domain/scan/scan_parse.h"

#include <stdexcept>
#include <typeindex>

namespace {

using namespace Qt::StringLiterals;

std::optional<QDateTime> endOf(const QJsonObject& record) { return instantOf(record.value(u"end")); }

OfferAvailability availability(const QJsonObject& record, const QDateTime& now, bool unlimitedZero,
                               const QString& prefix)
{
    const QJsonValue max = record.value(u"max_redemptions");
    const double allowed = max.isNull() || max.isUndefined() ? 1 : numberOf(max, 1);
    const double used = numberOf(record.value(u"times_redeemed"), 0);
    if (!(unlimitedZero && allowed == 0) && used >= allowed)
        return {false, prefix + u".already_used"_s};
    const std::optional<QDateTime> end = endOf(record);
    if (end && now > *end)
        return {false, prefix + u".expired"_s};
    return {};
}

QString shown(const QJsonValue& value) { return value.isNull() || value.isUndefined() ? QString() : jsonToText(value); }

} // namespace

OfferAvailability couponAvailability(const QJsonObject& coupon, const QDateTime& now)
{
    return availability(coupon, now, false, u"coupon"_s);
}

OfferAvailability voucherAvailability(const QJsonObject& voucher, const QDateTime& now)
{
    return availability(voucher, now, true, u"voucher"_s);
}

QString offerEndText(const QJsonObject& record)
{
    const std::optional<QDateTime> end = endOf(record);
    return end ? formatSkeleton(*end, u"yMd") : u"-"_s;
}

QString offerUsageText(const QJsonObject& record)
{
    return shown(record.value(u"times_redeemed")) + u" / "_s + shown(record.value(u"max_redemptions"));
}

VoucherSentTexts voucherSentTexts(const QJsonObject& voucher)
{
    if (const std::optional<QDateTime> at = instantOf(voucher.value(u"sent_on")))
        return {i18n(u"voucher.sent_on"_s), formatSkeleton(*at, u"yMd") + u' ' + formatSkeleton(*at, u"jm")};
    return {i18n(u"voucher.not_sent"_s), {}};
}

bool scanApplyOffered(bool available)
{
    // The order list and the payment screen hold "order" in their names but apply nothing scanned.
    return available && isOrderRoute(uiServices().currentRoute())
           && eventBus().subscriberCount(std::type_index(typeid(DialogScanAddVoucher))) > 0;
}

QCoro::Task<void> addTypedCoupon(QString code, std::function<void()> onSuccess)
{
    const std::optional<QJsonValue> answer = co_await addCouponToOrder(std::move(code));
    const ServerAnswer read(answer);
    if (!read.arrived())
        co_return;
    if (read.accepted()) {
        if (onSuccess)
            onSuccess();
        co_return;
    }
    alertBanner(i18n(u"general.error_occurred"_s) + u' ' + read.error(), banner_colors::red);
}
