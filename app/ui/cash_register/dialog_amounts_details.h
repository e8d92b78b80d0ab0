#pragma once
// The amount of one mode in the check: typed on a keypad or, for cash, counted on the
// `DetailCashKeyboard`.

#include "domain/cash_register/cash_rules.h"
#include "ui/common/super_dialog.h"

#include <QJsonObject>
#include <QString>

class DetailCashKeyboard;
class QBoxLayout;
class QLabel;

class DialogPaymentStorageLocationAmountsDetails : public SuperDialog
{
    Q_OBJECT
public:
    struct Answer
    {
        QString amount;
        QJsonObject details;
    };

    DialogPaymentStorageLocationAmountsDetails(const cash::VerificationEntry& entry, QWidget* parent = nullptr);
    const cash::ModeAmount& entry() const { return m_entry; }
    void press(const QString& key);
    void switchMode();
    DetailCashKeyboard* cashKeyboard() const { return m_cashKeys; }

signals:
    void answered(const DialogPaymentStorageLocationAmountsDetails::Answer& answer);

private:
    void rebuild();
    void refreshAmount();

    QString m_mode;
    cash::ModeAmount m_entry;
    QBoxLayout* m_keys = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_detailSide = nullptr;
    QLabel* m_manualSide = nullptr;
    DetailCashKeyboard* m_cashKeys = nullptr;
};
