#pragma once
// The phone layout's add-line page ("/order-add-lines"): the cart being filled and the catalogue
// under it, with the controls that validate or empty the cart. The page owns its `CartSave` and
// `ScanAddProduct` subscriptions. Its close control and its bin empty the cart box without
// `CartReset`; every other road leaves the cart to the next screen of the same order
// (`OrderCartHolder`): the order screen it goes back to after a coupon or a discount, or a push or a
// hand-over opening the order again.

#include "core/event_bus.h"
#include "domain/order/order_cart_holder.h"
#include "ui/catalogue/catalogue_taps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Cart;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The catalogue sheet: top bar following the cart box, the loader while an action runs, and (on an
// order open to changes) the cart and the catalogue area.
class BuildContentAddLine : public QWidget
{
    Q_OBJECT
public:
    // `onAction`: nothing to go back to the order, "package" with the product to open its sheet.
    using OnAction = std::function<void(std::optional<QString> action, QJsonObject record)>;
    explicit BuildContentAddLine(OnAction onAction, QWidget* parent = nullptr);

    bool actionInProgress() const { return m_actionInProgress; }
    // Shows the loader in place of everything (an action runs) or brings the sheet back.
    void setActionInProgress(bool running);
    QWidget* catalogueArea() const { return m_catalogueArea; }
    Cart* cart() const { return m_cart; }

private:
    void rebuildTopBar();
    void validate();
    void runCouponPick(GridTap what, QJsonObject record);

    OnAction m_onAction;
    bool m_actionInProgress = false;
    QJsonArray m_lines; // the cart as the top bar last read it
    bool m_expanded = true;
    QStackedWidget* m_stack;
    QWidget* m_sheet;
    QToolButton* m_close;
    QLabel* m_title;
    QPushButton* m_validate;
    QToolButton* m_trash;
    QWidget* m_middle;
    Cart* m_cart;
    QWidget* m_catalogueArea;
};

class OrderAddLinePage : public QWidget
{
    Q_OBJECT
public:
    explicit OrderAddLinePage(QWidget* parent = nullptr);
    ~OrderAddLinePage() override;

    BuildContentAddLine* content() const { return m_content; }

private:
    void onAction(std::optional<QString> action, QJsonObject record);

    BuildContentAddLine* m_content;
    std::vector<Subscription> m_subscriptions;
    OrderCartHolder m_cartHolder; // of the order current when the page opened
};

QWidget* buildOrderAddLinePage();
