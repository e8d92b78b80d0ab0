#pragma once
// The alerts of the day's bookings: the marks they carry, grouped by icon and colour. A booking is
// marked by a room option whose attribute value has an icon, by an ordered product that has an icon,
// and by a comment on it or its order. No widget here: the alerts button and dialog show the result.

#include "core/colors.h"
#include "domain/planning/booking_listing.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One alert: every booking that carries one icon in one colour.
struct Alert
{
    QString key;         // the icon text, "~" and the colour text ("null" without a colour)
    QString name;        // the first attribute value's or product's name met, or the comments' title
    double total = 0;    // options chosen, quantities ordered, or bookings commented
    QJsonArray bookings; // the bookings that carry it, each once, in the order met
};

struct EventsIcons
{
    // In the order their keys first appeared; the comments' alert, when kept, first.
    QList<Alert> icons;
    // The "_id" of every booking listed under an alert, each once, in order of first appearance.
    QStringList bookings;

    // How many bookings carry an alert (the button's badge).
    int alertCount() const { return int(bookings.size()); }
    const Alert* find(const QString& key) const;
};

// The comments' alert: a red speech bubble.
inline const QString kCommentAlertKey = QStringLiteral("fas fa-comment~#ef4444");

// What the computation reads besides the bookings.
struct AlertSources
{
    QJsonArray attributeValues;                           // "_id", "name", "fa_icon", "fa_icon_color"
    std::function<QJsonValue(const QJsonValue&)> product; // a product by "_id" (null when unknown)
    QString commentsName;                                 // the comments' alert's name
};

// The alerts of `bookings`, in answer order. Pure: everything it reads is given.
EventsIcons generateEventsIcons(const QJsonArray& bookings, const AlertSources& sources);
// The same over the attribute values box, the products (getProduct) and "general.comments".
EventsIcons generateEventsIcons(const QJsonArray& bookings);

// The parts of an alert key: the icon text before "~" and the colour text after it.
QString alertIconText(const QString& key);
QString alertColorText(const QString& key);
// The tile's colour: the key's colour text, the primary colour for "null" or a text that cannot be
// read.
Argb alertColor(const QString& key);
// The key's icon in the solid font, nothing when the icon table has no such name.
std::optional<char32_t> alertGlyph(const QString& key);
