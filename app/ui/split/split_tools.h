#pragma once
// The views of the calculation tools over their layout-free models (app/domain/split): equal shares and
// the drawer listing them, pay by lines, and the calculator. Each ends in a `FreeAmount` that records the
// payment; the helper panel (large) and the phone's choice sheet host them.

#include <QList>
#include <QWidget>

#include <functional>

// Equal shares of the total or of what is left; `onShares` gets the share amounts (cents) computed.
class Shares : public QWidget
{
    Q_OBJECT
public:
    explicit Shares(std::function<void(QList<qint64> shares)> onShares, QWidget* parent = nullptr);
};

namespace large {
// The shares computed, each paid in any mode, in one view; `onAllPaid` runs once every share is paid.
class SharesDrawer : public QWidget
{
    Q_OBJECT
public:
    SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent = nullptr);
};
} // namespace large

namespace phone {
// The shares computed: the list, then the chosen share's payment.
class SharesDrawer : public QWidget
{
    Q_OBJECT
public:
    SharesDrawer(QList<qint64> shares, std::function<void()> onAllPaid, QWidget* parent = nullptr);
};
} // namespace phone

// Pay by lines: the unit rows of the order, ticked, paid with the lines they settle.
class Lines : public QWidget
{
    Q_OBJECT
public:
    explicit Lines(QWidget* parent = nullptr);
};

// The four-operation calculator whose result is paid.
class Calculator : public QWidget
{
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr);
};
