#include "domain/stores/bookings_model.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/seams.h"
#include "domain/planning/booking_record.h"
#include "domain/stores/kept_orders.h"
#include "domain/stores/load_answer.h"
#include "domain/stores/store_text.h"

#include <QPointer>

#include <algorithm>

QJsonArray selectedIds(const StoreSelection& selection)
{
    QJsonArray ids;
    for (const auto& [id, on] : selection)
        if (on)
            ids.append(id);
    return ids;
}

BookingSplit splitBookings(const QJsonArray& bookings, const QDateTime& now)
{
    // One zone for both sides: the bookings' Paris times against the same instant in Paris. (The
    // Paris wall-clock against the device's own clock would shift every bound by the difference
    // between the two zones.)
    const QDateTime nowInParis = now.toTimeZone(parisZone());
    BookingSplit split;
    for (const QJsonValue& booking : bookings) {
        const Booking times(booking);
        if (!times.start.isValid() || !times.end.isValid())
            continue;
        if (times.end < nowInParis)
            split.past.append(booking);
        else if (times.start <= nowInParis)
            split.current.append(booking);
        else
            split.future.append(booking);
    }
    return split;
}

QJsonArray sortedByStart(const QJsonArray& bookings)
{
    QList<QJsonValue> items(bookings.begin(), bookings.end());
    // A strict ordering on the texts as written; equal starts keep the order they came in.
    std::stable_sort(items.begin(), items.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return getInString(a, u"start") < getInString(b, u"start");
    });
    QJsonArray out;
    for (const QJsonValue& item : items)
        out.append(item);
    return out;
}

BookingsModel::BookingsModel(QObject* parent) : QObject(parent) {}

void BookingsModel::setCurrentBookings(const QJsonArray& value)
{
    m_currentBookings = value;
    emit changed();
}

void BookingsModel::setFutureBookings(const QJsonArray& value)
{
    m_futureBookings = sortedByStart(value);
    emit changed();
}

void BookingsModel::setPastBookings(const QJsonArray& value)
{
    m_pastBookings = value;
    emit changed();
}

QJsonObject BookingsModel::listingQuery(const StoreSelection& premises, const StoreSelection& rooms)
{
    const QString today = appclock::now().date().toString(QStringLiteral("yyyy-MM-dd"));
    return QJsonObject{{QStringLiteral("start"), today},
                       {QStringLiteral("end"), today},
                       {QStringLiteral("premises"), selectedIds(premises)},
                       {QStringLiteral("rooms"), selectedIds(rooms)}};
}

QCoro::Task<void> BookingsModel::loadBookings(StoreSelection premises, StoreSelection rooms)
{
    const LoadTag::Tag tag = m_loadTag.next();
    const QJsonObject query = listingQuery(premises, rooms);
    QPointer<BookingsModel> self(this);
    const QString path = QStringLiteral("/bookings/listing/order-payments");
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    if (!self || !m_loadTag.isCurrent(tag) || !usableAnswer(answer, path, u"bookings"))
        co_return;
    apply(*answer, appclock::now());
}

void BookingsModel::apply(const QJsonValue& answer, const QDateTime& now)
{
    QJsonArray kept;
    for (const QJsonValue& booking : getIn(answer, u"bookings", QJsonArray()).toArray())
        if (isKeptOrderStatus(getIn(booking, u"order.status")))
            kept.append(booking);
    const BookingSplit split = splitBookings(kept, now);
    m_currentBookings = split.current;
    m_futureBookings = sortedByStart(split.future);
    m_pastBookings = split.past;
    emit changed();
}

QString BookingsModel::toString() const
{
    using namespace storetext;
    return join({
        entry("currentBookings", list(m_currentBookings)),
        entry("futureBookings", list(m_futureBookings)),
        entry("pastBookings", list(m_pastBookings)),
        entry("getCurrentBookings", list(m_currentBookings)),
        entry("getFutureBookings", list(m_futureBookings)),
        entry("getPastBookings", list(m_pastBookings)),
    });
}

void BookingsModel::reset()
{
    m_loadTag.drop();
    m_currentBookings = {};
    m_futureBookings = {};
    m_pastBookings = {};
}

namespace {
BookingsModel* g_bookings = nullptr;
const bool kRegistered = registerSeamReset([] {
    if (g_bookings)
        g_bookings->reset();
});
} // namespace

BookingsModel& bookingsModel()
{
    if (!g_bookings)
        g_bookings = new BookingsModel(); // lives for the whole process
    return *g_bookings;
}
