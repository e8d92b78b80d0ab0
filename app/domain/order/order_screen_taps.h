#pragma once
// The taps of an order screen outside its lines: the order summary card's (customer, resources,
// seats, linked orders), the shortcut column's (preparation, loyalty card) and the left-to-pay
// button. Each opens its dialog through the model's `dialogs` and reads the order again when it
// changed something. Layout-free. Owned by its `OrderScreenModel` (`taps()`).

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>

class OrderScreenModel;

// The seats of the order's table resources (their "maximum_seats" summed).
int maximumSeats(const QJsonObject& order, const QJsonArray& resources);

class OrderScreenTaps
{
public:
    explicit OrderScreenTaps(OrderScreenModel& model) : m_model(model) {}

    // The summary card's.
    QCoro::Task<void> customerTap();
    QCoro::Task<void> resourcesTap();
    QCoro::Task<void> seatsTap();
    QCoro::Task<void> linkedOrdersTap();
    // The shortcut column's.
    QCoro::Task<void> validatePreparation();
    QCoro::Task<void> loyaltyCard();
    // The left-to-pay button: the credit coupon when overpaid, else the payment screen.
    QCoro::Task<void> leftToPayTap();

private:
    OrderScreenModel& m_model;
};
