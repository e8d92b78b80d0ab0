#pragma once
// The booking card the live screen and the dashboard place in their panels, made in one place.

#include <QJsonObject>

class QAbstractButton;

// The card of one booking, a tap target: the planning's `BookingCard`, with its countdown when asked.
QAbstractButton* makeLiveBookingCard(const QJsonObject& booking, bool countdown);
