#pragma once
// The grid of quantity buttons of the product wizards and line editors (and, next, the room slots and
// packages): one button per number of its range and a last "..." button that opens the manual entry.
// It keeps no quantity: the owner passes the current one (setValue) and hears the chosen one
// (`changed`).

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class ChoiceTile;
class QLabel;

struct QuantitySelectorOptions
{
    int value = 0;
    int crossAxisCount = 7;
    std::optional<int> maximum = 10;
    std::optional<int> minimum = 0;
    int firstValue = 0;
    int spacing = 10;
};

class QuantitySelector : public QWidget
{
    Q_OBJECT
public:
    explicit QuantitySelector(QuantitySelectorOptions options, QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Marks `value`: its button, or the "..." button (labelled with it) above 10.
    void setValue(int value);
    // The numbers offered, in order (the "..." button comes after them).
    const QList<int>& numbers() const { return m_numbers; }
    ChoiceTile* customButton() const { return m_custom; }

    // Opens the manual entry and completes with the typed quantity, or nothing when it was closed.
    static QCoro::Task<std::optional<int>> askCustomQuantity(QWidget* parent);

Q_SIGNALS:
    void changed(int quantity);

private:
    QList<int> m_numbers;
    QList<ChoiceTile*> m_tiles;
    ChoiceTile* m_custom = nullptr;
    int m_value = 0;
};

// The manual entry: the typed digits right-aligned over the keypad; the validate key hands them back.
class CustomQuantitySelector : public QWidget
{
    Q_OBJECT
public:
    explicit CustomQuantitySelector(QWidget* parent = nullptr);
    const QString& typed() const { return m_typed; }

Q_SIGNALS:
    void validated(const QString& quantity);

private:
    void show(const QString& typed);
    QString m_typed = QStringLiteral("0");
    QLabel* m_display = nullptr;
};

// The dialog around the manual entry ("cart.manual_quantity"); accepted with the typed text.
class CustomQuantityDialog : public SuperDialog
{
    Q_OBJECT
public:
    explicit CustomQuantityDialog(QWidget* parent = nullptr);
    const QString& typed() const { return m_typed; }

private:
    QString m_typed;
};
