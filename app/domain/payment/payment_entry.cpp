#include "domain/payment/payment_entry.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/cash_drawer.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/shown_money.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// The start leaves both, so that a sale answered after a restart (or answered just before it and not
// yet applied) is still settled.
const QString& kLastTransaction = awaited_terminal_answers::cardSaleResult;
const QString& kLastTransactionData = awaited_terminal_answers::cardSale;

qint64 digitsToCents(const QString& digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : 0;
}

// A result's field as text; the empty text when it is missing.
QString fieldText(const QJsonObject& map, const QString& key)
{
    const QJsonValue value = map.value(key);
    return value.isUndefined() || value.isNull() ? QString() : jsonToText(value);
}

// The stored waiting data's mark of a result whose payment the server no longer has: the payment id its
// update was answered "404" for.
const QString kNotOnRecord = QStringLiteral("not_on_record");

// A terminal result's update answered that its payment is not found, while the card was taken.
bool chargedNotOnRecord(const TerminalReconciliation& update, const std::optional<QJsonValue>& answer)
{
    const QJsonValue status = update.body.value(u"status"_s);
    return ServerAnswer(answer).error() == u"404" && (status == u"captured"_s || status == u"charged"_s);
}

// Marks the stored result as one whose payment is no longer on record, and tells the screens (the payment
// page and the order screen show it as to check).
void markChargeNotOnRecord(const QString& paymentId)
{
    QJsonObject data = neptingBox().get(kLastTransactionData).toObject();
    if (data.isEmpty() || !neptingBox().get(kLastTransaction).isObject())
        return;
    data.insert(kNotOnRecord, paymentId);
    neptingBox().put(kLastTransactionData, data);
    eventBus().fire(PaymentSended{});
}

QJsonValue textOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

// A stored decimal amount cut (never rounded) to whole cents on its decimal digits: "12.345" is 1234.
std::optional<qint64> cutToCents(const QJsonValue& amount)
{
    if (!amount.isString())
        return centsFromJson(amount);
    QString text = amount.toString().trimmed().replace(u',', u'.');
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0 && text.size() - dot - 1 > 2)
        text.truncate(dot + 3);
    return centsFromJson(text);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

AmountEntry AmountEntry::prefilled(const QString& prefill, qint64 leftToPay, const QString& leftToPayFormatted)
{
    AmountEntry entry;
    if (!prefill.isEmpty()) {
        entry.amount = prefill;
        entry.display = formatCents(digitsToCents(prefill));
    } else if (leftToPay > 0) {
        entry.amount = QString::number(leftToPay);
        entry.display = leftToPayFormatted.isEmpty() ? formatCents(leftToPay) : leftToPayFormatted;
    }
    return entry;
}

AmountEntry prefilledWithRest(const QString& prefill)
{
    const std::optional<OrderMoney> shown = readableShownMoney();
    // A rest that cannot be read fills nothing: "15.00" is no 15 cents, and the server's own text of it
    // would show an amount the keypad does not hold.
    if (!shown) {
        AmountEntry entry = AmountEntry::prefilled(prefill, 0);
        entry.restUnknown = prefill.isEmpty();
        return entry;
    }
    // The server's own text reads the whole rest; beside a pending card payment the figure is ours.
    const QString formatted = shown->pendingCard > 0 ? QString() : paymentBox().get(u"leftToPayFormatted"_s).toString();
    return AmountEntry::prefilled(prefill, shown->restToCharge(), formatted);
}

AmountEntry prefilledWithRest(const QString& prefill, const OrderMoney& money)
{
    return AmountEntry::prefilled(prefill, money.restToCharge());
}

void AmountEntry::press(const QString& key)
{
    if (amount == u"0")
        amount.clear();
    amount += key;
    display = formatCents(digitsToCents(amount));
    typed = amount;
    restUnknown = false;
}

void AmountEntry::clear()
{
    amount.clear();
    typed.clear();
    display = u"0"_s;
    restUnknown = false;
}

qint64 AmountEntry::cents() const { return digitsToCents(amount); }

std::optional<qint64> AmountEntry::shownCents() const
{
    if (restUnknown && amount.isEmpty())
        return std::nullopt;
    return cents();
}

// ---------------------------------------------------------------------------------------------------

void CashEntry::addReceived(qint64 cents)
{
    received = QString::number(digitsToCents(received) + cents);
    recompute();
}

void CashEntry::typeReceived(const QString& key)
{
    if (received == u"0")
        received.clear();
    received += key;
    recompute();
}

void CashEntry::resetReturns()
{
    received = u"0"_s;
    receivedDisplay = u"0"_s;
    returned = u"0"_s;
    returnedDisplay = u"0"_s;
    diff = 0;
    tone = Tone::Neutral;
}

bool CashEntry::validateRequested()
{
    if (!requested.payable())
        return false;
    step = Step::Returns;
    return true;
}

void CashEntry::setRequested(const AmountEntry& amount)
{
    requested = amount;
    if (!received.isEmpty())
        recompute();
}

void CashEntry::recompute()
{
    const qint64 got = digitsToCents(received);
    receivedDisplay = formatCents(got);
    diff = requested.cents() - got;
    tone = diff < 0 ? Tone::Give : diff > 0 ? Tone::Missing : Tone::Even;
    returned = QString::number(diff < 0 ? -diff : diff);
    returnedDisplay = formatCents(digitsToCents(returned));
}

qint64 CashEntry::amountToRecord() const { return diff > 0 ? digitsToCents(received) : requested.cents(); }

QJsonObject CashEntry::details() const
{
    QJsonObject details;
    details.insert(u"amount_received"_s, textOrNull(received));
    details.insert(u"amount_received_formatted"_s, received.isEmpty() ? QJsonValue() : QJsonValue(receivedDisplay));
    if (returned.isEmpty()) {
        details.insert(u"amount_returned"_s, QJsonValue());
        details.insert(u"amount_returned_formatted"_s, QJsonValue());
    } else if (diff > 0) {
        // Money is missing: nothing is given back.
        details.insert(u"amount_returned"_s, 0);
        details.insert(u"amount_returned_formatted"_s, formatCents(0));
    } else {
        details.insert(u"amount_returned"_s, returned);
        details.insert(u"amount_returned_formatted"_s, returnedDisplay);
    }
    return details;
}

// ---------------------------------------------------------------------------------------------------

QString chargedOnNow()
{
    return QLocale(QLocale::French).toString(appclock::now().toLocalTime(), u"yyyy-MM-dd HH:mm:ss"_s);
}

QJsonObject buildPaymentMap(const PaymentMapInputs& in)
{
    QJsonObject map;
    map.insert(u"mode"_s, in.mode.value(u"reference"_s));
    map.insert(u"amount"_s, moneyText(in.cents));
    map.insert(u"on_site"_s, true);
    map.insert(u"is_cashback"_s, in.cashback);
    map.insert(u"status"_s, u"captured"_s);
    map.insert(u"balance"_s, u"credit"_s);
    map.insert(u"charged_on"_s, in.chargedOn);
    if (!in.paidLines.isEmpty())
        map.insert(u"origin_paid_lines"_s, in.paidLines);
    if (in.mode.value(u"modeReferenceEnabled"_s).toBool(false))
        map.insert(u"mode_reference"_s, in.modeReference);
    return map;
}

QJsonObject buildCashPaymentMap(const QJsonObject& mode, const CashEntry& cash, const QJsonArray& paidLines,
                                const QString& chargedOn)
{
    QJsonObject map;
    map.insert(u"mode"_s, mode.value(u"reference"_s));
    map.insert(u"amount"_s, moneyText(cash.amountToRecord()));
    map.insert(u"on_site"_s, true);
    map.insert(u"status"_s, u"captured"_s);
    map.insert(u"balance"_s, u"credit"_s);
    map.insert(u"charged_on"_s, chargedOn);
    map.insert(u"metadata"_s, cash.details());
    if (!paidLines.isEmpty())
        map.insert(u"origin_paid_lines"_s, paidLines);
    return map;
}

// ---------------------------------------------------------------------------------------------------

QString terminalStatus(const QJsonObject& result)
{
    const QString status = fieldText(result, u"GLOBAL_STATUS"_s);
    if (status == u"1")
        return fieldText(result, u"RESERVATION_ID"_s).isEmpty() ? u"captured"_s : u"charged"_s;
    if (status == u"2" || status == u"3" || status == u"4")
        return u"failed"_s;
    return u"pending"_s;
}

TerminalReconciliation reconcileTerminalResult(const QJsonObject& result, const QJsonObject& waitingData,
                                               const QString& chargedOn)
{
    TerminalReconciliation out;
    const QString named = fieldText(result, u"MERCHANT_PRIVATE_DATA"_s);
    out.paymentId = named.isEmpty() ? fieldText(waitingData, u"_id"_s) : named;
    const QString status = terminalStatus(result);
    const QString scheme = fieldText(result, u"SCHEME"_s);

    QJsonValue amount = waitingData.value(u"amount"_s);
    const QString finalAmount = fieldText(result, u"POS_FINAL_AMOUNT"_s).trimmed();
    bool finalOk = false;
    const qint64 finalCents = finalAmount.toLongLong(&finalOk);
    if (status != u"failed" && finalOk)
        amount = moneyText(finalCents);
    else if (const std::optional<qint64> stored = cutToCents(amount))
        amount = moneyText(*stored);

    out.body.insert(u"mode"_s, scheme == u"Cheque-Vacances" ? u"ancv"_s : u"credit-card"_s);
    out.body.insert(u"amount"_s, amount.isUndefined() ? QJsonValue() : amount);
    out.body.insert(u"status"_s, status);
    out.body.insert(u"balance"_s, u"credit"_s);
    out.body.insert(u"charged_on"_s, chargedOn);
    out.body.insert(u"metadata"_s, result);
    return out;
}

// ---------------------------------------------------------------------------------------------------

QJsonObject recordedMap(QJsonObject posted, const QJsonValue& answer)
{
    const QJsonValue id = getIn(answer, u"payment._id", QJsonValue());
    if (id.isString() && !id.toString().isEmpty())
        posted.insert(u"_id"_s, id);
    return posted;
}

QCoro::Task<std::optional<QJsonObject>> recordPayment(QJsonObject payment, bool fire)
{
    const std::optional<QJsonValue> answer = co_await addPaymentToOrder(payment, fire);
    if (!answer)
        co_return std::nullopt;
    if (const ServerAnswer reply(answer); !reply.accepted()) {
        alertBanner(reply.error(), banner_colors::red);
        co_return std::nullopt;
    }
    co_return recordedMap(payment, *answer);
}

QCoro::Task<std::optional<QJsonObject>> recordCashPayment(QJsonObject payment, OrderMoney basis,
                                                          std::function<void(OrderMoney)> stopped)
{
    // The same cash again after an answer that never came, which the server recorded since: the order
    // moved by this very payment, so no gate would let it through; it is settled from the order (told
    // recorded, the drawer opened, the change given as the panel showed it), never sent again. A read
    // that failed sends nothing.
    const DoubtFound doubt = co_await paymentInDoubtOnRecord(payment);
    if (doubt.state == DoubtRead::Unread)
        co_return std::nullopt;
    if (doubt.state == DoubtRead::Recorded) {
        const std::optional<QJsonValue> answer = co_await paymentFoundOnRecord(doubt, false);
        if (!answer)
            co_return std::nullopt;
        co_await openCashDrawer();
        co_return recordedMap(doubt.posted, *answer);
    }
    // Decided from the order as the server holds it now, against the order the amount was decided from,
    // as every charge is.
    const ChargeGate gate =
        co_await gateCharge(std::move(basis), centsFromJson(payment.value(u"amount"_s)).value_or(0));
    if (!gate.passed) {
        if (gate.read && stopped)
            stopped(*gate.read);
        co_return std::nullopt;
    }
    const QString orderId = currentOrderId();
    std::optional<QJsonObject> recorded = co_await recordPayment(payment, false);
    if (!recorded)
        co_return std::nullopt;
    // Another till may have taken the rest a moment before: said before the change is given.
    const QString paymentId = recorded->value(u"_id"_s).toString();
    const qint64 basisRest = gate.passed->restToCharge();
    co_await tellExcessTakenBefore(orderId, paymentId, basisRest);
    // The drawer opens after every cash payment, whatever the mode's own drawer setting says.
    co_await openCashDrawer();
    co_return recorded;
}

bool hasStoredTerminalResult()
{
    const QJsonValue result = neptingBox().get(kLastTransaction);
    const QJsonValue data = neptingBox().get(kLastTransactionData);
    return result.isObject() && data.isObject();
}

void dropStoredTerminalResult(const QString& why)
{
    const QJsonValue data = neptingBox().get(kLastTransactionData);
    pushLog(why, QJsonObject{{u"result"_s, neptingBox().get(kLastTransaction)}, {u"data"_s, data}});
    neptingBox().remove(kLastTransaction);
    neptingBox().remove(kLastTransactionData);
    // A charge no longer on record was shown as to check: the screens showing it are told it is settled.
    if (data.toObject().contains(kNotOnRecord))
        eventBus().fire(PaymentSended{});
}

void forgetUnansweredCardSale()
{
    const QJsonValue data = neptingBox().get(kLastTransactionData);
    const QJsonValue result = neptingBox().get(kLastTransaction);
    if (data.isObject()) {
        const bool answered =
            result.isObject() && resultNamesPayment(result.toObject(), data.toObject().value(u"_id"_s).toString());
        QJsonObject sale = data.toObject();
        if (!answered && !awaited_terminal_answers::withinAnswerLimit(sale, kCardSaleAnswerLimit)) {
            dropStoredTerminalResult(u"POS: Paiement TPE sans réponse"_s);
            return;
        }
        if (awaited_terminal_answers::clampSentAt(sale))
            neptingBox().put(kLastTransactionData, sale);
    } else if (result.isObject()) {
        // A result no sale waits for any more: kept, it would be offered with the next sale's request.
        dropStoredTerminalResult(u"POS: Résultat TPE sans paiement en attente"_s);
    }
}

QCoro::Task<std::optional<QJsonValue>> settleTerminalResult(QJsonObject result, QJsonObject waitingData, QString typed)
{
    const TerminalReconciliation update = reconcileTerminalResult(result, waitingData);
    std::optional<QJsonValue> answer = co_await updateOrderPayment(update.paymentId, update.body, typed);
    if (!ServerAnswer(answer).accepted()) {
        if (chargedNotOnRecord(update, answer))
            markChargeNotOnRecord(update.paymentId);
        co_return answer;
    }
    neptingBox().remove(kLastTransaction);
    neptingBox().remove(kLastTransactionData);
    markTerminalResultSettled(result);
    if (waitingData.value(u"is_cashback"_s).toBool() && update.body.value(u"status"_s) == u"captured"_s)
        co_await recordCashbackDebit(update.paymentId, digitsToCents(waitingData.value(u"cashback_cash"_s).toString()));
    co_return answer;
}

QCoro::Task<std::optional<QJsonValue>> applyStoredTerminalResult()
{
    const QJsonObject result = neptingBox().get(kLastTransaction).toObject();
    const QJsonObject data = neptingBox().get(kLastTransactionData).toObject();
    std::optional<QJsonValue> answer = co_await settleTerminalResult(result, data);
    co_return answer;
}

std::optional<ChargeNotOnRecord> storedChargeNotOnRecord()
{
    const QJsonValue result = neptingBox().get(kLastTransaction);
    const QJsonObject data = neptingBox().get(kLastTransactionData).toObject();
    const QString paymentId = fieldText(data, kNotOnRecord);
    if (!result.isObject() || paymentId.isEmpty())
        return std::nullopt;
    const QJsonObject order = data.value(u"order"_s).toObject();
    const TerminalReconciliation update = reconcileTerminalResult(result.toObject(), data);
    return ChargeNotOnRecord{.paymentId = paymentId,
                             .orderId = fieldText(order, u"_id"_s),
                             .orderReference = fieldText(order, u"reference"_s),
                             .cents = centsFromJson(update.body.value(u"amount"_s)).value_or(0)};
}

namespace {
// Built outside the coroutine's frame (GCC 12 and braced lists of texts).
void logChargeNotOnRecord(const ChargeNotOnRecord& charge)
{
    pushLog(u"POS: Terminal charged a payment no longer on record"_s,
            QJsonObject{{u"paymentId"_s, charge.paymentId},
                        {u"order"_s, charge.orderId},
                        {u"amount"_s, moneyText(charge.cents)}});
}
} // namespace

QCoro::Task<void> tellChargeNotOnRecord(ChargeNotOnRecord charge)
{
    logChargeNotOnRecord(charge);
    const QString told = chargedNotOnRecordMessage(charge.cents, charge.orderReference);
    co_await processDialogPaymentStatus(false, told);
}
