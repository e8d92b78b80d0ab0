#pragma once
// What the booking detail shows, derived from the booking, its order and its comments by pure
// functions: the participants place by place, the session time, the players per customer category,
// the alert rows, the creation line and the header blocks' texts. No request and no widget here: the
// load (booking_detail_model.h) feeds them and the views draw what they give.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One entry per place of the booking ("room_players" places): the place's player, taken from the
// booking's "players" followed by each sub-booking's "players", or a placeholder numbered from 1 for a
// place nobody holds (no record, or null). An entry of a player holds "is_checkin_ready" and "nfc_tag"
// (empty text when absent), "family_name" and "given_name" of "account"."user", else of
// "accountData"."user" (empty text when absent), and "email" and "phone_mobile" only when the user has
// them; a player whose user gives neither name (a place recorded only for its tag) is named as a
// placeholder. A placeholder holds "family_name" (its number), "given_name" (`placeholderName`) and an
// empty "nfc_tag". The records given are not changed.
QJsonArray buildParticipants(const QJsonObject& booking, const QJsonArray& subBookings, const QString& placeholderName);
// A participant's contact as its row writes it: the e-mail and the mobile phone, on two lines or one;
// empty when it has neither (the row then says "not specified").
QString participantContact(const QJsonObject& entry, bool twoLines);

// The session's "time" in seconds as minutes and seconds, without leading zeros: 3725 gives "62" and
// "5"; absent gives "0" and "0".
struct SessionTime
{
    QString minutes;
    QString seconds;
    QString text() const { return minutes + u':' + seconds; }
};
SessionTime sessionTime(const QJsonObject& booking);

// The players per customer category, one counter {"_id", "name", "total"} per category of
// `categories` (in their order) that the room allows with a maximum above 0; the last entry of the
// room's "customer_categories_allowed" for a category decides. "total" counts the category in the
// booking's "players_category". No room, or a room without the list: no counter.
QJsonArray customerCategoryCounters(const QJsonArray& categories, const QJsonValue& room, const QJsonObject& booking);

// One alert row: an icon in a colour, with what it stands for.
struct AlertRow
{
    QString key;                      // the icon text, "~" and the colour text ("null" without a colour)
    QString label;                    // the attribute's name, or the first product's name
    QString quantity;                 // the attribute value's name, or the sum of the lines' quantities
    std::optional<QString> priceName; // the first line's price name when its product shows it
    bool fromAttribute = false;
};
// What the alert rows read besides the booking and its order.
struct AlertLookups
{
    QJsonArray attributeValues; // the attribute-values box's "list"
    std::function<QString(const QJsonValue& attribute)> attributeName;
    std::function<QString(const QJsonValue& attribute, const QJsonValue& value)> attributeValue;
};
// The rows of the booking's attribute values that carry an icon (first value of a key wins), then of
// the order's lines whose product carries one (lines of one key add up under the first product's
// name). An attribute row and a product row of the same key stay two rows.
QList<AlertRow> buildProductAlerts(const QJsonArray& bookingAttributes, const QJsonArray& orderLines,
                                   const AlertLookups& lookups);
// The same over the attribute and attribute-value boxes.
QList<AlertRow> buildProductAlerts(const QJsonArray& bookingAttributes, const QJsonArray& orderLines);

// The reservist's creation line: the order's "created_on" in Paris as "MMMMEEEEd" in the app's
// language (empty when it cannot be read), and the key of the order's source.
struct CreationLine
{
    QString date;
    QString sourceKey; // "order.source_manual" or "order.source_public"
};
CreationLine creationLine(const QJsonObject& order);

// The first header block: the room's name (empty without a room), and the booking's "start" of the
// opening map in Paris as "HH:mm" and as "MMMMEEEEd" upper-cased (empty texts when it cannot be read).
struct FirstHeader
{
    QString room;
    QString time;
    QString date;
};
FirstHeader firstHeader(const QJsonValue& room, const QJsonObject& slotData);

// The third header block's right cell: red with what is left to pay above 0 cents, else green with
// what was paid.
struct PaymentCell
{
    bool owing = false;
    QString amount;
    QString labelKey; // "order.left_to_pay" or "order.already_paid"
};
PaymentCell paymentCell(qint64 leftToPayCents, const QString& leftToPayText, const QString& alreadyPaidText);

// A value of a record as the header blocks show it: a text as it is, a number without a decimal part,
// nothing as the empty text.
QString valueText(const QJsonValue& value);
// The booking's player count as the detail shows it: the count the participants list has places for
// (Booking's), the empty text when the booking names none.
QString playersText(const QJsonObject& booking);
