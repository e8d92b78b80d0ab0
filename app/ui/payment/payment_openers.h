#pragma once
// What the payment page opens, one function each, so that the page and the panels it hosts depend on
// no dialog's header: the calculation helper panel of the large layout, the phone's three helper
// roads, the culture-pass panel, and the refund, card-imprint, proof and overpayment dialogs.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

// The large layout's helper panel beside the payment list.
QWidget* createCalculationHelper(QWidget* parent = nullptr);
// A helper road of the phone's choice sheet ("shares", "lines", "calculator") in its own sheet.
QCoro::Task<void> openPaymentHelper(QString road);
// The culture-pass panel: takes a culture-pass code and records it as a payment in `paymentModeSelected`,
// settling `paidLines`; `onPaid` gets the recorded payment.
struct PassCulturePanelOptions
{
    QJsonObject paymentModeSelected;
    QJsonArray paidLines;
    bool showBackArrow = true;
    std::function<void(QJsonObject payment)> onPaid;
    std::function<void()> onBack;
};
QWidget* createPaymentPassculture(PassCulturePanelOptions options);
// The dialogs the page opens on one payment.
// The refund of one payment; true when a refund by hand was recorded.
QCoro::Task<bool> openPaymentRefundDialog(QJsonObject payment);
QCoro::Task<void> openPaymentCardPrintDialog(QJsonObject payment);
QCoro::Task<void> openPaymentProofDialog(QJsonObject payment);
// The refund of an overpaid order from the shortcut column, opened on its refund step; true when it
// reported a refund.
QCoro::Task<bool> openOverpaidRefundDialog();
// The overpayment dialog on its choice between a refund and a coupon (the helper panel's refund tile);
// true when it reported a refund or a coupon.
QCoro::Task<bool> openRefundChoice();
