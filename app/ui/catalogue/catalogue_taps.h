#pragma once
// What a tapped catalogue pick does once the model has let it through: the order functions for
// products, rooms and coupons, the package wizard (or the phone host's own package sheet), the
// discount dialog and the coupon-code dialog. Every host (button pages, browser, phone sheet) uses
// this one dispatch; the work runs in the domain and `onAdded` runs only while `context` lives.

#include "domain/catalogue/grid_tile.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

struct CatalogueTapHandlers
{
    std::function<void()> onAdded;
    // Phone hosts open their own package sheet; without it the package wizard opens as a dialog.
    std::function<void(QJsonObject)> onPackageTap;
    // A host that runs the coupon, coupon-code and discount picks itself (the phone sheet, which
    // shows its own busy state and leaves for the order after them).
    std::function<void(GridTap, QJsonObject)> onCouponPick;
    // What runs after a room wizard added lines, when it differs from onAdded (the phone sheet goes
    // back to the order then).
    std::function<void()> onRoomAdded;
};

// Runs the pick `what` of `record` (GridTap::Product, Room, Coupon, GlobalDiscount, CouponCode).
void runCatalogueTap(QObject* context, GridTap what, const QJsonObject& record, const CatalogueTapHandlers& handlers);

// Only the room's add-slot wizard, whatever the room sells (a room found by the browser's search).
void runAddSlotTap(QObject* context, const QJsonObject& room, const CatalogueTapHandlers& handlers);
