#include "ui/common/numeric_keyboard.h"

#include "core/i18n.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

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
    // The bip would be loaded here; the build carries no audio back-end and the keypad plays nothing
    // on key presses, so only the decision is kept.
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
