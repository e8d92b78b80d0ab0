#include "ui/alerts/events_icons.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "ui/common/app_icons.h"

#include <QJsonObject>

#include <algorithm>

namespace {

QString keyOf(const QJsonValue& record)
{
    const QString color = jsonToText(getIn(record, u"fa_icon_color"));
    return jsonToText(getIn(record, u"fa_icon")) + u'~' + (color.isEmpty() ? QStringLiteral("null") : color);
}

bool hasIcon(const QJsonValue& record) { return !jsonToText(getIn(record, u"fa_icon")).isEmpty(); }

// Finds or makes the alert of `key` and counts the booking in it.
void mark(QList<Alert>& icons, const QString& key, const QString& name, double amount, const QJsonValue& booking)
{
    auto it = std::find_if(icons.begin(), icons.end(), [&key](const Alert& a) { return a.key == key; });
    if (it == icons.end()) {
        icons.append(Alert{key, name, 0, {}});
        it = icons.end() - 1;
    }
    it->total += amount;
    if (!it->bookings.contains(booking))
        it->bookings.append(booking);
}

bool notEmpty(const QJsonValue& value) { return !jsonToText(value).isEmpty(); }

bool hasComment(const QJsonValue& booking)
{
    return notEmpty(getIn(booking, u"order.observations")) || notEmpty(getIn(booking, u"observations"))
           || notEmpty(getIn(booking, u"order.public_observations"))
           || getIn(booking, u"order.has_comment", false) == QJsonValue(true);
}

} // namespace

const Alert* EventsIcons::find(const QString& key) const
{
    for (const Alert& alert : icons)
        if (alert.key == key)
            return &alert;
    return nullptr;
}

EventsIcons generateEventsIcons(const QJsonArray& bookings, const AlertSources& sources)
{
    EventsIcons out;
    out.icons.append(Alert{kCommentAlertKey, sources.commentsName, 0, {}});

    for (const QJsonValue& booking : bookings) {
        for (const QJsonValue& entry : getIn(booking, u"room_attributes", QJsonArray()).toArray()) {
            const QJsonValue value = getIn(entry, u"value", QJsonValue());
            if (value.isNull())
                continue;
            for (const QJsonValue& attributeValue : sources.attributeValues) {
                if (getIn(attributeValue, u"_id", QJsonValue()) != value || !hasIcon(attributeValue))
                    continue;
                mark(out.icons, keyOf(attributeValue), jsonToText(getIn(attributeValue, u"name")), 1, booking);
            }
        }
        for (const QJsonValue& line : getIn(booking, u"order.lines", QJsonArray()).toArray()) {
            const QJsonValue product =
                sources.product ? sources.product(getIn(line, u"product", QJsonValue())) : QJsonValue();
            if (!product.isObject() || !hasIcon(product))
                continue;
            mark(out.icons, keyOf(product), jsonToText(getIn(product, u"name")), getInNumber(line, u"quantity", 0),
                 booking);
        }
        if (hasComment(booking))
            mark(out.icons, kCommentAlertKey, sources.commentsName, 1, booking);
    }

    if (out.icons.first().total == 0)
        out.icons.removeFirst();
    for (const Alert& alert : std::as_const(out.icons))
        for (const QJsonValue& booking : alert.bookings) {
            const QString id = jsonToText(getIn(booking, u"_id"));
            if (!out.bookings.contains(id))
                out.bookings.append(id);
        }
    return out;
}

EventsIcons generateEventsIcons(const QJsonArray& bookings)
{
    return generateEventsIcons(bookings, {attributeValuesBox().get(QStringLiteral("list")).toArray(),
                                          [](const QJsonValue& id) { return getProduct(id); },
                                          i18n(QStringLiteral("general.comments"))});
}

QString alertIconText(const QString& key) { return key.section(u'~', 0, 0); }
QString alertColorText(const QString& key) { return key.section(u'~', 1); }

Argb alertColor(const QString& key)
{
    const QString color = alertColorText(key);
    return color == u"null" ? app_colors::primary : convertToColorFromHex(color);
}

std::optional<char32_t> alertGlyph(const QString& key) { return app_icons::getIconSolid(alertIconText(key)); }
