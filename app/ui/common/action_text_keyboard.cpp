#include "ui/common/action_text_keyboard.h"

#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr int kStripHeight = 50;
bool g_onScreenKeyboard = false;
} // namespace

ActionTextKeyboard::ActionTextKeyboard(const QString& label, QWidget* parent) : QWidget(parent)
{
    m_label = ui::label(
        label.toUpper() + QStringLiteral(" : "), ui::TextRole::Body,
        {.objectName = QStringLiteral("actionTextLabel"), .pixelSize = 16, .wordWrap = false, .parent = this});
    m_value = ui::label(QString(), ui::TextRole::Body,
                        {.objectName = QStringLiteral("actionTextValue"),
                         .alignment = Qt::AlignCenter,
                         .pixelSize = 24,
                         .wordWrap = false,
                         .parent = this});
    setObjectName(QStringLiteral("actionTextKeyboard"));
    setFixedHeight(kStripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    setLayout(ui::hbox({m_label, {m_value, 1}}, {.margins = {15, 0, 0, 0}}));
}

QString ActionTextKeyboard::value() const { return m_value->text(); }

void ActionTextKeyboard::setValue(const QString& value)
{
    // One line: a comment's line breaks read as spaces.
    m_value->setText(QString(value).replace(u'\n', u' '));
}

KeyboardActionBar::KeyboardActionBar(QLineEdit* field, const QString& label)
    : KeyboardActionBar(static_cast<QWidget*>(field), label, field->text())
{
    connect(field, &QLineEdit::textChanged, m_strip, &ActionTextKeyboard::setValue);
}

KeyboardActionBar::KeyboardActionBar(QPlainTextEdit* field, const QString& label)
    : KeyboardActionBar(static_cast<QWidget*>(field), label, field->toPlainText())
{
    connect(field, &QPlainTextEdit::textChanged, m_strip, [this, field] { m_strip->setValue(field->toPlainText()); });
}

KeyboardActionBar::KeyboardActionBar(QWidget* field, const QString& label, const QString& text)
    : QWidget(field->window()), m_field(field)
{
    m_strip = new ActionTextKeyboard(label, this);
    m_strip->setValue(text);
    setObjectName(QStringLiteral("keyboardActionBar"));
    // The strip belongs to the focused field, which may sit in a dialog: the window's dialog layer
    // keeps it over the dialogs, as it keeps the banners.
    setProperty("overDialogs", true);
    // Grey 800, from the style sheet's QWidget#keyboardActionBar.
    setAttribute(Qt::WA_StyledBackground);
    hide();

    setLayout(ui::hbox({m_strip}));

    connect(field, &QObject::destroyed, this, &QObject::deleteLater);
    field->installEventFilter(this);
    parentWidget()->installEventFilter(this);
}

void KeyboardActionBar::setOnScreenKeyboard(bool present) { g_onScreenKeyboard = present; }
bool KeyboardActionBar::hasOnScreenKeyboard() { return g_onScreenKeyboard; }

bool KeyboardActionBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        follow(event->type() == QEvent::FocusIn);
    else if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void KeyboardActionBar::moveToFieldWindow()
{
    QWidget* window = m_field ? m_field->window() : nullptr;
    if (!window || window == parentWidget())
        return;
    // The field keeps this filter: it tells the focus.
    if (parentWidget() && parentWidget() != m_field)
        parentWidget()->removeEventFilter(this);
    setParent(window);
    window->installEventFilter(this);
}

void KeyboardActionBar::follow(bool focused)
{
    if (focused && g_onScreenKeyboard) {
        moveToFieldWindow();
        place();
        show();
        raise();
    } else {
        hide();
    }
}

void KeyboardActionBar::place()
{
    QWidget* window = parentWidget();
    int bottom = window->height();
    // Sit on top of the keyboard when the system tells where it is.
    const QInputMethod* input = QGuiApplication::inputMethod();
    const QRectF keyboard = input ? input->keyboardRectangle() : QRectF();
    if (input && input->isVisible() && keyboard.isValid())
        bottom = qMin(bottom, window->mapFromGlobal(keyboard.topLeft().toPoint()).y());
    setGeometry(0, bottom - kStripHeight, window->width(), kStripHeight);
}

KeyboardActionBar* keyboardActionsBuildItem(QLineEdit* field, const QString& label)
{
    return new KeyboardActionBar(field, label);
}

KeyboardActionBar* keyboardActionsBuildItem(QPlainTextEdit* field, const QString& label)
{
    return new KeyboardActionBar(field, label);
}

namespace {

// Hides the system's keyboard when the area takes the focus from a field.
class KeyboardDismisser final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (QInputMethod* input = QGuiApplication::inputMethod())
                input->hide();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void dismissKeyboardOnTapOutside(QWidget* area)
{
    // A press that no child takes gives the focus to the nearest widget that takes it on a click: the
    // area itself, which holds no text.
    area->setFocusPolicy(Qt::ClickFocus);
    area->installEventFilter(new KeyboardDismisser(area));
}
