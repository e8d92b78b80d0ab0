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
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "domain/order/acts_in_doubt.h"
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

// What makes two posts the same payment: its order, and its map less the moment and the till it was
// sent from.
// The part of its order the payments posted now pay (`PaymentPart`).
struct CurrentPart
{
    quint64 id = 0;
    QString orderId;
    QString part;
};
CurrentPart& currentPart()
{
    static CurrentPart current;
    return current;
}

QJsonObject samePayment(const QString& orderId, QJsonObject payment)
{
    payment.remove(u"charged_on"_s);
    payment.remove(u"pos_serial_number"_s);
    QJsonObject intent{{u"order"_s, orderId}, {u"payment"_s, payment}};
    if (const CurrentPart& part = currentPart(); part.id != 0 && part.orderId == orderId)
        intent.insert(u"part"_s, part.part);
    return intent;
}

QString paymentWords(const QJsonObject& posted)
{
    return i18n(u"lost_answer.what.payment"_s,
                {{u"amount"_s, formatCents(centsFromJson(posted.value(u"amount"_s)).value_or(0))}});
}

// The act of posting `payment` on order `orderId`, as the store of acts in doubt knows it.
Act paymentAct(const QString& orderId, const QJsonObject& payment)
{
    QJsonObject held{{u"payments"_s, paymentBox().get(u"list"_s)}};
    return Act{.kind = ActKind::Payment,
               .scope = orderId,
               .reference = getInString(orderBox().get(u"order"_s), u"reference"),
               .path = apiPath({u"orders"_s, orderId, u"payment-json"_s}),
               .body = payment,
               .intent = samePayment(orderId, payment),
               .before = recordBefore(ActKind::Payment, held),
               .words = paymentWords(payment)};
}

} // namespace

PaymentPart::PaymentPart(QString orderId, QString part)
{
    static quint64 made = 0;
    m_id = ++made;
    currentPart() = CurrentPart{m_id, std::move(orderId), std::move(part)};
}

PaymentPart::~PaymentPart()
{
    if (currentPart().id == m_id)
        currentPart() = CurrentPart{};
}

std::chrono::seconds paymentUpdatePause(int attempt) { return std::chrono::seconds((attempt + 1) * 3 / 2); }

QCoro::Task<DoubtFound> paymentInDoubtOnRecord(QJsonObject payment)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return DoubtFound{};
    payment.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
    Act act = paymentAct(orderId, payment);
    const ScopeRead read = orderRead(orderId);
    const DoubtFound found = co_await readActInDoubt(std::move(act), read);
    co_return found;
}

QCoro::Task<std::optional<QJsonValue>> paymentFoundOnRecord(DoubtFound found, bool fire)
{
    const QString orderId = currentOrderId();
    if (found.state != DoubtRead::Recorded || !found.answer)
        co_return std::nullopt;
    co_await refreshCurrentOrder(orderId);
    if (fire && currentOrderId() == orderId) {
        QJsonObject posted = found.posted;
        posted.insert(u"_id"_s, getIn(*found.answer, u"payment._id", QJsonValue()));
        eventBus().fire(PaymentAdd{posted});
    }
    co_return found.answer;
}

QCoro::Task<std::optional<QJsonValue>> addPaymentToOrder(QJsonObject& payment, bool fire)
{
    // The caller's map: changed here, before the first suspension, and never read again.
    payment.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    Act act = paymentAct(orderId, payment);
    const ScopeRead read = orderRead(orderId);
    const ActResult done = co_await postAct(std::move(act), read);
    if (done.sent)
        pushLog(u"POS: Ajout paiement"_s, done.posted);
    if (done.end == ActEnd::ToCheck)
        co_return std::nullopt;
    if (done.end == ActEnd::Refused)
        co_return done.answer;
    if (!done.readAfter)
        co_await refreshCurrentOrder(orderId);
    if (fire && currentOrderId() == orderId) {
        // The payment as it was posted (a retry's is the first one), with the id the server gave it.
        QJsonObject posted = done.posted;
        posted.insert(u"_id"_s, getIn(*done.answer, u"payment._id", QJsonValue()));
        eventBus().fire(PaymentAdd{posted});
    }
    co_return done.answer;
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
