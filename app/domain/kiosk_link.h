#pragma once
// The organisation's public kiosk: where a customer follows an order from the QR code on its ticket.
// The address is built here and nowhere else, so the printed ticket and the order screen's QR code
// always agree.

#include <QJsonObject>
#include <QString>

// The kiosk's base address: the config box's "publicKioskUrl" when it holds one, else
// "https://<organisation reference>.<kiosk domain>/kiosk" (the kiosk domain is a deployment setting).
QString kioskBaseUrl();

// The kiosk link of one order: the base address, "?order=" and the order's "uuid".
QString orderKioskLink(const QJsonObject& order);
