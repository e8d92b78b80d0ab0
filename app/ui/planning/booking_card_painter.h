#pragma once
// The booking card and the departure card, drawn from their facts (domain/planning/booking_card_facts.h)
// by one painter each, so a list paints them in its delegate (`BookingCardDelegate`) and a screen
// shows one as a widget (`BookingCard`, `DepartureCard`). Neither reacts to a tap of its own: the
// widgets are tile buttons whose `clicked` the caller connects.

#include "domain/planning/booking_card_facts.h"
#include "ui/common/painted_rows.h"
#include "ui/common/tile_button.h"

#include <QJsonObject>
#include <QRectF>
#include <QString>

class QPainter;

namespace booking_card {
inline constexpr int kHeight = 150;
inline constexpr int kDepartureHeight = 76;
inline constexpr int kMinWidth = 300;
} // namespace booking_card

// Paints the booking card in `rect`; a non-empty `countdown` is drawn at the top right.
void paintBookingCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts,
                      const QString& countdown = QString());
// Paints the departure card in `rect`.
void paintDepartureCard(QPainter& painter, const QRectF& rect, const BookingCardFacts& facts);

// The full card of one booking. With `showCountdown` its countdown follows the app clock every second.
class BookingCard final : public TileButton
{
    Q_OBJECT
public:
    explicit BookingCard(QJsonObject booking, bool showCountdown = false, QWidget* parent = nullptr);

    const QJsonObject& booking() const { return m_booking; }
    const BookingCardFacts& facts() const { return m_facts; }
    // The countdown as shown; empty when the card has none.
    QString countdown() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    QJsonObject m_booking;
    BookingCardFacts m_facts;
    bool m_showCountdown = false;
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
// `spacing` pixels of empty space under each.
class BookingCardDelegate final : public PaintedRowDelegate
{
    Q_OBJECT
public:
    explicit BookingCardDelegate(QObject* parent = nullptr, int spacing = 12);

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_spacing;
};
