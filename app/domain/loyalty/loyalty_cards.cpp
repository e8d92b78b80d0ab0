#include "domain/loyalty/loyalty_cards.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/request_keys.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/ui_services.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace loyalty {

using namespace Qt::StringLiterals;

QString cardNumberFromScan(const QString& text)
{
    QString number;
    const QStringList slashParts = text.split(u'/');
    const QStringList loyaltyParts = text.split(u"loyalty"_s);
    if (slashParts.size() >= 2)
        number = slashParts.last();
    else if (loyaltyParts.size() == 2)
        number = loyaltyParts.at(1);
    const QStringList colonParts = text.split(u':');
    if (colonParts.size() == 2 && colonParts.first() == u"loyalty")
        number = colonParts.at(1);
    return number;
}

QString cardLine(const QJsonObject& card)
{
    QStringList parts;
    for (const char16_t* key : {u"full_name", u"email", u"phone"}) {
        const QString value = getInString(card, key);
        if (!value.isEmpty())
            parts.append(value);
    }
    const QString street = getInString(card, u"address.street");
    const QString postal = getInString(card, u"address.postal_code");
    const QString locality = getInString(card, u"address.locality");
    if (!street.isEmpty() || !postal.isEmpty() || !locality.isEmpty())
        parts.append(street + u' ' + postal + u' ' + locality);
    return parts.join(u" / "_s);
}

QJsonArray completeCards(const std::optional<QJsonValue>& answer)
{
    QJsonArray cards;
    if (!ServerAnswer(answer).accepted())
        return cards;
    for (const QJsonValue& card : getIn(*answer, u"loyaltyCards", QJsonArray()).toArray())
        if (card.isObject() && getInBool(card, u"is_complet"))
            cards.append(card);
    return cards;
}

QString groupedNumber(const QJsonValue& uuid)
{
    static const QRegularExpression threeDigits(u"(\\d{3})"_s);
    QString text = uuid.isNull() || uuid.isUndefined() ? QString() : jsonToText(uuid);
    if (text.isEmpty())
        text = u"0"_s;
    return text.replace(threeDigits, u"\\1 "_s);
}

CreateRequest createRequest(const CardForm& form)
{
    QString number = form.reference;
    number.remove(QRegularExpression(u"\\s"_s));
    QJsonObject body{{u"family_name"_s, form.familyName},
                     {u"given_name"_s, form.givenName},
                     {u"email"_s, form.email},
                     {u"phone"_s, form.phone},
                     {u"address.street"_s, form.street},
                     {u"address.postal_code"_s, form.postalCode},
                     {u"address.locality"_s, form.locality}};
    const QDate birthday = QDate::fromString(form.birthday, u"dd/MM/yyyy"_s);
    if (birthday.isValid())
        body.insert(u"birthday"_s, birthday.startOfDay().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s));
    if (!form.addExistCard || number.isEmpty())
        return {u"/loyalty-cards/add"_s, body};
    body.insert(u"uuid"_s, number);
    return {u"/loyalty-cards/assign"_s, body};
}

bool createFormComplete(const CardForm& form)
{
    return !form.familyName.isEmpty() && !form.givenName.isEmpty() && !form.email.isEmpty();
}

CardButtons cardButtons(bool canAdd, bool canRemove, qint64 points, const QString& conversionMode)
{
    return {.apply = canAdd, .convert = canRemove && points > 0 && conversionMode == u"total", .remove = canRemove};
}

QCoro::Task<QJsonArray> searchCards(QString text)
{
    const QJsonObject query{{u"q"_s, text}};
    const std::optional<QJsonValue> answer = co_await baseApi().get(u"/loyalty-cards/search/json"_s, query);
    co_return completeCards(answer);
}

QCoro::Task<CreateOutcome> createCard(CreateRequest request)
{
    const std::optional<QJsonValue> answer = co_await baseApi().post(request.path, request.body);
    const ServerAnswer reply(answer);
    if (!reply.accepted())
        co_return CreateOutcome{.error = reply.arrived() ? reply.error() : QString()};
    QString uuid = getInString(*answer, u"results.loyaltyCard.uuid");
    if (uuid.isEmpty())
        uuid = getInString(*answer, u"loyaltyCard.uuid");
    co_return CreateOutcome{.accepted = true, .uuid = uuid};
}

QCoro::Task<void> removeCardFromOrder()
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return;
    const QJsonObject body{{u"uuid"_s, QJsonValue::Null}};
    const QString path = apiPath({u"orders"_s, orderId, u"loyalty-card"_s, u"remove"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    const ServerAnswer reply(answer);
    if (!reply.arrived())
        co_return;
    if (!reply.accepted()) {
        alertBanner(reply.error(), banner_colors::red);
        co_return;
    }
    eventBus().fire(LoyaltyCardUpdate{});
    alertBanner(i18n(u"loyalty.removed"_s), banner_colors::green600);
}

namespace {

// A conversion whose answer never came: the card read again says whether its points went (the coupon
// was made), the order read again shows the screens where it stands; the cashier is told what was found.
QCoro::Task<void> tellLostConversion(QJsonObject card)
{
    const QString words = i18n(u"loyalty.conversion_words"_s);
    const std::optional<QJsonObject> now = co_await fetchLoyaltyCardHolder(card);
    const QString orderId = currentOrderId();
    co_await refreshCurrentOrder(orderId);
    if (!now) {
        tellLostAnswer(FoundAct::Unread, words);
        co_return;
    }
    const std::optional<double> before = numberOf(card.value(u"points"_s));
    const std::optional<double> after = numberOf(now->value(u"points"_s));
    if (before && after && *after < *before) {
        pushLog(u"POS: Réponse perdue, lecture"_s, QJsonObject{{u"what"_s, words}, {u"found"_s, u"recorded"_s}});
        alertBanner(i18n(u"loyalty.conversion_recorded_unanswered"_s), banner_colors::redAccent);
        eventBus().fire(LoyaltyCardUpdate{});
        co_return;
    }
    tellLostAnswer(FoundAct::NotYet, words);
}

} // namespace

QCoro::Task<void> convertPoints(QJsonObject card, bool applyVoucher)
{
    // One conversion is the card with the points it showed: tapped again after an answer that never
    // came, it carries its first request key, and the server answers the coupon it made then rather
    // than that the card has no points left. Points earned since make another conversion, with its own
    // key: it must never be answered with an earlier coupon.
    static RequestKeys conversionKeys;
    const QString uuid = getInString(card, u"uuid");
    const QJsonObject conversionOf{{u"card"_s, uuid},
                                   {u"points"_s, card.value(u"points"_s)},
                                   {u"converted_amount"_s, card.value(u"converted_amount"_s)}};
    const QString couponPath = apiPath({u"loyalty-cards"_s, uuid, u"coupon"_s});
    const HeaderList key = requestKeyHeader(conversionKeys.keyFor(conversionOf));
    const QJsonObject noBody;
    const HttpResult result = co_await baseApi().postForResult(couponPath, noBody, key);
    const ActOutcome outcome = actOutcome(result);
    if (outcome == ActOutcome::Unknown) {
        // Its key is kept for the same conversion again; the card and the order say what they now hold.
        co_await tellLostConversion(card);
        co_return;
    }
    conversionKeys.settled(conversionOf, true);
    const std::optional<QJsonValue> converted =
        result.ok() ? std::optional<QJsonValue>(result.data) : std::optional<QJsonValue>();
    const ServerAnswer conversion(converted);
    if (!conversion.arrived())
        co_return;
    if (!conversion.accepted()) {
        alertBanner(conversion.error(), banner_colors::red);
        co_return;
    }
    if (applyVoucher) {
        const QString reference = getInString(*converted, u"coupon.reference");
        const QString orderId = currentOrderId();
        const QString voucherPath = apiPath({u"orders"_s, orderId, u"voucher"_s});
        const QJsonObject body{{u"voucher"_s, reference}};
        const std::optional<QJsonValue> applied = co_await baseApi().post(voucherPath, body);
        const ServerAnswer application(applied);
        if (!application.accepted()) {
            // The points are spent: the coupon must not be lost with the refusal.
            pushLog(u"loyalty points converted but the coupon was not applied"_s,
                    QJsonObject{{u"card"_s, uuid},
                                {u"order"_s, orderId},
                                {u"coupon"_s, reference},
                                {u"error"_s, application.error()}});
            alertBanner(
                i18n(u"loyalty.coupon_not_applied"_s, {{u"reference"_s, reference}, {u"error"_s, application.error()}}),
                banner_colors::red);
            co_return;
        }
    }
    eventBus().fire(LoyaltyCardUpdate{});
    alertBanner(i18n(u"loyalty.coupon_created"_s), banner_colors::green600);
}

} // namespace loyalty
