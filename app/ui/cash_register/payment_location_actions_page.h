#pragma once
// The cash register actions page (large layout): the location shown with its total, a tile per payment
// mode and its movements; the cash drawer, the location drop-down, the check of the amounts and a
// movement to another location. Its state is `cash::PaymentLocationActions`.

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QTableView;
class PaymentStorageMovements;
namespace cash {
class PaymentLocationActions;
}

class SettingsPaymentLocationActionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationActionsPage(QWidget* parent = nullptr);
    ~SettingsPaymentLocationActionsPage() override;

    cash::PaymentLocationActions* model() const { return m_model; }
    PaymentStorageMovements* movements() const { return m_movements; }

private:
    void rebuild();
    QWidget* buildReady();
    void openVerification();
    void openMovement();

    cash::PaymentLocationActions* m_model = nullptr;
    PaymentStorageMovements* m_movements = nullptr;
    QBoxLayout* m_body = nullptr;
    QPointer<QTableView> m_grid;
};
