#include "domain/planning/planning.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace {

// The markers the colours and the icon read, each found as a part of the class text (not as a whole
// word). Every marker holds a dash, so a marker is met only where the text has a dash at the place of
// the marker's first one: the text is walked once for its dashes and each marker compared there,
// rather than each marker searched for through the whole text (a day holds thousands of events).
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
    {
        struct Marker
        {
            QStringView text;
            qsizetype dash; // where its first dash is
            bool Markers::*found;
        };
        static constexpr QStringView delay = u"unavailable-booking-delay";
        static constexpr QStringView resources = u"unavailable-resources";
        static constexpr QStringView bookedEvent = u"booked-event";
        static constexpr QStringView playedEvent = u"played-event";
        static constexpr QStringView unpaidEvent = u"unpaid-event";
        static constexpr QStringView warningEvent = u"warning-event";
        static constexpr QStringView closingEvent = u"closing-event";
        static constexpr QStringView orderStatusText = u"order-status";
        static const Marker markers[] = {
            {delay, delay.indexOf(u'-'), &Markers::unavailable},
            {resources, resources.indexOf(u'-'), &Markers::unavailable},
            {bookedEvent, bookedEvent.indexOf(u'-'), &Markers::booked},
            {playedEvent, playedEvent.indexOf(u'-'), &Markers::played},
            {unpaidEvent, unpaidEvent.indexOf(u'-'), &Markers::unpaid},
            {warningEvent, warningEvent.indexOf(u'-'), &Markers::warning},
            {closingEvent, closingEvent.indexOf(u'-'), &Markers::closing},
            {orderStatusText, orderStatusText.indexOf(u'-'), &Markers::orderStatus},
        };
        for (qsizetype dash = text.indexOf(u'-'); dash >= 0; dash = text.indexOf(u'-', dash + 1))
            for (const Marker& marker : markers) {
                const qsizetype from = dash - marker.dash;
                if (from >= 0 && from + marker.text.size() <= text.size()
                    && text.sliced(from, marker.text.size()) == marker.text)
                    this->*marker.found = true;
            }
    }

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
    return {iconStyleOf(m), backgroundColorOf(m), textColorOf(m), m.unpaid};
}

std::optional<EventIconStyle> eventIconStyle(const QJsonValue& event) { return eventIconStyleOf(markersOf(event)); }

QList<EventIconItem> eventIconItems(const QJsonArray& items)
{
    QList<EventIconItem> out;
    out.reserve(items.size());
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

std::optional<QJsonObject> findMember(const QJsonValue& memberId) { return findMember(settings::members(), memberId); }

std::optional<QJsonObject> findMember(const QJsonArray& members, const QJsonValue& memberId)
{
    std::optional<QJsonObject> found;
    for (const QJsonValue& member : members)
        if (member.toObject().value(u"_id") == memberId)
            found = member.toObject();
    return found;
}

quint64 membersRevision() { return configBox().revision(); }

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
