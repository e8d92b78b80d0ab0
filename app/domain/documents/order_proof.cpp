#include "domain/documents/order_proof.h"

#include "core/channels/channel_errors.h"
#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/orders/order_app_nav_actions.h"
#include "domain/settings.h"
#include "domain/split/lines_model.h"

#include <QTimeZone>

#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

bool absent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

QString idText(const QJsonValue& v) { return v.isString() ? v.toString() : jsonToText(v); }

// The discount items naming a unit, summed once per unit.
struct UnitDiscount
{
    qint64 charged = 0; // absolute "unit_amount_charged"
    qint64 amount = 0;  // "unit_amount"
    qint64 tax = 0;     // "unit_amount_tax"
};

UnitDiscount discountOf(const QString& unitId, const QJsonArray& discountLines)
{
    UnitDiscount off;
    if (unitId.isEmpty())
        return off;
    for (const QJsonValue& entry : discountLines) {
        for (const QJsonValue& itemValue : entry.toObject().value(u"lines"_s).toArray()) {
            const QJsonObject item = itemValue.toObject();
            if (idText(item.value(u"line"_s)) != unitId)
                continue;
            off.charged += std::abs(centsOf(item.value(u"unit_amount_charged"_s), 0));
            off.amount += std::abs(centsOf(item.value(u"unit_amount"_s), 0));
            off.tax += std::abs(centsOf(item.value(u"unit_amount_tax"_s), 0));
        }
    }
    return off;
}

QString configText(const QString& key)
{
    const QJsonValue value = configBox().get(key);
    return value.isString() ? value.toString() : QString();
}

QJsonValue configValue(const QString& key)
{
    const QJsonValue value = configBox().get(key);
    return value.isUndefined() ? QJsonValue() : value;
}

} // namespace

namespace proof {

QJsonArray units(const QJsonObject& order)
{
    QJsonArray out;
    for (const QJsonValue& value : pay_lines::splitOrderLines(order)) {
        const QJsonObject line = value.toObject();
        const QJsonValue quantity = line.value(u"quantity"_s);
        const qint64 count = absent(quantity) ? 1 : countOf(quantity, 1);
        QJsonObject unit = line;
        unit.insert(u"selected"_s, false);
        unit.insert(u"is_paid"_s, false);
        unit.insert(u"quantity"_s, 1);
        unit.insert(u"amount_charged"_s, pay_lines::unitAmount(line));
        for (qint64 i = 0; i < count; ++i)
            out.append(unit);
    }
    return out;
}

qint64 unitTotal(const QJsonObject& unit, const QJsonArray& discountLines)
{
    const UnitDiscount off = discountOf(idText(unit.value(u"_id"_s)), discountLines);
    return centsOf(unit.value(u"unit_amount_charged"_s), 0) - off.charged;
}

qint64 total(const QJsonArray& units, const QJsonArray& discountLines)
{
    qint64 sum = 0;
    for (const QJsonValue& unit : units)
        sum += unitTotal(unit.toObject(), discountLines);
    return sum;
}

QJsonArray taxes(const QJsonArray& units, const QJsonArray& discountLines)
{
    struct Entry
    {
        QJsonValue percent;
        qint64 amount = 0;
        qint64 tax = 0;
    };
    std::vector<Entry> table;
    for (const QJsonValue& value : units) {
        const QJsonObject unit = value.toObject();
        const UnitDiscount off = discountOf(idText(unit.value(u"_id"_s)), discountLines);
        for (const QJsonValue& taxValue : unit.value(u"unit_taxes"_s).toArray()) {
            const QJsonObject tax = taxValue.toObject();
            const QJsonValue percent = tax.value(u"tax_percent"_s);
            const qint64 amount = centsOf(tax.value(u"amount"_s), 0) - off.amount;
            const qint64 amountTax = centsOf(tax.value(u"amount_tax"_s), 0) - off.tax;
            auto same = std::find_if(table.begin(), table.end(), [&](const Entry& e) {
                return e.percent.toDouble(-1) == percent.toDouble(-2) || e.percent == percent;
            });
            if (same == table.end()) {
                table.push_back({percent, amount, amountTax});
            } else {
                same->amount += amount;
                same->tax += amountTax;
            }
        }
    }
    QJsonArray out;
    for (const Entry& e : table)
        out.append(QJsonObject{{u"amount"_s, e.amount}, {u"amount_tax"_s, e.tax}, {u"tax_percent"_s, e.percent}});
    return out;
}

QJsonArray selection(const Request& request)
{
    if (!request.lineDetails)
        return {};
    if (!request.ticked.isEmpty())
        return request.ticked;
    return request.order.value(u"lines"_s).toArray();
}

QJsonObject printedOrder(const Request& request)
{
    QJsonObject order = request.order;
    if (request.lineDetails && !request.ticked.isEmpty()) {
        const QJsonArray discounts = request.order.value(u"discount_lines"_s).toArray();
        const qint64 sum = total(request.ticked, discounts);
        order.insert(u"amount_charged"_s, sum);
        order.insert(u"amount_charged_formatted"_s, formatCents(sum));
        order.insert(u"taxes"_s, taxes(request.ticked, discounts));
    }
    return order;
}

QJsonObject channelMap(const Request& request, const QJsonValue& organization, const QJsonValue& startText,
                       const QJsonValue& endText, const QString& deviceModel, const QJsonValue& payments,
                       const QDateTime& now)
{
    // The order ticket's map gives the keys both documents share, with the same date texts.
    QJsonObject map = orderTicketPrintMap(request.order, organization, QString(), QString(), deviceModel);
    map.remove(u"loyaltyCard"_s);
    map.remove(u"loyaltyCardMovement"_s);
    const QDateTime paris = now.toTimeZone(QTimeZone("Europe/Paris"));
    map.insert(u"startText"_s, startText);
    map.insert(u"endText"_s, endText);
    map.insert(u"order"_s, printedOrder(request));
    map.insert(u"selectedLines"_s, selection(request));
    map.insert(u"nowDateTime"_s, formatSkeleton(paris, u"yMd") + u' ' + formatSkeleton(paris, u"jm"));
    map.insert(u"lineDetails"_s, request.lineDetails);
    map.insert(u"orderPayments"_s, payments.isArray() ? payments : QJsonValue(QJsonArray()));
    map.insert(u"isProof"_s, true);
    map.insert(u"payment"_s, QJsonValue());
    map.insert(u"orderText"_s, request.text);
    return map;
}

QJsonObject poolBody(const Request& request, const QJsonValue& startText, const QJsonValue& endText)
{
    const QJsonValue id = request.order.value(u"_id"_s);
    return QJsonObject{
        {u"order"_s, absent(id) ? QJsonValue(QString()) : id},
        {u"startText"_s, startText},
        {u"endText"_s, endText},
        {u"lines"_s, request.lineDetails ? QJsonValue(selection(request)) : QJsonValue()},
        {u"lineDetails"_s, request.lineDetails},
        {u"observations"_s, request.text},
    };
}

QCoro::Task<void> printOrderProof(Request request)
{
    const QJsonValue startText = configValue(u"posTicketStartText"_s);
    const QJsonValue endText = configValue(u"posTicketEndText"_s);
    if (isApiPrinter()) {
        const QString path = apiPath({u"pool-printers"_s, printerReference(), u"print-order-proof"_s});
        const QJsonObject body = poolBody(request, startText, endText);
        // A refusal is the proof lost: say so.
        co_await checkedPost(path, body);
        co_return;
    }
    const QString status = co_await checkPrinterStatus();
    if (!status.contains(u"Success"_s)) {
        alertBanner(status, banner_colors::red);
        co_return;
    }
    const QJsonObject map = channelMap(request, settings::organization(), startText, endText, configText(u"MODEL"_s),
                                       paymentBox().get(u"list"_s), appclock::now());
    QString failure;
    try {
        co_await printer_channel::print(map.toVariantMap());
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        alertBanner(ServerAnswer(QJsonObject{{u"success"_s, false}, {u"error"_s, failure}}).banner(),
                    banner_colors::red);
}

} // namespace proof

OrderProofState::OrderProofState(QObject* parent) : OrderProofState(orderBox().get(u"order"_s).toObject(), parent) {}

OrderProofState::OrderProofState(QJsonObject order, QObject* parent)
    : UnitListSource(parent), m_order(std::move(order)), m_units(proof::units(m_order)),
      m_discounts(m_order.value(u"lines_discount"_s).toArray(), m_order.value(u"discount_lines"_s).toArray()),
      m_ticked(size_t(m_units.size()), false)
{}

qint64 OrderProofState::priceAt(int row) const
{
    return row >= 0 && row < m_units.size() ? m_discounts.priceCharged(m_units.at(row).toObject()) : 0;
}

int OrderProofState::tickedCount() const { return int(std::count(m_ticked.begin(), m_ticked.end(), true)); }

void OrderProofState::chooseLines()
{
    m_step = Step::Lines;
    m_lineDetails = true;
    emit changed();
}

void OrderProofState::chooseCustom()
{
    m_step = Step::Custom;
    m_lineDetails = false;
    emit changed();
}

void OrderProofState::back()
{
    m_step = Step::Choice;
    m_lineDetails = false;
    emit changed();
}

void OrderProofState::toggle(int row)
{
    if (row < 0 || size_t(row) >= m_ticked.size())
        return;
    m_ticked[size_t(row)] = !m_ticked[size_t(row)];
    emit rowToggled(row);
}

void OrderProofState::setText(const QString& text) { m_text = text; }

proof::Request OrderProofState::request() const
{
    proof::Request r;
    r.order = m_order;
    r.lineDetails = m_lineDetails;
    r.text = m_text;
    for (qsizetype i = 0; i < m_units.size(); ++i) {
        if (!m_ticked[size_t(i)])
            continue;
        QJsonObject unit = m_units.at(i).toObject();
        unit.insert(u"selected"_s, true);
        r.ticked.append(unit);
    }
    return r;
}
