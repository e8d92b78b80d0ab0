#pragma once
// What the planning does once an offers wizard opened from its flows added lines: the cart becomes a
// new order at once. Every step is checked: an order that cannot be made, or a post the server does
// not take, stops the road there with the lines back in the cart, a red banner, and no navigation.

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

struct CartToNewOrderResult
{
    bool ok = false;
    // Where the screen went: the after-validation route (empty when it stopped).
    QString route;
};

// The route after the immediate order, from "posActionAfterCardValidated": the named routes for the
// known actions, "/order" for "none", an unset value or anything else.
QString routeAfterImmediateOrder(const QJsonValue& setting);

// Takes the cart's lines, asks for a resource first when "posShowResourceAfterOrderCreated" is set
// (`assignResource`, may be empty), creates the order, hands the lines over with `handOverCart`, and
// on success replaces every route by the after-validation route.
QCoro::Task<CartToNewOrderResult> cartToNewOrder(std::function<QCoro::Task<std::optional<QString>>()> assignResource);
