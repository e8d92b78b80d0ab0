#include "domain/order/acts_in_doubt.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/net/act_outcome.h"
#include "core/net/api_helper.h"
#include "core/net/request_keys.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/cart/cart.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QScopeGuard>
#include <QUuid>

#include <QCoroSignal>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The nepting box keeps both across a start (awaited_terminal_answers::keys).
const QString& kDoubts = awaited_terminal_answers::actsInDoubt;
const QString& kClaimed = awaited_terminal_answers::actsClaimed;

// A record an act was recognised by is kept as claimed this long: a read of a till that had not
// fetched it yet must not give it to a later act.
constexpr qint64 kClaimKeptMs = 24LL * 3600 * 1000;

// The roads waiting for a read of their own act: what the read found, by act id.
struct Awaited
{
    bool settled = false;
    QJsonObject record;
};
QHash<QString, Awaited>& awaited()
{
    static QHash<QString, Awaited> roads;
    return roads;
}
const bool kReset = registerSeamReset([] { awaited().clear(); });

// This run of the app. An act is kept before it is sent, marked on its way in this run: a till
// stopped before the answer came (killed, crashed, switched off) finds it in doubt at its next start.
QString& thisRun()
{
    static QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return run;
}

bool onItsWay(const QJsonObject& act) { return act.value(u"onItsWay"_s).toString() == thisRun(); }

// Every kept act, those on their way in this run too.
QJsonObject keptActs() { return neptingBox().get(kDoubts).toObject(); }

// The acts in doubt: the kept acts but those still on their way in this run.
QJsonObject doubts()
{
    QJsonObject all = keptActs();
    for (auto it = all.begin(); it != all.end();)
        it = onItsWay(it.value().toObject()) ? all.erase(it) : std::next(it);
    return all;
}

void writeDoubts(const QJsonObject& all)
{
    if (all.isEmpty())
        neptingBox().remove(kDoubts);
    else
        neptingBox().put(kDoubts, all);
    Q_EMIT ActsInDoubt::instance().changed();
}

qint64 nowMs() { return appclock::now().toMSecsSinceEpoch(); }

QSet<QString> claimedOn(const QString& scope)
{
    const QStringList claims = neptingBox().get(kClaimed).toObject().value(scope).toObject().keys();
    return QSet<QString>(claims.begin(), claims.end());
}

void claim(const QString& scope, const QString& record)
{
    if (record.isEmpty())
        return;
    QJsonObject all = neptingBox().get(kClaimed).toObject();
    const qint64 now = nowMs();
    // Claims past their time go with the next one.
    for (auto it = all.begin(); it != all.end();) {
        QJsonObject claims = it.value().toObject();
        for (auto c = claims.begin(); c != claims.end();)
            c = now - c.value().toInteger() > kClaimKeptMs ? claims.erase(c) : std::next(c);
        if (claims.isEmpty()) {
            it = all.erase(it);
        } else {
            it.value() = claims;
            ++it;
        }
    }
    QJsonObject claims = all.value(scope).toObject();
    claims.insert(record, now);
    all.insert(scope, claims);
    neptingBox().put(kClaimed, all);
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString timeText(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toTimeZone(parisZone()).toString(u"HH:mm"_s); }

DoubtedAct viewOf(const QString& id, const QJsonObject& doubt)
{
    return DoubtedAct{.id = id,
                      .kind = actKindNamed(doubt.value(u"kind"_s).toString()).value_or(ActKind::Payment),
                      .scope = doubt.value(u"scope"_s).toString(),
                      .reference = doubt.value(u"reference"_s).toString(),
                      .words = doubt.value(u"words"_s).toString(),
                      .sentAt = QDateTime::fromMSecsSinceEpoch(doubt.value(u"sentAt"_s).toInteger()),
                      .before = doubt.value(u"before"_s).toObject(),
                      .body = doubt.value(u"body"_s).toObject()};
}

QByteArray intentDigest(const Act& act)
{
    const QJsonObject intent =
        act.intent.isEmpty() ? QJsonObject{{u"path"_s, act.path}, {u"body"_s, act.body}} : act.intent;
    const QJsonObject whole{{u"scope"_s, act.scope}, {u"kind"_s, actKindName(act.kind)}, {u"intent"_s, intent}};
    return QCryptographicHash::hash(jsonPrint(whole), QCryptographicHash::Sha1).toHex();
}

// The act in doubt of that intent, with its id.
std::optional<std::pair<QString, QJsonObject>> doubtWithIntent(const QByteArray& digest)
{
    const QJsonObject all = doubts();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.value().toObject().value(u"intent"_s).toString().toLatin1() == digest)
            return std::make_pair(it.key(), it.value().toObject());
    return std::nullopt;
}

// Keeps a new act before it is sent, as on its way.
QString keep(const Act& act, const QByteArray& digest, const QByteArray& key, const QJsonObject& body)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonObject all = keptActs();
    all.insert(id, QJsonObject{{u"kind"_s, actKindName(act.kind)},
                               {u"scope"_s, act.scope},
                               {u"reference"_s, act.reference},
                               {u"path"_s, act.path},
                               {u"query"_s, act.query},
                               {u"body"_s, body},
                               {u"key"_s, QString::fromLatin1(key)},
                               {u"intent"_s, QString::fromLatin1(digest)},
                               {u"before"_s, act.before},
                               {u"sentAt"_s, nowMs()},
                               {u"words"_s, act.words},
                               {u"onItsWay"_s, thisRun()}});
    writeDoubts(all);
    return id;
}

// The answer of kept act `id` never came: it is in doubt.
void nowInDoubt(const QString& id)
{
    QJsonObject all = keptActs();
    QJsonObject act = all.value(id).toObject();
    if (act.isEmpty())
        return;
    act.remove(u"onItsWay"_s);
    all.insert(id, act);
    writeDoubts(all);
    pushLog(u"POS: Act in doubt"_s, QJsonObject{{u"id"_s, id},
                                                {u"kind"_s, act.value(u"kind"_s)},
                                                {u"scope"_s, act.value(u"scope"_s)},
                                                {u"path"_s, act.value(u"path"_s)}});
}

void drop(const QString& id)
{
    QJsonObject all = keptActs();
    if (!all.contains(id))
        return;
    all.remove(id);
    writeDoubts(all);
}

// The record an accepted answer names ("payment", "coupon" or "movement" with its "_id").
QString answeredRecordId(const QJsonValue& answer)
{
    static const char16_t* const names[] = {u"payment", u"coupon", u"movement"};
    for (const char16_t* name : names)
        if (const QString id = answer.toObject().value(QString::fromUtf16(name)).toObject().value(u"_id"_s).toString();
            !id.isEmpty())
            return id;
    return {};
}

// Whether the payments box lists payment `paymentId`.
bool boxesShowPayment(const QString& paymentId)
{
    const QJsonArray payments = paymentBox().get(u"list"_s).toArray();
    return std::any_of(payments.begin(), payments.end(),
                       [&](const QJsonValue& p) { return p.toObject().value(u"_id"_s).toString() == paymentId; });
}

// A payment landed late on the order on screen goes the after-payment road, which decides from the
// boxes: they show the order as it stands first (the read that found it may have been the money gate's,
// which writes no box).
QCoro::Task<void> followPaymentLanding(QString orderId, QJsonObject payment)
{
    const QString paymentId = payment.value(u"_id"_s).toString();
    if (!boxesShowPayment(paymentId)) {
        const FetchedOrder read = co_await fetchOrderRead(orderId, currentOrderId() == orderId);
        // Outdated by a newer fetch, which writes the boxes when its answer comes.
        for (int waits = 0; read.answered && !boxesShowPayment(paymentId) && waits < 10; ++waits)
            co_await qCoro(&paymentBox(), &Box::changed, std::chrono::milliseconds(500));
    }
    if (currentOrderId() == orderId && boxesShowPayment(paymentId))
        eventBus().fire(PaymentAdd{payment});
}

QCoro::Task<void> refreshLanded(QString orderId)
{
    if (currentOrderId() == orderId)
        co_await fetchOrder(orderId);
}

// What a late act's landing means beyond the words: the cart gives up the lines the order now holds;
// a payment on the order on screen goes the after-payment road (an order paid too much offers the
// excess back).
void followLanding(const QJsonObject& doubt, const QJsonObject& record)
{
    const QString scope = doubt.value(u"scope"_s).toString();
    if (scope != currentOrderId())
        return;
    const std::optional<ActKind> kind = actKindNamed(doubt.value(u"kind"_s).toString());
    if (kind == ActKind::Lines)
        cartDropHandedLines(doubt.value(u"body"_s).toObject().value(u"lines"_s).toArray());
    else if (kind == ActKind::Slot)
        cartDropSlotLines(doubt.value(u"body"_s).toObject().value(u"slot"_s).toString());
    if (kind == ActKind::Payment && doubt.value(u"body"_s).toObject().value(u"status"_s) != u"pending"_s) {
        // A payment left pending for a terminal that was never asked follows no road: the order shows it.
        QJsonObject payment = doubt.value(u"body"_s).toObject();
        payment.insert(u"_id"_s, record.value(u"_id"_s));
        fireAndForget(followPaymentLanding(scope, std::move(payment)), "a payment in doubt landed");
    } else {
        // The read that found it may have written no box (a push's read, the money gate's): the order on
        // screen shows it now.
        fireAndForget(refreshLanded(scope), "an act in doubt landed");
    }
}

void tellLanded(const QJsonObject& doubt, const QJsonObject& record)
{
    const QString scope = doubt.value(u"scope"_s).toString();
    const QString reference = doubt.value(u"reference"_s).toString();
    const QString what = doubt.value(u"words"_s).toString();
    const QString time = timeText(doubt.value(u"sentAt"_s).toInteger());
    const bool away = !reference.isEmpty() && scope != currentOrderId();
    const QString e = agreementOf(what);
    const QString text = away ? i18n(u"lost_answer.landed_on"_s,
                                     {{u"what"_s, what}, {u"time"_s, time}, {u"order"_s, reference}, {u"e"_s, e}})
                              : i18n(u"lost_answer.landed"_s, {{u"what"_s, what}, {u"time"_s, time}, {u"e"_s, e}});
    pushLog(
        u"POS: Act in doubt landed"_s,
        QJsonObject{{u"scope"_s, scope}, {u"kind"_s, doubt.value(u"kind"_s)}, {u"record"_s, record.value(u"_id"_s)}});
    alertBanner(capitalised(text), banner_colors::green600);
    followLanding(doubt, record);
}

void settleRead(const QString& scope, const QJsonObject& read)
{
    if (scope.isEmpty())
        return;
    const QJsonObject all = doubts();
    QList<std::pair<QString, QJsonObject>> mine;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.value().toObject().value(u"scope"_s) == scope)
            mine.append({it.key(), it.value().toObject()});
    if (mine.isEmpty())
        return;
    // Oldest first: of two acts alike, the first sent takes the first record.
    std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) {
        return a.second.value(u"sentAt"_s).toInteger() < b.second.value(u"sentAt"_s).toInteger();
    });
    QSet<QString> claimed = claimedOn(scope);
    QJsonObject left = keptActs();
    QList<std::pair<QJsonObject, QJsonObject>> landed;
    for (const auto& [id, doubt] : std::as_const(mine)) {
        const std::optional<ActKind> kind = actKindNamed(doubt.value(u"kind"_s).toString());
        if (!kind)
            continue;
        const ActPrint print{*kind, doubt.value(u"body"_s).toObject(), doubt.value(u"before"_s).toObject()};
        const std::optional<QJsonObject> record = recogniseAct(print, read, claimed);
        if (!record)
            continue;
        // A line's quantity is its line, which other edits read too: nothing to claim.
        if (*kind != ActKind::LineEdit) {
            const QString claimId = record->value(u"_id"_s).toString();
            claimed.insert(claimId);
            claim(scope, claimId);
        }
        left.remove(id);
        const auto road = awaited().find(id);
        if (road != awaited().end())
            *road = Awaited{true, *record};
        else
            landed.append({doubt, *record});
    }
    if (left.size() == keptActs().size())
        return;
    writeDoubts(left);
    // Told once the read that found them has been taken in (the boxes written, the screens rebuilt).
    for (const auto& [doubt, record] : std::as_const(landed))
        onNextTurn(QCoreApplication::instance(), [doubt, record] { tellLanded(doubt, record); });
}

// The road's own read: what it found of act `id`, and whether the read came.
struct OwnRead
{
    bool read = false;
    bool settled = false;
    QJsonObject record;
};
QCoro::Task<OwnRead> readFor(QString id, ScopeRead read)
{
    awaited().insert(id, Awaited{});
    const bool ok = co_await read();
    const Awaited found = awaited().take(id);
    co_return OwnRead{ok, found.settled, found.record};
}

// The retry's words when other payments of the order are still in doubt.
void tellOthersInDoubt(const QList<DoubtedAct>& others)
{
    QStringList parts;
    for (const DoubtedAct& other : others)
        parts.append(capitalised(
            i18n(u"lost_answer.may_still_arrive"_s, {{u"what"_s, other.words},
                                                     {u"time"_s, timeText(other.sentAt.toMSecsSinceEpoch())},
                                                     {u"e"_s, agreementOf(other.words)}})));
    alertBanner(parts.join(u' '), banner_colors::redAccent);
}

// The answer a record found on a read stands for: the server's own, had it come.
QJsonValue answerStandingFor(ActKind kind, const QJsonObject& record)
{
    const QString name = kind == ActKind::Payment      ? u"payment"_s
                         : kind == ActKind::CreditNote ? u"coupon"_s
                         : kind == ActKind::Movement   ? u"movement"_s
                                                       : u"record"_s;
    return QJsonObject{{u"success"_s, true}, {name, record}};
}

ActResult foundResult(ActKind kind, const QJsonObject& record, const QJsonObject& posted, bool retry)
{
    return ActResult{.end = ActEnd::Done,
                     .answer = answerStandingFor(kind, record),
                     .record = record,
                     .posted = posted,
                     .retry = retry,
                     .found = true};
}

} // namespace

ActsInDoubt& ActsInDoubt::instance()
{
    static ActsInDoubt* store = new ActsInDoubt; // lives as long as the process
    return *store;
}

QList<DoubtedAct> ActsInDoubt::on(const QString& scope, std::optional<ActKind> kind) const
{
    QList<DoubtedAct> out;
    const QJsonObject all = doubts();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const DoubtedAct act = viewOf(it.key(), it.value().toObject());
        if (act.scope == scope && (!kind || act.kind == *kind))
            out.append(act);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DoubtedAct& a, const DoubtedAct& b) { return a.sentAt < b.sentAt; });
    return out;
}

void ActsInDoubt::settleByCashier(const QString& id)
{
    const QJsonObject all = doubts();
    if (!all.contains(id))
        return;
    const QJsonObject doubt = all.value(id).toObject();
    pushLog(u"POS: Act in doubt given up by the cashier"_s, QJsonObject{{u"id"_s, id},
                                                                        {u"kind"_s, doubt.value(u"kind"_s)},
                                                                        {u"scope"_s, doubt.value(u"scope"_s)},
                                                                        {u"body"_s, doubt.value(u"body"_s)}});
    drop(id);
}

QString registerScope(const QString& location) { return u"location:"_s + location; }

ScopeRead orderRead(QString orderId)
{
    return [orderId]() -> QCoro::Task<bool> {
        const bool current = currentOrderId() == orderId;
        // A read outdated by a newer fetch still read the server: its answer settled what it shows.
        const FetchedOrder read = co_await fetchOrderRead(orderId, current);
        co_return read.answered;
    };
}

void settleOrderRead(const QString& orderId, const QJsonObject& answer) { settleRead(orderId, answer); }

void settleRegisterRead(const QString& location, const QJsonArray& movements)
{
    settleRead(registerScope(location), QJsonObject{{u"movements"_s, movements}});
}

QCoro::Task<void> readOrderOnScreenInDoubt()
{
    static bool reading = false;
    const QString orderId = currentOrderId();
    if (reading || orderId.isEmpty() || ActsInDoubt::instance().on(orderId).isEmpty())
        co_return;
    reading = true;
    const auto done = qScopeGuard([] { reading = false; });
    // Read only: the boxes stay the roads' own to write (a landing found writes them as it follows).
    co_await fetchOrder(orderId, false);
}

void startActsInDoubtRun() { thisRun() = QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString actsInDoubtNotice(const QString& scope)
{
    QStringList parts;
    for (const DoubtedAct& act : ActsInDoubt::instance().on(scope))
        parts.append(i18n(u"lost_answer.in_doubt"_s, {{u"what"_s, act.words},
                                                      {u"time"_s, timeText(act.sentAt.toMSecsSinceEpoch())},
                                                      {u"e"_s, agreementOf(act.words)}}));
    return parts.join(u' ');
}

QCoro::Task<DoubtFound> readActInDoubt(Act act, ScopeRead read)
{
    const auto doubt = doubtWithIntent(intentDigest(act));
    if (!doubt)
        co_return DoubtFound{};
    DoubtFound out;
    out.posted = doubt->second.value(u"body"_s).toObject();
    const OwnRead seen = co_await readFor(doubt->first, read);
    if (seen.settled) {
        tellLostAnswer(FoundAct::Recorded, act.words);
        out.state = DoubtRead::Recorded;
        out.answer = answerStandingFor(act.kind, seen.record);
    } else if (!seen.read) {
        tellLostAnswer(FoundAct::Unread, act.words);
        out.state = DoubtRead::Unread;
    } else {
        out.state = DoubtRead::NotYet;
    }
    co_return out;
}

QCoro::Task<ActResult> postAct(Act act, ScopeRead read)
{
    const QByteArray digest = intentDigest(act);
    ActResult out;
    QString id;
    bool isNew = false;
    QByteArray key;
    QJsonObject body = act.body;
    if (const auto doubt = doubtWithIntent(digest)) {
        // The same act again while in doubt: it may have landed since. Read first.
        id = doubt->first;
        out.retry = true;
        body = doubt->second.value(u"body"_s).toObject();
        key = doubt->second.value(u"key"_s).toString().toLatin1();
        const OwnRead seen = co_await readFor(id, read);
        if (seen.settled) {
            tellLostAnswer(FoundAct::Recorded, act.words);
            ActResult found = foundResult(act.kind, seen.record, body, true);
            found.readAfter = true;
            co_return found;
        }
        if (!seen.read) {
            tellLostAnswer(FoundAct::Unread, act.words);
            out.posted = body;
            out.readAfter = true;
            co_return out;
        }
        // Not there yet: sent again as first posted, under its key.
    } else {
        key = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        isNew = true;
        if (act.kind == ActKind::Payment && !ActsInDoubt::instance().on(act.scope, ActKind::Payment).isEmpty()) {
            // Another payment of this order is in doubt: the read may show it landed; what it does not
            // show may still arrive, and the cashier hears it before this one goes.
            const bool readNow = co_await read();
            if (!readNow) {
                tellLostAnswer(FoundAct::Unread, act.words);
                out.posted = body;
                out.readAfter = true;
                co_return out;
            }
            const QList<DoubtedAct> others = ActsInDoubt::instance().on(act.scope, ActKind::Payment);
            if (!others.isEmpty())
                tellOthersInDoubt(others);
        }
    }

    out.posted = body;
    out.sent = true;
    if (isNew)
        id = keep(act, digest, key, body);
    HeaderList headers = requestKeyHeader(key);
    const HttpResult result = co_await postForResultWithQuery(act.path, body, act.query, headers);
    const ActOutcome outcome = actOutcome(result);
    // A failed request gives nothing, as every user request: the client has told it.
    if (result.ok())
        out.answer = result.data;
    if (outcome != ActOutcome::Unknown) {
        // An answer that says what was done ends the doubt: done once, or not done at all.
        drop(id);
        if (outcome == ActOutcome::Done) {
            out.end = ActEnd::Done;
            // The record the answer gives settles no act in doubt of a read to come.
            claim(act.scope, answeredRecordId(result.data));
        } else {
            out.end = ActEnd::Refused;
        }
        co_return out;
    }

    if (isNew)
        nowInDoubt(id);
    const OwnRead seen = co_await readFor(id, read);
    out.readAfter = true;
    if (seen.settled) {
        tellLostAnswer(FoundAct::Recorded, act.words);
        const ActResult found = foundResult(act.kind, seen.record, body, out.retry);
        out.end = found.end;
        out.answer = found.answer;
        out.record = found.record;
        out.found = true;
        co_return out;
    }
    tellLostAnswer(seen.read ? FoundAct::NotYet : FoundAct::Unread, act.words);
    out.end = ActEnd::ToCheck;
    co_return out;
}
