#pragma once
// What the settings tabs do to the device: reload one downloaded list, re-read the ticket texts and
// logo, reset the device, record the user's badge. Each tells its caller whether it succeeded; the
// failures were already reported by the client that saw them.

#include "core/device.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace settings_screen {

enum class Reload {
    Premises,
    Rooms,
    ProductCategories,
    Products,
    Attributes,
    AttributeValues,
    Coupons,
    PaymentModes,
    CustomerCategories,
    Resources,
    GridLayouts,
    Customization,
};

struct ReloadTile
{
    Reload reload;
    QString label; // translation key
};

// The general configuration's reload tiles in order (the grid layouts on large layouts only).
QList<ReloadTile> reloadTiles(Layout layout);

// Downloads the list again through the device client. The box keeps what it held until the new list
// arrived: the loaders write only after a successful answer, so a failure leaves the till working.
QCoro::Task<bool> reloadList(Reload reload);

enum class ResetOutcome { Quitting, ConfigFileKept };

// Sends the waiting log once (its failure does not stop the reset), deletes the configuration file,
// then empties every box and quits with code 0. When the file cannot be deleted nothing is wiped and
// the device keeps running as it was.
QCoro::Task<ResetOutcome> resetDevice();

// The ticket texts and logo from the server: the phone asks for the three keys alone (a missing one is
// stored as ""), the large layout re-reads all the organisation's settings. True when the texts were
// stored and the logo, if any, was written whole (the old one stays otherwise).
QCoro::Task<bool> refreshTicketCustomization(Layout layout);

// Records `tag` as the logged-in user's badge; true when the server took it.
QCoro::Task<bool> registerUserNfcTag(QString tag);

} // namespace settings_screen
