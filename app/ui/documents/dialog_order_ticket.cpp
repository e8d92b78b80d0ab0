#include "ui/documents/dialog_order_ticket.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/task.h"
#include "domain/documents/line_tickets.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/document_parts.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/order/confirm_dialogs.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace documents_ui;

namespace {

enum Action { RedeemOne, RedeemAll, Unredeem };

RowTexts ticketRow(const QJsonObject& ticket)
{
    const line_tickets::RowText text = line_tickets::rowText(ticket);
    return {.title = text.reference, .accent = false, .sub = text.state, .subAccent = text.used, .amount = text.amount};
}

QString formDay(QDate day) { return formatSkeleton(QDateTime(day, QTime(12, 0), parisZone()), u"MMMMEEEEd"); }

// From 1 January five years back to 1 January ten years on.
ui::DayRange formRange()
{
    const int year = appclock::now().toTimeZone(parisZone()).date().year();
    return {QDate(year - 5, 1, 1), QDate(year + 10, 1, 1)};
}

QPushButton* dayButton(const QString& objectName)
{
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    ui::setRole(button, "grey800");
    return button;
}

} // namespace

DialogOrderTicket::DialogOrderTicket(QJsonObject order, QJsonObject line, const QString& initialTab, QWidget* parent)
    : QWidget(parent), m_state(new LineTicketsState(std::move(order), std::move(line), initialTab, this))
{
    setObjectName(u"dialogOrderTicketContent"_s);

    // Dates form.
    m_startDay = dayButton(u"ticketStartDay"_s);
    m_endDay = dayButton(u"ticketEndDay"_s);
    m_saveDates = new QPushButton(i18n(u"general.save_changes"_s));
    m_saveDates->setObjectName(u"ticketSaveDates"_s);
    ui::setRole(m_saveDates, "primary");
    auto* datesPage = new QWidget;
    datesPage->setLayout(ui::vbox({ui::label(i18n(u"ticket.start_date_tickets"_s), ui::TextRole::Muted), m_startDay,
                                   ui::label(i18n(u"ticket.end_date_tickets"_s), ui::TextRole::Muted), m_endDay,
                                   ui::stretch(), m_saveDates},
                                  {.spacing = 8}));

    // List.
    m_list = new DocumentList(ticketRow, u"ticketList"_s);
    m_printAll = new QPushButton(i18n(u"ticket.print"_s));
    m_printAll->setObjectName(u"ticketPrintAll"_s);
    m_validateMany = new QPushButton(i18n(u"ticket.validate_many"_s));
    m_validateMany->setObjectName(u"ticketValidateMany"_s);
    ui::setRole(m_validateMany, "primary");
    auto* listPage = new QWidget;
    listPage->setLayout(ui::vbox({ui::Item(m_list, 1), m_printAll, m_validateMany}, {.spacing = 8}));

    m_tabs = new CountedTabs(i18n(u"general.customization"_s), datesPage, i18n(u"ticket.list"_s), listPage);
    m_tabs->setCurrent(m_state->initialTab());
    auto* left = new QWidget;
    left->setLayout(ui::vbox({orderHeader(m_state->order()), ui::Item(m_tabs, 1)}, {.spacing = 8}));

    m_amount = new ValueBox(i18n(u"general.total_amount"_s), u"ticketAmount"_s);
    m_start = new ValueBox(i18n(u"ticket.start_date"_s), u"ticketStart"_s);
    m_end = new ValueBox(i18n(u"ticket.end_date"_s), u"ticketEnd"_s);
    m_players = new ValueBox(i18n(u"ticket.players"_s), u"ticketPlayers"_s);
    m_number =
        new ValueBox(i18n(u"ticket.ticket_number"_s, {{u"reference"_s, QString()}}).trimmed(), u"ticketNumber"_s);
    m_pane = new ServerPdfPane;
    m_validateOne = new QPushButton(i18n(u"ticket.validate_one"_s));
    m_validateOne->setObjectName(u"ticketValidateOne"_s);
    ui::setRole(m_validateOne, "primary");
    m_redeemOne = new QPushButton(i18n(u"ticket.redeem_one"_s));
    m_redeemOne->setObjectName(u"ticketRedeemOne"_s);
    ui::setRole(m_redeemOne, "primary");
    m_pane->addButton(m_validateOne);
    m_pane->addButton(m_redeemOne);
    m_pane->addPrintButton(u"ticketPrint"_s, i18n(u"ticket.list"_s));
    m_pane->addCastButton(u"ticketCast"_s, &m_state->cast());
    auto* close = closeButton(u"ticketClose"_s);
    auto* right = new QWidget;
    right->setLayout(ui::vbox({ui::hbox({ui::Item(m_amount, 1), ui::Item(m_start, 1), ui::Item(m_end, 1),
                                         ui::Item(m_players, 1), ui::Item(m_number, 2)},
                                        {.spacing = 8}),
                               ui::Item(m_pane, 1), ui::hbox({ui::stretch(), close})},
                              {.spacing = 12}));
    setLayout(ui::hbox({ui::Item(left, 1), ui::Item(right, 2)}, {.margins = {16, 16, 16, 16}, .spacing = 16}));

    connect(close, &QPushButton::clicked, this, &DialogOrderTicket::closeRequested);
    connect(m_list, &DocumentList::picked, m_state, [this](const QString& id) { m_state->select(id); });
    connect(m_startDay, &QPushButton::clicked, this, &DialogOrderTicket::pickStart);
    connect(m_endDay, &QPushButton::clicked, this, &DialogOrderTicket::pickEnd);
    connect(m_saveDates, &QPushButton::clicked, this, [this] {
        runFor(
            this, m_state->saveDates(), [](bool) {}, "ticket dates");
    });
    connect(m_printAll, &QPushButton::clicked, this, &DialogOrderTicket::printAll);
    connect(m_validateMany, &QPushButton::clicked, this, [this] {
        confirm(u"ticket.tickets_validation"_s, u"ticket.confirm_tickets_validation"_s, u"confirmTicketsValidation"_s,
                RedeemAll);
    });
    connect(m_validateOne, &QPushButton::clicked, this, [this] {
        confirm(u"ticket.ticket_validation"_s, u"ticket.confirm_ticket_validation"_s, u"confirmTicketValidation"_s,
                RedeemOne);
    });
    connect(m_redeemOne, &QPushButton::clicked, this, [this] {
        confirm(u"ticket.ticket_redeem"_s, u"ticket.confirm_ticket_redeem"_s, u"confirmTicketRedeem"_s, Unredeem);
    });
    connect(m_state, &LineTicketsState::changed, this, &DialogOrderTicket::rebuild);
    connect(m_state, &LineTicketsState::documentChanged, this,
            [this] { m_pane->setDocument(u"tickets"_s, m_state->selectedId()); });

    rebuild();
    m_pane->setDocument(u"tickets"_s, m_state->selectedId());
}

DialogOrderTicket::~DialogOrderTicket() = default;

void DialogOrderTicket::rebuild()
{
    const QJsonObject ticket = m_state->selected();
    const bool busy = m_state->busy();
    m_tabs->setCount(int(m_state->tickets().size()));
    m_list->setRecords(m_state->tickets(), m_state->selectedId());
    m_startDay->setText(formDay(m_state->formStart()));
    m_endDay->setText(formDay(m_state->formEnd()));
    m_saveDates->setEnabled(!busy);
    m_printAll->setEnabled(!m_state->printInProgress() && !m_state->tickets().isEmpty());
    m_validateMany->setVisible(m_state->offersValidateMany());
    m_validateMany->setEnabled(!busy);
    const bool left = line_tickets::hasRedemptionsLeft(ticket);
    m_validateOne->setVisible(left);
    m_redeemOne->setVisible(!left);
    m_validateOne->setEnabled(!busy);
    m_redeemOne->setEnabled(!busy);

    m_amount->setValue(formatCents(std::abs(centsOf(ticket.value(u"amount_charged"_s), 0))));
    const QDateTime now = appclock::now();
    const QDateTime start = instantOf(m_state->startedOn()).value_or(QDateTime());
    const QDateTime end = instantOf(m_state->endedOn()).value_or(QDateTime());
    m_start->setValue(start.isValid() ? formatSkeleton(start, u"yMd") : u"/"_s);
    m_start->setAlert(start.isValid() && now < start);
    m_end->setValue(end.isValid() ? formatSkeleton(end, u"yMd") : QString());
    m_end->setAlert(end.isValid() && now > end);
    m_players->setValue(QString::number(countOf(ticket.value(u"room_players"_s), 0)));
    const QString reference = jsonToText(ticket.value(u"reference"_s));
    m_number->setValue(reference);
    m_number->setCaption(i18n(u"ticket.ticket_number"_s, {{u"reference"_s, reference}}));
}

void DialogOrderTicket::pickStart()
{
    runFor(
        this, ui::pickDay(m_state->formStart(), formRange()),
        [this](std::optional<QDate> day) {
            if (day)
                m_state->setFormStart(*day);
        },
        "ticket start day");
}

void DialogOrderTicket::pickEnd()
{
    runFor(
        this, ui::pickDay(m_state->formEnd(), formRange()),
        [this](std::optional<QDate> day) {
            if (day)
                m_state->setFormEnd(*day);
        },
        "ticket end day");
}

void DialogOrderTicket::confirm(const QString& titleKey, const QString& messageKey, const QString& name, int action)
{
    SuperDialog* dialog = makeConfirmDialog(titleKey, messageKey);
    dialog->setObjectName(name);
    std::function<void()> yes = [this, action] {
        if (action == RedeemAll)
            runFor(
                this, m_state->redeemAll(), [](bool) {}, "validate the tickets");
        else if (action == RedeemOne)
            runFor(
                this, m_state->redeemSelected(), [](bool) {}, "validate a ticket");
        else
            runFor(
                this, m_state->unredeemSelected(), [](bool) {}, "cancel a ticket validation");
    };
    runFor(
        this, confirmThen(dialog, std::move(yes)), [] {}, "ticket confirmation");
}

void DialogOrderTicket::printAll()
{
    m_printAll->setEnabled(false);
    // The button comes back on every path: printed, cancelled, nothing downloaded, a failure.
    runFor(
        this, m_state->mergedPdf(),
        [this](std::optional<QByteArray> bytes) {
            if (!bytes) {
                m_state->endPrint();
                return;
            }
            runFor(
                this, ui::printPdf(*bytes, i18n(u"ticket.list"_s)), [this](ui::PdfPrint) { m_state->endPrint(); },
                "print the tickets", [this] { m_state->endPrint(); });
        },
        "merged tickets", [this] { m_state->endPrint(); });
}

QCoro::Task<void> DialogOrderTicket::present(QJsonObject order, QJsonObject line, QString initialTab)
{
    auto* content = new DialogOrderTicket(std::move(order), std::move(line), initialTab);
    SuperDialog* dialog = fullScreenDialog(content, u"dialogOrderTicket"_s);
    QObject::connect(content, &DialogOrderTicket::closeRequested, dialog, &QDialog::reject);
    co_await showDialog(dialog);
}
