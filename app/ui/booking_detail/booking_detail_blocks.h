#pragma once
// The blocks both layouts of the booking detail are made of: the reservist, the participants, the
// session figures, the game masters' avatars, the attribute cells, the alert rows and the comments.
// Each reads the data of the last load (domain/booking_detail) and shows it as plain text. A block
// given a parent is made inside it and filled there: under the application's style sheet, a widget put
// into another is restyled with all it holds, so a block filled first and put in its place afterwards
// would have every widget of it styled once more for each level it was nested through.

#include "domain/booking_detail/booking_detail.h"

#include <QFont>
#include <QJsonArray>
#include <QListView>
#include <QWidget>

#include <vector>

#include <functional>

class QLayoutItem;
struct BookingDetailData;
class JsonListModel;

namespace booking_blocks {

// One text of a TextCell, as a label of the detail would show it: its part's name (the label's object
// name), font, colour and alignment; word-wrapped at the cell's width when `wrap` (a label's default),
// and no taller than `maximumHeight`.
struct CellText
{
    QString name;
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignCenter;
    bool wrap = false;
    int maximumHeight = QWIDGETSIZE_MAX;
};

struct CellLook
{
    bool centred = true; // the spare height split above and below the texts
    int spacing = 0;
};

// A small read-only block of texts (a header's value over its caption, a session figure, a category
// counter) painted by one widget and placed as a column of labels with those texts is placed: each
// text as tall as its line(s), `spacing` between them, the spare height above and below when
// `centred`. Under the application's style sheet every widget costs a style match and a paint of its
// own; the labels and their holder cost three where this costs one. The texts, in their order, are the
// cell's accessible name; tests and callers read a part by its name with text().
class TextCell final : public QWidget
{
    Q_OBJECT
public:
    TextCell(const QString& name, std::vector<CellText> texts, CellLook look, QWidget* parent = nullptr);

    // The shown text of the part named `name`; a null string when the cell has no such part.
    QString text(const QString& name) const;
    // The cell under `root` (or `root` itself) with a part named `name`; nullptr when there is none.
    static const TextCell* holding(const QWidget* root, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Part
    {
        CellText text;
        QLayoutItem* place = nullptr; // the room a label would have had, set by the cell's layout
    };
    std::vector<Part> m_parts;
};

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
