#pragma once
// The two pieces of the live screen and the dashboard that other work builds, each behind one function
// so that the real one replaces it in one place: the booking card (with or without its countdown) and
// the live floor plan.

#include <QJsonArray>
#include <QJsonObject>

class QAbstractButton;
class QWidget;

// The card of one booking, a tap target: the planning's `BookingCard`, with its countdown when asked.
QAbstractButton* makeLiveBookingCard(const QJsonObject& booking, bool countdown);

// The live floor plan of the tables view with the live orders: a titled stand-in for now.
QWidget* makeLiveFloorPlan(const QJsonArray& orders);
