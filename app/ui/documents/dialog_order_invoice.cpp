#include "ui/documents/dialog_order_invoice.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/documents/invoice_state.h"
#include "domain/payment/shown_money.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/documents/document_parts.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/order/confirm_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace documents_ui;

namespace {

QString sentOnText(const QJsonValue& value)
{
    const std::optional<QDateTime> when = instantOf(value);
    if (!when)
        return QString();
    return i18n(u"invoice.sent_on"_s,
                {{u"date"_s, formatSkeleton(*when, u"yMd") + u' ' + formatSkeleton(*when, u"jm")}});
}

RowTexts invoiceRow(const QJsonObject& invoice)
{
    RowTexts row;
    const bool draft = invoices::isDraft(invoice);
    row.title = draft ? i18n(u"invoice.status.pending"_s) : jsonToText(invoice.value(u"reference"_s));
    row.accent = draft;
    row.sub = sentOnText(invoice.value(u"sent_on"_s));
    row.amount = formatCents(centsOf(invoice.value(u"amount_charged"_s), 0));
    return row;
}

QCoro::Task<std::optional<QString>> askAddress(QString prefill)
{
    auto* field = ui::lineEdit({.objectName = u"invoiceEmailField"_s, .text = prefill, .email = true});
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::label(i18n(u"invoice.send_by_email"_s), ui::TextRole::Body),
                                 ui::label(i18n(u"customer.fields.email"_s), ui::TextRole::Muted), field},
                                {.spacing = 10}));
    SuperDialogOptions options;
    options.size = DialogSize::share(0.3);
    options.title = SuperDialog::titleLabel(i18n(u"general.send_by_email"_s));
    options.content = content;
    options.validateLabel = i18n(u"general.send"_s);
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(u"invoiceEmailDialog"_s);
    // Read as it is accepted; built apart from the await (GCC 12 destroys a lambda made inside one twice).
    const auto read = [field] { return field->text(); };
    co_return co_await ui::ask(dialog, read);
}

} // namespace

DialogOrderInvoice::DialogOrderInvoice(QWidget* parent) : QWidget(parent), m_state(new InvoiceDialogState(this))
{
    setObjectName(u"dialogOrderInvoiceContent"_s);
    const invoices::Buttons offered = m_state->buttons();

    // Customer form.
    auto* form = new QWidget;
    auto* formBox = ui::vbox({}, {.spacing = 8});
    const auto field = [this](invoices::Field f) {
        const invoices::FieldInfo& info = invoices::fieldInfo(f);
        auto* edit = ui::lineEdit({.objectName = QString::fromUtf16(info.name),
                                   .text = m_state->form()[size_t(f)],
                                   .email = f == invoices::Email});
        connect(edit, &QLineEdit::textChanged, m_state, [this, f](const QString& text) { m_state->setField(f, text); });
        m_fields[size_t(f)] = edit;
        const QString label = i18n(QString::fromUtf16(info.labelKey));
        // The strip over the on-screen keyboard repeats what is typed, which the keyboard may hide.
        keyboardActionsBuildItem(edit, label);
        auto* box = new QWidget;
        box->setLayout(ui::vbox({ui::label(label, ui::TextRole::Muted, {.pixelSize = 12}), edit}, {.spacing = 2}));
        return box;
    };
    using F = invoices::Field;
    formBox->addLayout(ui::hbox({ui::Item(field(F::FamilyName), 1), ui::Item(field(F::GivenName), 1)}, {.spacing = 8}));
    for (F f : {F::Email, F::Mobile, F::Street})
        formBox->addWidget(field(f));
    formBox->addLayout(ui::hbox({ui::Item(field(F::PostalCode), 1), ui::Item(field(F::Locality), 1)}, {.spacing = 8}));
    for (F f : {F::CompanyName, F::Service, F::Nin, F::VatNumber})
        formBox->addWidget(field(f));
    formBox->addStretch(1);
    form->setLayout(formBox);
    auto* formPage = new QWidget;
    m_save = new QPushButton(i18n(u"general.save_changes"_s));
    m_save->setObjectName(u"invoiceSave"_s);
    ui::setRole(m_save, "primary");
    m_save->setVisible(offered.save);
    formPage->setLayout(
        ui::vbox({ui::Item(ui::scrollArea(form, {.objectName = u"invoiceFormScroll"_s, .bare = true}), 1), m_save},
                 {.spacing = 8}));

    // Invoice list.
    m_list = new DocumentList(invoiceRow, u"invoiceList"_s);
    m_add = new QPushButton(i18n(u"invoice.add"_s));
    m_add->setObjectName(u"invoiceAdd"_s);
    ui::setRole(m_add, "primary");
    m_add->setVisible(offered.add);
    auto* listPage = new QWidget;
    listPage->setLayout(ui::vbox({ui::Item(m_list, 1), m_add}, {.spacing = 8}));

    m_tabs = new CountedTabs(i18n(u"order.customer_informations"_s), formPage, i18n(u"invoice.list"_s), listPage);
    auto* left = new QWidget;
    left->setLayout(ui::vbox({orderHeader(m_state->order()), ui::Item(m_tabs, 1)}, {.spacing = 8}));

    // Values, document, close.
    m_total = new ValueBox(i18n(u"general.total_amount"_s), u"invoiceTotal"_s);
    m_paid = new ValueBox(i18n(u"order.status.completed"_s), u"invoicePaid"_s);
    m_rest = new ValueBox(i18n(u"general.rest"_s), u"invoiceRest"_s);
    m_number = new ValueBox(i18n(u"invoice.invoice_number"_s), u"invoiceNumber"_s);
    m_pane = new ServerPdfPane;
    m_validate = new QPushButton(i18n(u"general.validate"_s));
    m_validate->setObjectName(u"invoiceValidate"_s);
    ui::setRole(m_validate, "primary");
    m_pane->addButton(m_validate);
    m_print = m_pane->addPrintButton(u"invoicePrint"_s, i18n(u"invoice.plural"_s));
    m_cast = m_pane->addCastButton(u"invoiceCast"_s, &m_state->cast());
    m_email = ServerPdfPane::makeIconButton(u"invoiceEmail"_s, icons::envelope);
    m_pane->addButton(m_email);
    m_remove = ServerPdfPane::makeIconButton(u"invoiceRemove"_s, icons::trash);
    m_pane->addButton(m_remove);
    auto* close = closeButton(u"invoiceClose"_s);
    auto* right = new QWidget;
    right->setLayout(
        ui::vbox({ui::hbox({ui::Item(m_total, 1), ui::Item(m_paid, 1), ui::Item(m_rest, 1), ui::Item(m_number, 2)},
                           {.spacing = 8}),
                  ui::Item(m_pane, 1), ui::hbox({ui::stretch(), close})},
                 {.spacing = 12}));
    setLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 2)}, {.margins = {16, 16, 16, 16}, .spacing = 16}));
    dismissKeyboardOnTapOutside(this);

    connect(close, &QPushButton::clicked, this, &DialogOrderInvoice::closeRequested);
    connect(m_list, &DocumentList::picked, m_state, [this](const QString& id) { m_state->select(id); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        runFor(
            this, m_state->add(), [](bool) {}, "add an invoice");
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        runFor(
            this, m_state->save(), [](bool) {}, "save the invoice customer");
    });
    connect(m_validate, &QPushButton::clicked, this, &DialogOrderInvoice::confirmValidate);
    connect(m_remove, &QPushButton::clicked, this, &DialogOrderInvoice::confirmRemove);
    connect(m_email, &QPushButton::clicked, this, &DialogOrderInvoice::askEmail);
    connect(m_state, &InvoiceDialogState::changed, this, &DialogOrderInvoice::rebuild);
    connect(m_state, &InvoiceDialogState::documentChanged, this,
            [this] { m_pane->setDocument(u"invoices"_s, m_state->selectedId()); });

    rebuild();
    // Opened: the first load.
    m_pane->setDocument(u"invoices"_s, m_state->selectedId());
}

DialogOrderInvoice::~DialogOrderInvoice() = default;

void DialogOrderInvoice::rebuild()
{
    const invoices::Buttons offered = m_state->buttons();
    const bool busy = m_state->busy();
    const QJsonObject selected = m_state->selected();
    m_tabs->setCount(int(m_state->invoices().size()));
    m_tabs->setCurrent(m_state->tab());
    m_list->setRecords(m_state->invoices(), m_state->selectedId());
    m_save->setVisible(offered.save);
    m_add->setVisible(offered.add);
    m_save->setEnabled(!busy);
    m_add->setEnabled(!busy);
    m_validate->setVisible(offered.validate);
    m_print->setVisible(offered.print);
    m_cast->setVisible(offered.cast);
    m_email->setVisible(offered.email);
    m_remove->setVisible(offered.remove);
    for (QPushButton* sender : {m_validate, m_email, m_remove})
        sender->setEnabled(!busy);

    m_total->setValue(orderTotalText(m_state->order()));
    m_paid->setValue(formatCentsOrDash(m_state->alreadyPaid()));
    const std::optional<qint64> rest = m_state->leftToPay();
    m_rest->setValue(formatCentsOrDash(rest), rest && *rest <= 0 ? tw_colors::emerald400 : app_colors::primary);
    if (selected.isEmpty() || invoices::isDraft(selected))
        m_number->setValue(i18n(u"invoice.status.pending"_s), app_colors::primary);
    else
        m_number->setValue(jsonToText(selected.value(u"reference"_s)));
}

void DialogOrderInvoice::confirmValidate()
{
    SuperDialog* dialog = makeConfirmDialog(u"invoice.validation"_s, u"invoice.confirm_validation"_s);
    dialog->setObjectName(u"confirmInvoiceValidation"_s);
    std::function<void()> yes = [this] {
        runFor(
            this, m_state->validate(), [](bool) {}, "validate an invoice");
    };
    runFor(
        this, confirmThen(dialog, std::move(yes)), [] {}, "invoice validation");
}

void DialogOrderInvoice::confirmRemove()
{
    SuperDialog* dialog = makeConfirmDialog(u"invoice.remove"_s, u"invoice.confirm_remove"_s);
    dialog->setObjectName(u"confirmInvoiceRemoval"_s);
    std::function<void()> yes = [this] {
        runFor(
            this, m_state->remove(), [](bool) {}, "remove an invoice");
    };
    runFor(
        this, confirmThen(dialog, std::move(yes)), [] {}, "invoice removal");
}

void DialogOrderInvoice::askEmail()
{
    runFor(
        this, askAddress(m_state->emailPrefill()),
        [this](std::optional<QString> to) {
            // The address goes as typed: the server refuses one it cannot use.
            if (to)
                runFor(
                    this, m_state->sendEmail(*to), [](bool) {}, "e-mail an invoice");
        },
        "invoice e-mail");
}

QCoro::Task<void> DialogOrderInvoice::present()
{
    auto* content = new DialogOrderInvoice;
    SuperDialog* dialog = fullScreenDialog(content, u"dialogOrderInvoice"_s);
    QObject::connect(content, &DialogOrderInvoice::closeRequested, dialog, &QDialog::reject);
    co_await showDialog(dialog);
    eventBus().fire(DialogOrderInvoiceClose{});
}
