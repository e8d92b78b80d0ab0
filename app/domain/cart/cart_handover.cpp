#include "domain/cart/cart_handover.h"

#include "core/i18n.h"
#include "core/net/act_outcome.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/acting_requests.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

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

// The group ids of lines posted with no answer, not yet seen on the order.
QSet<QString>& groupsInDoubt()
{
    static QSet<QString> groups;
    return groups;
}

QSet<QString> groupsOf(const QJsonArray& lines)
{
    QSet<QString> groups;
    for (const QJsonValue& line : lines)
        if (const QString group = line.toObject().value(u"group_uuid").toString(); !group.isEmpty())
            groups.insert(group);
    return groups;
}

// Every "group_uuid" the value holds, at any depth (an order's lines and their sub-lines).
void collectGroups(const QJsonValue& value, QSet<QString>& out)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectGroups(item, out);
    } else if (value.isObject()) {
        const QJsonObject map = value.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() == u"group_uuid" && it.value().isString())
                out.insert(it.value().toString());
            else
                collectGroups(it.value(), out);
        }
    }
}

// Reads the current order again: the group ids its lines hold; nothing when the read failed.
QCoro::Task<std::optional<QSet<QString>>> groupsOnOrder()
{
    const QString id = currentOrderId();
    if (id.isEmpty())
        co_return std::nullopt;
    const std::optional<QJsonObject> order = co_await fetchOrder(id);
    if (!order || currentOrderId() != id)
        co_return std::nullopt;
    QSet<QString> held;
    collectGroups(orderBox().get(u"order"_s), held);
    co_return held;
}

// Posts `lines` to the current order; an answer that never came is settled from the order read again
// (its lines hold the posted group ids, or none of them). Whether the order got them.
QCoro::Task<bool> postLines(QJsonArray lines, std::optional<QJsonValue>& answer)
{
    const HttpResult result = co_await addLinesForResult(lines);
    answer.reset();
    if (result.ok() && result.statusCode)
        answer = result.data;
    const ActOutcome outcome = actOutcome(result);
    if (outcome != ActOutcome::Unknown)
        co_return outcome == ActOutcome::Done;
    const QSet<QString> posted = groupsOf(lines);
    const ActReader read = [posted]() -> QCoro::Task<std::optional<FoundAct>> {
        const std::optional<QSet<QString>> held = co_await groupsOnOrder();
        if (!held || posted.isEmpty())
            co_return std::nullopt;
        if (held->contains(posted))
            co_return FoundAct::Recorded;
        co_return held->intersects(posted) ? FoundAct::Pending : FoundAct::NotRecorded;
    };
    const FoundAct found = co_await settleLostAnswer(i18n(u"lost_answer.what.lines"_s), read);
    if (found == FoundAct::Recorded) {
        groupsInDoubt().subtract(posted);
        co_return true;
    }
    groupsInDoubt().unite(posted);
    co_return false;
}

// A hand-over again after an answer that never came: the lines the order already holds (read first)
// are not posted again. Gives the lines still to post, and says what was found.
QCoro::Task<QJsonArray> linesNotHeld(QJsonArray lines)
{
    const QSet<QString> doubted = groupsOf(lines) & groupsInDoubt();
    if (doubted.isEmpty())
        co_return lines;
    QSet<QString> held;
    const ActReader read = [doubted, &held]() -> QCoro::Task<std::optional<FoundAct>> {
        const std::optional<QSet<QString>> onOrder = co_await groupsOnOrder();
        if (!onOrder)
            co_return std::nullopt;
        held = *onOrder & doubted;
        co_return held.isEmpty() ? FoundAct::NotRecorded : FoundAct::Recorded;
    };
    co_await settleLostAnswer(i18n(u"lost_answer.what.lines"_s), read);
    groupsInDoubt().subtract(held);
    QJsonArray left;
    for (const QJsonValue& line : lines)
        if (!held.contains(line.toObject().value(u"group_uuid").toString()))
            left.append(line);
    co_return left;
}

// Posts what of `lines` the order does not hold yet (nothing posted when it holds them all): true when
// they are all on the order. `answer` is the post's answer, when one was made and came.
QCoro::Task<bool> postLinesNotHeld(QJsonArray lines, std::optional<QJsonValue>& answer)
{
    const QJsonArray toPost = co_await linesNotHeld(std::move(lines));
    if (toPost.isEmpty())
        co_return true;
    co_return co_await postLines(toPost, answer);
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
    bool failed = false;

    for (const QJsonValue& value : std::as_const(save.slotLines)) {
        QJsonObject slot = value.toObject();
        slot.insert(u"players", slotLinePlayers(slot));
        const std::optional<QJsonValue> answer = co_await addSlotToOrder(slot);
        if (!ServerAnswer(answer).accepted()) {
            refused = answer;
            failed = true;
            break;
        }
        ++progress.slotsPosted;
        dropLinesReached(save.validatedLines, progress);
    }
    if (!failed && !save.orderLines.isEmpty()) {
        std::optional<QJsonValue> answer;
        progress.orderLinesPosted = co_await postLinesNotHeld(save.orderLines, answer);
        failed = !progress.orderLinesPosted;
        refused = answer;
        dropLinesReached(save.validatedLines, progress);
    }
    if (!failed && !save.cartLines.isEmpty()) {
        std::optional<QJsonValue> answer;
        progress.cartLinesPosted = co_await postLinesNotHeld(save.cartLines, answer);
        failed = !progress.cartLinesPosted;
        refused = answer;
        dropLinesReached(save.validatedLines, progress);
    }

    CartHandOverResult result;
    if (failed) {
        // What the order did not get is in the cart as it was validated: still there when the order
        // existed before, emptied by the creation's fetch when the validation made the order.
        cartRestoreLines(linesNotReached(save.validatedLines, progress));
        result = {CartHandOverResult::Status::Failed, ServerAnswer(refused).error()};
    }
    state.end();
    co_return result;
}
