#include "domain/payment/refunds.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"

#include <QLocale>
#include <QScopeGuard>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An id as text; nothing for a missing or null one.
QString idText(const QJsonValue& value) { return value.isString() || value.isDouble() ? jsonToText(value) : QString(); }

// The device record's terminal: its id, whether the record holds the id or the terminal itself.
QString terminalIdOf(const QJsonValue& terminal)
{
    if (terminal.isObject())
        return idText(terminal.toObject().value(u"_id"_s));
    if (terminal.isString())
        return terminal.toString();
    return {};
}

QJsonValue deviceTerminal() { return devicesBox().get(u"current_device"_s).toObject().value(u"terminal"_s); }

QString merchantCode()
{
    const QJsonValue code = configBox().get(u"MERCHANT_CODE"_s);
    return code.isDouble() ? QString::number(code.toInteger()) : code.toString();
}

QString fieldText(const QJsonObject& map, const QString& key)
{
    const QJsonValue value = map.value(key);
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

// The nepting box key of the refunds sent to the card terminal and not yet answered: {refund payment
// id: {"orderId", "cents" (the amount it was posted with), "sentAt" (ms since the epoch)}}. Kept in the store, which
// the start leaves, so that an answer coming after a restart still finds its refund.
const QString& kWaitingRefunds = awaited_terminal_answers::refunds;

QJsonObject waitingRefunds() { return neptingBox().get(kWaitingRefunds).toObject(); }

QString waitingOrderId(const QJsonObject& waiting, const QString& paymentId)
{
    return waiting.value(paymentId).toObject().value(u"orderId"_s).toString();
}

// The amount the refund was posted with; nothing for a refund kept before the amount was.
std::optional<qint64> waitingCents(const QJsonObject& waiting, const QString& paymentId)
{
    const QJsonValue cents = waiting.value(paymentId).toObject().value(u"cents"_s);
    if (!cents.isDouble())
        return std::nullopt;
    return cents.toInteger();
}

// The amount of payment `paymentId` as the payments box lists it; 0 when it does not.
qint64 listedCents(const QString& paymentId)
{
    for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray())
        if (const Payment payment(value); payment.id == paymentId)
            return payment.cents;
    return 0;
}

QJsonObject waitingRefund(const QString& orderId, qint64 cents)
{
    return QJsonObject{{u"orderId"_s, orderId},
                       {u"cents"_s, double(cents)},
                       {u"sentAt"_s, double(appclock::now().toMSecsSinceEpoch())}};
}

void putWaitingRefunds(const QJsonObject& waiting)
{
    if (waiting.isEmpty())
        neptingBox().remove(kWaitingRefunds);
    else
        neptingBox().put(kWaitingRefunds, waiting);
}

void forgetWaitingRefund(const QString& paymentId)
{
    QJsonObject waiting = waitingRefunds();
    if (!waiting.contains(paymentId))
        return;
    waiting.remove(paymentId);
    putWaitingRefunds(waiting);
}

// The terminal answered for the refund: whatever becomes of recording its result, the refund is no
// longer one the terminal left unanswered.
void markAnswered(const QString& paymentId)
{
    QJsonObject waiting = waitingRefunds();
    if (!waiting.contains(paymentId))
        return;
    QJsonObject refund = waiting.value(paymentId).toObject();
    refund.insert(u"answered"_s, true);
    waiting.insert(paymentId, refund);
    putWaitingRefunds(waiting);
}

// The app-lifetime listener of the terminal's refund results.
struct Recorder
{
    Subscription subscription;
    // What the waits for an answer hang on: they end with the recorder.
    QObject waits;
};

std::unique_ptr<Recorder>& recorderSlot()
{
    static std::unique_ptr<Recorder> recorder;
    return recorder;
}

const bool kRegistered = registerSeamReset([] { recorderSlot().reset(); });

Recorder& recorder()
{
    std::unique_ptr<Recorder>& slot = recorderSlot();
    if (!slot) {
        slot = std::make_unique<Recorder>();
        slot->subscription = eventBus().subscribe<MethodChannelResponseTransactionRefund>(
            [](const MethodChannelResponseTransactionRefund& event) {
                fireAndForget(refund_recorder::record(event.result), "terminal refund result");
            });
    }
    return *slot;
}

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
QJsonObject failedUpdate(const QString& error)
{
    QJsonObject update;
    update.insert(u"status"_s, u"failed"_s);
    update.insert(u"balance"_s, u"debit"_s);
    update.insert(u"metadata"_s, QJsonObject{{u"error"_s, error}});
    return update;
}

void logRefundSent(const QString& paymentId, qint64 cents)
{
    pushLog(u"POS: Remboursement vers TPE"_s,
            QJsonObject{{u"paymentId"_s, paymentId}, {u"amount"_s, moneyText(cents)}});
}

void logRefundResult(const QString& message, const QString& paymentId, std::optional<bool> success = std::nullopt)
{
    QJsonObject metadata{{u"paymentId"_s, paymentId}};
    if (success)
        metadata.insert(u"success"_s, *success);
    pushLog(message, metadata);
}

QString refundPath(const QString& orderId, const QString& paymentId)
{
    return apiPath({u"orders"_s, orderId, u"payments"_s, paymentId});
}

// No terminal made the refund (the card terminal could not be asked, the server's terminal did not
// take it): the refund is marked failed on its own order so that it no longer holds back the
// payment's refundable amount.
QCoro::Task<void> markFailed(QString paymentId, QString orderId, QString error)
{
    co_await updatePaymentOfOrder(orderId, paymentId, failedUpdate(error));
}

// Gives Refused when the card terminal could not be asked (the refund is then failed on record),
// nothing once it was: its answer comes later to the refund recorder.
QCoro::Task<std::optional<TerminalOutcome>> sendToCardTerminal(QString paymentId, QString orderId, qint64 cents)
{
    NeptingTransactionArgs args;
    args.token = isNeptingLoggedIn().value_or(QString());
    args.merchantCode = merchantCode();
    args.merchantTransId = paymentId;
    args.isCardPrint = false;
    args.isRefund = true;
    args.amountCents = cents;
    refund_recorder::expect(paymentId, orderId, cents);
    followAnswerWithin(paymentId, kRefundAnswerLimit);
    QString failure;
    try {
        co_await nepting_channel::transaction(args);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    logRefundSent(paymentId, cents);
    if (failure.isEmpty()) {
        refund_recorder::toCheckWhenUnanswered(paymentId, cents);
        co_return std::nullopt;
    }
    forgetWaitingRefund(paymentId);
    alertBanner(i18n(u"payment.payment_failed"_s), banner_colors::red);
    co_await markFailed(paymentId, orderId, failure);
    co_return TerminalOutcome::Refused;
}

QCoro::Task<TerminalOutcome> sendToServerTerminal(QString paymentId, QString terminalId, QString orderId, qint64 cents)
{
    const FollowedTerminalAnswer followed(paymentId);
    const TerminalHandOver handOver = co_await sendPaymentToTerminal(paymentId, terminalId);
    // The server said its terminal did not make the refund: it is failed on record (unless the server
    // already recorded it so), so that it no longer holds back the payment. Without an answer the
    // terminal may still make it: it stays pending, holding back what it may give, to be checked.
    if (handOver.outcome == TerminalOutcome::Refused && !handOver.recordedFailed()) {
        const QString error =
            handOver.error.isEmpty() ? u"the server did not hand the refund to its terminal"_s : handOver.error;
        co_await markFailed(paymentId, orderId, error);
    }
    // The list behind the message shows the refund as it now stands.
    co_await fetchOrder(orderId);
    co_await tellTerminalOutcome(TerminalAct::Refund, handOver.outcome, cents, paymentId);
    eventBus().fire(PaymentSended{});
    co_return handOver.outcome;
}

} // namespace

qint64 refundedAmountOf(const QString& paymentId, const QJsonArray& payments)
{
    if (paymentId.isEmpty())
        return 0;
    qint64 total = 0;
    for (const QJsonValue& value : payments) {
        const Payment p(value);
        if (!p.debit || p.status == u"failed")
            continue;
        if (idText(p.json.value(u"origin_payment"_s)) == paymentId)
            total += p.cents;
    }
    return total;
}

qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments)
{
    const Payment record(payment);
    const qint64 left = record.cents - refundedAmountOf(record.id, payments);
    return std::max<qint64>(0, left);
}

qint64 overpaidRefundBound(qint64 leftToPay, qint64 underWayCents, qint64 creditedCents)
{
    if (leftToPay >= 0)
        return 0;
    return std::max<qint64>(0, -leftToPay - std::max<qint64>(0, underWayCents) - std::max<qint64>(0, creditedCents));
}

qint64 refundsUnderWayCents(const QJsonArray& payments)
{
    qint64 total = 0;
    for (const QJsonValue& value : payments) {
        const Payment p(value);
        if (p.debit && p.status != u"failed" && p.status != u"captured")
            total += p.cents;
    }
    return total;
}

qint64 overpaidRefundBoundOf(qint64 leftToPay, const QJsonArray& payments, const QJsonArray& coupons)
{
    return overpaidRefundBound(leftToPay, refundsUnderWayCents(payments), creditNotesCents(coupons));
}

qint64 overpaidRefundBoundNow()
{
    return overpaidRefundBoundOf(Order::currentLeftToPay(), paymentBox().get(u"list"_s).toArray(),
                                 orderBox().get(u"coupons"_s).toArray());
}

qint64 leftToPayShown(qint64 leftToPay, qint64 excessLeft)
{
    return leftToPay > 0 ? leftToPay : -std::max<qint64>(0, excessLeft);
}

qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments, const OrderMoney& money)
{
    const qint64 bound = std::min(refundBoundFor(payment, payments), money.refundableOfOrder());
    if (money.credited <= 0)
        return bound;
    return std::min(bound, money.excessLeft());
}

qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments, qint64 leftToPay,
                      const QJsonArray& coupons)
{
    return refundBoundFor(payment, payments, orderMoneyOf(QString(), leftToPay, payments, coupons));
}

qint64 refundBoundNow(const QJsonObject& payment)
{
    return refundBoundFor(payment, paymentBox().get(u"list"_s).toArray(), shownOrderMoney());
}

qint64 refundBoundOfRecord(const QJsonObject& record, const QJsonArray& payments, const OrderMoney& now)
{
    const QString origin = idText(record.value(u"origin_payment"_s));
    if (origin.isEmpty())
        return now.excessLeft();
    for (const QJsonValue& value : payments)
        if (idText(value.toObject().value(u"_id"_s)) == origin)
            return refundBoundFor(value.toObject(), payments, now);
    return 0;
}

bool shownMoneyMoved(const OrderMoney& shown)
{
    return !shown.orderId.isEmpty() && currentOrderId() == shown.orderId
           && moneyChanges(shown, shownOrderMoney()) != unsigned(MoneyChange::None);
}

QString nothingToGiveBackText(const OrderMoney& money)
{
    if (money.left < 0 && money.refundsUnderWay > 0)
        return i18n(u"give_back.excess_on_its_way"_s);
    return i18n(u"order.generate_coupon_not_overpaid"_s);
}

QString refundWaitingText(qint64 underWayCents)
{
    if (underWayCents <= 0)
        return {};
    return i18n(u"give_back.refund_waiting"_s, {{u"amount"_s, formatCents(underWayCents)}});
}

QCoro::Task<bool> fetchBeforeGivingBack()
{
    static bool fetching = false;
    if (fetching)
        co_return false;
    fetching = true;
    const auto done = qScopeGuard([] { fetching = false; });
    if (const QString orderId = currentOrderId(); !orderId.isEmpty()) {
        const OrderMoney before = shownOrderMoney();
        co_await fetchOrder(orderId);
        // The screens under the dialog show the order the dialog is about to show.
        if (!(shownOrderMoney() == before))
            eventBus().fire(PaymentSended{});
    }
    co_return true;
}

RefundCheck checkRefund(const RefundCheckInputs& in)
{
    if (in.amount.isEmpty())
        return RefundCheck::Empty;
    bool ok = false;
    const qint64 cents = in.amount.toLongLong(&ok);
    if (!ok)
        return RefundCheck::Empty;
    if (cents <= 0)
        return RefundCheck::Zero;
    if (in.bound && cents > *in.bound)
        return RefundCheck::Greater;
    if (cents < 100 && in.refundMode == refund_modes::terminal)
        return RefundCheck::Lower;
    if (in.paymentMode.isEmpty())
        return RefundCheck::NoMode;
    return RefundCheck::Ok;
}

QString refundCheckMessageKey(RefundCheck check)
{
    switch (check) {
    case RefundCheck::Zero:
        return u"payment.refund_warning_zero"_s;
    case RefundCheck::Greater:
        return u"payment.refund_warning_greater"_s;
    case RefundCheck::Lower:
        return u"payment.refund_warning_lower"_s;
    case RefundCheck::NoMode:
        return u"payment.choose_payment_mode"_s;
    case RefundCheck::Ok:
    case RefundCheck::Empty:
        break;
    }
    return {};
}

QString refundDateNow()
{
    return QLocale(QLocale::French).toString(appclock::now().toLocalTime(), u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

QJsonObject buildRefundRecord(const RefundRecordInputs& in)
{
    const qint64 cents = in.amount.toLongLong();
    QJsonObject record;
    record.insert(u"tpe_amount"_s, in.amount);
    record.insert(u"amount"_s, moneyNumber(cents));
    record.insert(u"mode"_s, in.paymentMode);
    record.insert(u"origin_payment"_s, in.originPayment);
    record.insert(u"on_site"_s, true);
    record.insert(u"balance"_s, u"debit"_s);
    record.insert(u"status"_s, in.refundMode == refund_modes::terminal ? u"pending"_s : u"captured"_s);
    record.insert(u"date"_s, in.date);
    return record;
}

RefundRoad refundRoadFor(const QString& refundMode, const QJsonValue& terminal, bool cardTerminalLoggedIn)
{
    if (refundMode != refund_modes::terminal)
        return RefundRoad::ByHand;
    if (!terminalIdOf(terminal).isEmpty())
        return RefundRoad::ServerTerminal;
    return cardTerminalLoggedIn ? RefundRoad::CardTerminal : RefundRoad::NoTerminal;
}

RefundRoad refundRoadNow(const QString& refundMode)
{
    return refundRoadFor(refundMode, deviceTerminal(), isNeptingLoggedIn().has_value());
}

namespace {

// Whether refund `record` of `cents` may be posted, decided from the order read from the server now:
// not when it changed since its screen showed `shown` (the gate told the cashier and put the order
// as it stands in the boxes; `outcome` says so when its figures moved), nor past what it may still
// give back.
QCoro::Task<bool> mayGiveBack(OrderMoney shown, QJsonObject record, qint64 cents, RefundOutcome& outcome)
{
    const std::optional<OrderMoney> now = co_await orderMoneyBeforeActing(shown);
    if (!now) {
        outcome.orderChanged = shownMoneyMoved(shown);
        co_return false;
    }
    if (const qint64 bound = refundBoundOfRecord(record, paymentBox().get(u"list"_s).toArray(), *now); cents > bound) {
        pushLog(
            u"POS: Remboursement au-delà de ce que la commande peut rendre"_s,
            QJsonObject{{u"order"_s, now->orderId}, {u"amount"_s, moneyText(cents)}, {u"bound"_s, moneyText(bound)}});
        alertBanner(i18n(u"payment.refund_warning_greater"_s), banner_colors::red);
        co_return false;
    }
    co_return true;
}

} // namespace

QCoro::Task<RefundOutcome> refundPayment(QJsonObject record, QString refundMode, std::optional<OrderMoney> basis,
                                         bool fireRefundAdd)
{
    RefundOutcome outcome;
    // What the screens show at validation is no basis: they may have taken another till's change since
    // the amount was decided.
    if (!basis) {
        pushLog(u"POS: Refund without the order it was decided from"_s,
                QJsonObject{{u"order"_s, currentOrderId()}, {u"origin_payment"_s, record.value(u"origin_payment"_s)}});
        co_return outcome;
    }
    outcome.road = refundRoadNow(refundMode);
    if (outcome.road == RefundRoad::NoTerminal) {
        alertBanner(i18n(u"payment.refund_no_terminal"_s), banner_colors::red);
        co_return outcome;
    }
    const QString terminalId = terminalIdOf(deviceTerminal());
    const QJsonValue typed = record.take(u"tpe_amount"_s);
    const qint64 cents =
        typed.isUndefined() ? centsFromUnits(record.value(u"amount"_s).toDouble()) : typed.toString().toLongLong();
    if (outcome.road != RefundRoad::ByHand)
        record.insert(u"status"_s, u"pending"_s);
    const QString orderId = currentOrderId();
    // (Awaited in a statement of its own: GCC 12 resumes a co_await inside a condition into a broken
    // frame.)
    const bool may = co_await mayGiveBack(*basis, record, cents, outcome);
    if (!may)
        co_return outcome;
    const std::optional<QJsonValue> answer = co_await addPaymentToOrder(record);
    if (!answer)
        co_return outcome;
    if (const ServerAnswer read(answer); !read.accepted()) {
        alertBanner(read.error(), banner_colors::red);
        co_return outcome;
    }
    outcome.recorded = true;
    outcome.paymentId = getInString(*answer, u"payment._id");
    if (fireRefundAdd)
        eventBus().fire(PaymentRefundAdd{});
    switch (outcome.road) {
    case RefundRoad::ServerTerminal:
        outcome.outcome = co_await sendToServerTerminal(outcome.paymentId, terminalId, orderId, cents);
        break;
    case RefundRoad::CardTerminal:
        outcome.outcome = co_await sendToCardTerminal(outcome.paymentId, orderId, cents);
        break;
    case RefundRoad::ByHand:
        outcome.outcome = TerminalOutcome::Made;
        break;
    case RefundRoad::NoTerminal:
        break;
    }
    co_return outcome;
}

std::optional<QJsonObject> refundResultBody(const QJsonObject& result, const QString& chargedOn,
                                            std::optional<qint64> postedCents)
{
    const QString status = terminalStatus(result);
    bool finalOk = false;
    const qint64 finalCents = fieldText(result, u"POS_FINAL_AMOUNT"_s).trimmed().toLongLong(&finalOk);
    // What the terminal gave back when it made the refund; a refund it refused or abandoned gave back
    // nothing (its "0", or no amount at all) and is failed on record with the amount it was posted with.
    QJsonValue amount(QJsonValue::Undefined);
    if (status != u"failed" && finalOk)
        amount = moneyText(finalCents);
    else if (postedCents)
        amount = moneyText(*postedCents);
    else if (status != u"failed")
        return std::nullopt;
    const QString mode = result.value(u"SCHEME"_s) == u"Cheque-Vacances"_s ? u"ancv"_s : u"credit-card"_s;
    QJsonObject body;
    body.insert(u"mode"_s, mode);
    // A refusal whose posted amount is not known (sent before it was kept) leaves the amount recorded.
    if (!amount.isUndefined())
        body.insert(u"amount"_s, amount);
    body.insert(u"status"_s, status);
    body.insert(u"balance"_s, u"debit"_s);
    body.insert(u"provider"_s, u"nepting"_s);
    body.insert(u"charged_on"_s, chargedOn);
    body.insert(u"metadata"_s, result);
    return body;
}

namespace refund_recorder {

void install()
{
    recorder();
    // The refunds whose answer can no longer come are forgotten at start-up: their payment stays
    // "pending" on the server, holding back what may still be refunded, as a refund the terminal may
    // have made must.
    const QJsonObject before = waitingRefunds();
    QJsonObject kept;
    bool changed = false;
    for (auto it = before.begin(); it != before.end(); ++it) {
        QJsonObject refund = it.value().toObject();
        if (awaited_terminal_answers::withinAnswerLimit(refund, kRefundAnswerLimit)) {
            changed = awaited_terminal_answers::clampSentAt(refund) || changed;
            kept.insert(it.key(), refund);
        } else {
            logRefundResult(u"POS: Remboursement TPE sans réponse"_s, it.key());
        }
    }
    if (changed || kept.size() != before.size())
        putWaitingRefunds(kept);
}

void expect(const QString& paymentId, const QString& orderId, qint64 cents)
{
    recorder();
    if (paymentId.isEmpty())
        return;
    QJsonObject waiting = waitingRefunds();
    waiting.insert(paymentId, waitingRefund(orderId, cents));
    neptingBox().put(kWaitingRefunds, waiting);
}

QStringList waiting() { return waitingRefunds().keys(); }

namespace {

QCoro::Task<void> tellWhenUnanswered(QString paymentId, qint64 cents, qint64 sentAt)
{
    const bool awake = co_await appclock::sleepFor(terminalTimings().resultLimit, &recorder().waits);
    if (!awake)
        co_return;
    // Answered meanwhile (its result recorded or still being recorded), or sent to the terminal again since.
    const QJsonObject refund = waitingRefunds().value(paymentId).toObject();
    const QJsonValue still = refund.value(u"sentAt"_s);
    if (!still.isDouble() || still.toInteger() != sentAt || refund.value(u"answered"_s).toBool())
        co_return;
    // Still followed: an answer coming later is recorded all the same.
    co_await tellTerminalOutcome(TerminalAct::Refund, TerminalOutcome::Unknown, cents, paymentId);
}

} // namespace

void toCheckWhenUnanswered(const QString& paymentId, qint64 cents)
{
    const QJsonValue sentAt = waitingRefunds().value(paymentId).toObject().value(u"sentAt"_s);
    if (!sentAt.isDouble())
        return;
    fireAndForget(tellWhenUnanswered(paymentId, cents, sentAt.toInteger()), "terminal refund unanswered");
}

QCoro::Task<void> record(QJsonObject result)
{
    const QJsonObject waiting = waitingRefunds();
    QString paymentId = fieldText(result, u"MERCHANT_PRIVATE_DATA"_s);
    // A refund the terminal abandoned (cancelled on its keypad, the card taken away) names none: it
    // is the refund the terminal was given when only one waits; with more, which one is not known,
    // and all stay pending.
    if (paymentId.isEmpty() && waiting.size() == 1 && terminalStatus(result) == u"failed") {
        paymentId = waiting.begin().key();
        logRefundResult(u"POS: Remboursement TPE abandonné"_s, paymentId);
    }
    if (paymentId.isEmpty() || !waiting.contains(paymentId)) {
        logRefundResult(u"POS: Résultat de remboursement ignoré"_s, paymentId);
        co_return;
    }
    const std::optional<qint64> postedCents = waitingCents(waiting, paymentId);
    const std::optional<QJsonObject> body = refundResultBody(result, chargedOnNow(), postedCents);
    if (!body) {
        logRefundResult(u"POS: Résultat de remboursement ignoré"_s, paymentId);
        co_return;
    }
    const QString orderId = waitingOrderId(waiting, paymentId);
    const QString status = body->value(u"status"_s).toString();
    if (status != u"pending"_s)
        markAnswered(paymentId);
    std::optional<QJsonValue> answer;
    if (orderId == currentOrderId()) {
        answer = co_await updateOrderPayment(paymentId, *body);
    } else {
        // The user has moved to another order: the refund's own order is updated all the same.
        const QString path = refundPath(orderId, paymentId);
        answer = co_await baseApi().post(path, *body);
        logRefundResult(u"POS: Modification remboursement"_s, paymentId, ServerAnswer(answer).accepted());
    }
    const qint64 cents = postedCents.value_or(listedCents(paymentId));
    if (!ServerAnswer(answer).accepted()) {
        // The terminal's result is on no record: the refund stays followed (a result sent again is
        // still recorded), pending on the server, and what the terminal did is to check: neither made
        // nor failed is told.
        logRefundResult(u"POS: Résultat de remboursement non enregistré"_s, paymentId);
        co_await processDialogPaymentStatus(false, refundNotRecordedMessage(cents));
        co_return;
    }
    // A result that is not final leaves the refund waiting for the next one; a final one is forgotten
    // once it is on record.
    if (status == u"pending"_s)
        co_return;
    forgetWaitingRefund(paymentId);
    const bool made = status != u"failed"_s;
    // Whatever screen is shown: the money did not go back.
    if (!made)
        alertBanner(refundRefusedMessage(cents), banner_colors::red);
    eventBus().fire(RefundTerminalAnswered{paymentId, made});
}

} // namespace refund_recorder
