#pragma once
// The on-screen numeric keypad: 7-8-9, 4-5-6, 1-2-3, then "0" ["00"] "C", and an optional validation
// button across the full width. It keeps no typed value: each caller keeps its own text and decides
// what a key does to it.
//
// A keyboard's keys work too while the keypad is shown: digits (main row and number pad) press the
// digit, Backspace erases (clears when nobody listens to erased()), Delete clears, Enter validates when
// the keypad has its validation key. The decimal separators are taken and do nothing: amounts are
// typed in cents, so "12.50" and "1250" read the same. The keys are heard on the keypad's dialog (or
// sheet), so they work wherever the focus is in it, a text field excepted; a page reads its own.

#include "core/colors.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QKeyEvent;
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
    // Backspace on a keyboard.
    void erased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool physicalKey(const QKeyEvent& event);

    QPushButton* key(const QString& text, const QString& objectName);

    NumericKeyboardOptions m_options;
    bool m_soundEnabled = false;
    QPointer<QWidget> m_keyHost;
};
