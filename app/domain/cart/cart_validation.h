#pragma once
// The cart's validate control, one rule for both layouts: the large cart panel and the phone add-line
// page fire the same `CartSave` from the lines they showed; they differ only in whether a resource is
// asked for before a new order is made.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// The route a validated cart leads to, from "posActionAfterCardValidated": the named route for the
// known actions, nothing (stay) for "none", an absent setting and any other text.
std::optional<QString> routeAfterCartValidation(const QJsonValue& setting);

// Asks which resource a new order gets: its "_id", nothing when closed without one.
using AssignResource = std::function<QCoro::Task<std::optional<QString>>()>;

// Validates `lines` (the cart as its view showed them). Creates the order first when there is none
// (with the resource `assignResource` gives when "posShowResourceAfterOrderCreated" is set; the phone
// page passes none and asks nothing), prepares the lines with the attribute titles the cart showed and
// fires `CartSave` with the route. An empty cart does nothing. When the order cannot be created nothing
// is fired and the lines stay in the cart. False when nothing was fired.
QCoro::Task<bool> validateCart(QJsonArray lines, AssignResource assignResource = {});
