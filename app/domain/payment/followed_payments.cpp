#include "domain/payment/followed_payments.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/refunds.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct Followed
{
    int count = 0;
    QList<std::function<void()>> waiting;
    // Bumped by every reset, so that a run posted before it does nothing after it.
    int epoch = 0;
    // The terminal answers followed now, by payment id: how many hold each.
    QHash<QString, int> answers;
    // The refunds whose answer the refund recorder follows in this run, until when it may come.
    QHash<QString, QDateTime> answerDeadlines;
};

Followed& followed()
{
    static Followed state;
    return state;
}

const bool kRegistered = registerSeamReset([] {
    Followed& state = followed();
    const int epoch = state.epoch + 1;
    state = Followed{};
    state.epoch = epoch;
});

// How long this till remembers a hand-over: past its answer limit, the time the server recorded the
// payment tells as much, unless it is unreadable; a day covers the rest.
constexpr qint64 kHandOverMemoryMs = 24 * 3600 * 1000;

// The nepting box's key of the hand-overs: by payment id, with "sentAt". The start's clearing leaves
// it with the requests awaiting the terminal's answer (awaited_terminal_answers::keys()).
const QString kHandOvers = QStringLiteral("terminal_hand_overs");

// Remembers that this till handed `paymentId` to a terminal now, forgetting the hand-overs older than
// a day.
void rememberHandOver(const QString& paymentId)
{
    if (paymentId.isEmpty())
        return;
    const qint64 now = appclock::now().toMSecsSinceEpoch();
    try {
        const QJsonObject before = neptingBox().get(kHandOvers).toObject();
        QJsonObject kept;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (now - it.value().toObject().value(u"sentAt"_s).toInteger() < kHandOverMemoryMs)
                kept.insert(it.key(), it.value());
        kept.insert(paymentId, QJsonObject{{u"sentAt"_s, double(now)}});
        neptingBox().put(kHandOvers, kept);
    } catch (const StoreError&) {
        // No store open (a rule run on its own): only this run's memory knows the hand-over.
    }
}

bool handedOverHere(const QString& paymentId)
{
    try {
        return neptingBox().get(kHandOvers).toObject().contains(paymentId);
    } catch (const StoreError&) {
        // No store open (a rule read on its own): no hand-over is known.
        return false;
    }
}

// The actions waiting run on a later turn: the attempt that ended is still unwinding.
void runWaitingLater()
{
    const int epoch = followed().epoch;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [epoch] {
            Followed& state = followed();
            if (state.epoch != epoch || state.count > 0)
                return;
            const QList<std::function<void()>> actions = std::exchange(state.waiting, {});
            for (const std::function<void()>& action : actions)
                if (action)
                    action();
        },
        Qt::QueuedConnection);
}

// Whether the payments box lists payment `paymentId` as still pending.
bool shownPending(const QString& paymentId)
{
    try {
        for (const QJsonValue& value : paymentBox().get(u"list"_s).toArray())
            if (const Payment payment(value); payment.id == paymentId)
                return payment.status == u"pending";
    } catch (const StoreError&) {}
    return false;
}

// A refund still under way on a terminal (a refund by hand is recorded captured at once).
bool pendingRefund(const Payment& payment) { return payment.debit && payment.status == u"pending"; }

} // namespace

FollowedTerminalAnswer::FollowedTerminalAnswer(QString paymentId)
    : m_paymentId(std::move(paymentId)), m_epoch(followed().epoch)
{
    if (m_paymentId.isEmpty())
        return;
    rememberHandOver(m_paymentId);
    ++followed().answers[m_paymentId];
}

FollowedTerminalAnswer::~FollowedTerminalAnswer()
{
    Followed& state = followed();
    if (m_paymentId.isEmpty() || state.epoch != m_epoch)
        return;
    if (auto it = state.answers.find(m_paymentId); it != state.answers.end() && --it.value() <= 0) {
        state.answers.erase(it);
        // Still pending, it now reads as to check: the screens showing it are told once the attempt
        // that held it has unwound.
        const int epoch = m_epoch;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [epoch, id = m_paymentId] {
                if (followed().epoch == epoch && shownPending(id))
                    eventBus().fire(PaymentSended{});
            },
            Qt::QueuedConnection);
    }
}

FollowedCardPayment::FollowedCardPayment(QString paymentId) : m_epoch(followed().epoch), m_answer(std::move(paymentId))
{
    ++followed().count;
}

FollowedCardPayment::~FollowedCardPayment()
{
    Followed& state = followed();
    // One held across a reset (a test's leftover) counts for nothing after it.
    if (state.epoch != m_epoch)
        return;
    if (state.count > 0 && --state.count == 0 && !state.waiting.isEmpty())
        runWaitingLater();
}

bool cardPaymentFollowed() { return followed().count > 0; }

void afterFollowedCardPayments(std::function<void()> action)
{
    Followed& state = followed();
    state.waiting.append(std::move(action));
    if (state.count == 0)
        runWaitingLater();
}

void followAnswerWithin(const QString& paymentId, std::chrono::milliseconds limit)
{
    if (paymentId.isEmpty())
        return;
    rememberHandOver(paymentId);
    followed().answerDeadlines.insert(paymentId, appclock::now().addMSecs(limit.count()));
}

bool terminalOutcomeToCheck(const Payment& payment, const QDateTime& now)
{
    if (payment.id.isEmpty())
        return false;
    const bool refund = pendingRefund(payment);
    if (!refund && (!pendingCardPayment(payment) || pendingPaymentLink(payment)))
        return false;
    const Followed& state = followed();
    if (state.answers.value(payment.id) > 0)
        return false;
    if (const auto until = state.answerDeadlines.constFind(payment.id);
        until != state.answerDeadlines.cend() && now < *until)
        return false;
    // Past the time its terminal may answer it, nothing follows it on any till.
    const std::optional<QDateTime> recorded = instantOf(payment.json.value(u"created_on"_s));
    const std::chrono::milliseconds limit = refund ? kRefundAnswerLimit : kCardSaleAnswerLimit;
    if (recorded && recorded->msecsTo(now) > limit.count())
        return true;
    // Within it: this till handed it over and follows it no more, so nothing does. Another till's may
    // still be followed there.
    return handedOverHere(payment.id);
}

quint32 toCheckColor() { return tw_colors::orange400; }

bool terminalOutcomeToCheck(const Payment& payment) { return terminalOutcomeToCheck(payment, appclock::now()); }

namespace {
qint64 toCheckCents(const QJsonArray& payments, bool refunds)
{
    const QDateTime now = appclock::now();
    qint64 cents = 0;
    for (const QJsonValue& value : payments) {
        const Payment payment(value);
        if (payment.debit == refunds && terminalOutcomeToCheck(payment, now))
            cents += payment.cents;
    }
    return cents;
}
} // namespace

qint64 cardPaymentsToCheckCents(const QJsonArray& payments) { return toCheckCents(payments, false); }

qint64 refundsToCheckCents(const QJsonArray& payments) { return toCheckCents(payments, true); }

QString cardPaymentsToCheckText(qint64 cents)
{
    if (cents <= 0)
        return {};
    return i18n(u"followed_payments.card_to_check"_s, {{u"amount"_s, formatCents(cents)}});
}

QString refundsToCheckText(qint64 cents)
{
    if (cents <= 0)
        return {};
    return i18n(u"followed_payments.refund_to_check"_s, {{u"amount"_s, formatCents(cents)}});
}

QString refundsUnderWayText(const QJsonArray& payments)
{
    const qint64 toCheck = refundsToCheckCents(payments);
    QStringList texts{refundsToCheckText(toCheck), refundWaitingText(refundsUnderWayCents(payments) - toCheck)};
    texts.removeAll(QString());
    return texts.join(u' ');
}

QString cardPaymentsToCheckReason(qint64 toCheckCents, const QString& othersReason)
{
    if (toCheckCents <= 0)
        return othersReason;
    const QString reason =
        i18n(u"followed_payments.card_to_check_refusal"_s, {{u"amount"_s, formatCents(toCheckCents)}});
    return othersReason.isEmpty() ? reason : reason + u' ' + othersReason;
}

namespace {
// The stored charge no longer on record when it was taken on the current order.
std::optional<ChargeNotOnRecord> currentOrderChargeNotOnRecord()
{
    std::optional<ChargeNotOnRecord> charge = storedChargeNotOnRecord();
    if (!charge || charge->orderId.isEmpty() || charge->orderId != orderBox().get(u"id"_s).toString())
        return std::nullopt;
    return charge;
}
} // namespace

QString chargeNotOnRecordText()
{
    const std::optional<ChargeNotOnRecord> charge = currentOrderChargeNotOnRecord();
    if (!charge)
        return {};
    return i18n(u"followed_payments.card_charged_not_on_record"_s, {{u"amount"_s, formatCents(charge->cents)}});
}

QString paymentsToCheckWord()
{
    const QJsonArray payments = paymentBox().get(u"list"_s).toArray();
    QStringList words;
    if (const std::optional<ChargeNotOnRecord> charge = currentOrderChargeNotOnRecord())
        words.append(
            i18n(u"followed_payments.order_word_charged_not_on_record"_s, {{u"amount"_s, formatCents(charge->cents)}}));
    if (const qint64 cards = cardPaymentsToCheckCents(payments); cards > 0)
        words.append(i18n(u"followed_payments.order_word_card"_s, {{u"amount"_s, formatCents(cards)}}));
    if (const qint64 refunds = refundsToCheckCents(payments); refunds > 0)
        words.append(i18n(u"followed_payments.order_word_refund"_s, {{u"amount"_s, formatCents(refunds)}}));
    if (const QString orderId = orderBox().get(u"id"_s).toString();
        !orderId.isEmpty() && !ActsInDoubt::instance().on(orderId).isEmpty())
        words.append(i18n(u"lost_answer.order_word"_s));
    return words.join(u' ');
}
