#include "ui/order_dialogs/dialog_order_discount.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/by_layout.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

using namespace Qt::StringLiterals;

SuperDialogOptions frameOptions(const QString& title, QPushButton* apply, bool applyInActions, QWidget* content)
{
    SuperDialogOptions options;
    QLabel* titleLabel = SuperDialog::titleLabel(title.toUpper());
    titleLabel->setObjectName(u"discountTitle"_s);
    options.title = titleLabel;
    options.content = content;
    options.showValidate = false;
    if (applyInActions)
        options.extraButtons = {apply};
    options.size = DialogSize{.width = applyInActions ? ScreenShare{.share = 1, .minus = 32, .atMost = 420}
                                                      : ScreenShare{.share = 1, .minus = 80, .atMost = 820}};
    return options;
}

} // namespace

DialogOrderDiscountBase::Frame DialogOrderDiscountBase::makeFrame()
{
    auto* content = new QWidget;
    content->setObjectName(u"discountContent"_s);
    // Owned by the content until a twin or the row of actions places it.
    auto* apply = new QPushButton(i18n(u"discount.apply"_s), content);
    apply->setObjectName(u"discountApply"_s);
    return {content, apply};
}

DialogOrderDiscountBase::DialogOrderDiscountBase(const QString& title, bool applyInActions, QWidget* parent)
    : DialogOrderDiscountBase(makeFrame(), title, applyInActions, parent)
{}

DialogOrderDiscountBase::DialogOrderDiscountBase(Frame frame, const QString& title, bool applyInActions,
                                                 QWidget* parent)
    : SuperDialog(frameOptions(title, frame.apply, applyInActions, frame.content), parent),
      m_state(new DialogOrderDiscountState(this))
{
    setObjectName(u"orderDiscountDialog"_s);
    m_parts.content = frame.content;
    m_parts.apply = frame.apply;
    ui::setRole(m_parts.apply, "accent");

    // Mode switch between its two labels.
    m_parts.modeRow = new QWidget;
    m_percentLabel =
        ui::label(i18n(u"discount.type_percent"_s), ui::TextRole::Body, {.objectName = u"discountPercentLabel"_s});
    m_amountLabel =
        ui::label(i18n(u"discount.type_amount"_s), ui::TextRole::Body, {.objectName = u"discountAmountLabel"_s});
    m_switch = new QCheckBox;
    m_switch->setObjectName(u"discountModeSwitch"_s);
    m_parts.modeRow->setLayout(
        ui::hbox({ui::stretch(), m_percentLabel, m_switch, m_amountLabel, ui::stretch()}, {.spacing = 12}));
    connect(m_switch, &QCheckBox::toggled, m_state, &DialogOrderDiscountState::setAmountMode);

    m_parts.value =
        ui::label(QString(), ui::TextRole::Title,
                  {.objectName = u"discountValue"_s, .alignment = Qt::AlignRight | Qt::AlignVCenter, .pixelSize = 28});
    ui::setRole(m_parts.value, "amountField");

    m_parts.presets = new QWidget;
    auto* grid = new QGridLayout(m_parts.presets);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int index = 0;
    for (const int preset : DialogOrderDiscountState::kPresets) {
        auto* button = new QPushButton;
        button->setObjectName(u"discountPreset_%1"_s.arg(preset));
        button->setMinimumHeight(44);
        connect(button, &QPushButton::clicked, m_state, [this, preset] { m_state->pickPreset(preset); });
        grid->addWidget(button, index / 2, index % 2);
        m_presetButtons.append({button, preset});
        ++index;
    }

    m_parts.keypad = new NumericKeyboard(NumericKeyboardOptions{.doubleZero = true, .sound = false});
    m_parts.keypad->setObjectName(u"discountKeypad"_s);
    connect(m_parts.keypad, &NumericKeyboard::keyPressed, m_state, &DialogOrderDiscountState::pressKey);
    connect(m_parts.keypad, &NumericKeyboard::cleared, m_state, &DialogOrderDiscountState::clear);

    m_parts.name = ui::lineEdit({.objectName = u"discountName"_s, .placeholder = i18n(u"discount.text"_s)});
    connect(m_parts.name, &QLineEdit::textEdited, m_state, &DialogOrderDiscountState::setName);

    connect(m_parts.apply, &QPushButton::clicked, this, &DialogOrderDiscountBase::onApply);
    // Enter applies, as the apply button does (the keypad takes the keyboard's digits).
    setPrimaryButton(m_parts.apply);
    connect(m_state, &DialogOrderDiscountState::changed, this, &DialogOrderDiscountBase::refresh);
    refresh();
}

void DialogOrderDiscountBase::refresh()
{
    {
        const QSignalBlocker block(m_switch);
        m_switch->setChecked(m_state->amountMode());
    }
    ui::setSwitchSide(m_percentLabel, !m_state->amountMode());
    ui::setSwitchSide(m_amountLabel, m_state->amountMode());
    m_parts.value->setText(m_state->display());
    for (const auto& [button, preset] : std::as_const(m_presetButtons))
        button->setText(m_state->presetLabel(preset));
}

void DialogOrderDiscountBase::onApply()
{
    const std::optional<QJsonObject> discount = m_state->apply();
    if (!discount)
        return;
    Q_EMIT answered(*discount);
    accept();
}

QCoro::Task<std::optional<QJsonObject>> OrderDiscountDialogController::render(const QString& title)
{
    return ui::ask(
        byLayout<phone::DialogOrderDiscount, large::DialogOrderDiscount, DialogOrderDiscountBase>(title, hostWindow()));
}
