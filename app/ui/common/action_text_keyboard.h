#pragma once
// The strip above the on-screen keyboard that repeats the label and the current value of the field
// being typed, and the bar that shows it while that field has the focus.

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogLayer;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A strip 50 high: "LABEL : " in white 16, then the value in white 24 centred in the rest. A value
// wider than its room shows the stretch where the caret is, cut with "…": the end while typing at the
// end, the start when the caret is there.
class ActionTextKeyboard : public QWidget
{
    Q_OBJECT
public:
    explicit ActionTextKeyboard(const QString& label, QWidget* parent = nullptr);

    // The whole value, and the part of it the strip shows.
    QString value() const { return m_text; }
    QString shownValue() const;

public Q_SLOTS:
    // The caret at the end unless given (a position in `value`).
    void setValue(const QString& value, int caret = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QLabel* m_label;
    QLabel* m_value;
    QString m_text;
    int m_caret = -1;
};

// Shows an ActionTextKeyboard of a field's text (a line or a comment box) along the bottom of its
// window, above the on-screen keyboard, while the field has the focus; the window's dialogs stand in
// the room above it meanwhile, so that it hides none of their buttons. The window is the one the field
// is in when it gets the focus, so a field made before its dialog is placed still shows its bar over
// the right window. Desktops have no on-screen keyboard: the bar stays hidden unless the device says it
// has one.
class KeyboardActionBar : public QWidget
{
    Q_OBJECT
public:
    KeyboardActionBar(QLineEdit* field, const QString& label);
    KeyboardActionBar(QPlainTextEdit* field, const QString& label);
    ~KeyboardActionBar() override;

    // Whether this device types through an on-screen keyboard (terminals, phones, tablets).
    static void setOnScreenKeyboard(bool present);
    static bool hasOnScreenKeyboard();

    ActionTextKeyboard* strip() const { return m_strip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardActionBar(QWidget* field, const QString& label, const QString& text);
    void follow(bool focused);
    void place();
    // The window's dialogs back to the whole window's room.
    void releaseRoom();
    void moveToFieldWindow();

    // Held as a widget: the filter still sees it while its QLineEdit part is already destroyed.
    QPointer<QWidget> m_field;
    ActionTextKeyboard* m_strip;
    // The dialog layer kept above the strip while it shows.
    QPointer<DialogLayer> m_layer;
};

// The toolbar entry of a field: its bar, owned by the field's window.
KeyboardActionBar* keyboardActionsBuildItem(QLineEdit* field, const QString& label);
KeyboardActionBar* keyboardActionsBuildItem(QPlainTextEdit* field, const QString& label);

// A tap on `area` that no field or button takes (a label, a margin, the space between the fields)
// takes the focus away from the field being typed: the on-screen keyboard and the field's bar go.
void dismissKeyboardOnTapOutside(QWidget* area);
