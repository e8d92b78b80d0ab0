#pragma once
// The payment page ("/order-payments") in its two layouts over one OrderPaymentPageModel. The base
// makes the parts (bar, order card, payment list, amount buttons) and rebuilds them when the model
// changes; the phone twin stacks them in one column with the new-payment button, the large twin puts
// the action column and the helper panel beside them.

#include <QWidget>

class OrderPaymentPageModel;
class PaymentResume;
class QBoxLayout;
class QJsonObject;

class OrderPaymentPageBase : public QWidget
{
    Q_OBJECT
public:
    OrderPaymentPageModel* model() const { return m_model; }
    PaymentResume* paymentList() const { return m_list; }

protected:
    explicit OrderPaymentPageBase(bool large, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Rebuilds what the twin arranges; called on every change of the model.
    virtual void rebuild() = 0;
    QWidget* makeBar();
    QWidget* makeCard();
    QWidget* makeLeftToPayButton(bool phone);
    QWidget* makeAlreadyPaidButton();
    QWidget* makeCouponWarning();
    void runAction(const QJsonObject& payment, const QString& action);

    OrderPaymentPageModel* m_model;
    PaymentResume* m_list;
};

namespace phone {
class OrderPaymentPage : public OrderPaymentPageBase
{
    Q_OBJECT
public:
    explicit OrderPaymentPage(QWidget* parent = nullptr);

protected:
    void rebuild() override;

private:
    QBoxLayout* m_column;
};
} // namespace phone

namespace large {
class OrderPaymentPage : public OrderPaymentPageBase
{
    Q_OBJECT
public:
    explicit OrderPaymentPage(QWidget* parent = nullptr);

protected:
    void rebuild() override;

private:
    QWidget* actionColumn();
    QBoxLayout* m_row;
    QWidget* m_helper = nullptr;
};
} // namespace large

class OrderPaymentPageController
{
public:
    static QWidget* render();
};

// The page's dialogs as the ui provides them.
struct PaymentPageDialogs;
PaymentPageDialogs paymentPageDialogs();
