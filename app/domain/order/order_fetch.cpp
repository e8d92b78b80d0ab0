#include "domain/order/order_fetch.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/order_lines.h"
#include "domain/order/parse_inputs.h"

#include <QJsonArray>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

// Bumped by every storing fetch and by clearOrderData: a fetch writes only while its number is the
// last one handed out.
quint64 g_generation = 0;

QJsonValue listIn(const QJsonValue& answer, QStringView key) { return getIn(answer, key, QJsonArray()); }
QJsonValue centsIn(const QJsonValue& answer, QStringView key) { return centsOf(getIn(answer, key, QJsonValue())); }

// Writes the three boxes with their signals held back, then lets each announce one change: a screen
// that rebuilds on `changed` sees every key of the new state at once.
template <typename Write>
void writeCurrentOrderBoxes(Write write)
{
    const std::array<Box*, 3> boxes{&orderBox(), &cartBox(), &paymentBox()};
    {
        const QSignalBlocker order(boxes[0]);
        const QSignalBlocker cart(boxes[1]);
        const QSignalBlocker payments(boxes[2]);
        write();
    }
    for (Box* box : boxes)
        Q_EMIT box->changed();
}

// The current order's last parse, kept while it stays the current order: its fetches after a payment
// or a print mostly bring the same lines back, and parsing and encoding 500 lines again is most of
// such a fetch's own time. Taken again only for the same order, raw lines and inputs; dropped when
// another order is stored, and by clearOrderData.
struct KeptParse
{
    QString orderId;
    QJsonArray rawLines; // the order's lines without its discount lines, as the parse got them
    OrderParseInputs inputs;
    QJsonObject parsed;    // what the parse wrote: "lines" and the print flags
    QByteArray linesBytes; // "lines" as stored
    // The order box's revision right after this parse was stored: while the box still has it, its
    // "order" holds these very lines.
    quint64 orderRevision = 0;
};
std::optional<KeptParse> g_kept;

// An order built from a fetch answer, with what its parse started from.
struct BuiltOrder
{
    QJsonObject order;
    QJsonArray rawLines;
    OrderParseInputs inputs;
    QJsonObject parsed;
    bool reused = false; // `parsed` is the kept parse's
};

std::optional<BuiltOrder> buildOrder(const QJsonValue& answer, bool withSideLists, const KeptParse* kept)
{
    const QJsonValue value = getIn(answer, u"order", QJsonValue());
    if (!value.isObject())
        return std::nullopt;
    BuiltOrder out;
    out.order = value.toObject();

    QJsonArray discounts;
    for (const QJsonValue& line : out.order.value(u"lines"_s).toArray())
        (isDiscountLine(line) ? discounts : out.rawLines).append(line);
    out.inputs = OrderParseInputs::now();
    if (kept && kept->inputs == out.inputs && kept->rawLines == out.rawLines) {
        out.parsed = kept->parsed;
        out.reused = true;
    } else {
        out.parsed = parseOrderLines(QJsonObject(), out.rawLines);
    }
    for (auto it = out.parsed.constBegin(); it != out.parsed.constEnd(); ++it)
        out.order.insert(it.key(), it.value());
    out.order.insert(u"lines_discount"_s, discounts);
    out.order.insert(u"link_orders"_s, listIn(answer, u"linkOrders"));
    out.order.insert(u"leftToPay"_s, centsIn(answer, u"leftToPay"));
    out.order.insert(u"leftToPayFormatted"_s, getIn(answer, u"leftToPayFormatted"));
    if (withSideLists) {
        for (const char16_t* key : {u"invoices", u"coupons", u"tickets"})
            out.order.insert(QString::fromUtf16(key), listIn(answer, key));
    }
    return out;
}

using Entries = QList<std::pair<QString, QJsonValue>>;

// Makes `box` hold `entries` (and `alsoKept`, written by the caller) and nothing else: a key it
// already holds with a value stored alike is not written again, a key not among them is removed.
void replaceEntries(Box& box, const Entries& entries, const QString& alsoKept = QString())
{
    QStringList gone;
    for (const QString& key : box.keys()) {
        if (key != alsoKept
            && std::none_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; }))
            gone.append(key);
    }
    box.removeAll(gone);
    for (const auto& [key, value] : entries) {
        if (!box.contains(key) || !storedAlike(box.get(key), value))
            box.put(key, value);
    }
}

// True when the two maps hold the same keys with values stored alike, the member `except` left out.
bool alikeBesides(const QJsonObject& a, const QJsonObject& b, QStringView except)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.constBegin(), y = b.constBegin(); x != a.constEnd(); ++x, ++y) {
        if (x.key() != y.key())
            return false;
        if (x.key() != except && !storedAlike(x.value(), y.value()))
            return false;
    }
    return true;
}

// Writes the order box's "order" and gives back its lines' stored bytes. The display lines are by far
// the order's largest part: when they are the kept parse's, the order is not written again if the
// rest of it is unchanged too, and otherwise the lines' bytes are reused.
QByteArray writeOrder(Box& orders, const QJsonObject& order, const BuiltOrder* built)
{
    static const QString kOrder = u"order"_s;
    constexpr QStringView kLines = u"lines";
    // An order that comes from no fetch has no parse to keep its lines' bytes with.
    if (!built) {
        orders.put(kOrder, order);
        return {};
    }
    const bool sameLines = built->reused && g_kept && !g_kept->linesBytes.isEmpty();
    if (sameLines && g_kept->orderRevision == orders.revision() && orders.contains(kOrder)
        && alikeBesides(orders.get(kOrder).toObject(), order, kLines))
        return g_kept->linesBytes;
    const QByteArray lines = sameLines ? g_kept->linesBytes : encodeBoxValue(order.value(kLines));
    orders.putEncoded(kOrder, order, encodeBoxMap(order, kLines, lines));
    return lines;
}

// Writes the current order's boxes; with `built` (the order comes from a fetch), its parse is kept
// for the next fetch of the same order.
void storeOrder(const QString& orderId, const QJsonObject& order, const QJsonValue& answer, const BuiltOrder* built)
{
    writeCurrentOrderBoxes([&] {
        Box& orders = orderBox();
        // The cart belongs to the order it was gathered beside: a fetch of that same order (after a
        // coupon, a line edit, a payment or a push) keeps the lines not sent yet; another order, or
        // the first one after none, starts from an empty cart.
        const bool sameOrder = orders.get(u"id"_s).toString() == orderId;
        Entries orderEntries{{u"id"_s, orderId}};
        for (const char16_t* key : {u"invoices", u"coupons", u"tickets"})
            orderEntries.append({QString::fromUtf16(key), listIn(answer, key)});
        replaceEntries(orders, orderEntries, u"order"_s);
        QByteArray linesBytes = writeOrder(orders, order, built);

        if (!sameOrder)
            cartBox().clear();

        Entries paymentEntries{{u"list"_s, listIn(answer, u"payments")}};
        // As sent: a text or a fraction converted here could no longer be told from whole cents, and the
        // screens show such a figure as unknown.
        for (const char16_t* key : {u"leftToPay", u"alreadyPaid"}) {
            const QString name = QString::fromUtf16(key);
            paymentEntries.append({name, getIn(answer, name, QJsonValue())});
            paymentEntries.append({name + u"Formatted"_s, getIn(answer, name + u"Formatted"_s)});
        }
        for (const char16_t* key : {u"alreadyLinkPaid", u"leftLinkToPay", u"totalLinkAmountCharged"}) {
            const QString name = QString::fromUtf16(key);
            paymentEntries.append({name, centsIn(answer, name)});
            paymentEntries.append({name + u"Formatted"_s, getIn(answer, name + u"Formatted"_s, 0)});
        }
        replaceEntries(paymentBox(), paymentEntries);

        if (built)
            g_kept = KeptParse{orderId,       built->rawLines,       built->inputs,
                               built->parsed, std::move(linesBytes), orders.revision()};
        else
            g_kept.reset();
    });
}

} // namespace

std::optional<QJsonObject> orderFromFetchAnswer(const QJsonValue& answer, bool withSideLists)
{
    std::optional<BuiltOrder> built = buildOrder(answer, withSideLists, nullptr);
    if (!built)
        return std::nullopt;
    return std::move(built->order);
}

void storeCurrentOrder(const QString& orderId, const QJsonObject& order, const QJsonValue& answer)
{
    storeOrder(orderId, order, answer, nullptr);
}

QCoro::Task<FetchedOrder> fetchOrderRead(QString orderId, bool store)
{
    FetchedOrder out;
    // "/pos/orders//fetch" must never go out.
    if (orderId.isEmpty())
        co_return out;
    const quint64 generation = store ? ++g_generation : 0;

    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer) // already reported by the client
        co_return out;
    // Whatever becomes of this answer, it shows what the server holds: the acts in doubt it shows are
    // settled.
    if (answer->isObject())
        settleOrderRead(orderId, answer->toObject());
    const KeptParse* kept = store && g_kept && g_kept->orderId == orderId ? &*g_kept : nullptr;
    std::optional<BuiltOrder> built = buildOrder(*answer, !store, kept);
    if (!built)
        co_return out;
    out.answered = true;
    if (!store) {
        out.order = std::move(built->order);
        co_return out;
    }
    // A newer fetch (or a clearOrderData) came after this one: its state is the one to keep.
    if (generation != g_generation)
        co_return out;
    storeOrder(orderId, built->order, *answer, &*built);
    out.order = std::move(built->order);
    co_return out;
}

QCoro::Task<std::optional<QJsonObject>> fetchOrder(QString orderId, bool store)
{
    FetchedOrder read = co_await fetchOrderRead(std::move(orderId), store);
    co_return std::move(read.order);
}

QCoro::Task<void> clearOrderData()
{
    ++g_generation;
    g_kept.reset();
    writeCurrentOrderBoxes([] {
        orderBox().clear();
        cartBox().clear();
        paymentBox().clear();
    });
    co_return;
}
