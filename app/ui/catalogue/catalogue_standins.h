#pragma once
// Titled stand-ins for the wizards the catalogue opens before those wizards exist: the add-product
// wizard, the room offers wizard, the add-slot wizard and the package wizard each say what they are
// and that the step is coming, add nothing and answer "nothing added". The real ones replace them in
// `registerCatalogueDialogs` or at the call sites below.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <functional>

// Registers the add-product, offers and add-slot stand-ins into `domainDialogs()`.
void registerCatalogueDialogs();

// The package wizard for `product` (the phone layout's sheet when `phoneSheet`). True when it added lines.
QCoro::Task<bool> openAddPackageStandin(QJsonObject product, bool phoneSheet);
