#include "domain/split/lines_model.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/payment/order_money.h"

#include <cmath>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

const QString kId = u"_id"_s;
const QString kQuantity = u"quantity"_s;
const QString kAmount = u"amount_charged"_s;

bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull() || (v.isString() && v.toString().isEmpty()); }

// Line ids as hash keys: a text id as it is, any other value in its JSON text.
QString idKey(const QJsonValue& id) { return id.isString() ? id.toString() : jsonToText(id); }

bool isWholeLine(const QJsonObject& line)
{
    return line.value(u"is_package"_s).toBool() || line.value(u"is_master_product"_s).toBool();
}

QJsonValue idOf(const QJsonObject& line, const QString& key)
{
    const QJsonValue v = getIn(line, QStringList{key, kId}, QJsonValue());
    return absent(v) ? QJsonValue() : v;
}

} // namespace

namespace pay_lines {

QJsonArray splitOrderLines(const QJsonObject& order)
{
    QJsonArray out;
    for (const QJsonValue& value : order.value(u"lines"_s).toArray()) {
        const QJsonObject line = value.toObject();
        const QJsonArray subLines = line.value(u"sub_lines"_s).toArray();
        if (subLines.isEmpty() || isWholeLine(line)) {
            out.append(line);
            continue;
        }
        for (const QJsonValue& sub : subLines)
            out.append(sub);
    }
    return out;
}

double unitAmount(const QJsonObject& line)
{
    if (isWholeLine(line)) {
        const QJsonValue unit = line.value(u"unit_amount_charged"_s);
        return !absent(unit) ? numberOf(unit, 0) : numberOf(line.value(kAmount), 0);
    }
    return numberOf(getIn(line, u"price.amount_charged", QJsonValue()), 0);
}

PaidLines parsePaidLines(const QJsonArray& payments)
{
    PaidLines paid;
    for (const QJsonValue& value : payments) {
        const QJsonObject payment = value.toObject();
        const QJsonArray lines =
            isFailedPayment(payment) ? QJsonArray() : payment.value(u"origin_paid_lines"_s).toArray();
        if (lines.isEmpty())
            ++paid.withoutPaidLines;
        for (const QJsonValue& entry : lines) {
            const QJsonObject e = entry.toObject();
            paid.quantityByLine[idKey(e.value(u"line"_s))] += countOf(e.value(kQuantity), 0);
        }
    }
    return paid;
}

QJsonArray parseOrderLines(const QJsonArray& splitLines, const PaidLines& paid)
{
    QJsonArray unpaidRows;
    QJsonArray paidRows;
    for (const QJsonValue& value : splitLines) {
        const QJsonObject line = value.toObject();
        if (!absent(line.value(u"coupon"_s)))
            continue;
        const QJsonValue quantity = line.value(kQuantity);
        const qint64 units = absent(quantity) ? 1 : countOf(quantity, 1);
        const qint64 settled = paid.quantityByLine.value(idKey(line.value(kId)), 0);

        QJsonObject row = line;
        row.insert(kQuantity, 1);
        row.insert(u"selected"_s, false);
        row.insert(kAmount, unitAmount(line));
        // Two records per line, shared by its units: the rows of a 40-unit line are not 40 copies.
        QJsonObject paidRow = row;
        paidRow.insert(u"is_paid"_s, true);
        row.insert(u"is_paid"_s, false);
        for (qint64 i = 0; i < units; ++i)
            (i < settled ? paidRows : unpaidRows).append(i < settled ? paidRow : row);
    }
    for (const QJsonValue& row : std::as_const(paidRows))
        unpaidRows.append(row);
    return unpaidRows;
}

namespace {

// A JSON id as a lookup key: values of different types never meet (5 and "5" are different ids).
QString lookupKey(const QJsonValue& v) { return v.isString() ? u"s"_s + v.toString() : u"j"_s + jsonToText(v); }

} // namespace

size_t DiscountIndex::Hash::operator()(const QString& key) const noexcept
{
    // Qt 6.4's qHash of short texts is slow on some machines: std's hash of the UTF-16 view.
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size())));
}

DiscountIndex::DiscountIndex(const QJsonArray& linesDiscount, const QJsonArray& discountLines)
    : m_linesDiscount(linesDiscount)
{
    for (qsizetype i = 0; i < linesDiscount.size(); ++i) {
        const QJsonObject entry = linesDiscount.at(i).toObject();
        const QJsonValue group = entry.value(u"discount_group_uuid"_s);
        const QJsonValue line = entry.value(u"discount_line"_s);
        // Later entries replace earlier ones: the last match counts.
        if (!group.isUndefined())
            m_lastByGroup[lookupKey(group)] = i;
        if (!line.isUndefined())
            m_lastByLine[lookupKey(line)] = i;
    }
    for (const QJsonValue& entry : discountLines) {
        for (const QJsonValue& element : entry.toObject().value(u"lines"_s).toArray()) {
            const QJsonObject e = element.toObject();
            m_perUnit[lookupKey(e.value(u"line"_s))].off += numberOf(e.value(u"unit_amount_charged"_s), 0);
        }
    }
}

qint64 DiscountIndex::priceCharged(const QJsonObject& row) const
{
    const double s = isWholeLine(row) ? numberOf(row.value(kAmount), 0)
                                      : numberOf(getIn(row, u"price.amount_charged", QJsonValue()), 0);
    const QJsonValue rowId = row.value(kId);
    const QJsonValue group = row.value(u"group_uuid"_s);
    const QString idKey = absent(rowId) ? QString() : lookupKey(rowId);

    // A per-unit discount of "discount_lines" wins over the line discount.
    if (!idKey.isEmpty()) {
        if (const auto found = m_perUnit.find(idKey); found != m_perUnit.end())
            return qint64(std::round(s - found->second.off)); // std::round: halves away from zero
    }
    qsizetype last = -1;
    if (!absent(group))
        if (const auto found = m_lastByGroup.find(lookupKey(group)); found != m_lastByGroup.end())
            last = found->second;
    if (!idKey.isEmpty())
        if (const auto found = m_lastByLine.find(idKey); found != m_lastByLine.end())
            last = std::max(last, found->second);
    const double result = last < 0 ? s : s - std::abs(numberOf(m_linesDiscount.at(last).toObject().value(kAmount), 0));
    return qint64(std::round(result));
}

QString getPriceCharged(const QJsonObject& row, const QJsonArray& linesDiscount, const QJsonArray& discountLines)
{
    return QString::number(DiscountIndex(linesDiscount, discountLines).priceCharged(row));
}

QJsonArray buildPaidLines(const QJsonArray& rows, const std::vector<bool>& ticked)
{
    QJsonArray entries;
    QHash<QString, qsizetype> byLine;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (size_t(i) >= ticked.size() || !ticked[size_t(i)])
            continue;
        const QJsonObject row = rows.at(i).toObject();
        const double units = std::max(1.0, numberOf(row.value(kQuantity), 1));
        const double amount = numberOf(row.value(kAmount), 0) / units;
        const QString key = idKey(row.value(kId));
        const auto found = byLine.constFind(key);
        if (found != byLine.constEnd()) {
            QJsonObject entry = entries.at(*found).toObject();
            entry.insert(kQuantity, entry.value(kQuantity).toInteger() + 1);
            entry.insert(u"amount"_s, entry.value(u"amount"_s).toDouble() + amount);
            entries.replace(*found, entry);
            continue;
        }
        byLine.insert(key, entries.size());
        entries.append(QJsonObject{
            {u"line"_s, row.value(kId)},
            {u"price"_s, idOf(row, u"price"_s)},
            {u"product"_s, idOf(row, u"product"_s)},
            {u"booking"_s, idOf(row, u"booking"_s)},
            {kQuantity, 1},
            {u"amount"_s, amount},
        });
    }
    return entries;
}

} // namespace pay_lines

// ---- LinesModel ----

LinesModel::LinesModel(QObject* parent) : UnitListSource(parent) { reload(); }

bool LinesModel::isPaid(int row) const
{
    return row >= 0 && row < rowCount() && m_rows.at(row).toObject().value(u"is_paid"_s).toBool();
}

qint64 LinesModel::priceAt(int row) const
{
    return row >= 0 && size_t(row) < m_prices.size() ? m_prices[size_t(row)] : 0;
}

QString LinesModel::buttonText() const { return formatCents(m_total); }

void LinesModel::toggle(int row)
{
    if (row < 0 || row >= rowCount() || isPaid(row))
        return;
    const size_t i = size_t(row);
    m_total += m_ticked[i] ? -m_prices[i] : m_prices[i];
    m_ticked[i] = !m_ticked[i];
    Q_EMIT rowToggled(row);
}

void LinesModel::reset()
{
    std::fill(m_ticked.begin(), m_ticked.end(), false);
    m_total = 0;
    Q_EMIT changed();
}

std::optional<ToolPayment> LinesModel::validate()
{
    m_refusal.clear();
    QJsonArray paidLines = pay_lines::buildPaidLines(m_rows, m_ticked);
    if (paidLines.isEmpty() || m_total <= 0)
        return std::nullopt;
    m_handed = toolPayment(m_total, std::move(paidLines), m_basis);
    if (!m_handed) {
        m_refusal = toolRefusal(m_total, m_basis);
        return std::nullopt;
    }
    m_step = u"payment"_s;
    Q_EMIT changed();
    return m_handed;
}

void LinesModel::backToCapture()
{
    m_step = u"capture"_s;
    // The hand-over followed the order while the ticks stayed: the rows follow it now.
    const bool moved = m_handed && m_handed->basis && *m_handed->basis != m_basis;
    m_handed.reset();
    if (moved)
        reload();
    else
        Q_EMIT changed();
}

void LinesModel::complete(const QJsonObject& payment)
{
    Q_UNUSED(payment); // a failed payment settles nothing: the boxes say so
    reload();
}

void LinesModel::followOrder(const OrderMoney& money)
{
    if (m_step != u"payment"_s) {
        if (money != m_basis)
            reload();
        return;
    }
    const HandOverFollow follow = followHandOver(m_handed, money);
    switch (follow.kind) {
    case HandOverFollow::Kind::Unchanged:
        return;
    case HandOverFollow::Kind::Moved:
        Q_EMIT handOverMoved(follow.notice);
        return;
    case HandOverFollow::Kind::Withdrawn:
        reload();
        Q_EMIT handOverWithdrawn(follow.notice);
        return;
    }
}

void LinesModel::reload()
{
    m_order = orderBox().get(u"order"_s).toObject();
    const QJsonArray payments = paymentBox().get(u"list"_s).toArray();
    m_basis = shownOrderMoney();
    m_linesDiscount = m_order.value(u"lines_discount"_s).toArray();
    m_discountLines = m_order.value(u"discount_lines"_s).toArray();
    const pay_lines::PaidLines paid = pay_lines::parsePaidLines(payments);
    m_withoutPaidLines = paid.withoutPaidLines;
    m_rows = pay_lines::parseOrderLines(pay_lines::splitOrderLines(m_order), paid);
    const pay_lines::DiscountIndex discounts(m_linesDiscount, m_discountLines);
    m_prices.assign(size_t(m_rows.size()), 0);
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_prices[size_t(i)] = discounts.priceCharged(m_rows.at(i).toObject());
    m_ticked.assign(size_t(m_rows.size()), false);
    m_total = 0;
    m_step = u"capture"_s;
    m_handed.reset();
    Q_EMIT rowsRebuilt();
    Q_EMIT changed();
}
