#include "domain/planning/planning.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace {

// The markers the colours and the icon read, each searched for once in the class text, as a part of
// it (not as a whole word).
struct Markers
{
    bool unavailable = false;
    bool booked = false;
    bool played = false;
    bool unpaid = false;
    bool warning = false;
    bool closing = false;
    bool orderStatus = false;

    explicit Markers(QStringView text)
        : unavailable(text.contains(u"unavailable-booking-delay") || text.contains(u"unavailable-resources")),
          booked(text.contains(u"booked-event")), played(text.contains(u"played-event")),
          unpaid(text.contains(u"unpaid-event")), warning(text.contains(u"warning-event")),
          closing(text.contains(u"closing-event")), orderStatus(text.contains(u"order-status"))
    {}

    bool closingWithoutOrder() const { return closing && !orderStatus; }
};

Argb backgroundColorOf(const Markers& m)
{
    Argb color = tw_colors::grey600;
    if (m.unavailable)
        color = tw_colors::grey800;
    if (m.booked) {
        if (m.played)
            color = tw_colors::violet300;
        else if (m.unpaid)
            color = tw_colors::emerald300;
        else
            color = tw_colors::blue300;
    }
    if (m.warning)
        color = tw_colors::red300;
    if (m.closingWithoutOrder())
        color = tw_colors::grey600;
    return color;
}

Argb textColorOf(const Markers& m)
{
    return m.unavailable || m.booked || m.warning || m.closing ? tw_colors::grey900 : app_colors::whiteOpacity75;
}

std::optional<EventIconStyle> iconStyleOf(const Markers& m)
{
    if (m.unavailable && !m.booked)
        return EventIconStyle{EventGlyph::Ban, kEventIconSize, tw_colors::grey500};
    if (m.closingWithoutOrder())
        return EventIconStyle{EventGlyph::Closing, kEventIconSize, tw_colors::grey400};
    return std::nullopt;
}

QString markersOf(const QJsonValue& event) { return getInString(event, u"className"); }

// A field of a map as getInString reads it: the empty text when absent, null or empty. The key is
// Latin-1, as the map stores its keys: the search compares them without converting.
QString textIn(const QJsonObject& map, QLatin1StringView key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return {};
    // Read where it lies: a copy of the value out of its map would hold the map's storage for nothing.
    switch (it->type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::String:
        return it->toString();
    default:
        return jsonToText(*it);
    }
}

std::optional<QJsonObject> answerObject(const std::optional<QJsonValue>& answer)
{
    if (!answer || !answer->isObject())
        return std::nullopt;
    return answer->toObject();
}

// A non-negative whole number; nothing for anything else.
std::optional<int> wholeNumber(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

bool eventHasMarker(const QJsonValue& event, QStringView marker)
{
    return getInString(event, u"className").contains(marker);
}

Argb eventBackgroundColorOf(QStringView markers) { return backgroundColorOf(Markers(markers)); }

Argb getEventBackgroundColor(const QJsonValue& event) { return eventBackgroundColorOf(markersOf(event)); }

Argb eventTextColorOf(QStringView markers) { return textColorOf(Markers(markers)); }

Argb getEventTextColor(const QJsonValue& event) { return eventTextColorOf(markersOf(event)); }

std::optional<EventIconStyle> eventIconStyleOf(QStringView markers) { return iconStyleOf(Markers(markers)); }

EventLook eventLookOf(QStringView markers)
{
    const Markers m(markers);
    return {iconStyleOf(m), backgroundColorOf(m), textColorOf(m)};
}

std::optional<EventIconStyle> eventIconStyle(const QJsonValue& event) { return eventIconStyleOf(markersOf(event)); }

QList<EventIconItem> eventIconItems(const QJsonArray& items)
{
    QList<EventIconItem> out;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        // Each item's map is taken once for its three fields: a day of events holds thousands of items.
        // Anything but a map goes the general way (which reports it).
        const bool isMap = it->isObject();
        const QJsonObject item = isMap ? it->toObject() : QJsonObject();
        auto text = [&](QLatin1StringView key) {
            return isMap ? textIn(item, key) : getInString(QJsonValue(*it), QString(key));
        };
        if (text("type"_L1) == u"order")
            continue;
        EventIconItem pair{text("icon"_L1), text("color"_L1)};
        if (pair.icon.isEmpty() || out.contains(pair))
            continue;
        out.append(pair);
    }
    return out;
}

Argb eventIconColor(const EventIconItem& item)
{
    return item.color.isEmpty() ? app_colors::primary : convertToColorFromHex(item.color);
}

std::optional<QJsonObject> findMember(const QJsonValue& memberId)
{
    std::optional<QJsonObject> found;
    for (const QJsonValue& member : settings::members())
        if (member.toObject().value(u"_id") == memberId)
            found = member.toObject();
    return found;
}

QString memberDisplayName(const QJsonObject& member)
{
    const QString name = getInString(member, u"user.name.full");
    return name.isEmpty() ? i18n("planning.unnamed_member") : name;
}

std::optional<double> parseCalendarTime(const QString& text, const QString& kind)
{
    const bool start = kind == u"start";
    if (!start && kind != u"end")
        return std::nullopt;
    const QStringList pieces = text.split(u':');
    if (pieces.size() < 2)
        return std::nullopt;
    const QStringList dayHours = pieces.at(0).split(u'.');
    if (dayHours.size() != 2)
        return std::nullopt; // a bound without its day part is no bound
    const std::optional<int> day = wholeNumber(dayHours.at(0));
    const std::optional<int> hours = wholeNumber(dayHours.at(1));
    std::optional<int> minutes = wholeNumber(pieces.at(1));
    if (!day || !hours || !minutes)
        return std::nullopt;
    if (start && *minutes > 0)
        minutes = 0;
    double hour = *day <= 0 ? double(*hours) : 24.0;
    if (*minutes > 0)
        hour += 1;
    return std::min(hour, 24.0);
}

QCoro::Task<std::optional<QJsonObject>> loadSlotBookings(QString slotId)
{
    const QString path = apiPath({QStringLiteral("slots"), slotId, QStringLiteral("bookings")});
    co_return answerObject(co_await baseApi().get(path));
}

QCoro::Task<std::optional<QJsonObject>> removeCloseSlot(QString closingId)
{
    const QString path = apiPath({QStringLiteral("bookings"), closingId, QStringLiteral("closing-remove-json")});
    const QJsonObject body;
    co_return answerObject(co_await baseApi().post(path, body));
}

QString answerError(const QJsonObject& answer)
{
    const QString error = getInString(answer, u"error");
    return error.isEmpty() ? i18n("general.error_occurred") : error;
}
