#include "ui/cash_register/cash_pages.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/task.h"
#include "domain/cash_register/cash_register_models.h"
#include "ui/cash_register/cash_tables.h"
#include "ui/common/by_layout.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/super_dialog.h"
#include "ui/dashboard/dashboard_stats_card.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QPushButton* pageButton(const QString& text, const QString& objectName, Argb background)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setMinimumHeight(56);
    b->setAutoDefault(false);
    ui::setButtonColors(b, background, app_colors::white, {.fontWeight = 600});
    return b;
}

QCoro::Task<void> printBytes(QByteArray bytes, QString title)
{
    co_await ui::printPdf(std::move(bytes), std::move(title));
}

QCoro::Task<void> pickXTicketDay(QPointer<cash::XTicketModel> model)
{
    if (!model)
        co_return;
    const QDate marked = model->selectedDate();
    const std::optional<QDate> day = co_await ui::pickDay(QDate(), ui::yearsAroundToday(), marked);
    if (model && day)
        model->setSelectedDate(*day);
}

} // namespace

// ---- X ticket ----

SettingsPaymentLocationXTicketBase::SettingsPaymentLocationXTicketBase(QWidget* parent)
    : QWidget(parent), m_model(new cash::XTicketModel(printBytes, this))
{
    setObjectName(u"xTicketPage"_s);
    m_parts.dateBar = pageButton(QString(), u"xTicketDate"_s, tw_colors::grey800);
    m_parts.own = new QCheckBox;
    m_parts.own->setObjectName(u"xTicketOwnOnly"_s);
    m_parts.ownRow = new QWidget;
    m_parts.ownRow->setLayout(
        ui::hbox({ui::label(i18n(u"settings.only_this_pos"_s), ui::TextRole::Body, {.wordWrap = false}), m_parts.own},
                 {.spacing = 10}));
    m_parts.print = pageButton(i18n(u"settings.print_x_ticket"_s), u"printXTicket"_s, tw_colors::grey700);
    m_parts.pdfPayments = pageButton(i18n(u"settings.pdf_x_ticket"_s), u"pdfXTicket"_s, tw_colors::grey700);
    m_parts.pdfSales = pageButton(i18n(u"settings.pdf_x_ticket_sales"_s), u"pdfXTicketSales"_s, tw_colors::grey700);

    QPointer<cash::XTicketModel> model(m_model);
    connect(m_parts.dateBar, &QPushButton::clicked, this,
            [model] { fireAndForget(pickXTicketDay(model), "x ticket: day"); });
    connect(m_parts.own, &QCheckBox::toggled, m_model, &cash::XTicketModel::setFilterOwn);
    // The buttons stay live while an operation runs: a second tap starts a second one.
    connect(m_parts.print, &QPushButton::clicked, this,
            [this] { fireAndForget(m_model->printXTicket(), "x ticket: print"); });
    connect(m_parts.pdfPayments, &QPushButton::clicked, this,
            [this] { fireAndForget(m_model->pdfPayments(), "x ticket: pdf by payment"); });
    connect(m_parts.pdfSales, &QPushButton::clicked, this,
            [this] { fireAndForget(m_model->pdfSales(), "x ticket: pdf by sale"); });
    connect(m_model, &cash::XTicketModel::changed, this, &SettingsPaymentLocationXTicketBase::refresh);
    refresh();
}

void SettingsPaymentLocationXTicketBase::refresh()
{
    m_parts.dateBar->setText(
        formatSkeleton(QDateTime(m_model->selectedDate(), QTime(12, 0), parisZone()), u"MMMMEEEEd"));
    const bool loading = m_model->loading();
    const std::pair<QPushButton*, const char16_t*> buttons[] = {{m_parts.print, u"settings.print_x_ticket"},
                                                                {m_parts.pdfPayments, u"settings.pdf_x_ticket"},
                                                                {m_parts.pdfSales, u"settings.pdf_x_ticket_sales"}};
    for (const auto& [button, key] : buttons)
        button->setText(loading ? u"…"_s : i18n(QString::fromUtf16(key)));
    setProperty("loading", loading);
}

phone::SettingsPaymentLocationXTicket::SettingsPaymentLocationXTicket(QWidget* parent)
    : SettingsPaymentLocationXTicketBase(parent)
{
    const Parts& p = parts();
    setLayout(ui::vbox(
        {p.dateBar, {p.ownRow, 0, Qt::AlignRight}, ui::space(25), p.print, p.pdfPayments, p.pdfSales, ui::stretch()},
        {.margins = {12, 12, 12, 12}, .spacing = 10}));
}

large::SettingsPaymentLocationXTicket::SettingsPaymentLocationXTicket(QWidget* parent)
    : SettingsPaymentLocationXTicketBase(parent)
{
    const Parts& p = parts();
    p.dateBar->setMinimumWidth(SuperDialog::screenSize().width() / 2);
    auto* grid = new QGridLayout;
    grid->setSpacing(16);
    int column = 0;
    for (QPushButton* b : {p.print, p.pdfPayments, p.pdfSales}) {
        b->setFixedSize(220, int(220 / 1.618));
        grid->addWidget(b, 0, column++);
    }
    grid->setColumnStretch(4, 1);
    setLayout(ui::vbox({ui::hbox({ui::stretch(), p.dateBar, p.ownRow, ui::stretch()}, {.spacing = 24}), ui::space(50),
                        grid, ui::stretch()},
                       {.margins = {24, 24, 24, 24}}));
}

QWidget* buildXTicketPage()
{
    return orEmptyPage(byLayout<phone::SettingsPaymentLocationXTicket, large::SettingsPaymentLocationXTicket>());
}

// ---- close of day ----

SettingsPaymentLocationCloseDayPage::SettingsPaymentLocationCloseDayPage(QWidget* parent)
    : QWidget(parent), m_model(new cash::CloseDayModel(this)), m_payments(new close_day::Payments(this)),
      m_orders(new close_day::Orders(this))
{
    setObjectName(u"closeDayPage"_s);
    m_body = ui::vbox({}, {.margins = {16, 12, 16, 12}, .spacing = 12});
    setLayout(m_body);
    connect(m_model, &cash::CloseDayModel::changed, this, &SettingsPaymentLocationCloseDayPage::rebuild);
    rebuild();
    fireAndForget(m_model->start(), "close of day: start");
}

SettingsPaymentLocationCloseDayPage::~SettingsPaymentLocationCloseDayPage()
{
    disconnect(m_model, nullptr, this, nullptr);
}

void SettingsPaymentLocationCloseDayPage::rebuild()
{
    using View = cash::CloseDayModel::View;
    QWidget* content = nullptr;
    switch (m_model->view()) {
    case View::Loading:
        content = new Loader(38);
        content->setObjectName(u"closeDayLoader"_s);
        break;
    case View::Closed: {
        content = new QWidget;
        content->setObjectName(u"closeDayClosed"_s);
        content->setLayout(ui::vbox({ui::stretch(),
                                     ui::label(i18n(u"general.warning"_s), ui::TextRole::Title,
                                               {.alignment = Qt::AlignCenter, .pixelSize = 28}),
                                     ui::label(u"La journée a déjà été clôturée !"_s, ui::TextRole::Body,
                                               {.objectName = u"closeDayClosedText"_s, .alignment = Qt::AlignCenter}),
                                     ui::stretch()},
                                    {.spacing = 12}));
        break;
    }
    case View::Failed: {
        content = new QWidget;
        auto* retry = pageButton(i18n(u"payment_location.retry"_s), u"closeDayRetry"_s, tw_colors::grey700);
        connect(retry, &QPushButton::clicked, this,
                [this] { fireAndForget(m_model->fetchDayData(), "close of day: again"); });
        content->setLayout(ui::vbox({ui::stretch(),
                                     ui::label(i18n(u"payment_location.day_failed"_s), ui::TextRole::Error,
                                               {.objectName = u"closeDayFailed"_s, .alignment = Qt::AlignCenter}),
                                     {retry, 0, Qt::AlignCenter},
                                     ui::stretch()},
                                    {.spacing = 16}));
        break;
    }
    case View::Open:
        content = buildOpen();
        break;
    }
    ui::replaceIn(m_body, content, 1);
}

QWidget* SettingsPaymentLocationCloseDayPage::buildOpen()
{
    m_payments->list()->setRecords(m_model->payments());
    m_orders->list()->setRecords(m_model->orders());
    auto* page = new QWidget;
    page->setObjectName(u"closeDayOpen"_s);

    const qint64 amount = m_model->amountCents();
    auto* name = ui::label(m_model->locationName(), ui::TextRole::Title,
                           {.objectName = u"closeDayLocation"_s, .pixelSize = 22, .weight = QFont::Bold});
    auto* held = ui::label(u"En caisse "_s + formatCents(amount), ui::TextRole::Title,
                           {.objectName = u"closeDayAmount"_s, .pixelSize = 22});
    ui::setTextColor(held, amount > 0 ? tw_colors::green600 : tw_colors::red400);
    auto* day = ui::label(formatSkeleton(QDateTime(m_model->day(), QTime(12, 0), parisZone()), u"MMMMEEEEd"),
                          ui::TextRole::Muted, {.objectName = u"closeDayDay"_s});
    auto* close = pageButton(u"Clôturer"_s, u"closeDayButton"_s, tw_colors::red400);
    connect(close, &QPushButton::clicked, this, &SettingsPaymentLocationCloseDayPage::confirmClose);
    auto* header = ui::hbox({{ui::vbox({name, day}), 1}, held, ui::space(24), close}, {.spacing = 12});

    auto* totals = new QFrame;
    ui::setRole(totals, "card");
    auto* counts = ui::hbox(
        {ui::label(QString::number(m_model->payments().size()) + u" Paiements : "_s
                       + formatCents(m_model->sumPayments()),
                   ui::TextRole::Body, {.objectName = u"closeDayPayments"_s, .pixelSize = 18, .wordWrap = false}),
         ui::stretch(),
         ui::label(QString::number(m_model->orders().size()) + u" Commandes : "_s + formatCents(m_model->sumOrders()),
                   ui::TextRole::Body, {.objectName = u"closeDayOrders"_s, .pixelSize = 18, .wordWrap = false})});
    std::vector<ui::Item> tiles;
    for (const cash::DayTile& t : m_model->tiles()) {
        auto* tile = new DashboardStatsCard(formatCents(t.cents), t.title);
        tile->setObjectName(u"closeDayTile_"_s + (t.key.isEmpty() ? u"others"_s : t.key));
        tiles.push_back({tile, 1});
    }
    totals->setLayout(
        ui::vbox({counts, ui::hbox(tiles, {.spacing = 10})}, {.margins = {16, 12, 16, 12}, .spacing = 12}));

    // Two tabs: the payments grid and the orders grid.
    auto* stack = new QStackedWidget;
    stack->setObjectName(u"closeDayTabs"_s);
    stack->addWidget(cashGrid(u"closeDayPaymentsGrid"_s, m_payments, 48));
    stack->addWidget(cashGrid(u"closeDayOrdersGrid"_s, m_orders, 48));
    stack->setCurrentIndex(m_tab);
    QList<QPushButton*> tabButtons;
    for (const QString& title : {u"Liste des encaissements"_s, u"Liste des commandes"_s}) {
        auto* b = new QPushButton(title);
        b->setObjectName(tabButtons.isEmpty() ? u"closeDayPaymentsTab"_s : u"closeDayOrdersTab"_s);
        b->setMinimumHeight(44);
        b->setAutoDefault(false);
        tabButtons.append(b);
    }
    auto paintTabs = [tabButtons](int current) {
        for (int i = 0; i < tabButtons.size(); ++i)
            ui::setButtonColors(tabButtons[i], i == current ? app_colors::primary : tw_colors::grey800,
                                app_colors::white, {.fontWeight = 600});
    };
    paintTabs(m_tab);
    for (int i = 0; i < tabButtons.size(); ++i)
        connect(tabButtons[i], &QPushButton::clicked, this, [this, stack, paintTabs, i] {
            m_tab = i;
            stack->setCurrentIndex(i);
            paintTabs(i);
        });
    auto* tabs = new QWidget;
    tabs->setLayout(ui::vbox({ui::hbox({tabButtons[0], tabButtons[1], ui::stretch()}, {.spacing = 8}), {stack, 1}},
                             {.spacing = 8}));

    page->setLayout(ui::vbox({header, totals, {tabs, 1}}, {.spacing = 12}));
    return page;
}

void SettingsPaymentLocationCloseDayPage::confirmClose()
{
    SuperDialogOptions options;
    options.size = DialogSize{.width = {.share = 0.5, .minus = 48, .atLeast = 320},
                              .height = {.share = 0.5, .minus = 140, .atLeast = 200}};
    options.title = SuperDialog::titleLabel(u"Clôture de la journée en cours"_s);
    auto* content = new QWidget;
    content->setLayout(ui::vbox(
        {ui::label(u"La journée n'est pas finie !"_s, ui::TextRole::Body, {.objectName = u"closeDayConfirmText"_s}),
         ui::label(u"Attention, vous pouvez clôturer la journée de façon anticipée, mais les paiements reçus et saisis "
                   u"après la clôture n'apparaitront pas dans le ticket Z."_s,
                   ui::TextRole::Body, {.objectName = u"closeDayConfirmText"_s}),
         ui::label(u"Attention, une fois validé, l'ensemble des commandes jouées et paiements encaissés sur la journée "
                   u"seront vérouillés et inscrits dans votre ticket Z. Le ticket Z ne peut être regénéré (sauf cas "
                   u"exceptionnel avec demande officielle non prioritaire)."_s,
                   ui::TextRole::Body, {.objectName = u"closeDayConfirmLast"_s}),
         ui::stretch()},
        {.spacing = 12}));
    options.content = content;
    options.closeLabel = i18n(u"general.cancel"_s);
    auto* dialog = new SuperDialog(options);
    dialog->setObjectName(u"closeDayConfirm"_s);
    // The dialog is gone before the lock goes out, so one confirmation posts at most one lock; the page
    // follows the model, which reads the day again once the lock is answered.
    QPointer<cash::CloseDayModel> model(m_model);
    connect(dialog, &QDialog::accepted, this, [model] {
        if (model)
            fireAndForget(model->closeDay(), "close of day: lock");
    });
    fireAndForget(showDialog(dialog), "close of day: confirmation");
}
