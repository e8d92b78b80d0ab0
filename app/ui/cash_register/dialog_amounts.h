#pragma once
// The check of the amounts, a row per mode, each opening the amount dialog of its mode; the float step
// ends it. It posts through the actions page's model and stays open until the server takes it: a
// refusal keeps the amounts and the observations for another try.

#include "domain/cash_register/cash_rules.h"
#include "ui/common/super_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <vector>

class QBoxLayout;
namespace cash {
class PaymentLocationActions;
}

class DialogPaymentStorageLocationAmounts : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogPaymentStorageLocationAmounts(cash::PaymentLocationActions* page, QWidget* parent = nullptr);

    const std::vector<cash::VerificationEntry>& entries() const { return m_entries; }
    // Sets what the amount dialog would hand back for the mode at `index`.
    void enter(int index, const QString& amount, const QJsonObject& details);
    bool busy() const { return m_busy; }
    // The observations typed in the last float step, kept while the post is refused.
    const QString& observations() const { return m_observations; }

private:
    void rebuildRows();
    void openEntry(int index);
    void validate();

    QPointer<cash::PaymentLocationActions> m_page;
    std::vector<cash::VerificationEntry> m_entries;
    QString m_observations;
    bool m_busy = false;
    QBoxLayout* m_rows = nullptr;
};
