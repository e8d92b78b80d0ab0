#pragma once
// The top bar of the screens that work on the current order, in the two layouts (phone::OrderAppNav,
// large::OrderAppNav): the navigation buttons, the switch between the order and its payment, and the
// order's actions, most of them in a menu built each time it opens. What the bar reads of the order
// (the order itself, the terminals, the comment mark) is read once, when the bar is made; the placing
// screen hands it fresh inputs with setInputs() when it rebuilds.

#include "core/colors.h"
#include "domain/orders/order_app_nav_rules.h"
#include "ui/nav/app_nav_bar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QMenu;
class QPushButton;
class NavIconButton;

struct OrderAppNavInputs
{
    QString pageName = QStringLiteral("order"); // "order" or "order-payments"
    qint64 amountLeftToPay = 0;                 // cents; the payment screen passes 0
    bool canRemoveOrder = false;
    bool isPublicCart = false;
    bool hasOrder = false;
};

// The inputs a current-order screen passes, read from the order and payments boxes now: "leftToPay",
// an order that may be removed (and the right to edit orders; on large screens not a waiting public
// cart), the public cart, whether there is an order.
OrderAppNavInputs orderAppNavInputsFromBoxes(bool large, const QString& pageName = QStringLiteral("order"));

class OrderAppNavBase : public AppNavBar
{
    Q_OBJECT
public:
    const OrderAppNavInputs& inputs() const { return m_inputs; }
    // Builds the bar again for these inputs (the state read at creation stays); a bar that would come
    // out the same (same inputs, invoices, settings, rights and route) is kept as it is.
    void setInputs(const OrderAppNavInputs& inputs);
    // As setInputs(), and reads the order and the terminals again as a bar made now would: the bar
    // is then the one a new bar would be, kept when it would come out the same.
    void refresh(const OrderAppNavInputs& inputs);

    // The entries the menu shows when opened now.
    QList<OrderAppNavMenuEntry> menuEntries() const;
    // Opens the action menu (built now) under its button; the menu shown last, or nullptr.
    void openMenu();
    QMenu* menu() const { return m_menu; }
    // Runs the action of a menu entry's value; any other value does nothing.
    void choose(const QString& value);

    // The order the actions work on (the phone layout's map read at creation, the large layout's
    // current order).
    const QJsonObject& order() const { return m_order; }
    bool hasComment() const { return m_hasComment; }

protected:
    OrderAppNavBase(bool large, OrderAppNavInputs inputs, QWidget* parent);
    void rebuild();
    // The large layout's invoice button.
    void runInvoiceAction();

private:
    // What rebuild() reads (of the amount, only whether something is owed: the receipt button's
    // colour; the menu reads the inputs when it opens): the bar is the same while these are.
    struct Shown
    {
        QString pageName;
        bool owed = false;
        bool isPublicCart = false;
        bool hasOrder = false;
        QString route;
        qsizetype invoices = 0;
        bool live = false;
        bool addOrder = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void readBoxes();
    void clearBar();
    QWidget* receiptOrSingleButton();
    // Takes a change of what is owed on the receipt button as it stands, when nothing else the bar
    // shows changed; false when the bar must be made again.
    bool recolourReceipt();
    Argb receiptColor() const;
    void confirmRemoval();

    bool m_large;
    OrderAppNavInputs m_inputs;
    QJsonObject m_order;
    QJsonArray m_terminals;
    bool m_terminalsPresent = false;
    bool m_hasComment = false;
    QMenu* m_menu = nullptr;
    NavIconButton* m_menuButton = nullptr;
    QPushButton* m_receiptButton = nullptr;
    Shown m_shown;
};

namespace phone {
class OrderAppNav final : public OrderAppNavBase
{
    Q_OBJECT
public:
    // Reads its inputs from the boxes.
    explicit OrderAppNav(QWidget* parent = nullptr);
    OrderAppNav(OrderAppNavInputs inputs, QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class OrderAppNav final : public OrderAppNavBase
{
    Q_OBJECT
public:
    explicit OrderAppNav(QWidget* parent = nullptr);
    OrderAppNav(OrderAppNavInputs inputs, QWidget* parent = nullptr);
};
} // namespace large
