#pragma once
// The local cart: the lines a user gathers on an order screen before they are posted to the current
// order. They live in the cart box under "lines" so that the cart panel, the catalogue and room
// dialogs and the order screens share them without holding one another.
//
// These functions are the one owner of "lines" (with `clearOrderData` and a fetch that changes the
// current order, which empty the box; a fetch of the same order keeps it). Each
// change reads the whole list, changes it, writes it back in one put, and only then fires its event,
// so a listener always rebuilds from the changed cart. Nothing hands a line map back for the caller to
// edit: a caller that needs the line again keeps its "__uuid".
//
// Money: "amount_charged" is whole cents (unit amount × quantity, rounded); "unit_amount_charged" is
// the real quotient of amount by quantity (1000 / 3 stays 333.33…) and only serves display and later
// quantity changes. The server prices every posted line again.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The cart's lines in the order they were added (empty when the box holds none).
QJsonArray cartLines();

// Adds `line` to the cart, or merges it into an equal plain product line, and fires `CartAddLine`.
// Gives the "__uuid" of the line added or merged into.
//
// A line merges only when both it and the cart line are product lines of the same "product" and
// "price", neither carries attribute choices nor any of the offer keys ("customer_category", "room",
// "slot", "item_mode"), and both have the same pick-up-later flag. With `forceNewLine` it never
// merges. A new line gets a fresh "__uuid" (any it carried is replaced); a product line whose amount
// is not the server's estimate ("auto_amount" not true) gets its unit amount computed. A merge adds
// the quantities; the amount becomes unit × new quantity, except for an estimated incoming line (or a
// cart line without a unit amount), whose amount is added to the cart line's.
QString cartAddLine(QJsonObject line, bool forceNewLine = false);

// Removes every line with that "__uuid"; fires `CartRemoveLine` (also when none matched).
void cartRemoveLine(const QString& uuid);

// Adds `count` copies of `line` as new lines (each through cartAddLine, each firing `CartAddLine`),
// then fires `CartDuplicateLine` once, also for a count of 0.
void cartDuplicateLine(const QJsonObject& line, int count);

// Raises the product line with the "__uuid" of `line` by one, or sets its quantity to `quantity`; its
// amount becomes `line`'s unit amount × the new quantity. Slot and package lines are never changed.
// Fires `CartAddLine` in every case.
void cartIncreaseLineQuantity(const QJsonObject& line, std::optional<int> quantity = std::nullopt);
// Lowers it by one, never below 1. Fires `CartAddLine` in every case.
void cartDecreaseLineQuantity(const QJsonObject& line);

// Puts `lines` back into the cart exactly as they are, their "__uuid" kept: a line the cart still
// holds (same "__uuid") is replaced in its place, the others go at the end. Fires `CartAddLine` when
// the cart changed.
void cartRestoreLines(const QJsonArray& lines);

// Takes the lines with these "__uuid" out of the cart, in one write and without an event (lines the
// order has got: nothing was removed by the user).
void cartDropLines(const QStringList& uuids);
// Takes out of the cart what of `posted` (lines handed over under their kept "group_uuid") an order that
// now holds them must not be handed again: their lines, but for the units the cashier added to a plain
// line since ("+" while its post was in doubt), which stay in the cart as a line not handed over yet.
void cartDropHandedLines(const QJsonArray& posted);
// The same for the slot lines of slot `slotId`.
void cartDropSlotLines(const QString& slotId);

// Empties the cart. Fires nothing: the cart panel fires `CartReset` itself.
void resetCart();

// The cart's total (lines at 0 or without amount skipped) as a currency text.
QString getCartAmountFormatted();
// The same total in cents.
qint64 cartAmount();

// The three lists posted to the current order: {"cartLines", "orderLines", "slotLines"}, copies
// without the cart's own keys, and "validatedLines", the lines given as the cart now holds them. Lines
// without "order" get the current order's id; each package's sub-lines share a "group_uuid" and a
// "package_uuid"; every other non-slot line gets a "group_uuid". Those ids are made the first time a
// line is prepared and kept on the cart's line ("__group_uuid", "__package_uuid"), so that the same
// line handed over again after an answer that never came is known on the order by them (a line that
// holds one takes no other unit of its product: that unit is a line of its own). The order id and the
// ids are written back into the cart lines of the same "__uuid", in one write (no event), so the cart
// records what was sent.
QJsonObject prepareCartLines(const QJsonArray& lines);

// The server's price of cart items before they are posted: POST "/pos/estimate-cart-json"
// {"cart_items": items}. The answer unchanged, or nothing when the request failed (already reported).
QCoro::Task<std::optional<QJsonObject>> estimateCart(QJsonArray items);

// Whether a hand-over of the cart to the current order is running: one at a time, and the validate
// button stays disabled while one runs. The cart owns the flag; the hand-over itself sets it.
class CartHandOverState : public QObject
{
    Q_OBJECT
public:
    static CartHandOverState& instance();

    bool running() const { return m_running; }
    // Marks a hand-over as started; false (and nothing changes) when one already runs.
    bool begin();
    void end();

Q_SIGNALS:
    void runningChanged(bool running);

private:
    bool m_running = false;
};

inline bool isCartHandOverRunning() { return CartHandOverState::instance().running(); }
