#pragma once
// The payment page ("/order-payments") in its two layouts over one OrderPaymentPageModel. The base
// makes the parts (bar, order card, payment list, amount buttons); the phone twin stacks them in one
// column with the new-payment button, the large twin puts the action column and the helper panel
// beside them. On a change of the model each part is made again only when what it shows changed (a
// payment changes the amounts and the list, seldom the bar or the card); the frame around the parts
// is made again only when the page changes its shape (a cart on hold, the right to add a payment).

#include <QJsonObject>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <tuple>
#include <utility>

class OrderPaymentPageModel;
class PaymentResume;
class QBoxLayout;
class QLabel;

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

    // Brings what the twin arranges up to the model; called on every change of the model.
    virtual void rebuild() = 0;
    // The parts in the slots of the twin's frame: each is made again only when what it shows changed.
    // A new frame has new, empty slots: forgetParts() before filling them.
    void forgetParts();
    void refreshBar();
    void refreshCard();
    // Under the list: the warning of credit notes made, and the notice of refunds still waiting for
    // their terminal.
    void refreshCouponWarning();
    // The amount buttons, made in the widget that holds the amounts' slot.
    QWidget* makeLeftToPayButton(bool phone, QWidget* parent);
    QWidget* makeAlreadyPaidButton(QWidget* parent);
    void runAction(const QJsonObject& payment, const QString& action);

    OrderPaymentPageModel* m_model;
    PaymentResume* m_list;
    QBoxLayout* m_barSlot = nullptr;
    QBoxLayout* m_cardSlot = nullptr;
    QBoxLayout* m_couponSlot = nullptr;
    // The amounts the amount buttons show (and, on the phone, whether a payment may be added).
    struct AmountFacts
    {
        std::optional<qint64> paid;
        std::optional<qint64> left;
        bool canAdd = false;
        bool operator==(const AmountFacts&) const = default;
    };
    std::optional<AmountFacts> m_amountsShown;

private:
    // The credit notes counted and the refund-waiting notice shown under the list.
    std::optional<std::tuple<qsizetype, QString, QString>> m_couponsShown;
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
    void refreshAmounts();

    QBoxLayout* m_column;
    QLabel* m_paid = nullptr;
    QBoxLayout* m_tileSlot = nullptr;
    QBoxLayout* m_amountsSlot = nullptr;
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
    // What decides the frame: the notice of a cart on hold, or the action column and the helper panel
    // (or the room it leaves without the right to add a payment).
    struct Frame
    {
        bool onHold = false;
        bool canAdd = false;
        bool operator==(const Frame&) const = default;
    };
    void buildFrame(const Frame& frame);
    void refreshAmounts();
    void refreshActionColumn();

    QBoxLayout* m_row;
    QWidget* m_helper = nullptr;
    std::optional<Frame> m_frame;
    QBoxLayout* m_amountsSlot = nullptr;
    QBoxLayout* m_actionSlot = nullptr;
    // The selected payment and its actions the column shows.
    std::optional<std::pair<QJsonObject, QStringList>> m_actionsShown;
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
