#pragma once
// Titled stand-ins for the wizards the catalogue opens before those wizards exist: the add-product
// wizard, the room offers wizard, the add-slot wizard, the package wizard, the coupon-code dialog and
// the discount dialog. Each says what it is and that the step is coming, adds nothing and answers
// "nothing added". The real wizards replace them one by one in `registerCatalogueDialogs` or at the
// call sites below.

#include <QJsonObject>

#include <QCoroTask>

#include <functional>

// Registers the add-product, offers and add-slot stand-ins into `domainDialogs()`.
void registerCatalogueDialogs();

// The package wizard for `product` (the phone layout's sheet when `phoneSheet`). True when it added lines.
QCoro::Task<bool> presentAddPackageStandin(QJsonObject product, bool phoneSheet);
// The coupon-code dialog. True when a code was applied to the order.
QCoro::Task<bool> presentCouponFreeStandin();
// The discount dialog: the discount record chosen, or an empty object when it was closed.
QCoro::Task<QJsonObject> presentDiscountStandin(QString title);
