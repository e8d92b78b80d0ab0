#include "ui/common/numeric_keyboard.h"

#include "core/i18n.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>

namespace {

bool buttonSoundSetting()
{
    try {
        return settings::buttonSoundEnabled();
    } catch (const StoreError&) {
        return false; // no store yet (a keypad shown before the boxes are open)
    }
}

} // namespace

NumericKeyboard::NumericKeyboard(NumericKeyboardOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("numericKeyboard"));
    // The keypad plays nothing on key presses: the bip belongs to the cash step's validation
    // (playCashBip), whose player loads the sound when first asked. Only the decision is kept here.
    m_soundEnabled = m_options.sound && buttonSoundSetting();

    QList<QPushButton*> digits;
    for (const char* d : {"7", "8", "9", "4", "5", "6", "1", "2", "3"})
        digits.append(key(QString::fromLatin1(d), QStringLiteral("key_") + QLatin1String(d)));
    QPushButton* zero = key(QStringLiteral("0"), QStringLiteral("key_0"));
    QPushButton* doubleZero = m_options.doubleZero ? key(QStringLiteral("00"), QStringLiteral("key_00")) : nullptr;
    QPushButton* clear = key(QStringLiteral("C"), QStringLiteral("key_C"));
    QPushButton* validate = nullptr;
    if (m_options.validation)
        validate = key(m_options.validationLabel.value_or(i18n(QStringLiteral("order.receive"))),
                       QStringLiteral("validateKey"));

    // The keys' look is the style sheet's "NumericKeyboard QPushButton": the margin belongs to each
    // key, as its share of the row does, so "0" over two shares lines up with the two keys above it.
    // Only the validation label's colour is the caller's.
    if (validate)
        validate->setStyleSheet(theme::textColorSheet(m_options.validationColor));

    // "0" spans two columns only when nothing else shares its row with "C".
    const int zeroShare = (!doubleZero && !validate) ? 2 : 1;
    const ui::BoxOptions row{};
    auto named = [](QBoxLayout* layout, const char* name) {
        layout->setObjectName(QLatin1String(name));
        return layout;
    };
    setLayout(ui::vbox(
        {
            ui::stretch(),
            named(ui::hbox({{digits[0], 1}, {digits[1], 1}, {digits[2], 1}}, row), "keypadRow1"),
            named(ui::hbox({{digits[3], 1}, {digits[4], 1}, {digits[5], 1}}, row), "keypadRow2"),
            named(ui::hbox({{digits[6], 1}, {digits[7], 1}, {digits[8], 1}}, row), "keypadRow3"),
            named(ui::hbox({{zero, zeroShare}, {doubleZero, 1}, {clear, 1}}, row), "keypadRow4"),
            validate ? ui::Item(named(ui::hbox({{validate, 1}}, row), "keypadRow5")) : ui::space(0),
            ui::stretch(),
        },
        {.margins = m_options.padding.value_or(QMargins())}));

    for (QPushButton* button : digits)
        connect(button, &QPushButton::clicked, this, [this, text = button->text()] { Q_EMIT keyPressed(text); });
    connect(zero, &QPushButton::clicked, this, [this] { Q_EMIT keyPressed(QStringLiteral("0")); });
    if (doubleZero)
        connect(doubleZero, &QPushButton::clicked, this, [this] { Q_EMIT keyPressed(QStringLiteral("00")); });
    connect(clear, &QPushButton::clicked, this, &NumericKeyboard::cleared);
    if (validate)
        connect(validate, &QPushButton::clicked, this, &NumericKeyboard::validated);
}

QPushButton* NumericKeyboard::key(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Keys live inside dialogs: Enter in a field must not press one of them.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

void NumericKeyboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keys typed anywhere in the keypad's dialog (or sheet) reach that widget when no field took
    // them; the keypad listens there. Found at show time: a dialog's content is made before it is put
    // in its frame. A page reads its own keys (the login page does).
    QWidget* host = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QDialog*>(w) || qobject_cast<BottomSheet*>(w)) {
            host = w;
            break;
        }
    if (host == m_keyHost)
        return;
    if (m_keyHost)
        m_keyHost->removeEventFilter(this);
    m_keyHost = host;
    if (host)
        host->installEventFilter(this);
}

bool NumericKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_keyHost && event->type() == QEvent::KeyPress && isVisible() && isEnabled())
        return physicalKey(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool NumericKeyboard::physicalKey(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        Q_EMIT keyPressed(QString(QChar(u'0' + (key - Qt::Key_0))));
        return true;
    }
    switch (key) {
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return true;
    case Qt::Key_Backspace:
        if (isSignalConnected(QMetaMethod::fromSignal(&NumericKeyboard::erased)))
            Q_EMIT erased();
        else
            Q_EMIT cleared();
        return true;
    case Qt::Key_Delete:
        Q_EMIT cleared();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without its own validation key, Enter is the dialog's (its primary button).
        if (!m_options.validation)
            return false;
        Q_EMIT validated();
        return true;
    default:
        return false;
    }
}
