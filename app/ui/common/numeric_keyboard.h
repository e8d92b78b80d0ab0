#pragma once
// The on-screen numeric keypad: 7-8-9, 4-5-6, 1-2-3, then "0" ["00"] "C", and an optional validation
// button across the full width. It keeps no typed value: each caller keeps its own text and decides
// what a key does to it.

#include "core/colors.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

struct NumericKeyboardOptions
{
    bool validation = false;
    std::optional<QString> validationLabel; // nothing: the translation of "order.receive"
    Argb validationColor = 0xFFFFFFFF;      // colour of the validation label
    bool doubleZero = false;
    bool sound = false;
    std::optional<QMargins> padding;
};

class NumericKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit NumericKeyboard(NumericKeyboardOptions options = {}, QWidget* parent = nullptr);

    // Whether the key sound was asked for and is on in the settings. The keypad plays nothing on key
    // presses either way; the cash step plays its own bip when a payment is added.
    bool soundEnabled() const { return m_soundEnabled; }

Q_SIGNALS:
    // "0" to "9" or "00".
    void keyPressed(const QString& key);
    void cleared();
    void validated();

private:
    QPushButton* key(const QString& text, const QString& objectName);

    NumericKeyboardOptions m_options;
    bool m_soundEnabled = false;
};
