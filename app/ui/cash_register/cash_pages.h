#pragma once
// The X ticket page (both layouts, the same parts arranged twice) and the close of day page (large).
// Their states are `cash::XTicketModel` and `cash::CloseDayModel`.

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QTableView;
namespace cash {
class XTicketModel;
class CloseDayModel;
} // namespace cash
namespace close_day {
class Orders;
class Payments;
} // namespace close_day

class SettingsPaymentLocationXTicketBase : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationXTicketBase(QWidget* parent = nullptr);
    cash::XTicketModel* model() const { return m_model; }

protected:
    struct Parts
    {
        QPushButton* dateBar;
        QCheckBox* own;
        QWidget* ownRow;
        QPushButton* print;
        QPushButton* pdfPayments;
        QPushButton* pdfSales;
    };
    const Parts& parts() const { return m_parts; }

private:
    void refresh();
    cash::XTicketModel* m_model = nullptr;
    Parts m_parts{};
};

namespace phone {
class SettingsPaymentLocationXTicket final : public SettingsPaymentLocationXTicketBase
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationXTicket(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class SettingsPaymentLocationXTicket final : public SettingsPaymentLocationXTicketBase
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationXTicket(QWidget* parent = nullptr);
};
} // namespace large

// The X ticket page of the device's layout.
QWidget* buildXTicketPage();

class SettingsPaymentLocationCloseDayPage final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPaymentLocationCloseDayPage(QWidget* parent = nullptr);
    ~SettingsPaymentLocationCloseDayPage() override;
    cash::CloseDayModel* model() const { return m_model; }
    // Opens the confirmation of the closing; its "Valider" locks the day.
    void confirmClose();

private:
    void rebuild();
    QWidget* buildOpen();

    cash::CloseDayModel* m_model = nullptr;
    close_day::Payments* m_payments = nullptr;
    close_day::Orders* m_orders = nullptr;
    QBoxLayout* m_body = nullptr;
    int m_tab = 0;
};
