#pragma once
// Acts whose answer never came. A post that acts (a payment, the cart's lines, a slot, a discount, a
// coupon, a line's quantity, a credit note, a cash movement) and got no answer that says what it did
// (no answer at all, a 5xx, a 409, an answer that cannot be read: `ActOutcome::Unknown`) may have been
// done, or may still be: a server that got the request late acts late, after the till stopped waiting,
// after it started again, after another till paid. So such an act is one kept record (in the nepting
// box's "acts_in_doubt", which the start leaves), with the body it was posted with, its request key and
// what the till held before it, until a read shows it or the cashier settles it:
//
// - Every read of an order (`fetchOrder`, `readOrderMoney`) or of a cash register's movements passes
//   its answer to `settleOrderRead` / `settleRegisterRead`. Each act in doubt there is looked for by the
//   recogniser of its kind (act_recognisers.h), among the records the till did not hold before and no
//   other act was recognised by: the first read that shows it settles it, whatever road read, and the
//   record it was recognised by settles no other act.
// - An act settled by a read its own road did not make landed late: its cashier is told once (the
//   order named when it is not the one on screen); a payment landed on the order on screen takes the
//   after-payment road as any payment does, so an order it leaves paid too much offers the excess back.
// - Right after an answer that never came, a read that does not show the act can only say "not there
//   yet": the act is to check, never "not recorded", while its request may still land. A read that
//   failed is no knowledge either: to check.
// - The same act tried again while in doubt reads first: shown, it is settled and not sent; the read
//   failing, nothing is sent; not shown, it is sent again with its first body under its first key (a
//   server that keeps keys answers it once). A new payment on an order with a payment in doubt reads
//   first too, and says the other may still arrive.
// - An answer that came settles the act it answers: accepted, it is done and its key retired; refused,
//   it was not done, and its key is retired as well (a key store that binds keys to bodies would refuse
//   the next act under it).

#include "domain/order/act_recognisers.h"

#include "core/net/http_client.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// An act a road posts, and what the store needs to recognise it.
struct Act
{
    ActKind kind = ActKind::Payment;
    QString scope;     // the order's id, or `registerScope(location)`
    QString reference; // the order's reference, for words told away from it; empty for a register
    QString path;
    QJsonObject query;
    QJsonObject body;
    // What makes two tries the same act; empty: the path and the body.
    QJsonObject intent;
    // What the till held before the act, as the kind's recogniser reads it (`recordBefore`,
    // `lineTarget`).
    QJsonObject before;
    QString words; // the act in the cashier's words ("le paiement de 2,50 €")
};

enum class ActEnd {
    Done,    // the answer accepted it, or a read shows it
    Refused, // the server said no: nothing was done
    ToCheck, // no one can say yet (kept in doubt), or the read to say it failed (nothing sent)
};

struct ActResult
{
    ActEnd end = ActEnd::ToCheck;
    // The server's answer when a usable one came (a 2xx map: an acceptance or a refusal; a failed
    // request gives nothing, the client told it); for an act a read showed, an answer that stands for
    // it: {"success": true, <"payment", "coupon", "movement" or "record">: the record}.
    std::optional<QJsonValue> answer;
    QJsonObject record;     // the record a read showed the act by
    QJsonObject posted;     // the body as posted (a retry's is the first body)
    bool sent = false;      // this call posted it
    bool retry = false;     // it was in doubt when this call began
    bool found = false;     // settled by a read, not by an answer
    bool readAfter = false; // what it acts on was read after the post (a lost answer's read)
};

// Reads what the act acts on again, passing the answer to the store; false when the read failed.
using ScopeRead = std::function<QCoro::Task<bool>()>;

// The read of order `orderId` (a fetch, stored while it is the current order).
ScopeRead orderRead(QString orderId);

// Posts `act` as the rules above say, telling the cashier what became of an act whose answer never
// came (banners). The request key goes in "Idempotency-Key".
QCoro::Task<ActResult> postAct(Act act, ScopeRead read);

// What a read finds of an act tried again while it is in doubt, before anything else is decided (a
// payment's retry is read for before the money gate: that very payment, landed, moved the order).
enum class DoubtRead {
    None,     // no act of that intent is in doubt
    Recorded, // the read shows it: settled, told recorded
    NotYet,   // not there yet: still in doubt (the post that follows sends it again, under its key)
    Unread,   // the read failed: told to check; nothing may be sent
};
struct DoubtFound
{
    DoubtRead state = DoubtRead::None;
    QJsonObject posted;               // the body first posted
    std::optional<QJsonValue> answer; // Recorded: the answer the record found stands for
};
QCoro::Task<DoubtFound> readActInDoubt(Act act, ScopeRead read);

// Every read of order `orderId` (a fetch answer: "order" with its raw "lines", "payments",
// "coupons") and of a register's movements settles the acts in doubt it shows.
void settleOrderRead(const QString& orderId, const QJsonObject& answer);
void settleRegisterRead(const QString& location, const QJsonArray& movements);
QString registerScope(const QString& location);

// A push said an order changed: the order on screen is read when acts of it are in doubt, so that one
// that landed is told, and followed, without waiting for the cashier's next act.
QCoro::Task<void> readOrderOnScreenInDoubt();

// A start of the app within the same process (tests): what was on its way in the run before is in doubt.
void startActsInDoubtRun();

// One act in doubt, as the screens show it.
struct DoubtedAct
{
    QString id;
    ActKind kind = ActKind::Payment;
    QString scope;
    QString reference;
    QString words;
    QDateTime sentAt;
    QJsonObject before; // what the till held before it
    QJsonObject body;   // as first posted
};

class ActsInDoubt : public QObject
{
    Q_OBJECT
public:
    static ActsInDoubt& instance();

    // The acts in doubt on `scope`, oldest first; of `kind` only when given.
    QList<DoubtedAct> on(const QString& scope, std::optional<ActKind> kind = std::nullopt) const;
    // The cashier checked that it is not there and gives it up: no read settles it any more (logged).
    void settleByCashier(const QString& id);

Q_SIGNALS:
    // An act came into doubt or left it.
    void changed();

private:
    ActsInDoubt() = default;
};

// The to-check words of the acts in doubt on `scope` (one sentence each, joined), empty when none.
QString actsInDoubtNotice(const QString& scope);
