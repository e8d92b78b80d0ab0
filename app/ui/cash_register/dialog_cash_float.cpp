#include "ui/cash_register/dialog_cash_float.h"

#include "core/i18n.h"
#include "core/money.h"
#include "domain/lookups.h"
#include "ui/cash_register/cash_dialog_parts.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace cash_dialogs;

namespace {

SuperDialogOptions floatFrame()
{
    SuperDialogOptions options = share(0.5, 0.5);
    options.title = SuperDialog::titleLabel(i18n(u"payment_location.validate_storage_location"_s));
    options.content = swappableBody();
    options.closeLabel = i18n(u"general.cancel"_s);
    options.closeAction = [] {};
    options.validateAction = [] {};
    return options;
}

QWidget* floatBox(const QStringList& lines, const QString& amount, const QString& name)
{
    auto* box = new QFrame;
    ui::setRole(box, "card");
    std::vector<ui::Item> items{ui::stretch()};
    for (const QString& line : lines)
        items.push_back(ui::label(line, ui::TextRole::Muted, {.alignment = Qt::AlignCenter}));
    items.push_back(
        ui::label(amount, ui::TextRole::Title,
                  {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 24, .weight = QFont::Bold}));
    items.push_back(ui::stretch());
    box->setLayout(ui::vbox(items, {.margins = {12, 12, 12, 12}, .spacing = 6}));
    return box;
}

} // namespace

DialogPaymentStorageLocationCashFloat::DialogPaymentStorageLocationCashFloat(
    const std::vector<cash::VerificationEntry>& entries, QWidget* parent)
    : SuperDialog(floatFrame(), parent), m_adjustment(cash::floatAdjustment(entries))
{
    setObjectName(u"dialogPaymentStorageLocationCashFloat"_s);
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName(u"cashFloatComment"_s);
    m_comment->setPlaceholderText(i18n(u"general.comment"_s));
    m_comment->setMaximumHeight(5 * m_comment->fontMetrics().lineSpacing() + 16);
    // The strip over the on-screen keyboard repeats the observations, which the keyboard may hide.
    keyboardActionsBuildItem(m_comment, i18n(u"general.comment"_s));

    auto* stack = new QStackedWidget;
    stack->setObjectName(u"cashFloatSteps"_s);
    auto* observations = new QWidget;
    observations->setLayout(
        ui::vbox({ui::label(i18n(u"payment_location.validate_storage_location_confirm"_s), ui::TextRole::Title,
                            {.pixelSize = 18}),
                  ui::label(i18n(u"payment_location.validate_storage_location_warning"_s)),
                  ui::label(i18n(u"payment_location.validate_storage_location_justify"_s)), m_comment, ui::stretch()},
                 {.spacing = 10}));
    auto* floatStep = new QWidget;
    if (!m_adjustment.hasFloat) {
        floatStep->setLayout(
            ui::vbox({ui::stretch(),
                      ui::label(i18n(u"payment_location.no_cash_float_configured"_s), ui::TextRole::Body,
                                {.objectName = u"noCashFloat"_s, .alignment = Qt::AlignCenter}),
                      ui::stretch()}));
    } else {
        const qint64 d = m_adjustment.difference;
        const QString other = getStorageLocationName(m_adjustment.otherLocation);
        const QStringList third = d > 0 ? QStringList{i18n(u"payment_location.amount_to_add"_s),
                                                      i18n(u"payment_location.from"_s) + u' ' + other}
                                        : QStringList{i18n(u"payment_location.amount_to_remove"_s),
                                                      i18n(u"payment_location.to"_s) + u' ' + other};
        floatStep->setLayout(
            ui::hbox({{floatBox({i18n(u"payment_location.validate_storage_location_real_amount"_s),
                                 i18n(u"payment_location.validate_storage_location_real_amount_of_storage"_s)},
                                formatCents(m_adjustment.counted), u"cashFloatCounted"_s),
                       1},
                      {floatBox({i18n(u"payment_location.cash_float"_s), i18n(u"payment_location.configured"_s)},
                                QString::number(m_adjustment.floatUnits) + u" €"_s, u"cashFloatConfigured"_s),
                       1},
                      {floatBox(third, formatCents(d), u"cashFloatAdjustment"_s), 1}},
                     {.spacing = 12}));
    }
    stack->addWidget(observations);
    stack->addWidget(floatStep);
    ui::replaceIn(bodyOf(this), stack, 1);
    dismissKeyboardOnTapOutside(this);

    connect(this, &SuperDialog::closeClicked, this, [this] {
        if (m_floatStep) {
            m_floatStep = false;
            showStep();
        } else {
            reject();
        }
    });
    connect(this, &SuperDialog::validateClicked, this, [this] {
        if (!m_floatStep && m_adjustment.hasCash) {
            m_floatStep = true;
            showStep();
            return;
        }
        emit answered(m_comment->toPlainText());
        accept();
    });
    showStep();
}

void DialogPaymentStorageLocationCashFloat::showStep()
{
    if (auto* stack = findChild<QStackedWidget*>(u"cashFloatSteps"_s))
        stack->setCurrentIndex(m_floatStep ? 1 : 0);
    closeButton()->setText(i18n(m_floatStep ? u"general.back"_s : u"general.cancel"_s));
    validateButton()->setText(
        i18n(!m_floatStep && m_adjustment.hasCash ? u"general.next_step"_s : u"general.validate"_s));
}
