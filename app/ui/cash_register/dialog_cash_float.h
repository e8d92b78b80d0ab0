#pragma once
// The check's cash float step: the float adjustment, then the observations.

#include "domain/cash_register/cash_rules.h"
#include "ui/common/super_dialog.h"

#include <QString>

#include <vector>

class QBoxLayout;
class QPlainTextEdit;

class DialogPaymentStorageLocationCashFloat : public SuperDialog
{
    Q_OBJECT
public:
    DialogPaymentStorageLocationCashFloat(const std::vector<cash::VerificationEntry>& entries,
                                          QWidget* parent = nullptr);
    bool onFloatStep() const { return m_floatStep; }
    QPlainTextEdit* comment() const { return m_comment; }

signals:
    void answered(const QString& observations);

private:
    void showStep();
    cash::FloatAdjustment m_adjustment;
    bool m_floatStep = false;
    QBoxLayout* m_body = nullptr;
    QPlainTextEdit* m_comment = nullptr;
};
