#include "domain/orders/order_data_source.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/json_path.h"
#include "core/money.h"
#include "domain/planning/booking_record.h"

#include <limits>
#include <stdexcept>

namespace {

using namespace Qt::StringLiterals;

QString text(const QJsonValue& entry, QStringView path) { return jsonToText(getIn(entry, path, QString())); }

qint64 cents(const QJsonValue& entry, QStringView path) { return centsOf(getIn(entry, path, QJsonValue())); }

// A date of the entry as milliseconds since the epoch, the smallest number when it is missing or not a
// date, so that an order without one sorts first.
qint64 sortInstant(const std::optional<QDateTime>& when)
{
    return when ? when->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Each date of a row is read once, for its text and its sort key alike.
struct RowDate
{
    std::optional<QDateTime> when;
    RowDate() = default;
    RowDate(const QJsonValue& entry, QStringView path, bool organisationZone = false)
        : when(instantOf(getInString(entry, path), organisationZone))
    {}
    qint64 sortKey() const { return sortInstant(when); }
    QString dayAndTime() const { return when ? dayAndTimeText(*when) : QString(); }
    // `now` in UTC: a local time would be converted again for every row (the C library reads the zone
    // file's status each time).
    QString ago(const QDateTime& now) const { return when ? convertToAgo(*when, now) : QString(); }
};

QList<OrderListCell> phoneRow(const QJsonValue& entry, const QDateTime& now)
{
    const RowDate updated(entry, u"updated_on");
    return {
        {u"reference"_s, text(entry, u"reference")},
        {u"customer"_s, getInString(entry, u"customer.user.name.full")},
        {u"amount_charged"_s, formatCents(cents(entry, u"amount_charged")), cents(entry, u"amount_charged")},
        {u"missingPayment"_s, double(cents(entry, u"missingPayment")) / 100.0, cents(entry, u"missingPayment")},
        {u"updated_at"_s, updated.ago(now), updated.sortKey()},
    };
}

QList<OrderListCell> largeRow(const QJsonValue& entry, const QDateTime& now)
{
    const QString posObservations = getInString(entry, u"pos_observations");
    const QString customer = getInString(entry, u"customer.user.name.full");
    const bool played = bookingPlayers(getIn(entry, u"room_players", QJsonValue())) > 0;
    const RowDate date(entry, u"date", true);
    // Read only for an order with players: the others show "/" and sort first.
    const RowDate playDate = played ? RowDate(entry, u"play_date") : RowDate();
    const RowDate updated(entry, u"updated_on");
    return {
        {u"reference"_s, text(entry, u"reference")},
        {u"observations"_s, getInString(entry, u"observations") + u' ' + getInString(entry, u"last_observations")},
        {u"date"_s, date.dayAndTime(), date.sortKey()},
        {u"play_date"_s, played ? playDate.dayAndTime() : u"/"_s, playDate.sortKey()},
        {u"customer"_s, posObservations.isEmpty() ? customer : posObservations + u'\n' + customer, customer},
        {u"amount_charged"_s, formatCents(cents(entry, u"amount_charged")), cents(entry, u"amount_charged")},
        {u"missingPayment"_s, double(cents(entry, u"missingPayment")) / 100.0, cents(entry, u"missingPayment")},
        {u"status"_s, getInString(entry, u"status")},
        {u"updated_at"_s, updated.ago(now), updated.sortKey()},
    };
}

} // namespace

OrderDataSource::OrderDataSource(const QJsonArray& entries, Layout layout, const QDateTime& now)
    : m_layout(layout), m_entries(entries)
{
    m_rows.reserve(entries.size());
    const QDateTime at = now.toUTC();
    for (const QJsonValue& entry : entries)
        m_rows.append(layout == Layout::Large ? largeRow(entry, at) : phoneRow(entry, at));
}

const QList<OrderListColumn>& OrderDataSource::columns(Layout layout)
{
    static const QList<OrderListColumn> phone{
        {u"reference"_s, u"order.fields.reference"_s},          {u"customer"_s, u"customer.single"_s},
        {u"amount_charged"_s, u"order.fields.incl_tx_short"_s}, {u"missingPayment"_s, u"order.total_due"_s},
        {u"updated_at"_s, u"order.fields.updated_on_short"_s},
    };
    static const QList<OrderListColumn> largeColumns{
        {u"reference"_s, u"order.fields.reference"_s},
        {u"observations"_s, u"order.fields.short_observations"_s},
        {u"date"_s, u"order.fields.date"_s},
        {u"play_date"_s, u"order.fields.play_date"_s},
        {u"customer"_s, u"customer.single"_s},
        {u"amount_charged"_s, u"order.fields.incl_tx"_s},
        {u"missingPayment"_s, u"order.total_due"_s},
        {u"status"_s, u"order.fields.status"_s},
        {u"updated_at"_s, u"order.fields.updated_on_short"_s},
    };
    return layout == Layout::Large ? largeColumns : phone;
}

QVariant OrderDataSource::cell(qsizetype index, const QString& column) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    for (const OrderListCell& c : m_rows.at(index))
        if (c.column == column)
            return c.value;
    return {};
}

QVariant OrderDataSource::sortKey(qsizetype index, const QString& column) const
{
    if (index < 0 || index >= m_rows.size())
        return {};
    for (const OrderListCell& c : m_rows.at(index))
        if (c.column == column)
            return c.sortKey.isValid() ? c.sortKey : c.value;
    return {};
}

QJsonObject OrderDataSource::entry(qsizetype index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).toObject() : QJsonObject();
}
