#include "domain/order/order_payments.h"

#include "core/clock.h"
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
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QCoreApplication>

#include <exception>

namespace {

using namespace Qt::StringLiterals;

constexpr int kUpdateAttempts = 15;

// The answer's "error" as a log value: the empty text when there is none.
QJsonValue errorOf(const std::optional<QJsonValue>& answer)
{
    if (!answer)
        return u""_s;
    const QJsonValue error = answer->toObject().value(u"error"_s);
    return error.isUndefined() ? QJsonValue(u""_s) : error;
}

// The keys of the payment posts whose answer did not record them.
RequestKeys& paymentKeys()
{
    static RequestKeys keys;
    return keys;
}

// What makes two posts the same payment: its order, and its map less the moment and the till it was
// sent from.
QJsonObject samePayment(const QString& orderId, QJsonObject payment)
{
    payment.remove(u"charged_on"_s);
    payment.remove(u"pos_serial_number"_s);
    return QJsonObject{{u"order"_s, orderId}, {u"payment"_s, payment}};
}

} // namespace

QByteArray paymentRequestKey(const QString& orderId, const QJsonObject& payment)
{
    return paymentKeys().keyFor(samePayment(orderId, payment));
}

void paymentRequestSettled(const QString& orderId, const QJsonObject& payment, bool recorded)
{
    paymentKeys().settled(samePayment(orderId, payment), recorded);
}

std::chrono::seconds paymentUpdatePause(int attempt) { return std::chrono::seconds((attempt + 1) * 3 / 2); }

namespace {

// The payments whose post got no answer and that the order read after did not show, by what makes two
// posts the same payment; each with the map first posted and the ids the order held before it.
ActsInDoubt& paymentsInDoubt()
{
    static ActsInDoubt acts;
    return acts;
}

// The payment `posted` among the order's `payments`: its mode and amount, and its moment when the
// record keeps one; a record without it counts only when it is not among the payments held before.
std::optional<QJsonObject> paymentOnRecord(const QJsonArray& payments, const QJsonObject& posted,
                                           const QStringList& idsBefore)
{
    const std::optional<qint64> cents = centsFromJson(posted.value(u"amount"_s));
    for (const QJsonValue& value : payments) {
        const QJsonObject p = value.toObject();
        if (p.value(u"mode"_s) != posted.value(u"mode"_s) || !cents || centsOf(p.value(u"amount"_s)) != *cents)
            continue;
        const QJsonValue moment = p.value(u"charged_on"_s);
        const bool kept = moment.isString() && !moment.toString().isEmpty();
        if (kept ? moment == posted.value(u"charged_on"_s) : !idsBefore.contains(p.value(u"_id"_s).toString()))
            return p;
    }
    return std::nullopt;
}

struct PaymentFound
{
    FoundAct found = FoundAct::Pending;
    QJsonObject payment;
};

// Reads the order again and looks for `posted` on it: made as posted, made but still pending where it
// was posted done, or not there.
QCoro::Task<PaymentFound> findPayment(QString orderId, QJsonObject posted, QStringList idsBefore)
{
    const bool current = currentOrderId() == orderId;
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId, current);
    if (!order)
        co_return PaymentFound{};
    const QJsonArray payments = current ? paymentBox().get(u"list"_s).toArray() : order->value(u"payments"_s).toArray();
    const std::optional<QJsonObject> found = paymentOnRecord(payments, posted, idsBefore);
    if (!found)
        co_return PaymentFound{FoundAct::NotRecorded, {}};
    const bool stillPending = found->value(u"status"_s) == u"pending"_s && posted.value(u"status"_s) != u"pending"_s;
    co_return PaymentFound{stillPending ? FoundAct::Pending : FoundAct::Recorded, *found};
}

QString paymentWords(const QJsonObject& posted)
{
    return i18n(u"lost_answer.what.payment"_s,
                {{u"amount"_s, formatCents(centsFromJson(posted.value(u"amount"_s)).value_or(0))}});
}

// The answer a payment found on the order stands for: the server's own, had it come.
QJsonValue answerOfFound(const QJsonObject& payment)
{
    return QJsonObject{{u"success"_s, true}, {u"payment"_s, payment}};
}

} // namespace

QCoro::Task<bool> paymentInDoubtOnRecord(QJsonObject payment)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return false;
    const std::optional<QJsonValue> doubt = paymentsInDoubt().before(samePayment(orderId, payment));
    if (!doubt)
        co_return false;
    const QJsonObject posted = doubt->toObject().value(u"posted"_s).toObject();
    QStringList idsBefore;
    for (const QJsonValue& id : doubt->toObject().value(u"ids"_s).toArray())
        idsBefore.append(id.toString());
    const PaymentFound seen = co_await findPayment(orderId, posted, idsBefore);
    co_return seen.found != FoundAct::NotRecorded;
}

QCoro::Task<std::optional<QJsonValue>> addPaymentToOrder(QJsonObject& payment, bool fire)
{
    // The caller's map: changed here, before the first suspension, and never read again.
    payment.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
    QJsonObject posted = payment;
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;

    const QJsonObject intent = samePayment(orderId, posted);
    QStringList idsBefore = recordIdsOf(paymentBox().get(u"list"_s).toArray());
    // The order as read for this payment, where the road went through a read.
    PaymentFound seen;
    const auto readPayment = [&seen, &orderId, &posted, &idsBefore]() -> QCoro::Task<std::optional<FoundAct>> {
        seen = co_await findPayment(orderId, posted, idsBefore);
        co_return seen.found;
    };
    std::optional<QJsonValue> answer;
    if (const std::optional<QJsonValue> doubt = paymentsInDoubt().before(intent)) {
        // The same payment again after an answer that never came: the server may have recorded it since
        // (it was slow, not down). Read first; sent again only when the order does not hold it, as it
        // was first posted (its key is bound to that body).
        posted = doubt->toObject().value(u"posted"_s).toObject();
        for (const QJsonValue& id : doubt->toObject().value(u"ids"_s).toArray())
            idsBefore.append(id.toString());
        co_await readPayment();
        if (seen.found != FoundAct::NotRecorded) {
            const ActReader found = [&seen]() -> QCoro::Task<std::optional<FoundAct>> { co_return seen.found; };
            co_await settleLostAnswer(paymentWords(posted), found);
            if (seen.found == FoundAct::Pending)
                co_return std::nullopt;
            answer = answerOfFound(seen.payment);
        }
    }

    if (!answer) {
        const QString path = apiPath({u"orders"_s, orderId, u"payment-json"_s});
        const HeaderList headers = requestKeyHeader(paymentRequestKey(orderId, posted));
        const HttpResult result = co_await baseApi().postForResult(path, posted, headers);
        pushLog(u"POS: Ajout paiement"_s, posted);
        if (result.ok())
            answer = result.data;
        if (actOutcome(result) == ActOutcome::Unknown) {
            // No one can say whether it was recorded: the order says.
            if (co_await settleLostAnswer(paymentWords(posted), readPayment) != FoundAct::Recorded) {
                paymentsInDoubt().remember(
                    intent, QJsonObject{{u"posted"_s, posted}, {u"ids"_s, QJsonArray::fromStringList(idsBefore)}});
                co_return std::nullopt;
            }
            answer = answerOfFound(seen.payment);
        }
    }
    paymentsInDoubt().forget(intent);
    paymentRequestSettled(orderId, posted, ServerAnswer(answer).accepted());
    if (!ServerAnswer(answer).accepted())
        co_return answer;
    co_await refreshCurrentOrder(orderId);
    if (fire && currentOrderId() == orderId)
        eventBus().fire(PaymentAdd{posted});
    co_return answer;
}

QCoro::Task<std::optional<QJsonValue>> updateOrderPayment(QString paymentId, QJsonObject update, QString mode)
{
    // Every attempt goes to the order that was current when the update began, even if the user has
    // moved to another one during the waits.
    return updatePaymentOfOrder(currentOrderId(), std::move(paymentId), std::move(update), std::move(mode));
}

QCoro::Task<std::optional<QJsonValue>> updatePaymentOfOrder(QString orderId, QString paymentId, QJsonObject update,
                                                            QString mode)
{
    if (orderId.isEmpty() || paymentId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"orders"_s, orderId, u"payments"_s, paymentId});

    std::optional<QJsonValue> last;
    for (int attempt = 0; attempt < kUpdateAttempts; ++attempt) {
        QString failure;
        try {
            last = co_await baseApi().post(path, update);
        } catch (const std::exception& error) {
            last.reset();
            failure = QString::fromUtf8(error.what());
        }
        pushLog(u"POS: Tentative de modification paiement (essai %1)"_s.arg(attempt),
                QJsonObject{{u"attempt"_s, attempt}, {u"paymentData"_s, update}});

        if (failure.isEmpty() && ServerAnswer(last).accepted()) {
            try {
                co_await refreshCurrentOrder(orderId);
                if (currentOrderId() == orderId) {
                    const QJsonObject payment = last->toObject().value(u"payment"_s).toObject();
                    std::optional<QString> eventMode;
                    if (!mode.isEmpty())
                        eventMode = mode;
                    eventBus().fire(PaymentUpdate{payment, eventMode});
                }
                co_return last;
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        }

        if (failure.isEmpty() && ServerAnswer(last).refused()) {
            const QJsonValue error = getIn(*last, u"error", u"500"_s);
            // The payment is not on the server: no later attempt can find it.
            if (jsonToText(error) == u"404")
                co_return last;
            pushLog(u"POS: Échec de l'API (success: false)"_s,
                    QJsonObject{{u"attempt"_s, attempt}, {u"error"_s, errorOf(last)}, {u"paymentData"_s, update}});
        } else {
            if (failure.isEmpty())
                failure = last ? u"answer without a success flag"_s : u"no answer"_s;
            pushLog(u"POS: Erreur lors de la modification paiement"_s,
                    QJsonObject{{u"attempt"_s, attempt}, {u"error"_s, failure}, {u"paymentData"_s, update}});
        }

        if (attempt + 1 < kUpdateAttempts)
            co_await appclock::sleepFor(paymentUpdatePause(attempt), QCoreApplication::instance());
    }
    pushLog(u"POS: Échec après 15 tentatives"_s,
            QJsonObject{{u"paymentId"_s, paymentId}, {u"paymentData"_s, update}, {u"lastError"_s, errorOf(last)}});
    co_return last;
}

QCoro::Task<std::optional<QJsonValue>> removeOrderPayment(QJsonObject payment)
{
    const QString orderId = currentOrderId();
    const QJsonValue paymentId = payment.value(u"_id"_s);
    if (orderId.isEmpty() || !paymentId.isString() || paymentId.toString().isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"orders"_s, orderId, u"payments"_s, paymentId.toString(), u"remove"_s});
    std::optional<QJsonValue> answer = co_await baseApi().post(path, QJsonObject());
    pushLog(u"POS: Suppression paiement"_s, payment);
    if (ServerAnswer(answer).accepted())
        co_await refreshCurrentOrder(orderId);
    co_return answer;
}

QCoro::Task<std::optional<QJsonValue>> sendPaymentLink(QString paymentId)
{
    if (paymentId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"payments"_s, paymentId, u"link"_s});
    // It sends the customer a mail: once.
    co_return co_await getOnce(path);
}
