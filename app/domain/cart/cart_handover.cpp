#include "domain/cart/cart_handover.h"

#include "core/i18n.h"
#include "core/net/act_outcome.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// How far the posts got before one was not accepted.
struct Progress
{
    qsizetype slotsPosted = 0;
    bool orderLinesPosted = false;
    bool cartLinesPosted = false;
};

// The validated lines none of whose parts reached the order. The slot lines were posted in the order
// the preparation lists them: cart order, a package's slot sub-lines in its place.
QJsonArray linesNotReached(const QJsonArray& validated, const Progress& progress)
{
    QJsonArray left;
    qsizetype slotIndex = 0;
    for (const QJsonValue& value : validated) {
        const QJsonObject line = value.toObject();
        const QString type = line.value(u"line_type").toString();
        bool reached = false;
        if (type == u"slot") {
            reached = slotIndex++ < progress.slotsPosted;
        } else if (type == u"package") {
            const qsizetype slotCount = line.value(u"slotLines").toArray().size();
            reached = (slotCount > 0 && slotIndex < progress.slotsPosted)
                      || (!line.value(u"orderLines").toArray().isEmpty() && progress.orderLinesPosted);
            slotIndex += slotCount;
        } else {
            reached = progress.cartLinesPosted;
        }
        if (!reached)
            left.append(line);
    }
    return left;
}

// Takes out of the cart the validated lines the order has got so far. The fetch that follows each
// post keeps the cart (it is the same order), so without this the lines would be offered again; the
// lines the user added meanwhile stay.
void dropLinesReached(const QJsonArray& validated, const Progress& progress)
{
    const QJsonArray left = linesNotReached(validated, progress);
    QStringList reached;
    for (const QJsonValue& line : validated) {
        if (!left.contains(line))
            reached.append(line.toObject().value(u"__uuid").toString());
    }
    cartDropLines(reached);
}

QSet<QString> groupsOf(const QJsonArray& lines)
{
    QSet<QString> groups;
    for (const QJsonValue& line : lines)
        if (const QString group = line.toObject().value(u"group_uuid").toString(); !group.isEmpty())
            groups.insert(group);
    return groups;
}

// What the cashier added to a line of a batch the order now holds (a "+" on the line kept while its
// batch was in doubt): a line of its own for the units beyond the batch's, under a group of its own. A
// group of several lines (a package) is the order's as it was posted.
QList<QJsonObject> addedBeyond(const QJsonArray& lines, const QJsonArray& posted)
{
    QHash<QString, QList<QJsonObject>> asked;
    QHash<QString, QList<QJsonObject>> sent;
    for (const QJsonValue& line : lines)
        asked[line.toObject().value(u"group_uuid").toString()].append(line.toObject());
    for (const QJsonValue& line : posted)
        sent[line.toObject().value(u"group_uuid").toString()].append(line.toObject());
    QList<QJsonObject> added;
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        const QList<QJsonObject> now = asked.value(it.key());
        if (it.key().isEmpty() || it.value().size() != 1 || now.size() != 1)
            continue;
        const double more =
            now.first().value(u"quantity").toDouble() - it.value().first().value(u"quantity").toDouble();
        if (more < 1e-9)
            continue;
        QJsonObject line = now.first();
        line.insert(u"quantity", more);
        line.insert(u"group_uuid", QUuid::createUuid().toString(QUuid::WithoutBraces));
        added.append(line);
    }
    return added;
}

// Posts what of `lines` the order does not hold yet: Done when the order holds them all. A batch of
// them whose answer never came before goes first, as it was posted then and under its key, once a read
// of the order does not show it (shown, it is not sent; the read failing, nothing is); the others go in
// one new post. An answer that never came for either leaves it to check (ToCheck); without a current
// order nothing is sent (Refused). `answer` is the last post's answer, when one came.
QCoro::Task<ActEnd> postLinesNotHeld(QJsonArray lines, std::optional<QJsonValue>& answer)
{
    answer.reset();
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return ActEnd::Refused;
    QSet<QString> left = groupsOf(lines);
    QJsonArray settledBatches;
    for (const DoubtedAct& doubt : ActsInDoubt::instance().on(orderId, ActKind::Lines)) {
        const QJsonArray batch = doubt.body.value(u"lines").toArray();
        const QSet<QString> groups = groupsOf(batch);
        if (!groups.intersects(left))
            continue;
        Act again = linesAct(orderId, batch);
        const ActResult done = co_await postOrderAct(std::move(again));
        answer = done.answer;
        if (done.end != ActEnd::Done)
            co_return done.end;
        left.subtract(groups);
        for (const QJsonValue& line : batch)
            settledBatches.append(line);
    }
    QJsonArray toPost;
    for (const QJsonValue& line : lines) {
        const QString group = line.toObject().value(u"group_uuid").toString();
        if (group.isEmpty() || left.contains(group))
            toPost.append(line);
    }
    for (const QJsonObject& added : addedBeyond(lines, settledBatches))
        toPost.append(added);
    if (toPost.isEmpty())
        co_return ActEnd::Done;
    Act act = linesAct(orderId, toPost);
    const ActResult done = co_await postOrderAct(std::move(act));
    answer = done.answer;
    co_return done.end;
}

} // namespace

QJsonArray slotLinePlayers(const QJsonObject& slotLine)
{
    const QJsonArray given = slotLine.value(u"players").toArray();
    if (!given.isEmpty())
        return given;
    QJsonArray players;
    for (const QJsonValue& value : slotLine.value(u"players_category").toArray()) {
        const QJsonObject entry = value.toObject();
        if (entry.contains(u"_id"))
            players.append(entry);
        else
            players.append(QJsonObject{{"_id", entry.value(u"customer_category")}, {"value", entry.value(u"players")}});
    }
    return players;
}

QCoro::Task<CartHandOverResult> handOverCart(CartSave save)
{
    CartHandOverState& state = CartHandOverState::instance();
    if (!state.begin())
        co_return CartHandOverResult{CartHandOverResult::Status::AlreadyRunning, {}};

    Progress progress;
    std::optional<QJsonValue> refused;
    // How the post that stopped the hand-over ended (Done: none stopped it).
    ActEnd stopped = ActEnd::Done;

    for (const QJsonValue& value : std::as_const(save.slotLines)) {
        QJsonObject slot = value.toObject();
        slot.insert(u"players", slotLinePlayers(slot));
        const QString orderId = currentOrderId();
        if (orderId.isEmpty()) {
            stopped = ActEnd::Refused;
            break;
        }
        Act act = slotAct(orderId, slot);
        const ActResult done = co_await postOrderAct(std::move(act));
        if (done.end != ActEnd::Done) {
            stopped = done.end;
            refused = done.answer;
            break;
        }
        ++progress.slotsPosted;
        dropLinesReached(save.validatedLines, progress);
    }
    if (stopped == ActEnd::Done && !save.orderLines.isEmpty()) {
        std::optional<QJsonValue> answer;
        stopped = co_await postLinesNotHeld(save.orderLines, answer);
        progress.orderLinesPosted = stopped == ActEnd::Done;
        refused = answer;
        dropLinesReached(save.validatedLines, progress);
    }
    if (stopped == ActEnd::Done && !save.cartLines.isEmpty()) {
        std::optional<QJsonValue> answer;
        stopped = co_await postLinesNotHeld(save.cartLines, answer);
        progress.cartLinesPosted = stopped == ActEnd::Done;
        refused = answer;
        dropLinesReached(save.validatedLines, progress);
    }

    CartHandOverResult result;
    if (stopped != ActEnd::Done) {
        // What the order did not get is in the cart as it was validated: still there when the order
        // existed before, emptied by the creation's fetch when the validation made the order. A post
        // still to check is among them: validated again, it is read for first and sent only as first
        // posted.
        cartRestoreLines(linesNotReached(save.validatedLines, progress));
        if (stopped == ActEnd::ToCheck)
            result = {CartHandOverResult::Status::ToCheck, {}};
        else
            result = {CartHandOverResult::Status::Failed, ServerAnswer(refused).error()};
    }
    state.end();
    co_return result;
}
