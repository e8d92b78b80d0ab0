#include "ui/cash_register/dialog_amounts_details.h"

#include "core/i18n.h"
#include "core/money.h"
#include "domain/lookups.h"
#include "domain/payment/payment_modes.h"
#include "ui/cash_register/cash_dialog_parts.h"
#include "ui/cash_register/detail_cash_keyboard.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/numeric_keyboard.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace cash_dialogs;

namespace {

SuperDialogOptions detailsFrame(const cash::VerificationEntry& entry)
{
    SuperDialogOptions options = share(0.7, 0.7);
    const QString name = getPaymentModeName(entry.mode);
    auto* title = new QWidget;
    auto* left = ui::vbox({ui::label(i18n(u"payment_location.enter_details"_s), ui::TextRole::Muted, {.pixelSize = 13}),
                           ui::label(name, ui::TextRole::Title, {.pixelSize = 22, .weight = QFont::Bold})});
    auto* right =
        ui::vbox({ui::label(i18n(u"payment_location.current_amount"_s), ui::TextRole::Muted,
                            {.alignment = Qt::AlignRight, .pixelSize = 13}),
                  ui::label(formatCents(entry.amount), ui::TextRole::Title,
                            {.objectName = u"expectedAmount"_s, .alignment = Qt::AlignRight, .pixelSize = 22})});
    title->setLayout(ui::hbox({{left, 1}, {right, 1}}, {.margins = {24, 16, 24, 0}}));
    options.title = title;
    options.content = swappableBody();
    options.closeLabel = i18n(u"general.cancel"_s);
    options.validateLabel = i18n(u"payment_location.validate_amount_of"_s, {{u"mode"_s, name}}).toUpper();
    options.validateAction = [] {};
    return options;
}

} // namespace

DialogPaymentStorageLocationAmountsDetails::DialogPaymentStorageLocationAmountsDetails(
    const cash::VerificationEntry& entry, QWidget* parent)
    : SuperDialog(detailsFrame(entry), parent), m_mode(entry.mode)
{
    setObjectName(u"dialogPaymentStorageLocationAmountsDetails"_s);
    m_entry.amount = entry.newAmount ? QString::number(*entry.newAmount) : QString();
    m_entry.counts = entry.details;
    connect(this, &SuperDialog::validateClicked, this, [this] {
        emit answered({m_entry.validatedAmount(), m_entry.counts});
        accept();
    });

    m_amount = ui::label(
        QString(), ui::TextRole::Title,
        {.objectName = u"realAmount"_s, .alignment = Qt::AlignCenter, .pixelSize = 30, .weight = QFont::Bold});
    auto* content = new QWidget;
    auto* column = ui::vbox({ui::label(i18n(u"payment_location.current_real_amount"_s), ui::TextRole::Muted,
                                       {.alignment = Qt::AlignCenter}),
                             m_amount},
                            {.spacing = 8});
    if (m_mode == u"cash"_s) {
        m_detailSide = ui::label(i18n(u"payment_location.cash_details"_s), ui::TextRole::Body);
        m_manualSide = ui::label(i18n(u"payment_location.without_details"_s), ui::TextRole::Body);
        auto* toggle = new QCheckBox;
        toggle->setObjectName(u"cashModeSwitch"_s);
        connect(toggle, &QCheckBox::clicked, this, [this] { switchMode(); });
        ui::addItems(column,
                     {ui::hbox({ui::stretch(), m_detailSide, toggle, m_manualSide, ui::stretch()}, {.spacing = 10})});
    }
    m_keys = ui::vbox({});
    column->addLayout(m_keys, 1);
    content->setLayout(column);
    ui::replaceIn(bodyOf(this), content, 1);
    rebuild();
}

void DialogPaymentStorageLocationAmountsDetails::rebuild()
{
    QWidget* keys = nullptr;
    m_cashKeys = nullptr;
    if (m_mode == u"cash"_s && m_entry.mode == cash::ModeAmount::Mode::Detail) {
        m_cashKeys = new DetailCashKeyboard(m_entry.counts);
        connect(m_cashKeys, &DetailCashKeyboard::countsChanged, this,
                [this](const QString&, const QJsonObject& counts) {
                    m_entry.count(counts);
                    refreshAmount();
                });
        connect(m_cashKeys, &DetailCashKeyboard::cleared, this, [this] {
            m_entry.clear();
            refreshAmount();
        });
        keys = m_cashKeys;
    } else {
        auto* pad = new NumericKeyboard({.doubleZero = true});
        pad->setObjectName(u"amountKeypad"_s);
        connect(pad, &NumericKeyboard::keyPressed, this, &DialogPaymentStorageLocationAmountsDetails::press);
        connect(pad, &NumericKeyboard::cleared, this, [this] { press(u"C"_s); });
        keys = pad;
    }
    if (m_detailSide) {
        ui::setSwitchSide(m_detailSide, m_entry.mode == cash::ModeAmount::Mode::Detail);
        ui::setSwitchSide(m_manualSide, m_entry.mode == cash::ModeAmount::Mode::Manual);
        if (auto* toggle = findChild<QCheckBox*>(u"cashModeSwitch"_s))
            toggle->setChecked(m_entry.mode == cash::ModeAmount::Mode::Manual);
    }
    ui::replaceIn(m_keys, keys, 1);
    refreshAmount();
}

void DialogPaymentStorageLocationAmountsDetails::press(const QString& key)
{
    m_entry.type(key);
    if (key == u"C"_s)
        m_entry.counts = {};
    refreshAmount();
}

void DialogPaymentStorageLocationAmountsDetails::switchMode()
{
    m_entry.switchMode();
    rebuild();
}

void DialogPaymentStorageLocationAmountsDetails::refreshAmount()
{
    m_amount->setText(formatCents(cash::amountTextCents(m_entry.amount)));
}
