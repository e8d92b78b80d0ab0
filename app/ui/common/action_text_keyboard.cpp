#include "ui/common/action_text_keyboard.h"

#include "ui/common/dialog_layer.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {
constexpr int kStripHeight = 50;
bool g_onScreenKeyboard = false;

// What a line `width` wide shows of `text` with its caret at `caret` (-1: the end): the whole text
// when it fits; else the end when the caret is in it, "…" before; else its start, "…" after, when the
// caret is near it; else the text up to the caret, "…" before and after.
QString textAroundCaret(const QString& text, int caret, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    caret = caret < 0 ? int(text.size()) : std::min(caret, int(text.size()));
    const QString mark = QStringLiteral("…");
    // The end, when the caret is in it: what is typed last reads as it comes.
    const QString end = metrics.elidedText(text, Qt::ElideLeft, width);
    if (text.size() - (end.size() - 1) <= caret)
        return end;
    // The caret near the start: the start.
    if (metrics.horizontalAdvance(text.left(caret)) + metrics.horizontalAdvance(mark) <= width)
        return metrics.elidedText(text, Qt::ElideRight, width);
    // Further on: what comes before the caret, up to it.
    return metrics.elidedText(text.left(caret), Qt::ElideLeft, width - metrics.horizontalAdvance(mark)) + mark;
}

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
    // The rest of the strip, whatever the value's length: a long value is cut to it (refresh()).
    m_value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_value->setMinimumWidth(0);
    m_value->installEventFilter(this);
    setObjectName(QStringLiteral("actionTextKeyboard"));
    setFixedHeight(kStripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    setLayout(ui::hbox({m_label, {m_value, 1}}, {.margins = {15, 0, 0, 0}}));
}

QString ActionTextKeyboard::shownValue() const { return m_value->text(); }

void ActionTextKeyboard::setValue(const QString& value, int caret)
{
    // One line: a comment's line breaks read as spaces (one for one, the caret keeps its place).
    m_text = QString(value).replace(u'\n', u' ');
    m_caret = caret;
    refresh();
}

bool ActionTextKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_value && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void ActionTextKeyboard::refresh()
{
    m_value->setText(textAroundCaret(m_text, m_caret, m_value->fontMetrics(), m_value->contentsRect().width()));
}

KeyboardActionBar::KeyboardActionBar(QLineEdit* field, const QString& label)
    : KeyboardActionBar(static_cast<QWidget*>(field), label, field->text())
{
    const auto follow = [this, field] { m_strip->setValue(field->text(), field->cursorPosition()); };
    connect(field, &QLineEdit::textChanged, m_strip, follow);
    connect(field, &QLineEdit::cursorPositionChanged, m_strip, follow);
}

KeyboardActionBar::KeyboardActionBar(QPlainTextEdit* field, const QString& label)
    : KeyboardActionBar(static_cast<QWidget*>(field), label, field->toPlainText())
{
    const auto follow = [this, field] { m_strip->setValue(field->toPlainText(), field->textCursor().position()); };
    connect(field, &QPlainTextEdit::textChanged, m_strip, follow);
    connect(field, &QPlainTextEdit::cursorPositionChanged, m_strip, follow);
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

KeyboardActionBar::~KeyboardActionBar() { releaseRoom(); }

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
        releaseRoom();
    }
}

void KeyboardActionBar::releaseRoom()
{
    if (m_layer)
        m_layer->setBottomInset(0);
    m_layer = nullptr;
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
    // The dialogs stand above the strip (and the keyboard under it).
    if (DialogLayer* layer = DialogLayer::find(window); layer != m_layer) {
        releaseRoom();
        m_layer = layer;
    }
    if (m_layer)
        m_layer->setBottomInset(window->height() - y());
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
