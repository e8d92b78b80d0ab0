#pragma once
// The booking detail's data and its load, for both layouts: the booking again with its sub-bookings,
// its room from the local list, its order (read without becoming the current order, so the order box
// is untouched) with the payment figures and linked orders, and the order's comments. Loads are
// numbered: only the newest one writes, so a slow answer never replaces a newer one. A failed first
// load is a failure state the view offers to retry; a failed later load keeps the data shown.

#include "core/load_tag.h"
#include "domain/booking_detail/booking_detail.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// What the detail reads of the local boxes, once, when it is made.
struct BookingDetailSources
{
    QJsonArray members;            // config "members"
    QJsonArray customerCategories; // the customer-categories box's "list"
    QJsonArray templates;          // the templates box's "list"
    bool nfcTagEnabled = false;    // "posBookingNfcTagEnabled"

    static BookingDetailSources read();
};

// What one load gives.
struct BookingDetailData
{
    QJsonObject slotData; // the opening map, as given
    QJsonObject booking;  // "booking" of the booking answer, as sent
    QJsonArray subBookings;
    QJsonValue room;   // the local room record, null when the list has none
    QJsonObject order; // "order" of the order answer, with "link_orders"
    QJsonObject customer;
    qint64 leftToPay = 0; // cents
    QString leftToPayFormatted;
    QString alreadyPaidFormatted;
    qint64 leftLinkToPay = 0; // cents
    QString leftLinkToPayFormatted;
    QJsonArray attributes; // the booking's "room_attributes"
    bool hasAttachments = false;
    SessionTime session;
    QJsonArray players;  // buildParticipants
    QJsonArray counters; // customerCategoryCounters
    QJsonArray comments;

    QString bookingId() const;
    QString orderId() const;
};

// The three answers of a load, already received.
struct BookingDetailAnswers
{
    QJsonObject booking; // the booking answer ("booking", "subBookings")
    QJsonObject order;   // the order fetch answer
    QJsonArray comments; // "comments" of the comments answer (empty when it failed)
};
// The data of a load from its answers; nothing without a booking or an order record. Pure but for
// the rooms box (the booking's room) and the translation of the placeholder's name.
std::optional<BookingDetailData> bookingDetailOf(const QJsonObject& slotData, const BookingDetailAnswers& answers,
                                                 const BookingDetailSources& sources);

// GET "/bookings/<id>", GET "/pos/orders/<order>/fetch", POST "/comments/listing/order/<order>" {}, one
// after the other; nothing when the booking or the order did not come (already reported).
QCoro::Task<std::optional<BookingDetailData>> loadBookingDetail(QJsonObject slotData, BookingDetailSources sources);

// Benchmarks and tests: where the loads take their data instead of the server (reset after each test).
using BookingDetailSource =
    std::function<QCoro::Task<std::optional<BookingDetailData>>(QJsonObject slotData, BookingDetailSources sources)>;
void setBookingDetailSource(BookingDetailSource source);

class BookingDetailModel : public QObject
{
    Q_OBJECT
public:
    enum class Status { Loading, Loaded, Failed };

    explicit BookingDetailModel(QJsonObject slotData, QObject* parent = nullptr);

    const QJsonObject& slotData() const { return m_slotData; }
    const BookingDetailSources& sources() const { return m_sources; }
    // Loading until the first load ends; Failed when it brought nothing (until a retry); Loaded from the
    // first data on, whatever later loads bring.
    Status status() const { return m_status; }
    const std::optional<BookingDetailData>& data() const { return m_data; }
    // A load runs (the first, a retry or a reload over shown data).
    bool busy() const { return m_busy; }
    int loadsStarted() const { return int(m_generation.current()); }
    // Counts the data taken: a view rebuilds only when it moved.
    int dataVersion() const { return m_dataVersion; }

    // Starts a new load; the answer of an older one is dropped when it comes.
    void load();
    // The load itself: completes with true when its data is taken (it was the newest and it came).
    QCoro::Task<bool> loadSlotData();

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_slotData;
    BookingDetailSources m_sources;
    Status m_status = Status::Loading;
    std::optional<BookingDetailData> m_data;
    bool m_busy = false;
    LoadTag m_generation;
    int m_dataVersion = 0;
};
