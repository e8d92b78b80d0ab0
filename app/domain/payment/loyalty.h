#pragma once
// Attaching a loyalty card to the current order, and copying the card holder's details onto the
// order's customer.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// POST /orders/<current id>/loyalty-card {"uuid"}. When the server accepts: GET /loyalty-cards/<uuid>,
// then `editCustomer` with the card's details (only those the card has: an empty or missing field
// leaves the customer's own value), `LoyaltyCardUpdate`, and a green "loyalty.applied" banner. When
// the card cannot be read the customer is left as it is and the order is only fetched again, so it
// shows its card. A refusal shows the server's "error" in a red banner. Without a current order
// nothing is sent and a red banner says the card was not attached.
QCoro::Task<void> associateLoyaltyCard(QString cardUuid);

// The customer update made from a card read from the server ("loyaltyCard"): {"user": {"name":
// {"family_name", "given_name"}, "email", "phone_mobile", "postal_code"}} with only the card's
// non-empty texts; nothing when the answer holds no card or the card has none of them.
std::optional<QJsonObject> customerFromLoyaltyCard(const QJsonValue& answer);
