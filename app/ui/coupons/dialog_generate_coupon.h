#pragma once
// The two coupon dialogs of an overpaid order, on every device model:
// - `OrderDialogGenerateCoupon`: a credit coupon of the whole excess, sent to the e-mail typed; it
//   closes, hands the coupon to the domain (createCreditCoupon) and the order screen opens afresh. On
//   an order that is not overpaid (reached through the warning of credits already made), or whose
//   excess is on its way back by a refund waiting for its terminal, it offers nothing and says why;
// - `OrderDialogGenerateFreeCoupon`: the amount chosen on a keypad (starting from the excess, bounded
//   by it: nothing passes on an order that is not overpaid); it hands the coupon body to `onValidate`
//   and stays open (the overpayment dialog's coupon step posts it).
// `notOverpaidNotice` is what the credit dialog and the overpayment dialog say on an order that is not
// overpaid.

#include "domain/coupons/credit_coupons.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

#include <functional>

class QLabel;
class QLineEdit;
class NumericKeyboard;

// That no credit is given, the order not being overpaid or its excess on its way back (the
// "couponText" label), with the refunds still waiting for their terminal ("refundWaitingNotice") and
// the credits already made for it, if any.
QWidget* notOverpaidNotice(const CouponContext& context);

class OrderDialogGenerateCoupon final : public SuperDialog
{
    Q_OBJECT
public:
    explicit OrderDialogGenerateCoupon(QWidget* parent = nullptr);

    // Fetches the order, opens the dialog on what it then holds and, once it closed on a validated
    // coupon, creates it (`createCreditCoupon`); when the order changed since the dialog showed it,
    // nothing is made and the dialog opens again on the order as it stands. Completes at the end.
    static QCoro::Task<void> present();

private:
    OrderDialogGenerateCoupon(QLineEdit* email, CouponContext context, QWidget* parent);
    void validate();

    QLineEdit* m_email;
    CouponContext m_context;
    QJsonObject m_body; // the coupon validated, handed to `present` as the dialog closes
};

class OrderDialogGenerateFreeCoupon final : public SuperDialog
{
    Q_OBJECT
public:
    explicit OrderDialogGenerateFreeCoupon(std::function<void(QJsonObject)> onValidate, QWidget* parent = nullptr);

    const QString& currentAmount() const { return m_amount; }
    const QString& currentDisplayAmount() const { return m_display; }
    // The e-mail field's text; set again when the step is made anew on a changed order.
    QString email() const;
    void setEmail(const QString& email);

    void pressKey(const QString& key);
    void clearAmount();
    void validate();

private:
    struct Parts
    {
        QWidget* content;
        QLineEdit* email;
        QLabel* amount;
        NumericKeyboard* keypad;
    };
    static Parts makeParts(const CouponContext& context);
    OrderDialogGenerateFreeCoupon(Parts parts, CouponContext context, std::function<void(QJsonObject)> onValidate,
                                  QWidget* parent);
    void refresh();

    Parts m_parts;
    CouponContext m_context;
    std::function<void(QJsonObject)> m_onValidate;
    QString m_amount;
    QString m_display;
};
