#pragma once
// The parts both layouts of the PIN login screen share: the state, the account grid, the masked code,
// the keypad (digits and "C" only) and the version text in the bottom-right corner. Each layout only
// arranges them.

#include <QWidget>

class AccountGrid;
class LoginPageState;
class NumericKeyboard;
class QLabel;

class LoginPageBase : public QWidget
{
    Q_OBJECT
public:
    LoginPageState* state() const { return m_state; }

protected:
    // `gridColumns`: one on the phone, two on the large screen; `codePixelSize`: the masked code.
    LoginPageBase(int gridColumns, int codePixelSize, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;
    // A desktop's keyboard works like the keypad: digits, Escape for "C", Backspace for the last digit.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    AccountGrid* grid() const { return m_grid; }
    QLabel* codeLabel() const { return m_code; }
    NumericKeyboard* keyboard() const { return m_keyboard; }

private:
    void refresh();
    void placeVersion();

    LoginPageState* m_state;
    AccountGrid* m_grid;
    QLabel* m_code;
    NumericKeyboard* m_keyboard;
    QLabel* m_version;
};
