#include "domain/booking_detail/booking_detail_model.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/seams.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/lookups.h"
#include "domain/planning/booking_requests.h"
#include "domain/settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;

BookingDetailSources BookingDetailSources::read()
{
    return {settings::members(), customerCategoriesBox().get(u"list"_s).toArray(),
            templatesBox().get(u"list"_s).toArray(), settings::bookingNfcTagEnabled()};
}

QString BookingDetailData::bookingId() const { return getInString(booking, u"_id"); }
QString BookingDetailData::orderId() const { return getInString(order, u"_id"); }

std::optional<BookingDetailData> bookingDetailOf(const QJsonObject& slotData, const BookingDetailAnswers& answers,
                                                 const BookingDetailSources& sources)
{
    const QJsonValue booking = getIn(answers.booking, u"booking", QJsonValue());
    const QJsonValue order = getIn(answers.order, u"order", QJsonValue());
    if (!booking.isObject() || !order.isObject())
        return std::nullopt;
    BookingDetailData data;
    data.slotData = slotData;
    data.booking = booking.toObject();
    data.subBookings = getIn(answers.booking, u"subBookings", QJsonArray()).toArray();
    data.room = getRoom(getIn(data.booking, u"room"));
    data.order = order.toObject();
    data.order.insert(u"link_orders"_s, getIn(answers.order, u"linkOrders", QJsonArray()));
    data.customer = getIn(data.order, u"customer", QJsonObject()).toObject();
    data.leftToPay = centsOf(getIn(answers.order, u"leftToPay", QJsonValue()), 0);
    data.leftToPayFormatted = getInString(answers.order, u"leftToPayFormatted");
    data.alreadyPaidFormatted = getInString(answers.order, u"alreadyPaidFormatted");
    data.leftLinkToPay = centsOf(getIn(answers.order, u"leftLinkToPay", QJsonValue()), 0);
    data.leftLinkToPayFormatted = getInString(answers.order, u"leftLinkToPayFormatted");
    data.attributes = getIn(data.booking, u"room_attributes", QJsonArray()).toArray();
    data.hasAttachments = !getIn(data.booking, u"attachments", QJsonArray()).toArray().isEmpty();
    data.session = sessionTime(data.booking);
    data.players = buildParticipants(data.booking, data.subBookings, i18n(u"booking.player"_s));
    data.counters = customerCategoryCounters(sources.customerCategories, data.room, data.booking);
    data.comments = answers.comments;
    return data;
}

QCoro::Task<std::optional<BookingDetailData>> loadBookingDetail(QJsonObject slotData, BookingDetailSources sources)
{
    const QString bookingId = getInString(slotData, u"booking._id");
    const std::optional<QJsonObject> booking = co_await fetchBooking(bookingId);
    if (!booking)
        co_return std::nullopt;
    const QString orderId = getInString(*booking, u"booking.order._id");
    if (orderId.isEmpty())
        co_return std::nullopt; // no order to fetch: the load fails as a missing order does
    // Paths are built before the awaits (GCC 12 and braced lists inside co_await).
    const QString orderPath = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const QString commentsPath = apiPath({u"comments"_s, u"listing"_s, u"order"_s, orderId});
    const std::optional<QJsonValue> order = co_await baseApi().get(orderPath);
    if (!order || !getIn(*order, u"order", QJsonValue()).isObject())
        co_return std::nullopt;
    const std::optional<QJsonValue> comments = co_await baseApi().readByPost(commentsPath, QJsonObject());
    const BookingDetailAnswers answers{*booking, order->toObject(),
                                       comments ? getIn(*comments, u"comments", QJsonArray()).toArray() : QJsonArray()};
    co_return bookingDetailOf(slotData, answers, sources);
}

namespace {
BookingDetailSource& source()
{
    static BookingDetailSource current;
    return current;
}
const bool kSourceReset = registerSeamReset([] { source() = nullptr; });
} // namespace

void setBookingDetailSource(BookingDetailSource replacement) { source() = std::move(replacement); }

BookingDetailModel::BookingDetailModel(QJsonObject slotData, QObject* parent)
    : QObject(parent), m_slotData(std::move(slotData)), m_sources(BookingDetailSources::read())
{}

void BookingDetailModel::load()
{
    runFor(
        this, loadSlotData(), [](bool) {}, "booking detail load");
}

QCoro::Task<bool> BookingDetailModel::loadSlotData()
{
    const LoadTag::Tag generation = m_generation.next();
    m_busy = true;
    if (!m_data)
        m_status = Status::Loading;
    Q_EMIT changed();
    QPointer<BookingDetailModel> self(this);
    QCoro::Task<std::optional<BookingDetailData>> task =
        source() ? source()(m_slotData, m_sources) : loadBookingDetail(m_slotData, m_sources);
    std::optional<BookingDetailData> data = co_await std::move(task);
    if (!self || !m_generation.isCurrent(generation))
        co_return false;
    m_busy = false;
    const bool came = data.has_value();
    if (came) {
        m_data = std::move(data);
        ++m_dataVersion;
        m_status = Status::Loaded;
    } else if (!m_data) {
        m_status = Status::Failed;
    }
    Q_EMIT changed();
    co_return came;
}
