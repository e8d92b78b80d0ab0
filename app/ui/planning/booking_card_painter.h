#pragma once
// The booking card and the departure card, drawn from their facts (domain/planning/booking_card_facts.h)
// by one painter each, so a list paints them in its delegate (`BookingCardDelegate`) and a screen
// shows one as a widget (`BookingCard`, `DepartureCard`). Neither reacts to a tap of its own: the
// widgets are tile buttons whose `clicked` the caller connects.
//
// The booking card's row of tag chips scrolls sideways on its own when its chips do not fit: each
// card keeps its row's offset (the widget itself, the delegate and the painted views per booking)
// and tells the kit's touch scrolling where its row lies (ui/common/touch_scroll.h), so a drag along
// the row moves it while a tap still opens the card and the list scrolls as before.

#include "domain/planning/booking_card_facts.h"
#include "ui/common/painted_rows.h"
#include "ui/common/tile_button.h"
#include "ui/common/touch_scroll.h"

#include <QHash>
#include <QJsonObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QPainter;

namespace booking_card {
inline constexpr int kHeight = 150;
inline constexpr int kDepartureHeight = 76;
inline constexpr int kMinWidth = 300;

// A card's tag chips measured in the chip font: each chip's width and the row's (the chips and the
// gaps between them). Measuring shapes every chip's text, so a view that paints a card more than once
// keeps its chips beside its facts and measures them again only when the facts change.
struct Chips
{
    QList<qreal> widths; // by chip, in the facts' order
    qreal width = 0;

    bool operator==(const Chips&) const = default;
};
Chips chipsOf(const BookingCardFacts& facts);

// The strip the tag chips of a card painted in `card` show in, and how far the row scrolls sideways:
// 0 when every chip shows.
QRectF chipRow(const QRectF& card);
int chipRowMaximum(const QRectF& card, const Chips& chips);
int chipRowMaximum(const QRectF& card, const BookingCardFacts& facts);
// The chip row as a row the kit's touch scrolling moves, when `point` lies on it (the strip and a few
// pixels above and below, for a finger): `offset` is where the row stands now and `scrollTo` moves it.
std::optional<ui::SidewaysRow> chipSidewaysRow(const QRectF& card, const Chips& chips, QPointF point, int offset,
                                               std::function<void(int offset)> scrollTo);
} // namespace booking_card

// Paints the booking card in `rect`; a non-empty `countdown` is drawn at the top right; the tag chips
// are scrolled `chipOffset` pixels sideways (held within their range). `chips` are the facts' chips
// measured (chipsOf); the first form measures them itself.
void paintBookingCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts,
                      const QString& countdown = QString(), int chipOffset = 0);
void paintBookingCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts,
                      const booking_card::Chips& chips, const QString& countdown, int chipOffset);
// Paints the departure card in `rect`.
void paintDepartureCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts);

// The full card of one booking. With `showCountdown` its countdown follows the app clock every second.
class BookingCard final : public TileButton, public ui::SidewaysRowsOwner
{
    Q_OBJECT
public:
    explicit BookingCard(QJsonObject booking, bool showCountdown = false, QWidget* parent = nullptr);

    const QJsonObject& booking() const { return m_booking; }
    const BookingCardFacts& facts() const { return m_facts; }
    // The countdown as shown; empty when the card has none.
    QString countdown() const;
    QSize sizeHint() const override;
    // How far its tag chips are scrolled sideways.
    int chipOffset() const { return m_chipOffset; }
    std::optional<ui::SidewaysRow> sidewaysRowAt(QPoint point) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    QJsonObject m_booking;
    BookingCardFacts m_facts;
    booking_card::Chips m_chips; // measured once: the facts never change
    bool m_showCountdown = false;
    int m_chipOffset = 0;
};

// The compact card of the departures.
class DepartureCard final : public TileButton
{
    Q_OBJECT
public:
    explicit DepartureCard(QJsonObject booking, QWidget* parent = nullptr);

    const QJsonObject& booking() const { return m_booking; }
    const BookingCardFacts& facts() const { return m_facts; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_booking;
    BookingCardFacts m_facts;
};

// Booking cards as the rows of a list of booking records (a JsonListModel), without countdown, with
// `spacing` pixels of empty space under each. Each card's chip row keeps its own offset, by booking;
// the list hands the delegate's rows to its touch scrolling:
//
//     ui::touchScroll(list, [list, delegate](QPoint point) { return delegate->sidewaysRowAt(list, point); });
class BookingCardDelegate final : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit BookingCardDelegate(QObject* parent = nullptr, int spacing = 12);

    // The chip row of the card under a point of `view`'s viewport.
    std::optional<ui::SidewaysRow> sidewaysRowAt(QAbstractItemView* view, QPoint viewportPoint);
    // How far the chips of the card of booking `id` are scrolled.
    int chipOffset(const QString& id) const { return m_chipOffsets.value(id, 0); }

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_spacing;
    QHash<QString, int> m_chipOffsets;
};
