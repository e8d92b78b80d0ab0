#include "domain/planning/booking_requests.h"

#include "core/net/api_helper.h"
#include "core/net/api_path.h"

namespace {

std::optional<QJsonObject> answerObject(const std::optional<QJsonValue>& answer)
{
    if (!answer || !answer->isObject())
        return std::nullopt;
    return answer->toObject();
}

} // namespace

QCoro::Task<std::optional<QJsonObject>> closeSlot(QJsonObject body)
{
    co_return answerObject(co_await baseApi().post(QStringLiteral("/bookings/closing-json"), body));
}

QCoro::Task<std::optional<QJsonObject>> fetchBooking(QString bookingId)
{
    const QString path = apiPath({QStringLiteral("bookings"), bookingId});
    co_return answerObject(co_await baseApi().get(path));
}

QCoro::Task<std::optional<QJsonObject>> saveBookingTeamName(QString bookingId, QString teamName)
{
    const QString path = apiPath({QStringLiteral("bookings"), bookingId, QStringLiteral("team-name-json")});
    const QJsonObject body{{"team_name", teamName}};
    co_return answerObject(co_await baseApi().post(path, body));
}
