#pragma once
// The blocks both layouts of the booking detail are made of: the reservist, the participants, the
// session figures, the game masters' avatars, the attribute cells, the alert rows and the comments.
// Each reads the data of the last load (domain/booking_detail) and shows it as plain text. A block
// given a parent is made inside it and filled there: under the application's style sheet, a widget put
// into another is restyled with all it holds, so a block filled first and put in its place afterwards
// would have every widget of it styled once more for each level it was nested through.

#include "domain/booking_detail/booking_detail.h"

#include <QJsonArray>
#include <QListView>
#include <QWidget>

#include <functional>

struct BookingDetailData;
class JsonListModel;

namespace booking_blocks {

// The customer's name, e-mail and phone (no phone line without one), tag chips, the creation line.
// The large layout writes "created on …, source" on one line; the phone puts the creation text above
// the source on the left and the booking's places above "booking.players" on the right.
enum class ReservistShape { OneLine, WithPlaces };
QWidget* reservist(const BookingDetailData& data, ReservistShape shape, QWidget* parent = nullptr);

// The participant rows over a JsonListModel of the entries: the name, the contact (e-mail and phone,
// or "general.not_specified"), and the check-in mark for a player ready to check in.
struct ParticipantsLook
{
    bool contactOnTwoLines = false;
    QColor checkColor;
    int checkSize = 14;
    int rowHeight = 56;
};
QListView* participants(const QJsonArray& entries, const ParticipantsLook& look);
// The glyph at the end of a participant's row (the light icon font's signature) when its
// "is_checkin_ready" is the boolean true; empty otherwise.
QString participantCheckMark(const QJsonObject& entry);

// The four figures: pictures, success, time, rating. `onPicture`, when given, is the picture cell's
// tap (the large layout's, with attachments).
QWidget* sessionFigures(const BookingDetailData& data, std::function<void()> onPicture = {}, QWidget* parent = nullptr);

// One avatar per game master of the booking, 30 × 30 with corners of 2; ids that are not members show
// nothing.
QList<QWidget*> gameMasterAvatars(const QJsonObject& booking);

// The attribute cells: the attribute's name, and under it the value upper-cased.
QListView* attributes(const QJsonArray& bookingAttributes, int rowHeight);

// The alert rows of the booking and its order.
QWidget* alerts(const BookingDetailData& data, QWidget* parent = nullptr);

// The booking's observations, the order's public and own observations (character references
// decoded) and the order's comments, painted in a list ("commentList") that is as tall as its rows at
// its width: the display role is a comment's message, kCommentHeaderRole its header (writer and time).
QWidget* comments(const BookingDetailData& data, QWidget* parent = nullptr);
inline constexpr int kCommentHeaderRole = Qt::UserRole + 1;

// A section title ("booking.session", "planning.alerts").
QWidget* title(const QString& key, const QString& objectName);

// What a booking view shows when its load failed: the reason and a "retry" button that calls `retry`.
QWidget* loadFailure(std::function<void()> retry);

} // namespace booking_blocks
