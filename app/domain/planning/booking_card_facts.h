#pragma once
// What a booking card and a departure card show, computed once from the booking and the records it
// names: the lines of text, the marks, the icon squares, the payment state, the game masters, the
// room's colour. One painter draws these facts (ui/planning/booking_card_painter.h), in a widget or
// in a list's delegate alike.

#include "core/colors.h"
#include "domain/planning/planning.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

struct CardChip
{
    QString text;
    Argb color = 0;
    bool operator==(const CardChip&) const = default;
};

struct BookingCardFacts
{
    QString id;             // "_id"
    QString roomName;       // "room.name"
    QString startTime;      // "start" in Paris time, the locale's short hour and minute
    bool nextDay = false;   // the start lies after "currentDate" (default: midnight tonight)
    qint64 players = 0;     // "room_players"
    QString durationSuffix; // " - " and the slot-duration option's name; empty without one
    QString customerLine;   // company " - " and the name ("SYSTEM" without one)
    QList<CardChip> tags;   // the customer's tags found, in order
    bool nfcReady = false;
    bool comment = false;         // an observation text (blanks count) or "order.has_comment"
    bool voucher = false;         // a line with a coupon or a gift voucher
    QList<EventIconItem> squares; // distinct (icon, colour) of room options, then products
    qint64 leftToPay = 0;         // "real_orders_payments.leftToPay", cents
    QString leftToPayText;        // "real_orders_payments.leftToPayFormatted"
    bool finished = false;        // "session.status" is "finished"
    QList<CardChip> gameMasters;  // members found with a name, in "game_master" order
    QDateTime end;                // "end" as an instant; invalid when absent
    Argb roomColor = 0;           // "room.color" read as hex; the primary colour without one

    // The booking card's second line: start (and the next-day note), players, the duration option.
    QString timeLine() const;
    // The departure card's first line: start, players and " j.".
    QString departureLine() const;
    // What the booking card says on the right of its mark row: the amount, or the completed text.
    bool owes() const { return leftToPay > 0; }
};

// The records the facts read besides the booking.
struct CardSources
{
    QJsonArray attributes;                                // "_id", "type"
    QJsonArray attributeValues;                           // "_id", "name", "fa_icon", "fa_icon_color"
    QJsonArray members;                                   // "_id", "color", "user.name.full"
    std::function<QJsonValue(const QJsonValue&)> product; // by "_id", null when unknown
    std::function<QJsonValue(const QJsonValue&)> tag;     // by id or reference, null when unknown
};
// The sources from the boxes: attributes, attribute values, the config box's "members", the
// products and the tags.
CardSources cardSourcesFromBoxes();

// Pure over its inputs: `now` sets the default "currentDate" (midnight at the end of its Paris day).
BookingCardFacts bookingCardFacts(const QJsonObject& booking, const CardSources& sources, const QDateTime& now);
// Over the boxes and the app clock.
BookingCardFacts bookingCardFacts(const QJsonObject& booking);

// The countdown to `end` at `now`, both cut to whole seconds: "HH:mm:ss" while the end has not
// passed (zero at the end itself), the translated "booking.finished" once it has.
QString countdownText(const QDateTime& end, const QDateTime& now);
