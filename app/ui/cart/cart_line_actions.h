#pragma once
// The two views that act on one cart line: `CartLineActions`, the column the large order screens put
// beside the cart for the selected line, and `CartExpandedLine`, the line of the expanded cart (phone
// width) that opens on a tap to show its own controls. Both change the cart through the cart
// functions, which fire the events the cart panel rebuilds on.

#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <functional>

class CartLine;
class LineAction;
class QLabel;
class QAbstractButton;

struct CartLineActionsCallbacks
{
    std::function<void()> onRemove;
    std::function<void()> onQuantity; // before a raise and before a typed quantity
    std::function<void()> onDecrease;
    std::function<void()> onDuplicate;
};

// Typed counts of copies and quantities: "0" changes nothing, anything else is read as a number.
void duplicateCartLine(const QJsonObject& line, const QString& typed);
void setCartLineQuantity(const QJsonObject& line, const QString& typed);
// Whether a line can be duplicated (no room items, no slot).
bool cartLineCanBeDuplicated(const QJsonObject& line);

class CartLineActions : public QWidget
{
    Q_OBJECT
public:
    CartLineActions(const QJsonObject& line, CartLineActionsCallbacks callbacks, QWidget* parent = nullptr);

    // The line as the cart now holds it (same "__uuid"); the quantity shown follows it.
    void setLine(const QJsonObject& line);

private:
    QJsonObject m_line;
    CartLineActionsCallbacks m_callbacks;
    QAbstractButton* m_quantity = nullptr;
};

class CartExpandedLine : public QWidget
{
    Q_OBJECT
public:
    explicit CartExpandedLine(const QJsonObject& line, QWidget* parent = nullptr);

    void setLine(const QJsonObject& line);
    const QJsonObject& line() const { return m_line; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

private:
    QJsonObject m_line;
    bool m_open = false;
    CartLine* m_row = nullptr;
    QLabel* m_chevron = nullptr;
    QWidget* m_actions = nullptr;
    QWidget* m_quantityButtons = nullptr;
    QWidget* m_duplicate = nullptr;
};
