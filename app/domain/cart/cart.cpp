#include "domain/cart/cart.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/numbers.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

const QString kLines = QStringLiteral("lines");

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The group (and package) id a cart's line was first handed over with, kept on the line: a hand-over
// tried again after an answer that never came finds on the order the lines it already holds by it.
constexpr QLatin1StringView kHandedGroup{"__group_uuid"};
constexpr QLatin1StringView kHandedPackage{"__package_uuid"};

void writeLines(const QJsonArray& lines) { cartBox().put(kLines, lines); }

bool isAbsent(const QJsonObject& line, QStringView key) { return getIn(line, key) == emptyJsonText(); }

bool hasAttributes(const QJsonObject& line)
{
    const QJsonValue attributes = getIn(line, u"product_attributes");
    if (attributes.isArray())
        return !attributes.toArray().isEmpty();
    if (attributes.isObject())
        return !attributes.toObject().isEmpty();
    return attributes != emptyJsonText();
}

// Offer ticket lines name their room, slot and customer category: two of them are never one line.
bool hasOfferKeys(const QJsonObject& line)
{
    for (QStringView key : {u"customer_category", u"room", u"slot", u"item_mode"})
        if (!isAbsent(line, key))
            return true;
    return false;
}

bool isPlainProduct(const QJsonObject& line)
{
    return line.value(u"line_type").toString() == u"product" && !hasAttributes(line) && !hasOfferKeys(line);
}

bool canMerge(const QJsonObject& existing, const QJsonObject& incoming)
{
    // A line handed over once keeps the id the order may already hold it by: a unit added to it would go
    // with it.
    return isPlainProduct(existing) && !existing.contains(kHandedGroup)
           && getIn(existing, u"product") == getIn(incoming, u"product")
           && getIn(existing, u"price") == getIn(incoming, u"price")
           && getInBool(existing, u"pos_picked_up_later") == getInBool(incoming, u"pos_picked_up_later");
}

double number(const QJsonObject& line, QStringView key) { return getInNumber(line, key, 0); }

qint64 roundedCents(double value) { return std::isfinite(value) ? qint64(std::llround(value)) : 0; }

bool isAutoAmount(const QJsonObject& line) { return line.value(u"auto_amount").toBool(); }

// The unit amount of a new product line and its amount in whole cents.
void priceNewLine(QJsonObject& line)
{
    const double quantity = number(line, u"quantity");
    const double unit = quantity != 0 ? number(line, u"amount_charged") / quantity : 0;
    line.insert(u"unit_amount_charged", unit);
    line.insert(u"amount_charged", roundedCents(unit * quantity));
}

// The new quantity of the product line `uuid` from its current one; fires CartAddLine in any case.
template <typename NewQuantity>
void changeQuantity(const QJsonObject& given, NewQuantity newQuantity)
{
    if (given.value(u"line_type").toString() == u"product") {
        QJsonArray lines = cartLines();
        const QJsonValue uuid = given.value(u"__uuid");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QJsonObject line = lines.at(i).toObject();
            if (line.value(u"__uuid") != uuid)
                continue;
            const int quantity = newQuantity(int(number(line, u"quantity")));
            line.insert(u"quantity", quantity);
            line.insert(u"amount_charged", roundedCents(number(given, u"unit_amount_charged") * quantity));
            lines.replace(i, line);
            writeLines(lines);
            break;
        }
    }
    eventBus().fire(CartAddLine{});
}

const QStringList& droppedKeys()
{
    static const QStringList keys{"amount_charged", "unit_amount_charged", "__uuid",     "line_type",   "slot_data",
                                  "package_item",   "preparedCartLines",   kHandedGroup, kHandedPackage};
    return keys;
}

QJsonObject postedCopy(const QJsonObject& line)
{
    QJsonObject copy = line;
    for (const QString& key : droppedKeys())
        copy.remove(key);
    return copy;
}

// The id `key` of a cart's line, made once and kept on the line.
QString keptId(QJsonObject& line, QLatin1StringView key)
{
    const QString held = line.value(key).toString();
    if (!held.isEmpty())
        return held;
    const QString made = newUuid();
    line.insert(key, made);
    return made;
}

void fillOrder(QJsonObject& line, const QJsonValue& orderId)
{
    if (isAbsent(line, u"order"))
        line.insert(u"order", orderId);
}

} // namespace

QJsonArray cartLines() { return cartBox().get(kLines).toArray(); }

QString cartAddLine(QJsonObject line, bool forceNewLine)
{
    QJsonArray lines = cartLines();
    const bool mergeable = !forceNewLine && isPlainProduct(line);
    if (mergeable) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QJsonObject existing = lines.at(i).toObject();
            if (!canMerge(existing, line))
                continue;
            const int quantity = int(number(existing, u"quantity") + number(line, u"quantity"));
            existing.insert(u"quantity", quantity);
            if (isAutoAmount(line) || !existing.contains(u"unit_amount_charged")) {
                // An estimated amount is the server's price for those units: it adds up as it is.
                existing.insert(u"amount_charged",
                                roundedCents(number(existing, u"amount_charged") + number(line, u"amount_charged")));
            } else {
                existing.insert(u"amount_charged", roundedCents(number(existing, u"unit_amount_charged") * quantity));
            }
            const QString uuid = existing.value(u"__uuid").toString();
            lines.replace(i, existing);
            writeLines(lines);
            eventBus().fire(CartAddLine{});
            return uuid;
        }
    }

    const QString uuid = newUuid();
    line.insert(u"__uuid", uuid);
    if (line.value(u"line_type").toString() == u"product" && !isAutoAmount(line))
        priceNewLine(line);
    else if (line.contains(u"amount_charged"))
        line.insert(u"amount_charged", roundedCents(number(line, u"amount_charged")));
    lines.append(line);
    writeLines(lines);
    eventBus().fire(CartAddLine{});
    return uuid;
}

void cartRemoveLine(const QString& uuid)
{
    const QJsonArray lines = cartLines();
    QJsonArray kept;
    for (const QJsonValue& line : lines)
        if (line.toObject().value(u"__uuid").toString() != uuid)
            kept.append(line);
    writeLines(kept);
    eventBus().fire(CartRemoveLine{});
}

void cartDuplicateLine(const QJsonObject& line, int count)
{
    for (int i = 0; i < count; ++i)
        cartAddLine(line, true); // cartAddLine gives the copy its own "__uuid"
    eventBus().fire(CartDuplicateLine{});
}

void cartIncreaseLineQuantity(const QJsonObject& line, std::optional<int> quantity)
{
    changeQuantity(line, [quantity](int current) { return quantity ? *quantity : current + 1; });
}

void cartDecreaseLineQuantity(const QJsonObject& line)
{
    changeQuantity(line, [](int current) { return std::max(1, current - 1); });
}

void cartRestoreLines(const QJsonArray& lines)
{
    const QJsonArray before = cartLines();
    QJsonArray cart = before;
    QHash<QString, qsizetype> held;
    for (qsizetype i = 0; i < cart.size(); ++i)
        held.insert(cart.at(i).toObject().value(u"__uuid").toString(), i);
    for (const QJsonValue& line : lines) {
        const QString uuid = line.toObject().value(u"__uuid").toString();
        if (const auto at = held.constFind(uuid); !uuid.isEmpty() && at != held.constEnd()) {
            cart.replace(*at, line);
            continue;
        }
        held.insert(uuid, cart.size());
        cart.append(line);
    }
    if (cart == before)
        return;
    writeLines(cart);
    eventBus().fire(CartAddLine{});
}

void cartDropLines(const QStringList& uuids)
{
    if (uuids.isEmpty())
        return;
    const QJsonArray before = cartLines();
    QJsonArray kept;
    for (const QJsonValue& line : before) {
        if (!uuids.contains(line.toObject().value(u"__uuid").toString()))
            kept.append(line);
    }
    if (kept.size() != before.size())
        writeLines(kept);
}

void cartDropHandedLines(const QJsonArray& posted)
{
    QHash<QString, QList<double>> sent;
    for (const QJsonValue& value : posted) {
        const QJsonObject line = value.toObject();
        sent[line.value(u"group_uuid").toString()].append(number(line, u"quantity"));
    }
    QJsonArray cart = cartLines();
    QStringList dropped;
    bool kept = false;
    for (qsizetype i = 0; i < cart.size(); ++i) {
        QJsonObject line = cart.at(i).toObject();
        const auto group = sent.constFind(line.value(kHandedGroup).toString());
        if (line.value(kHandedGroup).toString().isEmpty() || group == sent.constEnd())
            continue;
        const bool plain = line.value(u"line_type").toString() == u"product" && group->size() == 1;
        const int added = plain ? int(number(line, u"quantity") - group->first()) : 0;
        if (added <= 0) {
            dropped.append(line.value(u"__uuid").toString());
            continue;
        }
        line.insert(u"quantity", added);
        line.insert(u"amount_charged", roundedCents(number(line, u"unit_amount_charged") * added));
        line.remove(kHandedGroup);
        cart.replace(i, line);
        kept = true;
    }
    if (kept)
        writeLines(cart);
    cartDropLines(dropped);
}

void cartDropSlotLines(const QString& slotId)
{
    QStringList uuids;
    for (const QJsonValue& value : cartLines()) {
        const QJsonObject line = value.toObject();
        if (line.value(u"line_type").toString() == u"slot" && line.value(u"slot").toString() == slotId)
            uuids.append(line.value(u"__uuid").toString());
    }
    cartDropLines(uuids);
}

void resetCart() { writeLines(QJsonArray()); }

qint64 cartAmount()
{
    qint64 total = 0;
    for (const QJsonValue& line : cartLines()) {
        if (const std::optional<double> amount = numberOf(getIn(line, u"amount_charged")))
            total += roundedCents(*amount);
    }
    return total;
}

QString getCartAmountFormatted() { return formatCents(cartAmount()); }

QJsonObject prepareCartLines(const QJsonArray& lines)
{
    const QJsonValue orderId = orderBox().get(QStringLiteral("id"));
    QJsonArray cartOut;
    QJsonArray orderOut;
    QJsonArray slotOut;
    QJsonArray stamped;
    // What goes back into the cart, by "__uuid".
    QHash<QString, QJsonObject> written;

    for (const QJsonValue& value : lines) {
        QJsonObject line = value.toObject();
        fillOrder(line, orderId);
        const QString type = line.value(u"line_type").toString();
        if (type == u"slot") {
            slotOut.append(postedCopy(line));
        } else if (type == u"package") {
            const QString groupUuid = keptId(line, kHandedGroup);
            const QString packageUuid = keptId(line, kHandedPackage);
            auto stamp = [&](QStringView key, QJsonArray& out) {
                QJsonArray subLines = line.value(key).toArray();
                for (qsizetype i = 0; i < subLines.size(); ++i) {
                    QJsonObject sub = subLines.at(i).toObject();
                    fillOrder(sub, orderId);
                    sub.insert(u"group_uuid", groupUuid);
                    sub.insert(u"package_uuid", packageUuid);
                    subLines.replace(i, sub);
                    out.append(sub);
                }
                line.insert(key, subLines);
            };
            stamp(u"orderLines", orderOut);
            stamp(u"slotLines", slotOut);
        } else {
            QJsonObject copy = postedCopy(line);
            copy.insert(u"group_uuid", keptId(line, kHandedGroup));
            cartOut.append(copy);
        }
        const QString uuid = line.value(u"__uuid").toString();
        if (!uuid.isEmpty())
            written.insert(uuid, line);
        stamped.append(line);
    }

    if (!written.isEmpty()) {
        QJsonArray cart = cartLines();
        bool changed = false;
        for (qsizetype i = 0; i < cart.size(); ++i) {
            const auto it = written.constFind(cart.at(i).toObject().value(u"__uuid").toString());
            if (it == written.cend())
                continue;
            cart.replace(i, *it);
            changed = true;
        }
        if (changed)
            writeLines(cart);
    }
    return QJsonObject{{"cartLines", cartOut},
                       {"orderLines", orderOut},
                       {"slotLines", slotOut},
                       {"validatedLines", stamped}};
}

QCoro::Task<std::optional<QJsonObject>> estimateCart(QJsonArray items)
{
    const QJsonObject body{{"cart_items", items}};
    const std::optional<QJsonValue> answer =
        co_await baseApi().readByPost(QStringLiteral("/pos/estimate-cart-json"), body);
    if (!answer || !answer->isObject())
        co_return std::nullopt;
    co_return answer->toObject();
}

CartHandOverState& CartHandOverState::instance()
{
    static CartHandOverState state;
    return state;
}

bool CartHandOverState::begin()
{
    if (m_running)
        return false;
    m_running = true;
    Q_EMIT runningChanged(true);
    return true;
}

void CartHandOverState::end()
{
    if (!m_running)
        return;
    m_running = false;
    Q_EMIT runningChanged(false);
}

namespace {
const bool kRegistered = registerSeamReset([] { CartHandOverState::instance().end(); });
} // namespace
