#include "ui/cash_register/dialog_movement.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/lookups.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_modes.h"
#include "domain/settings.h"
#include "ui/cash_register/cash_dialog_parts.h"
#include "ui/common/app_icons.h"
#include "ui/common/date_picker.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;
using namespace cash_dialogs;

namespace {

QDate today() { return appclock::now().toTimeZone(parisZone()).date(); }

SuperDialogOptions movementFrame()
{
    SuperDialogOptions options = share(0.5, 0.5);
    options.title = SuperDialog::titleLabel(i18n(u"payment_location.add_movement"_s));
    options.content = swappableBody();
    // The frame's validate button moves to the confirmation (see the constructor).
    options.validateAction = [] {};
    return options;
}

// The movement is posted once the dialog is gone from nobody's stack: the dialog may be closed meanwhile.
QCoro::Task<void> sendMovement(QPointer<DialogPaymentStorageLocationMovement> dialog,
                               QPointer<cash::PaymentLocationActions> page, QJsonObject body,
                               std::function<void(const cash::MovementPosted&)> done)
{
    if (!page)
        co_return;
    const cash::MovementPosted posted = co_await page->postMovement(body);
    if (dialog)
        done(posted);
}

} // namespace

DialogPaymentStorageLocationMovement::DialogPaymentStorageLocationMovement(cash::PaymentLocationActions* page,
                                                                           QWidget* parent)
    : SuperDialog(movementFrame(), parent), m_page(page),
      m_form(page->location(), settings::paymentStorageLocations(), paymentModesBox().get(u"list"_s).toArray())
{
    setObjectName(u"dialogPaymentStorageLocationMovement"_s);
    m_body = bodyOf(this);
    connect(this, &SuperDialog::validateClicked, this, [this] {
        if (m_form.next())
            showLast();
    });
    showFirst();
}

void DialogPaymentStorageLocationMovement::showFirst()
{
    auto* form = new QWidget;
    m_date = ui::lineEdit({.objectName = u"movementDate"_s,
                           .placeholder = i18n(u"payment_location.movement_date"_s),
                           .minimumHeight = 48,
                           .readOnly = true});
    auto* dateButton = flatButton(app_icons::glyph(icons::calendar), u"movementDateButton"_s, tw_colors::grey700);
    dateButton->setFont(theme::iconFont(18));
    connect(dateButton, &QPushButton::clicked, this, [this] {
        QPointer<DialogPaymentStorageLocationMovement> self(this);
        const QDate initial = m_form.day.value_or(today());
        std::function<void(std::optional<QDate>)> picked = [self](std::optional<QDate> day) {
            if (self && day)
                self->pickDay(*day);
        };
        fireAndForget(
            [](QDate initial, std::function<void(std::optional<QDate>)> picked) -> QCoro::Task<void> {
                const std::optional<QDate> day =
                    co_await ui::pickDay(initial, ui::DayRange{QDate(2020, 1, 1), today()});
                picked(day);
            }(initial, std::move(picked)),
            "cash register: movement day");
    });

    auto* destination = new QComboBox;
    destination->setObjectName(u"movementDestination"_s);
    destination->setMinimumHeight(48);
    for (const QString& id : m_form.destinationIds)
        destination->addItem(m_form.destinationText(id, i18n(u"payment_location.disabled"_s)), id);
    destination->setCurrentIndex(destination->findData(m_form.destination));
    connect(destination, &QComboBox::activated, this, [this, destination](int index) {
        m_form.destination = destination->itemData(index).toString();
        refreshValidate();
    });

    auto* amount = ui::lineEdit({.objectName = u"movementAmount"_s,
                                 .placeholder = i18n(u"payment_location.fields.amount"_s),
                                 .minimumHeight = 48});
    amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.amount = text;
        refreshValidate();
    });
    auto* mode = new QComboBox;
    mode->setObjectName(u"movementMode"_s);
    mode->setMinimumHeight(48);
    for (const QString& reference : m_form.modeReferences)
        mode->addItem(reference.isEmpty() ? QString() : getPaymentModeName(reference), reference);
    connect(mode, &QComboBox::activated, this, [this, mode](int index) {
        m_form.mode = mode->itemData(index).toString();
        refreshValidate();
    });
    auto* description = new QPlainTextEdit;
    description->setObjectName(u"movementDescription"_s);
    description->setPlaceholderText(i18n(u"payment_location.fields.description"_s));
    description->setMaximumHeight(110);
    connect(description, &QPlainTextEdit::textChanged, this,
            [this, description] { m_form.description = description->toPlainText(); });

    auto caption = [](const QString& key) -> QLabel* {
        return ui::label(i18n(key), ui::TextRole::Muted, {.pixelSize = 13});
    };
    form->setLayout(
        ui::vbox({caption(u"payment_location.movement_date"_s), ui::hbox({{m_date, 1}, dateButton}, {.spacing = 8}),
                  caption(u"payment_location.fields.to"_s), destination,
                  ui::hbox({{ui::vbox({caption(u"payment_location.fields.amount"_s), amount}), 1},
                            {ui::vbox({caption(u"payment_mode.single"_s), mode}), 1}},
                           {.spacing = 12}),
                  caption(u"payment_location.fields.description"_s), description, ui::stretch()},
                 {.spacing = 6}));
    ui::replaceIn(m_body, ui::scrollArea(form, {.objectName = u"movementForm"_s, .bare = true}), 1);
    refreshValidate();
}

void DialogPaymentStorageLocationMovement::pickDay(QDate day)
{
    m_form.day = day;
    if (m_date)
        m_date->setText(appLocale().toString(day, QLocale::ShortFormat));
    refreshValidate();
}

void DialogPaymentStorageLocationMovement::refreshValidate()
{
    if (validateButton())
        validateButton()->setVisible(m_form.canValidate());
}

void DialogPaymentStorageLocationMovement::showLast()
{
    if (closeButton())
        closeButton()->hide();
    if (validateButton())
        validateButton()->hide();
    const qint64 cents = cash::movementAmountCents(m_form.amount).value_or(0);
    auto big = [](const QString& text, const QString& name) -> QLabel* {
        auto* l = ui::label(text, ui::TextRole::Title,
                            {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 26, .weight = QFont::Bold});
        ui::setTextColor(l, app_colors::primary);
        return l;
    };
    m_error =
        ui::label(QString(), ui::TextRole::Error, {.objectName = u"movementError"_s, .alignment = Qt::AlignCenter});
    m_error->hide();
    // A movement whose answer never came is no failure: it may still land. Said in the to-check colour.
    m_toCheck =
        ui::label(QString(), ui::TextRole::Body, {.objectName = u"movementToCheck"_s, .alignment = Qt::AlignCenter});
    ui::setTextColor(m_toCheck, toCheckColor());
    m_toCheck->hide();
    auto* cancel = flatButton(i18n(u"general.cancel"_s), u"movementCancel"_s, tw_colors::grey800);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            reject();
    });
    m_confirm = flatButton(i18n(u"general.validate"_s), u"movementConfirm"_s, app_colors::primary);
    connect(m_confirm, &QPushButton::clicked, this, &DialogPaymentStorageLocationMovement::send);
    setPrimaryButton(m_confirm);
    auto* last = new QWidget;
    last->setObjectName(u"movementConfirmation"_s);
    last->setLayout(ui::vbox(
        {ui::stretch(), big(i18n(u"general.warning"_s), u"movementWarning"_s),
         ui::label(i18n(u"payment_location.confirm_movement"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
         big(formatCents(cents), u"movementAmountShown"_s),
         ui::label(i18n(u"payment_location.to"_s), ui::TextRole::Body, {.alignment = Qt::AlignCenter}),
         big(getStorageLocationName(m_form.destination), u"movementDestinationShown"_s), m_error, m_toCheck,
         ui::stretch(), ui::hbox({{cancel, 1}, {m_confirm, 1}}, {.spacing = 12})},
        {.spacing = 8}));
    m_date = nullptr;
    ui::replaceIn(m_body, last, 1);
}

void DialogPaymentStorageLocationMovement::send()
{
    if (m_busy || !m_page)
        return;
    m_busy = true;
    m_error->hide();
    m_toCheck->hide();
    m_confirm->setEnabled(false);
    // Posting: no tap beside it closes the dialog before the server has answered.
    setDismissible(false);
    QPointer<DialogPaymentStorageLocationMovement> self(this);
    std::function<void(const cash::MovementPosted&)> done = [self](const cash::MovementPosted& posted) {
        if (!self)
            return;
        self->m_busy = false;
        self->setDismissible(true);
        const ServerAnswer& answer = posted.answer;
        if (answer.accepted()) {
            self->accept();
            return;
        }
        // Refused, failed or to check: the confirmation stays, to validate again (a movement to check
        // is read for first, and sent again only when not on record) or cancel.
        self->m_confirm->setEnabled(true);
        if (posted.toCheck) {
            self->m_toCheck->setText(
                actsInDoubtNotice(registerScope(self->m_page ? self->m_page->locationId() : QString())));
            self->m_toCheck->setVisible(!self->m_toCheck->text().isEmpty());
            return;
        }
        self->m_error->setText(answer.refused() ? answer.error() : answer.banner());
        self->m_error->show();
    };
    fireAndForget(sendMovement(self, m_page, m_form.body(), std::move(done)), "cash register: movement post");
}
