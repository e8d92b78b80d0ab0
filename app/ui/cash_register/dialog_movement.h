#pragma once
// A movement of money to another location: the form (day, destination, amount, mode, description),
// then its confirmation. It posts through the actions page's model and stays open until the server
// takes it: a refusal keeps what was typed for another try, and a movement whose answer never came is
// said to check (never failed), the confirmation kept for the retry that reads first.

#include "domain/cash_register/cash_rules.h"
#include "ui/common/super_dialog.h"

#include <QPointer>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
namespace cash {
class PaymentLocationActions;
}

class DialogPaymentStorageLocationMovement : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogPaymentStorageLocationMovement(cash::PaymentLocationActions* page, QWidget* parent = nullptr);

    const cash::MovementForm& form() const { return m_form; }
    // The picked day, as the date picker would give it.
    void pickDay(QDate day);
    bool busy() const { return m_busy; }

private:
    void showFirst();
    void showLast();
    void refreshValidate();
    void send();

    QPointer<cash::PaymentLocationActions> m_page;
    cash::MovementForm m_form;
    bool m_busy = false;
    QBoxLayout* m_body = nullptr;
    QLineEdit* m_date = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_toCheck = nullptr;
    QPushButton* m_confirm = nullptr;
};
