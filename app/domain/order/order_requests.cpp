#include "domain/order/order_requests.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/request_keys.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"

#include <QUuid>

#include <algorithm>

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

// The current order as the till holds it, in the shape of a fetch answer: its lines (the discount
// lines with them), payments and coupons. What an act on it held before.
QJsonObject heldOrder()
{
    QJsonObject order = orderBox().get(u"order"_s).toObject();
    QJsonArray lines = order.value(u"lines"_s).toArray();
    for (const QJsonValue& line : order.value(u"lines_discount"_s).toArray())
        lines.append(line);
    order.insert(u"lines"_s, lines);
    return QJsonObject{{u"order"_s, order},
                       {u"payments"_s, paymentBox().get(u"list"_s)},
                       {u"coupons"_s, orderBox().get(u"coupons"_s)}};
}

QString currentReference() { return getInString(orderBox().get(u"order"_s), u"reference"); }

// How a change is recognised on the order once its answer was lost: its kind and what the till held
// before; no kind for the changes that set a value (seats, customer, observations, a line's options),
// which the same change again sets once whatever the server did.
struct ChangeRecognition
{
    std::optional<ActKind> kind;
    QJsonObject before;
    QJsonObject intent;
    QString words;
};

// Posts a change of the current order (`path` on order `id`), then fetches it. A change of a kind the
// store of acts in doubt knows goes through it: a lost answer is settled from the order read, the same
// change again reads first, and only what the order does not show is sent (under its first key). A
// change that sets a value and got no answer is told to check, and the same change again is sent
// again: set twice, it is set once.
QCoro::Task<std::optional<QJsonValue>> postChange(QString id, QString path, QJsonObject body,
                                                  ChangeRecognition recognition)
{
    if (recognition.kind) {
        Act act{.kind = *recognition.kind,
                .scope = id,
                .reference = currentReference(),
                .path = path,
                .body = body,
                .intent = recognition.intent,
                .before = recognition.before,
                .words = recognition.words};
        const ScopeRead read = orderRead(id);
        const ActResult done = co_await postAct(std::move(act), read);
        if (!done.readAfter)
            co_await refreshCurrentOrder(id);
        if (done.end == ActEnd::ToCheck)
            co_return std::nullopt;
        co_return done.answer;
    }
    const HeaderList key = requestKeyHeader(QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    const HttpResult result = co_await baseApi().postForResult(path, body, key);
    co_await refreshCurrentOrder(id);
    if (actOutcome(result) == ActOutcome::Unknown) {
        const QString e = agreementOf(recognition.words);
        pushLog(u"POS: Réponse perdue"_s, QJsonObject{{u"what"_s, recognition.words}, {u"path"_s, path}});
        alertBanner(i18n(u"lost_answer.set_unknown"_s, {{u"what"_s, recognition.words}, {u"e"_s, e}}),
                    banner_colors::redAccent);
        co_return std::nullopt;
    }
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

// POST to "/orders/<current id>/<action>" (or "/pos/orders/<current id>/<action>" with `pos`), then
// the fetch. Nothing without a current order.
QCoro::Task<std::optional<QJsonValue>> postToCurrent(bool pos, QString action, QJsonObject body,
                                                     ChangeRecognition recognition)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    const QString path = pos ? apiPath({u"pos"_s, u"orders"_s, id, action}) : apiPath({u"orders"_s, id, action});
    if (recognition.words.isEmpty())
        recognition.words = i18n(u"lost_answer.what.change"_s);
    const std::optional<QJsonValue> answer = co_await postChange(id, path, std::move(body), std::move(recognition));
    co_return answer;
}

// The quantity the till believes line `lineId` of the current order has: the order's, or what an
// added quantity still in doubt on it would make it.
double heldQuantity(const QString& lineId)
{
    double held = 0;
    for (const QJsonValue& line : everyLineOf(heldOrder().value(u"order"_s).toObject()))
        if (line.toObject().value(u"_id"_s) == lineId)
            held = numberOf(line.toObject().value(u"quantity"_s), 0);
    for (const DoubtedAct& act : ActsInDoubt::instance().on(currentOrderId(), ActKind::LineEdit))
        if (act.before.value(u"line"_s) == lineId && act.before.value(u"mode"_s) == u"add"_s)
            held = std::max(held, numberOf(act.before.value(u"target"_s), 0));
    return held;
}

QString discountWords(const QJsonObject& discount)
{
    if (const std::optional<double> percent = numberOf(discount.value(u"percent_off"_s)))
        return i18n(u"lost_answer.what.discount_percent"_s, {{u"percent"_s, QString::number(*percent)}});
    const qint64 cents = centsFromJson(discount.value(u"amount_off"_s)).value_or(0);
    return i18n(u"lost_answer.what.discount_amount"_s, {{u"amount"_s, formatCents(cents)}});
}

ChangeRecognition lineEdit(const QString& lineId, const QString& mode, double quantity)
{
    const QJsonObject target = lineTarget(lineId, mode, quantity, heldQuantity(lineId));
    return ChangeRecognition{
        ActKind::LineEdit, target, target,
        i18n(mode == u"remove" ? u"lost_answer.what.line_removal"_s : u"lost_answer.what.line_quantity"_s)};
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

Act linesAct(const QString& orderId, const QJsonArray& lines)
{
    QStringList groups;
    for (const QJsonValue& line : lines)
        if (const QString group = line.toObject().value(u"group_uuid"_s).toString(); !group.isEmpty())
            groups.append(group);
    groups.sort();
    return Act{.kind = ActKind::Lines,
               .scope = orderId,
               .reference = currentReference(),
               .path = apiPath({u"orders"_s, orderId, u"lines"_s}),
               .query = QJsonObject{{u"serial_number"_s, serialNumber()}},
               .body = QJsonObject{{u"lines"_s, lines}, {u"notify"_s, false}},
               // The same lines are the same groups, whatever was changed in them since.
               .intent =
                   groups.isEmpty() ? QJsonObject() : QJsonObject{{u"groups"_s, QJsonArray::fromStringList(groups)}},
               .words = i18n(u"lost_answer.what.lines"_s)};
}

Act slotAct(const QString& orderId, const QJsonObject& slot)
{
    return Act{.kind = ActKind::Slot,
               .scope = orderId,
               .reference = currentReference(),
               .path = apiPath({u"bookings"_s, u"save"_s}),
               .body = slot,
               .before = recordBefore(ActKind::Slot, heldOrder()),
               .words = i18n(u"lost_answer.what.slot"_s)};
}

QCoro::Task<ActResult> postOrderAct(Act act)
{
    const QString id = act.scope;
    const ScopeRead read = orderRead(id);
    const ActResult done = co_await postAct(std::move(act), read);
    if (!done.readAfter)
        co_await refreshCurrentOrder(id);
    co_return done;
}

QCoro::Task<std::optional<QJsonValue>> addLines(QJsonArray lines)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    Act act = linesAct(id, lines);
    const ActResult done = co_await postOrderAct(std::move(act));
    if (done.end == ActEnd::ToCheck)
        co_return std::nullopt;
    co_return done.answer;
}

QCoro::Task<std::optional<QJsonValue>> addSlotToOrder(QJsonObject slot)
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    Act act = slotAct(id, slot);
    const ActResult done = co_await postOrderAct(std::move(act));
    if (done.end == ActEnd::ToCheck)
        co_return std::nullopt;
    co_return done.answer;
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
    ChangeRecognition recognition = lineEdit(lineId, mode, numberOf(body.value(u"quantity"_s), 0));
    const QString action = u"lines-product-update"_s;
    co_return co_await postToCurrent(false, action, std::move(body), std::move(recognition));
}

QCoro::Task<std::optional<QJsonValue>> editLineProduct(QJsonObject body)
{
    body.insert(u"update_line_mode"_s, u"update"_s);
    const QString action = u"lines-product-update"_s;
    const ChangeRecognition setting;
    co_return co_await postToCurrent(false, action, std::move(body), setting);
}

QCoro::Task<std::optional<QJsonValue>> removeOrderLine(QString lineId)
{
    const QJsonObject body{{u"line_id"_s, lineId}, {u"update_line_mode"_s, u"remove"_s}};
    ChangeRecognition recognition = lineEdit(lineId, u"remove"_s, 0);
    const QString action = u"lines-product-update"_s;
    co_return co_await postToCurrent(false, action, body, std::move(recognition));
}

QCoro::Task<std::optional<QJsonValue>> addDiscountToOrder(QJsonObject discount)
{
    ChangeRecognition recognition{ActKind::Discount,
                                  recordBefore(ActKind::Discount, heldOrder()),
                                  {},
                                  discountWords(discount)};
    const QString action = u"discount"_s;
    co_return co_await postToCurrent(false, action, std::move(discount), std::move(recognition));
}

QCoro::Task<std::optional<QJsonValue>> addCouponToOrder(QString voucher)
{
    const QJsonObject body{{u"voucher"_s, voucher}};
    ChangeRecognition recognition{ActKind::Voucher,
                                  recordBefore(ActKind::Voucher, heldOrder()),
                                  {},
                                  i18n(u"lost_answer.what.voucher"_s, {{u"code"_s, voucher}})};
    const QString action = u"voucher"_s;
    co_return co_await postToCurrent(false, action, body, std::move(recognition));
}

QCoro::Task<std::optional<QJsonValue>> editSeats(QJsonValue seats)
{
    const QJsonObject body{{u"seats"_s, seats.isUndefined() ? QJsonValue() : seats}};
    const QString action = u"seats"_s;
    const ChangeRecognition setting;
    co_return co_await postToCurrent(false, action, body, setting);
}

QCoro::Task<std::optional<QJsonValue>> editCustomer(QJsonObject customer)
{
    const QString action = u"update-customer-pos"_s;
    const ChangeRecognition setting;
    co_return co_await postToCurrent(true, action, std::move(customer), setting);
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
    const QString action = u"pos-observations"_s;
    const ChangeRecognition setting;
    co_return co_await postToCurrent(true, action, std::move(body), setting);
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

QCoro::Task<std::optional<QJsonValue>> addCoupon(QJsonObject body)
{
    const QString path = apiPath({u"coupons"_s, u"add"_s});
    const QString orderId = currentOrderId();
    const QString amount = formatCents(centsFromJson(body.value(u"amount_off"_s)).value_or(0));
    const QString words = body.value(u"is_credit"_s).toBool(false)
                              ? i18n(u"lost_answer.what.credit_note"_s, {{u"amount"_s, amount}})
                              : i18n(u"lost_answer.what.coupon"_s, {{u"amount"_s, amount}});
    Act act{.kind = ActKind::CreditNote,
            .scope = orderId,
            .reference = currentReference(),
            .path = path,
            .body = body,
            .before = recordBefore(ActKind::CreditNote, heldOrder()),
            .words = words};
    const ScopeRead read = orderRead(orderId);
    const ActResult done = co_await postAct(std::move(act), read);
    if (!done.readAfter)
        co_await refreshCurrentOrder(orderId);
    eventBus().fire(CouponAdd{});
    if (done.end == ActEnd::ToCheck)
        co_return std::nullopt;
    co_return done.answer;
}
