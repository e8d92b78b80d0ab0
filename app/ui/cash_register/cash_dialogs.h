#pragma once
// The cash register's dialogs: a movement to another location, the check of the amounts (a row per
// mode), the amount of one mode (typed, or cash counted on `DetailCashKeyboard`), and the cash float
// step. The movement and the check post through the actions page's model and stay open until the
// server takes them: a refusal keeps what was typed for another try.

#include "domain/cash_register/cash_rules.h"
#include "ui/common/super_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
    QPushButton* m_confirm = nullptr;
};

// The counting keyboard: a row per denomination (label, minus, count, plus) and "C".
class DetailCashKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit DetailCashKeyboard(const QJsonObject& counts, QWidget* parent = nullptr);
    const QJsonObject& counts() const { return m_counts; }
    void step(const QString& key, int delta);
    void setCount(const QString& key, int count);
    void clear();

signals:
    void countsChanged(const QString& key, const QJsonObject& counts);
    void cleared();

private:
    void refresh();
    QJsonObject m_counts;
    std::vector<std::pair<QString, QPushButton*>> m_countButtons;
};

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
