#pragma once
// The actions on the lines of the order an order screen shows: the line action column's, on the line
// selected in the model, and the phone list's swipe actions, on the line swiped. Each marks the screen
// busy while its request runs and ends with the order read again; a refusal shows the server's text.
// Layout-free. Owned by its `OrderScreenModel` (`lineActions()`), whose state and dialogs it uses.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class OrderScreenModel;

class OrderLineActions
{
public:
    explicit OrderLineActions(OrderScreenModel& model) : m_model(model) {}

    // On the selected order line (nothing happens without one).
    QCoro::Task<void> decreaseLine();
    // Nothing: one more than the line's quantity.
    QCoro::Task<void> setLineQuantity(std::optional<int> quantity);
    QCoro::Task<void> removeLine();
    QCoro::Task<void> discountLine(QJsonObject discount, QString action);
    QCoro::Task<void> splitLine(QString mode, QString quantityText);
    QCoro::Task<void> shipLine(QString shippedOn);
    QCoro::Task<void> linkVoucher(QString voucherId);
    QCoro::Task<void> editLine(QString mode);
    QCoro::Task<void> afterVoucherDialog();

    // The phone line list's swipe actions on `line`: "remove" (asked first; a package by its
    // "first_line_id"), "discount" (the line's discount removed when it has one and the right allows,
    // else a new one chosen and applied, with its banner), "edit" (the line's editor); each ends with
    // the order re-read. Any other action does nothing.
    QCoro::Task<void> swipeLineAction(QJsonObject line, QString action);

private:
    QCoro::Task<void> afterLineChange(QJsonObject oldLine, bool keepSelected, bool reset);
    QCoro::Task<void> swipeRemove(QJsonObject line);
    QCoro::Task<void> swipeDiscount(QJsonObject line);

    OrderScreenModel& m_model;
};
