#include "domain/cart/cart_handover.h"

#include "core/net/server_answer.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"

#include <QJsonArray>
#include <QJsonObject>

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
        const std::optional<QJsonValue> answer = co_await addLines(save.orderLines);
        progress.orderLinesPosted = ServerAnswer(answer).accepted();
        failed = !progress.orderLinesPosted;
        refused = answer;
        dropLinesReached(save.validatedLines, progress);
    }
    if (!failed && !save.cartLines.isEmpty()) {
        const std::optional<QJsonValue> answer = co_await addLines(save.cartLines);
        progress.cartLinesPosted = ServerAnswer(answer).accepted();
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
