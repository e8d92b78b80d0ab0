#pragma once
// What this device does with the server's pushes. Other tills and the back office change orders and
// bookings; the server tells every device, and addresses some pushes to one device by prefixing the
// event with its serial number:
//
//   "order:add-lines"            the order events; the preparation device named in the push plays the
//                                sound and prints the new lines ("groupUUIDS" defaults to "")
//   "order:status:updated"       the order events
//   "order:lines:updated"        the order events
//   "booking:updated"            the order events, then the booking events
//   SN ":order:redirect"         open the pushed order here (not while a login screen is shown); while
//                                a card payment is followed here, once it has ended (the cashier told)
//   SN ":print-lines"            the order events, the sound, print the lines ("groupUUIDS" defaults
//                                to [])
//   SN ":order:first-add-lines"  print the order's kiosk QR ticket when this device is the central
//                                printer ("posCentralPrinterEnabled")
//
// Each push runs as a task of its own; a failed fetch or print ends that task (reported and logged)
// and leaves the events already fired. Orders are fetched with one device client per connection.

#include "core/realtime/socketio_client.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// Opens the real-time connection with every handler registered before it connects. A second call
// replaces the first connection.
QCoro::Task<void> initSocketIo();

// Registers the handlers on a connection that has not connected yet.
void registerRealtimeHandlers(SocketIoClient& client);

// The events registered for the device `serial`, in the order of the table above.
QStringList realtimeEventNames(const QString& serial);

// The pushed "orderId" as the text the fetch uses: a text as it is, a whole number as its digits.
// Nothing when the payload has none that can name an order (missing, empty, or another kind of
// value): fetching "/orders/" with it would ask for something else entirely.
std::optional<QString> pushedOrderId(const QJsonValue& payload);
