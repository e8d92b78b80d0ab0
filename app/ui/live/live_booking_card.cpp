#include "ui/live/live_booking_card.h"

#include "ui/planning/booking_card_painter.h"

QAbstractButton* makeLiveBookingCard(const QJsonObject& booking, bool countdown)
{
    return new BookingCard(booking, countdown);
}
