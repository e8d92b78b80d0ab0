#pragma once
// The scanned coupon and gift voucher dialogs, and the coupon code entry. The scanned ones show whether
// the record can still be used, its date, uses and value, and offer to apply it where an order screen
// is there to do it: applying closes the dialog and fires `DialogScanAddVoucher` with the reference.
// The code entry answers the text as typed; `openCouponFree` puts it on the order.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

#include <functional>
#include <optional>

class QLineEdit;

class DialogCouponScan final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogCouponScan(QJsonObject coupon, QWidget* parent = nullptr);

    bool couponIsAvailable() const { return m_available; }

    // Opens it for `coupon` and completes when it has closed.
    static QCoro::Task<void> present(QJsonObject coupon);

private:
    DialogCouponScan(QWidget* content, QJsonObject coupon, bool available, QWidget* parent);
    QJsonObject m_coupon;
    bool m_available;
};

class DialogVoucherScan final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogVoucherScan(QJsonObject giftVoucher, QWidget* parent = nullptr);

    bool voucherIsAvailable() const { return m_available; }

    static QCoro::Task<void> present(QJsonObject giftVoucher);

private:
    DialogVoucherScan(QWidget* content, QJsonObject voucher, bool available, QWidget* parent);
    QJsonObject m_voucher;
    bool m_available;
};

class DialogCouponFree final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogCouponFree(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }

    // The code as typed (empty too) once validated; nothing when closed.
    static QCoro::Task<std::optional<QString>> ask();

private:
    DialogCouponFree(QLineEdit* field, QWidget* parent);
    QLineEdit* m_field;
};

// The code entry, then the code on the current order: `onSuccess` when it took it, else one red banner.
// False when the entry was closed without a code.
QCoro::Task<bool> openCouponFree(std::function<void()> onSuccess);
