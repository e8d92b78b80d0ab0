#include "domain/payment/card_print.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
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
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QJsonArray>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The nepting box key of the closings sent: {"paymentId", "orderId", "reservationId", "merchantTransId",
// "reservedCents", "layout", "sentAt" (ms since the epoch), and once heard "result" and "update"}.
// The start leaves it, so that a result coming after a restart is still recorded.
const QString& kClosingsKey = awaited_terminal_answers::cardPrintClosings;

std::unique_ptr<Subscription>& resultSubscription()
{
    static std::unique_ptr<Subscription> subscription;
    return subscription;
}

// The payments whose update is on its way to the server.
QSet<QString>& posting()
{
    static QSet<QString> ids;
    return ids;
}

const bool kSubscriptionReset = registerSeamReset([] {
    resultSubscription().reset();
    posting().clear();
});

QJsonArray closings() { return neptingBox().get(kClosingsKey).toArray(); }

void putClosings(const QJsonArray& list) { neptingBox().put(kClosingsKey, list); }

int indexOf(const QJsonArray& list, const QString& key, const QString& value)
{
    if (value.isEmpty())
        return -1;
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].toObject().value(key).toString() == value)
            return i;
    return -1;
}

QString resultText(const QJsonObject& result, const QString& key)
{
    const QJsonValue value = result.value(key);
    return value.isUndefined() || value.isNull() ? QString() : jsonToText(value);
}

// What is left of the closing's time limit, in ms (0 or less once it has passed).
qint64 timeLeft(const QJsonObject& closing)
{
    return awaited_terminal_answers::answerTimeLeft(
        closing, std::chrono::duration_cast<std::chrono::milliseconds>(kCardPrintTimeLimit));
}

bool withinTimeLimit(const QJsonObject& closing) { return timeLeft(closing) > 0; }

Layout layoutOf(const QJsonObject& closing)
{
    return closing.value(u"layout"_s).toString() == u"large" ? Layout::Large : Layout::Phone;
}

} // namespace

QString cardPrintAmountText(qint64 cents, Layout layout)
{
    if (layout == Layout::Large)
        return moneyText(cents);
    return moneyTextTwoDecimals(cents);
}

QJsonObject buildCardPrintUpdate(const QJsonObject& result, qint64 reservedCents, Layout layout, const QDateTime& at)
{
    const QString finalAmount = resultText(result, u"POS_FINAL_AMOUNT"_s);
    const QString status = resultText(result, u"GLOBAL_STATUS"_s);
    const qint64 cents = finalAmount.isEmpty() ? reservedCents : finalAmount.toLongLong();
    QString updateStatus = u"pending"_s;
    if (finalAmount.isEmpty() || status == u"2" || status == u"3" || status == u"4")
        updateStatus = u"failed"_s;
    else if (status == u"1")
        updateStatus = u"captured"_s;
    return QJsonObject{{u"amount"_s, cardPrintAmountText(cents, layout)},
                       {u"status"_s, updateStatus},
                       {u"charged_on"_s, at.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                       {u"metadata"_s, result}};
}

// ---------------------------------------------------------------------------------------------------

CardPrintState::CardPrintState(qint64 reservedCents, QObject* parent)
    : QObject(parent), m_reserved(reservedCents), m_amount(QString::number(reservedCents))
{}

void CardPrintState::setStep(Step step)
{
    m_step = step;
    Q_EMIT changed();
}

QString CardPrintState::display() const { return m_amount.isEmpty() ? u"0"_s : formatCents(m_amount.toLongLong()); }

void CardPrintState::press(const QString& key)
{
    if (m_amount == u"0")
        m_amount.clear();
    // Beyond what cents can hold the key is ignored.
    if (m_amount.size() + key.size() > 12)
        return;
    m_amount += key;
    Q_EMIT changed();
}

void CardPrintState::clear()
{
    m_amount.clear();
    Q_EMIT changed();
}

std::optional<qint64> CardPrintState::validated(bool* tooHigh) const
{
    if (tooHigh)
        *tooHigh = false;
    if (m_amount.isEmpty())
        return std::nullopt;
    const qint64 cents = m_amount.toLongLong();
    if (cents > m_reserved) {
        if (tooHigh)
            *tooHigh = true;
        return std::nullopt;
    }
    return cents;
}

// ---------------------------------------------------------------------------------------------------

CardPrintRecorder& CardPrintRecorder::instance()
{
    static CardPrintRecorder* recorder = new CardPrintRecorder;
    return *recorder;
}

void installCardPrintRecorder()
{
    CardPrintRecorder& recorder = CardPrintRecorder::instance();
    recorder.listen();
    // At start-up: a closing past its time limit without a result is forgotten (the imprint may be
    // closed again); one still within it keeps waiting, and frees the dialog's keys when it runs out;
    // a result the server has not taken stays for a retry.
    const QJsonArray before = closings();
    QJsonArray kept;
    bool changed = false;
    for (const QJsonValue& value : before) {
        QJsonObject closing = value.toObject();
        changed = awaited_terminal_answers::clampSentAt(closing) || changed;
        const qint64 left = timeLeft(closing);
        if (closing.contains(u"result"_s) || left > 0)
            kept.append(closing);
        else
            pushLog(u"POS: Clôture empreinte bancaire sans résultat"_s,
                    QJsonObject{{u"payment"_s, closing.value(u"paymentId"_s)}});
        if (!closing.contains(u"result"_s) && left > 0)
            appclock::singleShot(std::chrono::milliseconds(left), &recorder,
                                 [&recorder] { Q_EMIT recorder.waitingChanged(); });
    }
    if (changed || kept.size() != before.size())
        putClosings(kept);
}

void CardPrintRecorder::listen()
{
    if (resultSubscription() && resultSubscription()->active())
        return;
    resultSubscription() = std::make_unique<Subscription>(eventBus().subscribe<MethodChannelResponseClosingTransaction>(
        [this](const MethodChannelResponseClosingTransaction& event) {
            fireAndForget(handleResult(event.result), "card imprint result");
        }));
}

bool CardPrintRecorder::waiting(const QString& paymentId) const
{
    const QJsonArray list = closings();
    const int index = indexOf(list, u"paymentId"_s, paymentId);
    if (index < 0)
        return false;
    const QJsonObject closing = list[index].toObject();
    return posting().contains(paymentId) || (!closing.contains(u"result"_s) && withinTimeLimit(closing));
}

bool CardPrintRecorder::hasUnrecordedResult(const QString& paymentId) const
{
    const QJsonArray list = closings();
    const int index = indexOf(list, u"paymentId"_s, paymentId);
    return index >= 0 && list[index].toObject().contains(u"update"_s) && !posting().contains(paymentId);
}

QCoro::Task<CardPrintRecorder::SendOutcome> CardPrintRecorder::sendClosing(QJsonObject payment, qint64 amountCents,
                                                                           Layout layout)
{
    listen();
    const QString paymentId = jsonToText(payment.value(u"_id"_s));
    // One closing per reservation until its result or the time limit: the terminal would otherwise
    // settle the same pre-authorisation twice.
    if (waiting(paymentId) || hasUnrecordedResult(paymentId))
        co_return SendOutcome::AlreadyWaiting;
    NeptingCloseCardprintArgs args;
    args.token = jsonToText(neptingBox().get(u"token"_s));
    args.merchantCode = jsonToText(configBox().get(u"MERCHANT_CODE"_s));
    args.reservationId = getInString(payment, u"metadata.RESERVATION_ID");
    args.merchantTransId = getInString(payment, u"metadata.MERCHANT_TRS_ID");
    args.amountCents = amountCents;

    QJsonArray list = closings();
    const int previous = indexOf(list, u"paymentId"_s, paymentId);
    if (previous >= 0)
        list.removeAt(previous);
    list.append(QJsonObject{{u"paymentId"_s, paymentId},
                            {u"orderId"_s, currentOrderId()},
                            {u"reservationId"_s, args.reservationId},
                            {u"merchantTransId"_s, args.merchantTransId},
                            {u"reservedCents"_s, centsOf(payment.value(u"amount"_s), 0)},
                            {u"layout"_s, layout == Layout::Large ? u"large"_s : u"phone"_s},
                            {u"sentAt"_s, double(appclock::now().toMSecsSinceEpoch())}});
    putClosings(list);
    pushLog(u"POS: Clôture empreinte bancaire"_s,
            QJsonObject{{u"payment"_s, paymentId}, {u"amount"_s, QString::number(amountCents)}});
    Q_EMIT waitingChanged();
    try {
        co_await nepting_channel::closeCardprintTransaction(args);
    } catch (const std::exception& error) {
        QJsonArray after = closings();
        const int index = indexOf(after, u"paymentId"_s, paymentId);
        if (index >= 0 && !after[index].toObject().contains(u"result"_s)) {
            after.removeAt(index);
            putClosings(after);
        }
        alertBanner(QString::fromUtf8(error.what()), banner_colors::red);
        Q_EMIT waitingChanged();
        co_return SendOutcome::ChannelFailed;
    }
    // The time limit frees the dialog's keys again.
    appclock::singleShot(kCardPrintTimeLimit, this, [this] { Q_EMIT waitingChanged(); });
    co_return SendOutcome::Sent;
}

QCoro::Task<void> CardPrintRecorder::handleResult(QJsonObject result)
{
    QJsonArray list = closings();
    // Only the closing whose reservation the result names; a result of another imprint (or of another
    // till's) is not ours to apply.
    int index = indexOf(list, u"reservationId"_s, resultText(result, u"RESERVATION_ID"_s));
    if (index < 0 && resultText(result, u"RESERVATION_ID"_s).isEmpty())
        index = indexOf(list, u"merchantTransId"_s, resultText(result, u"MERCHANT_TRANS_ID"_s));
    if (index < 0) {
        pushLog(u"POS: Résultat de clôture sans empreinte en attente"_s);
        co_return;
    }
    QJsonObject closing = list[index].toObject();
    // The terminal may send its result twice: the first one is the one recorded.
    if (closing.contains(u"result"_s))
        co_return;
    const qint64 reserved = centsOf(closing.value(u"reservedCents"_s));
    const QJsonObject update = buildCardPrintUpdate(result, reserved, layoutOf(closing), appclock::now());
    closing.insert(u"result"_s, result);
    closing.insert(u"update"_s, update);
    list[index] = closing;
    putClosings(list);
    Q_EMIT waitingChanged();
    co_await post(closing.value(u"paymentId"_s).toString());
}

QCoro::Task<bool> CardPrintRecorder::retry(QString paymentId) { co_return co_await post(paymentId); }

QCoro::Task<bool> CardPrintRecorder::post(QString paymentId)
{
    const QJsonArray list = closings();
    const int index = indexOf(list, u"paymentId"_s, paymentId);
    if (index < 0 || !list[index].toObject().contains(u"update"_s))
        co_return false;
    const QJsonObject closing = list[index].toObject();
    const QString orderId = closing.value(u"orderId"_s).toString();
    const QJsonObject update = closing.value(u"update"_s).toObject();
    const QString path = apiPath({u"orders"_s, orderId, u"payments"_s, paymentId});
    if (posting().contains(paymentId))
        co_return false;
    posting().insert(paymentId);
    Q_EMIT waitingChanged();
    const std::optional<QJsonValue> answer = co_await baseApi().post(path, update);
    posting().remove(paymentId);
    if (!ServerAnswer(answer).accepted()) {
        const QString error = answer ? getInString(*answer, u"error") : QString();
        const QString message = error.isEmpty() ? i18n(u"payment.card_print_refused"_s) : error;
        // Without an answer the client has shown its banner already.
        if (answer)
            alertBanner(message, banner_colors::red);
        Q_EMIT refused(paymentId, message);
        Q_EMIT waitingChanged();
        co_return false;
    }
    QJsonArray after = closings();
    const int done = indexOf(after, u"paymentId"_s, paymentId);
    if (done >= 0) {
        after.removeAt(done);
        putClosings(after);
    }
    if (currentOrderId() == orderId)
        co_await fetchOrder(orderId);
    Q_EMIT recorded(paymentId, update);
    Q_EMIT waitingChanged();
    co_return true;
}
