#pragma once
// The large order screens: "/order" (the current order or the cart on the left, the selected line's
// actions, the catalogue and the shortcuts) and "/order-create" (a new order built from the cart).
// Both are thin views over an OrderScreenModel; each region redraws on its own signal.

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

class Cart;
class LayoutWall;
class OrderResumeBottomButton;
class OrderResumeDetails;
class OrderScreenModel;
class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace large {

class OrderPage : public QWidget
{
    Q_OBJECT
public:
    explicit OrderPage(QWidget* parent = nullptr);
    ~OrderPage() override;

    OrderScreenModel* model() const { return m_model; }

private:
    void buildRegions();
    void onOrderChanged();
    void onRegionsChanged();
    void onSelectionChanged();
    void refreshCartButton();
    void refreshCard();
    void refreshFoot();
    void refreshActionColumn();

    OrderScreenModel* m_model = nullptr;
    bool m_editable = false;
    QWidget* m_regions = nullptr;
    LayoutWall* m_leftWall = nullptr;
    QStackedWidget* m_left = nullptr;
    Cart* m_cart = nullptr;
    QWidget* m_orderColumn = nullptr;
    QBoxLayout* m_cardSlot = nullptr;
    QPushButton* m_cartButton = nullptr;
    QStackedWidget* m_linesOrLoader = nullptr;
    OrderResumeDetails* m_details = nullptr;
    QWidget* m_foot = nullptr;
    QBoxLayout* m_footSlot = nullptr;
    // What the foot's buttons show; the foot is made again only when it changes.
    struct FootFacts
    {
        bool hasOrder = false;
        bool notPrinted = false;
        qsizetype coupons = 0;
        std::optional<qint64> paid; // nothing: not known
        std::optional<qint64> left;
        QString toCheck; // the word for its card payments and refunds to check
        bool operator==(const FootFacts&) const = default;
    };
    std::optional<FootFacts> m_footShown;
    // The foot's amounts, while it shows them.
    QPointer<OrderResumeBottomButton> m_alreadyPaidButton;
    QPointer<OrderResumeBottomButton> m_leftToPayButton;
    QWidget* m_lock = nullptr;
    QWidget* m_actionColumn = nullptr;
    QBoxLayout* m_actionSlot = nullptr;
    QWidget* m_catalogue = nullptr;
    QWidget* m_shortcuts = nullptr;
};

class CreateOrderPage : public QWidget
{
    Q_OBJECT
public:
    explicit CreateOrderPage(QWidget* parent = nullptr);
    ~CreateOrderPage() override;

    OrderScreenModel* model() const { return m_model; }

private:
    void onRegionsChanged();
    void refreshActionColumn();

    OrderScreenModel* m_model = nullptr;
    QStackedWidget* m_left = nullptr;
    Cart* m_cart = nullptr;
    QWidget* m_actionColumn = nullptr;
    QBoxLayout* m_actionSlot = nullptr;
    QWidget* m_catalogue = nullptr;
    QWidget* m_shortcuts = nullptr;
};

// The order screen's shortcut column, acting on `model`.
QWidget* createOrderShortcuts(OrderScreenModel* model, QWidget* parent);

} // namespace large
