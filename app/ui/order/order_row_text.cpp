#include "ui/order/order_row_text.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "domain/order/line_actions.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_record.h"
#include "domain/planning/booking_record.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

bool present(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}

// An amount in cents at `path`, by the one rule (rounded; 0 when absent).
qint64 centsAt(const QJsonValue& data, QStringView path) { return centsOf(getIn(data, path, QJsonValue())); }

// "amount" (formatted) when present, else "N %" when a percent is, else nothing.
QString discountDetail(const QJsonValue& discount)
{
    const QJsonValue amount = getIn(discount, u"amount_off", QJsonValue());
    if (!amount.isNull() && !amount.isUndefined())
        return formatCents(centsOf(amount));
    const QJsonValue percent = getIn(discount, u"percent_off", QJsonValue());
    if (!percent.isNull() && !percent.isUndefined())
        return jsonToText(percent) + u" %"_s;
    return {};
}

struct Amounts
{
    qint64 cents = 0;
    bool discounted = false;
};

// `entry` is the line's discount entry (lineDiscountEntry), empty when the order does not discount it.
Amounts lineAmount(const QJsonObject& order, const OrderLine& line, const QJsonObject& entry, bool perUnit)
{
    Amounts a;
    a.cents = line.cents;
    if (!entry.isEmpty()) {
        a.cents -= std::abs(centsAt(entry, u"amount_charged"));
        a.discounted = true;
    }
    if (perUnit) {
        if (!entry.isEmpty())
            a.cents = line.unitCents;
        for (const QJsonValue& d : order.value(u"discount_lines"_s).toArray())
            for (const QJsonValue& element : getIn(d, u"lines", QJsonArray()).toArray())
                if (!line.id.isNull() && getIn(element, u"line", QJsonValue()) == line.id) {
                    a.cents -= std::abs(centsAt(element, u"unit_amount_charged"));
                    a.discounted = true;
                }
    }
    return a;
}

// "Mon 15 Dec 19:00 - 4 persons"; nothing without a readable start.
QString bookingSummary(const QJsonObject& sub)
{
    const Booking booking(sub.value(u"booking"_s));
    if (!booking.start.isValid())
        return {};
    return formatSkeleton(booking.start, u"MMMEd") + u' ' + formatSkeleton(booking.start, u"jm") + u" - "_s
           + i18nPlural(u"booking.number_person"_s, booking.players);
}

QString attributeText(const QJsonObject& s)
{
    return u" "_s + getInString(s, u"attribute_name") + u" : "_s + getInString(s, u"attribute_value_name");
}

// "(3 billets)", in the plural the count asks for.
QString ticketCount(int tickets) { return u"("_s + i18nPlural(u"ticket.number_ticket"_s, tickets) + u")"_s; }

// One sub-row and its coloured parts, written from left to right.
struct SubRow
{
    QString text;
    QList<SubRowAccent> accents;

    SubRow& operator+=(const QString& plain)
    {
        text += plain;
        return *this;
    }
    void add(const QString& part, SubRowAccent::Kind kind)
    {
        if (part.isEmpty())
            return;
        accents.append({.from = text.size(), .length = part.size(), .kind = kind});
        text += part;
    }
    void addAmount(const QString& part) { add(part, SubRowAccent::Kind::Amount); }
};

// " ( 12,00 € )" when the sub-line has a formatted price.
void addPrice(SubRow& row, const QJsonObject& s)
{
    const QString formatted = getInString(s, u"price_formatted");
    if (!formatted.isEmpty()) {
        row += u" "_s;
        row.addAmount(u"( "_s + formatted + u" )"_s);
    }
}

// The sub-rows of `line`; `attributeRows` gets the sub-lines whose row writes their attribute value.
QList<SubRow> subRows(const QJsonObject& order, const QJsonObject& line, QJsonArray& attributeRows)
{
    QList<SubRow> rows;
    const bool hasBooking = present(line, u"booking"_s);
    for (const QJsonValue& value : line.value(u"sub_lines"_s).toArray()) {
        const QJsonObject s = value.toObject();
        const OrderLine sub(s);
        const QString& type = sub.productType;
        const bool itself = s.value(u"_id"_s) == line.value(u"_id"_s);
        if (itself && !(type == u"ticket" || (type.contains(u"sales"_s) && !hasBooking)))
            continue;
        if (hasBooking || (getInString(s, u"origin") == u"sub" && type == u"attributes")) {
            const qint64 amount = present(s, u"origin_uuid"_s)
                                      ? sub.cents
                                      : centsOf(getIn(s, u"price.amount_charged", QJsonValue()), sub.cents);
            const int tickets =
                present(s, u"_id"_s) ? int(getTickets(order.value(u"events"_s), s.value(u"_id"_s)).size()) : 0;
            const QString mode = getInString(s, u"price.mode");
            const QString origin = getInString(s, u"origin");
            const bool simple = (!mode.contains(u"addition"_s) && !present(s, u"origin_uuid"_s))
                                || (origin == u"sub" && type != u"attributes")
                                || (origin == u"main" && type == u"ticket");
            SubRow row;
            if (simple) {
                // The category, its amount and its tickets, a blank between those present.
                const auto blank = [&row] {
                    if (!row.text.isEmpty())
                        row += u" "_s;
                };
                row += getInString(s, u"customer_category_title");
                if (amount > 0) {
                    blank();
                    row.addAmount(u"("_s + formatCents(amount) + u")"_s);
                }
                if (tickets > 0) {
                    blank();
                    row.add(ticketCount(tickets), SubRowAccent::Kind::Tickets);
                }
            } else if (mode.contains(u"addition"_s) || type.contains(u"addition"_s) || origin == u"sub") {
                row += attributeText(s);
                addPrice(row, s);
                attributeRows.append(s);
            } else {
                addPrice(row, s);
            }
            rows.append(row);
            continue;
        }
        if (itself && !getInBool(line, u"is_package"))
            continue;
        SubRow row;
        // A product of a package (or a second line of a product's group) has no room and no booking
        // to describe: it reads as its quantity and name, priced for that quantity.
        const bool productItem = !type.isEmpty() && !type.contains(u"addition"_s) && !present(s, u"room"_s)
                                 && !present(s, u"booking"_s) && present(s, u"product"_s);
        if (type.contains(u"addition"_s)) {
            row += getInString(s, u"room.name", getInString(s, u"product.name"));
        } else if (productItem) {
            row += jsonToText(getIn(s, u"quantity", 1)) + u" × "_s + getInString(s, u"product.name");
        } else if (!type.isEmpty()) {
            row += getInString(s, u"room.name") + u" - "_s + bookingSummary(s);
            const QString roomTitle = getInString(s, u"room_attributes_title");
            if (!roomTitle.isEmpty())
                row += u" ( "_s + roomTitle + u" )"_s;
        }
        const QString mode = getInString(s, u"price.mode");
        const QString productTitle = getInString(s, u"product_attributes_title");
        if (!mode.contains(u"addition"_s) && !productTitle.isEmpty())
            row += u" ( "_s + productTitle + u" )"_s;
        if (mode.contains(u"addition"_s) || getInString(s, u"origin") == u"sub") {
            row += attributeText(s);
            addPrice(row, s);
            attributeRows.append(s);
        } else if (productItem && !getInString(s, u"price_formatted").isEmpty()) {
            row += u" "_s;
            row.addAmount(u"( "_s + formatCents(sub.cents) + u" )"_s);
        } else {
            addPrice(row, s);
        }
        rows.append(row);
    }
    return rows;
}

// What the title step learns for the later ones.
struct TitleFacts
{
    QString category;
    bool shippable = false;
    bool voucherProduct = false;
};

// The title and detail of a product or ticket line.
void writeProductTitle(OrderRowText& t, const QJsonObject& line, TitleFacts& facts)
{
    const bool hasBooking = present(line, u"booking"_s);
    const QString productType = getInString(line, u"product_type");
    const bool ticket = productType.contains(u"ticket"_s) || getInString(line, u"product.type").contains(u"ticket"_s);
    if (!ticket) {
        t.title = getInString(line, u"product.name");
        if (getInBool(line, u"product.display_price_name"))
            t.detail = getInString(line, u"price.name");
        facts.shippable = getInBool(line, u"product.is_shippable");
        facts.voucherProduct = productType == u"gift-voucher";
        return;
    }
    t.title = getInString(line, u"room.name");
    if (hasBooking) {
        t.detail = getInString(line, u"booking_description");
        t.commentIcon = !getInString(line, u"booking.observations").isEmpty();
        if (line.value(u"sub_lines"_s).toArray().isEmpty())
            facts.category = getInString(line, u"customer_category_title");
    } else if (!present(line, u"price"_s)) {
        t.detail = i18nPlural(u"booking.number_person"_s, qint64(getInNumber(line, u"quantity", 0)));
    } else if (getInBool(line, u"product.generate_ticket")) {
        t.title = getInString(line, u"product.name");
        const QString day = getInString(line, u"slotData.date");
        if (!day.isEmpty()) {
            const QDate date = QDate::fromString(day.left(10), Qt::ISODate);
            const QDateTime when = QDateTime(date, QTime(0, 0), parisZone())
                                       .addSecs(qint64(getInNumber(line, u"slotData.starts_on", 0) * 60));
            t.detail = formatSkeleton(when, u"MMMEd") + u' ' + formatSkeleton(when, u"jm");
        }
    } else if (getInString(line, u"price.mode") == u"absolute") {
        t.detail = i18nPlural(u"booking.number_person"_s, qint64(getInNumber(line, u"booking.room_players", 0)));
    } else {
        t.detail = i18nPlural(u"booking.number_person"_s, qint64(getInNumber(line, u"quantity", 0)));
    }
}

// The title, detail and reference of any line, by what it holds.
TitleFacts writeTitle(OrderRowText& t, const QJsonObject& line)
{
    TitleFacts facts;
    const bool hasBooking = present(line, u"booking"_s);
    const bool hasProduct = present(line, u"product"_s);
    if ((hasProduct && present(line, u"product_type"_s)) || (hasBooking && present(line, u"origin_uuid"_s))) {
        writeProductTitle(t, line, facts);
    } else if (present(line, u"discount"_s)) {
        t.title = getInString(line, u"discount.name");
        t.detail = discountDetail(line.value(u"discount"_s));
    } else if (present(line, u"coupon"_s)) {
        t.title = getInString(line, u"coupon.name", getInString(line, u"text", u"COUPON"_s));
        t.detail = discountDetail(line.value(u"coupon"_s));
    } else if (present(line, u"gift_voucher"_s)) {
        // A voucher is named after the product that sold it ("Bon cadeau 20 €"): a name that already
        // says its kind is not prefixed with it again.
        const QString kind = i18n(u"gift_voucher.single"_s);
        const QString name = getInString(line, u"gift_voucher.name");
        t.title = name.startsWith(kind, Qt::CaseInsensitive) ? name : kind + u' ' + name;
        t.reference = getInString(line, u"gift_voucher.reference");
        const QJsonValue amount = getIn(line, u"gift_voucher.amount_off", QJsonValue());
        if (!amount.isNull() && !amount.isUndefined())
            t.detail = formatCents(centsOf(amount));
    } else if (present(line, u"fee"_s)) {
        t.title = getInString(line, u"fee.name");
    } else {
        const QString text = getInString(line, u"text");
        if (!text.isEmpty())
            t.title = removeAllHtmlTags(text);
        else if (getInBool(line, u"is_package"))
            t.title = getInString(line, u"packageData.name");
    }
    return facts;
}

// The print mark of a printable line: not sent yet, or waiting in the live preparation.
OrderRowText::Mark printMark(const QJsonObject& line, const OrderLine& record, bool livePreparation)
{
    const bool printable = record.kind == LineKind::Package ? getInBool(line, u"packageData.pos_is_printable")
                                                            : getInBool(line, u"product.pos_is_printable");
    if (printable) {
        if (!record.printed)
            return OrderRowText::Mark::NotSent;
        if (record.waiting && livePreparation)
            return OrderRowText::Mark::Waiting;
    }
    return OrderRowText::Mark::None;
}

// "Discount (10%)" or "Discount (5,00 €)" for a line the order discounts (`entry`, its discount
// entry); nothing otherwise.
QString discountText(const QJsonObject& entry)
{
    if (entry.isEmpty())
        return {};
    const QJsonValue source = present(entry, u"discount"_s) ? entry.value(u"discount"_s) : entry.value(u"coupon"_s);
    // A discount of a fixed amount carries "percent_off" null: no "null%" in its place.
    const QJsonValue percentOff = getIn(source, u"percent_off", QJsonValue());
    const QString percent = percentOff.isNull() || percentOff.isUndefined() ? QString() : jsonToText(percentOff);
    const QJsonValue amountOff = getIn(source, u"amount_off", QJsonValue());
    QString text;
    if (!percent.isEmpty())
        text = percent + u"%"_s;
    else if (!amountOff.isNull() && !amountOff.isUndefined())
        text = formatCents(centsOf(amountOff));
    if (text.isEmpty())
        return {};
    return i18n(u"discount.single"_s) + u" ("_s + text + u")"_s;
}

// A shippable product's shipping state and a voucher product's references, muted once the voucher is
// customised.
void writeShippingAndVoucher(OrderRowText& t, const QJsonObject& order, const QJsonObject& line,
                             const TitleFacts& facts)
{
    const bool offered = !getInString(line, u"gift_voucher_offered.to").isEmpty()
                         || !getInString(line, u"gift_voucher_offered.by").isEmpty()
                         || !getInString(line, u"gift_voucher_offered.message").isEmpty();
    if (facts.shippable) {
        const QString shipped = getInString(line, u"shipped_on");
        if (shipped.isEmpty()) {
            t.shipping = i18n(u"order.not_shipped"_s);
        } else {
            t.shipping = i18n(u"order.shipped_on"_s, {{u"date"_s, dayAndTimeText(shipped)}});
        }
        t.shippingMuted = offered;
    }
    if (facts.voucherProduct) {
        const QStringList references = voucherReferences(order, line);
        QString text = references.size() == 1 ? references.first()
                       : references.isEmpty() ? QString()
                                              : i18nPlural(u"voucher.number_generated"_s, references.size());
        if (!offered)
            text += u" - "_s + i18n(u"voucher.not_customized"_s);
        t.voucher = text;
        t.voucherMuted = offered;
    }
}

// The bottom row: the category of a booking line, and its price when it has no sub-lines to say it.
QString bottomText(const QJsonObject& line, const QString& category)
{
    QStringList bottom;
    if (!category.isEmpty())
        bottom.append(category);
    if (present(line, u"booking"_s) && line.value(u"sub_lines"_s).toArray().isEmpty()
        && !present(line, u"origin_uuid"_s)) {
        const qint64 amount = centsAt(line, u"price.amount_charged");
        if (amount > 0)
            bottom.append(u"("_s + formatCents(amount) + u")"_s);
    }
    return bottom.join(u' ');
}

// The attribute titles, then the sub-lines' rows. A supplement whose sub-row writes it with its price is
// left out of the line's own title: the server keeps it among the line's attributes too, and it would
// read twice.
void writeSubRows(OrderRowText& t, const QJsonObject& order, const QJsonObject& line)
{
    QJsonArray attributeRows;
    const QList<SubRow> rows = subRows(order, line, attributeRows);
    for (const QString& title :
         {productAttributesTitleWithout(line, attributeRows), getInString(line, u"room_attributes_title")}) {
        if (!title.isEmpty()) {
            t.subRows.append(title);
            t.subRowAccents.append(QList<SubRowAccent>());
        }
    }
    for (const SubRow& row : rows) {
        t.subRows.append(row.text);
        t.subRowAccents.append(row.accents);
    }
}

} // namespace

QString removeAllHtmlTags(const QString& text)
{
    static const QRegularExpression tags(u"<[^>]*>"_s);
    return QString(text).remove(tags);
}

namespace {

QString priceText(const QJsonObject& order, const OrderLine& line, const QJsonObject& entry, bool perUnit)
{
    if (!entry.isEmpty() && jsonToText(getIn(entry, u"coupon.percent_off", QJsonValue())).contains(u"100"_s))
        return i18n(u"discount.free"_s);
    return formatCents(lineAmount(order, line, entry, perUnit).cents);
}

} // namespace

QString getPriceText(const QJsonObject& order, const QJsonObject& line, bool perUnit)
{
    return priceText(order, OrderLine(line), lineDiscountEntry(order, line), perUnit);
}

OrderRowText orderRowText(const QJsonObject& order, const QJsonObject& line, bool enabled, bool livePreparation)
{
    Q_UNUSED(enabled);
    OrderRowText t;
    const OrderLine record(line);
    // Read once: the discount texts, the price and the struck price all depend on it.
    const QJsonObject discountEntry = lineDiscountEntry(order, line);
    const bool hasBooking = present(line, u"booking"_s);
    // An empty badge for a line without a quantity, never "null".
    const QJsonValue quantity = getIn(line, u"quantity", QJsonValue());
    t.quantity = hasBooking ? u"1"_s : quantity.isNull() || quantity.isUndefined() ? QString() : jsonToText(quantity);
    const TitleFacts facts = writeTitle(t, line);
    t.mark = printMark(line, record, livePreparation);
    t.detailMuted = getInBool(line, u"product.display_price_name");
    t.discount = discountText(discountEntry);
    writeShippingAndVoucher(t, order, line, facts);
    t.bottom = bottomText(line, facts.category);
    // A group's count is its lines' together: a slot of 3 + 1 players holds 4 tickets, not its first
    // category's 3.
    const int tickets = getLineTotalTickets(order.value(u"events"_s), line);
    if (tickets > 0)
        t.tickets = ticketCount(tickets);
    writeSubRows(t, order, line);
    t.price = priceText(order, record, discountEntry, false);
    const Amounts amounts = lineAmount(order, record, discountEntry, false);
    if (amounts.discounted)
        t.struckPrice = getInString(line, u"amount_charged_formatted");
    return t;
}
