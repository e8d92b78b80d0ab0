#pragma once
// Choosing how to pay: the grid of the modes allowed on the till, the phone's add-payment sheet (the
// grid, then the chosen mode's panel), and the phone's choice sheet that leads to it.

#include <QJsonObject>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QStackedWidget;

// The allowed modes ("pos_allowed" true) in list order; with `withCashback` and a credit-card mode
// among them, one more "CASHBACK" tile (large-layout models only: not an A920, not "MOBILE"). The tiles
// stand `columns` per row, 10 px apart, each 1.618 times as wide as high, at any width.
class OrderPaymentModesGrid : public QWidget
{
    Q_OBJECT
public:
    OrderPaymentModesGrid(int columns, std::function<void(QJsonObject mode, bool cashback)> onModeSelected,
                          QWidget* parent = nullptr);
    // The tiles per row, whatever the grid's width.
    int columns() const;
    // Whether this device's model shows the cashback tile.
    static bool modelShowsCashback();
};

// The panel of a mode: cash, the culture pass, any other mode; nothing for a mode without reference.
QWidget* buildPaymentMode(const QJsonObject& mode, const QString& amount, std::function<void()> onPaid,
                          std::function<void()> onBack);

class BuildBottomSheetContentAddPayment : public QWidget
{
    Q_OBJECT
public:
    explicit BuildBottomSheetContentAddPayment(std::function<void()> onDone, QWidget* parent = nullptr);
    void selectMode(const QJsonObject& mode);
    void clearSelection();

private:
    void rebuild();

    std::function<void()> m_onDone;
    QJsonObject m_selected;
    QWidget* m_body = nullptr;
};

// The content of the phone's choice sheet: the card shortcut and the roads. Answers the road tapped
// ("payments", "shares", "lines", "calculator") and closes its sheet.
class PaymentChoiceSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentChoiceSheet(QWidget* parent = nullptr);

Q_SIGNALS:
    void answered(const QString& road);
};

// The phone's choice sheet and the road chosen in it. Completes when the road's sheet has closed.
QCoro::Task<void> processPaymentChoice();
