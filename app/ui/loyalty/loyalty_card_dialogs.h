#pragma once
// The dialogs of one loyalty card: the scanned card (its holder and points, mirrored on the customer
// display while it is open; apply, convert or remove) and the conversion of its points into a coupon.
// Each answers the chosen action; its controller acts once the dialog has closed and the customer
// display is back on its own screen, whichever way the dialog was closed.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

class QCheckBox;

// The scanned card dialog's answer.
enum class LoyaltyCardAction { Apply, Convert, Remove };

class DialogLoyaltyCardScan : public SuperDialog
{
    Q_OBJECT
public:
    DialogLoyaltyCardScan(QJsonObject card, bool canAdd, bool canRemove, QWidget* parent = nullptr);

Q_SIGNALS:
    void answered(const LoyaltyCardAction& action);
};

class DialogLoyaltyCardConvert : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogLoyaltyCardConvert(const QJsonObject& card, QWidget* parent = nullptr);

    // Whether the new coupon goes on the current order; on at each opening.
    bool applyVoucher() const;

Q_SIGNALS:
    void answered(const bool& applyVoucher);

private:
    QCheckBox* m_switch = nullptr;
};

class LoyaltyCardScanDialogController
{
public:
    // options: "can_add" (true when absent), "can_remove" (false when absent). Opens on the large and
    // phone layouts only.
    static QCoro::Task<void> render(QJsonObject card, QJsonObject options);
};

class LoyaltyCardConvertDialogController
{
public:
    static QCoro::Task<void> render(QJsonObject card);
};
