#pragma once
// The day's bookings split into current, coming and past ones. One store for the whole process
// (`bookingsModel()`); `changed()` fires once per setting action and once per load that is kept.

#include "core/load_tag.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <utility>

// Identifiers with their selected flag, in the order the screen lists them.
using StoreSelection = QList<std::pair<QString, bool>>;
// The selected identifiers, in order, as requests send them.
QJsonArray selectedIds(const StoreSelection& selection);

struct BookingSplit
{
    QJsonArray current; // started and not ended at `now` (both bounds included)
    QJsonArray future;  // not started yet, in the answer's order
    QJsonArray past;    // ended strictly before `now`
};

// Splits bookings by their "start" and "end" against the instant `now`. Both sides are read as
// instants (the bookings' times as Paris times, `now` whatever zone it carries), so the device's
// own zone never shifts a bound. A booking whose times cannot be read is left out.
BookingSplit splitBookings(const QJsonArray& bookings, const QDateTime& now);

// The bookings sorted by "start" as written, earlier first; equal starts keep their order.
QJsonArray sortedByStart(const QJsonArray& bookings);

class BookingsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJsonArray currentBookings READ currentBookings NOTIFY changed)
    Q_PROPERTY(QJsonArray futureBookings READ futureBookings NOTIFY changed)
    Q_PROPERTY(QJsonArray pastBookings READ pastBookings NOTIFY changed)

public:
    explicit BookingsModel(QObject* parent = nullptr);

    const QJsonArray& currentBookings() const { return m_currentBookings; }
    const QJsonArray& futureBookings() const { return m_futureBookings; }
    const QJsonArray& pastBookings() const { return m_pastBookings; }

    QJsonArray getCurrentBookings() const { return m_currentBookings; }
    QJsonArray getFutureBookings() const { return m_futureBookings; }
    QJsonArray getPastBookings() const { return m_pastBookings; }

    void setCurrentBookings(const QJsonArray& value);
    // Sorts the list by start (sortedByStart) before keeping it.
    void setFutureBookings(const QJsonArray& value);
    void setPastBookings(const QJsonArray& value);

    // "start" and "end" = today on the device's clock; "premises" and "rooms" = the selected
    // identifiers, each sent as its key repeated (nothing when none is selected).
    static QJsonObject listingQuery(const StoreSelection& premises, const StoreSelection& rooms);
    // Asks the server for the day's bookings and fills the three lists, split at the clock's now. A
    // load overtaken by a later one leaves nothing; a failed request (already reported by the
    // client) leaves the lists as they were.
    QCoro::Task<void> loadBookings(StoreSelection premises, StoreSelection rooms);
    // Fills the three lists from a listing answer ({"bookings": [...]}) with one changed(): bookings
    // of pending, on-hold and completed orders, split at `now`.
    void apply(const QJsonValue& answer, const QDateTime& now);

    // "name: value" for every value and computed value, joined by ",\n".
    QString toString() const;

    // Back to the initial values; a load under way is dropped. No signal.
    void reset();

signals:
    void changed();

private:
    QJsonArray m_currentBookings;
    QJsonArray m_futureBookings;
    QJsonArray m_pastBookings;
    LoadTag m_loadTag;
};

// The process's one bookings store, made on first use.
BookingsModel& bookingsModel();
