#pragma once
// The views of the equal-shares tool over SharesModel and SharesDrawerModel (domain/split): the input
// (base, number of shares, estimate) and the drawer listing the computed shares, paid through
// `FreeAmount`. The large drawer shows the list beside the modes grid; the phone drawer shows the list,
// then the payment of the selection. Both drawers have their shares follow every read of the order
// after the first (but while a panel records its payment): money taken elsewhere marks shares paid and
// no share passes the rest.

#include <QList>
#include <QListView>
#include <QWidget>

#include <functional>

class ButtonValidateAmount;
class FreeAmount;
class QLabel;
class QPushButton;
class QStackedWidget;
class SharesDrawerModel;
class SharesModel;
struct ToolPayment;

// Equal shares of the total or of what is left; `onShares` gets the share amounts (cents) computed.
// It refreshes its amounts after a recorded payment (PaymentAdd) and nothing more: the payment page
// runs the after-payment job for that event itself.
class Shares : public QWidget
{
    Q_OBJECT
public:
    explicit Shares(std::function<void(QList<qint64> shares)> onShares, QWidget* parent = nullptr);

    SharesModel* model() const { return m_model; }

private:
    void refresh();

    std::function<void(QList<qint64>)> m_onShares;
    SharesModel* m_model;
    QPushButton* m_totalTile;
    QPushButton* m_leftTile;
    QLabel* m_estimate;
    QLabel* m_count;
    ButtonValidateAmount* m_validate;
};

// The list of computed shares: one painted row per share (a checkbox and the amount; a paid share
// dimmed without a checkbox, a selected one on grey). A tap toggles the share in the selection.
class ShareList : public QListView
{
    Q_OBJECT
public:
    explicit ShareList(SharesDrawerModel* model, QWidget* parent = nullptr);
    SharesDrawerModel* drawerModel() const { return m_model; }

private:
    SharesDrawerModel* m_model;
};

namespace large {
// The shares computed, each paid in any mode, in one view: the list beside a `FreeAmount` holding the
// selection's amount. `onAllPaid` runs once every share is paid.
class SharesDrawer : public QWidget
{
    Q_OBJECT
public:
    SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent = nullptr);

    SharesDrawerModel* model() const { return m_model; }

private:
    void handOverSelection();

    std::function<void()> m_onAllPaid;
    SharesDrawerModel* m_model;
    FreeAmount* m_freeAmount;
    QLabel* m_status;
    QLabel* m_refusal;
};
} // namespace large

namespace phone {
// The shares computed in two steps: the list with a validate button, then the payment of the selection.
class SharesDrawer : public QWidget
{
    Q_OBJECT
public:
    SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent = nullptr);

    SharesDrawerModel* model() const { return m_model; }

private:
    void refresh();
    void showPayment(const ToolPayment& handed);

    std::function<void()> m_onAllPaid;
    SharesDrawerModel* m_model;
    QStackedWidget* m_steps;
    QWidget* m_capture;
    QWidget* m_payment;
    ButtonValidateAmount* m_validate;
};
} // namespace phone
