#include "domain/order/order_requests.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/acting_requests.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"

#include <memory>

namespace {

using namespace Qt::StringLiterals;

QJsonValue serialNumber() { return configBox().get(u"SN"_s); }

// Posts `body` to `path`, then fetches `orderId` again while it is still the current order.
QCoro::Task<std::optional<QJsonValue>> postThenRefresh(QString orderId, QString path, QJsonValue body,
                                                       QJsonObject query = {}, HeaderList headers = {})
{
    std::optional<QJsonValue> answer = co_await baseApi().post(path, body, query, std::move(headers));
    co_await refreshCurrentOrder(orderId);
    co_return answer;
}

// What a change to the current order may alter, as the order box holds it: the order (lines, discount
// lines, seats, customer) and its coupons.
QJsonValue currentOrderPrint()
{
    return QJsonObject{{u"order"_s, orderBox().get(u"order"_s)}, {u"coupons"_s, orderBox().get(u"coupons"_s)}};
}

// The changes to an order whose answer never came and that the order read after did not show, by
// order, path and body; each with the order's print before it.
ActsInDoubt& changesInDoubt()
{
    static ActsInDoubt acts;
    return acts;
}

// Reads order `orderId` again (still the current one) and says whether it changed from `before`.
QCoro::Task<std::optional<FoundAct>> changedSince(QString orderId, QJsonValue before)
{
    if (currentOrderId() != orderId)
        co_return std::nullopt;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order || currentOrderId() != orderId)
        co_return std::nullopt;
    co_return jsonPrint(currentOrderPrint()) == jsonPrint(before) ? FoundAct::NotRecorded : FoundAct::Recorded;
}

QCoro::Task<std::optional<FoundAct>> alreadyFound(FoundAct found) { co_return found; }

// POST to "/orders/<current id>/<action>" (or "/pos/orders/<current id>/<action>" with `pos`), then
// the fetch. Nothing without a current order.
//
// These changes carry no request key and most are not the same twice (a second discount line, a second
// voucher use): one whose answer never came is settled from the order read again (changed since: it was
// made), and the same change asked again while in doubt reads the order first and is not sent when the
// order changed meanwhile (a slow server that made it after the till stopped waiting).
QCoro::Task<std::optional<QJsonValue>> postToCurrent(bool pos, QString action, QJsonValue body)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    const QString path = pos ? apiPath({u"pos"_s, u"orders"_s, id, action}) : apiPath({u"orders"_s, id, action});
    const QJsonObject intent{{u"order"_s, id}, {u"path"_s, path}, {u"body"_s, body}};
    const QString words = i18n(u"lost_answer.what.change"_s);
    const QJsonValue made = QJsonObject{{u"success"_s, true}};
    QJsonValue before = currentOrderPrint();
    if (const std::optional<QJsonValue> doubt = changesInDoubt().before(intent)) {
        const std::optional<FoundAct> found = co_await changedSince(id, *doubt);
        if (found != FoundAct::NotRecorded) {
            const ActReader read = [found] { return alreadyFound(found.value_or(FoundAct::Pending)); };
            co_await settleLostAnswer(words, read);
            if (found != FoundAct::Recorded)
                co_return std::nullopt;
            changesInDoubt().forget(intent);
            co_return made;
        }
        before = currentOrderPrint();
    }
    const HttpResult result = co_await baseApi().postForResult(path, body);
    if (actOutcome(result) == ActOutcome::Unknown) {
        const ActReader read = [id, before] { return changedSince(id, before); };
        const FoundAct found = co_await settleLostAnswer(words, read);
        if (found != FoundAct::Recorded) {
            // A server that answered (even with an error) is done with the request: the order read
            // after it is final, and the next try is a new change. Only a request left unanswered (a
            // cut, the deadline) may still be acted on later.
            if (!result.statusCode || found == FoundAct::Pending)
                changesInDoubt().remember(intent, before);
            else
                changesInDoubt().forget(intent);
            co_return std::nullopt;
        }
        changesInDoubt().forget(intent);
        co_return made;
    }
    // Another change made since: the order no longer stands as any change in doubt left it, so "changed
    // since" could no longer tell that change made; the next try of one is sent as a new change.
    if (actOutcome(result) == ActOutcome::Done)
        changesInDoubt().clear();
    changesInDoubt().forget(intent);
    co_await refreshCurrentOrder(id);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

// The same without the fetch.
QCoro::Task<std::optional<QJsonValue>> postToCurrentOnly(QString action, QJsonValue body)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"orders"_s, id, action});
    co_return co_await baseApi().post(path, body);
}

QJsonObject resourceBody(const QString& resourceId, const QJsonValue& seats)
{
    return QJsonObject{{u"resource"_s, resourceId}, {u"quantity"_s, 1}, {u"method"_s, u"teams"_s}, {u"seats"_s, seats}};
}

QString newOrderIdIn(const std::optional<QJsonValue>& answer)
{
    if (!answer)
        return {};
    const QJsonValue id = getIn(*answer, u"order._id", QJsonValue());
    return id.isString() ? id.toString() : QString();
}

} // namespace

QString currentOrderId()
{
    const QJsonValue id = orderBox().get(u"id"_s);
    return id.isString() ? id.toString() : QString();
}

QCoro::Task<void> refreshCurrentOrder(QString orderId)
{
    if (orderId.isEmpty() || currentOrderId() != orderId)
        co_return;
    co_await fetchOrder(orderId);
}

QCoro::Task<std::optional<QJsonValue>> createOrder(std::optional<QString> resourceId, QJsonValue seats)
{
    const QJsonObject addBody{{u"pos_serial_number"_s, serialNumber()}};
    const QString addPath = apiPath({u"orders"_s, u"add"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(addPath, addBody);
    // Without the new order's id there is nothing to assign, fill or fetch.
    const QString id = newOrderIdIn(answer);
    if (id.isEmpty())
        co_return answer;
    if (resourceId) {
        const QJsonObject body = resourceBody(*resourceId, seats.isUndefined() ? QJsonValue() : seats);
        const QString assignPath = apiPath({u"orders"_s, id, u"assign-resource"_s});
        co_await baseApi().post(assignPath, body);
    }
    const QString customerPath = apiPath({u"pos"_s, u"orders"_s, id, u"create-customer-pos"_s});
    co_await baseApi().post(customerPath, QJsonObject());
    co_await fetchOrder(id);
    co_return answer;
}

QCoro::Task<std::optional<QJsonValue>> createSubOrder()
{
    const QString mainId = currentOrderId();
    if (mainId.isEmpty())
        co_return std::nullopt;
    const QJsonObject body{{u"status"_s, u"on-hold"_s}, {u"pos_serial_number"_s, serialNumber()}};
    const QString path = apiPath({u"orders"_s, mainId, u"create-suborder"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    const QString subId = newOrderIdIn(answer);
    if (!subId.isEmpty())
        co_await fetchOrder(subId);
    co_return answer;
}

QCoro::Task<HttpResult> addLinesForResult(QJsonArray lines)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return HttpResult{};
    const QJsonObject body{{u"lines"_s, lines}, {u"notify"_s, false}};
    const QJsonObject query{{u"serial_number"_s, serialNumber()}};
    const QString path = apiPath({u"orders"_s, id, u"lines"_s});
    HttpResult result = co_await postForResultWithQuery(path, body, query);
    co_await refreshCurrentOrder(id);
    co_return result;
}

QCoro::Task<std::optional<QJsonValue>> addLines(QJsonArray lines)
{
    if (currentOrderId().isEmpty())
        co_return std::nullopt;
    const HttpResult result = co_await addLinesForResult(std::move(lines));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<std::optional<QJsonValue>> addSlotToOrder(QJsonObject slot)
{
    const QString path = apiPath({u"bookings"_s, u"save"_s});
    co_return co_await postThenRefresh(currentOrderId(), path, slot);
}

QCoro::Task<std::optional<QJsonValue>> editSlotOrder(QString bookingId, QJsonObject body)
{
    if (bookingId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"bookings"_s, bookingId, u"save"_s});
    co_return co_await postThenRefresh(currentOrderId(), path, body);
}

QCoro::Task<std::optional<QJsonValue>> editLineQty(QString lineId, QJsonObject body, QString mode)
{
    body.insert(u"line_id"_s, lineId);
    body.insert(u"update_line_mode"_s, mode);
    body.insert(u"pos_serial_number"_s, serialNumber());
    co_return co_await postToCurrent(false, u"lines-product-update"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> editLineProduct(QJsonObject body)
{
    body.insert(u"update_line_mode"_s, u"update"_s);
    co_return co_await postToCurrent(false, u"lines-product-update"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> removeOrderLine(QString lineId)
{
    const QJsonObject body{{u"line_id"_s, lineId}, {u"update_line_mode"_s, u"remove"_s}};
    co_return co_await postToCurrent(false, u"lines-product-update"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> addDiscountToOrder(QJsonObject discount)
{
    co_return co_await postToCurrent(false, u"discount"_s, discount);
}

QCoro::Task<std::optional<QJsonValue>> addCouponToOrder(QString voucher)
{
    const QJsonObject body{{u"voucher"_s, voucher}};
    co_return co_await postToCurrent(false, u"voucher"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> editSeats(QJsonValue seats)
{
    const QJsonObject body{{u"seats"_s, seats.isUndefined() ? QJsonValue() : seats}};
    co_return co_await postToCurrent(false, u"seats"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> editCustomer(QJsonObject customer)
{
    co_return co_await postToCurrent(true, u"update-customer-pos"_s, customer);
}

QCoro::Task<std::optional<QJsonValue>> editCustomerTags(QJsonObject body)
{
    const QString id = currentOrderId();
    const QJsonValue customer = getIn(orderBox().get(u"order"_s), u"customer._id", QJsonValue());
    if (id.isEmpty() || !customer.isString() || customer.toString().isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"customers"_s, customer.toString(), u"tags"_s});
    co_return co_await postThenRefresh(id, path, body);
}

QCoro::Task<std::optional<QJsonValue>> editPosObservation(QJsonObject body)
{
    co_return co_await postToCurrent(true, u"pos-observations"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> addOrderResource(QString resourceId)
{
    co_return co_await postToCurrentOnly(u"assign-resource"_s, resourceBody(resourceId, QJsonValue()));
}

QCoro::Task<std::optional<QJsonValue>> removeOrderResource(QString resourceId)
{
    const QJsonObject body{{u"resource"_s, resourceId}};
    co_return co_await postToCurrentOnly(u"remove-resource"_s, body);
}

QCoro::Task<std::optional<QJsonValue>> orderValidatePreparation(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"validate-preparation"_s});
    co_return co_await baseApi().post(path, QJsonObject());
}

QCoro::Task<std::optional<QJsonValue>> removeOrder(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"orders"_s, orderId, u"remove"_s});
    co_return co_await baseApi().post(path, QJsonObject());
}

namespace {

// Reads the current order again and looks for the coupon `body` makes among those it did not hold
// before: a credit note or not as asked, of its amount (the body's in euros, a record's in cents).
QCoro::Task<std::optional<FoundAct>> findCoupon(QString orderId, QJsonObject body, QStringList idsBefore,
                                                std::shared_ptr<QJsonObject> found)
{
    if (orderId.isEmpty() || currentOrderId() != orderId)
        co_return std::nullopt;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    if (!order || currentOrderId() != orderId)
        co_return std::nullopt;
    const std::optional<qint64> cents = centsFromJson(body.value(u"amount_off"_s));
    for (const QJsonValue& value : orderBox().get(u"coupons"_s).toArray()) {
        const QJsonObject coupon = value.toObject();
        if (idsBefore.contains(coupon.value(u"_id"_s).toString()))
            continue;
        if (coupon.value(u"is_credit"_s).toBool(false) == body.value(u"is_credit"_s).toBool(false) && cents
            && centsOf(coupon.value(u"amount_off"_s)) == *cents) {
            *found = coupon;
            co_return FoundAct::Recorded;
        }
    }
    co_return FoundAct::NotRecorded;
}

} // namespace

QCoro::Task<std::optional<QJsonValue>> addCoupon(QJsonObject body, HeaderList headers)
{
    const QString path = apiPath({u"coupons"_s, u"add"_s});
    const QString orderId = currentOrderId();
    const QStringList idsBefore = recordIdsOf(orderBox().get(u"coupons"_s).toArray());
    const HttpResult result = co_await baseApi().postForResult(path, body, std::move(headers));
    std::optional<QJsonValue> answer;
    if (result.ok())
        answer = result.data;
    if (actOutcome(result) == ActOutcome::Unknown) {
        // No one can say whether the coupon was made: the order's coupons say.
        auto found = std::make_shared<QJsonObject>();
        const QString amount = formatCents(centsFromJson(body.value(u"amount_off"_s)).value_or(0));
        const QString words = body.value(u"is_credit"_s).toBool(false)
                                  ? i18n(u"lost_answer.what.credit_note"_s, {{u"amount"_s, amount}})
                                  : i18n(u"lost_answer.what.change"_s);
        const ActReader read = [orderId, body, idsBefore, found] {
            return findCoupon(orderId, body, idsBefore, found);
        };
        if (co_await settleLostAnswer(words, read) == FoundAct::Recorded)
            answer = QJsonObject{{u"success"_s, true}, {u"coupon"_s, *found}};
    } else {
        co_await refreshCurrentOrder(orderId);
    }
    eventBus().fire(CouponAdd{});
    co_return answer;
}
