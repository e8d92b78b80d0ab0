#include "ui/scan/dialog_ticket_scan.h"

#include "core/device.h"
#include "core/i18n.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/sheet_or_dialog.h"
#include "ui/scan/ticket_scan_views.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

using namespace Qt::StringLiterals;

void colourButton(QPushButton* button, bool primary)
{
    ui::setButtonColors(button, primary ? app_colors::primary : tw_colors::grey900, app_colors::white,
                        {.fontWeight = 600});
}

QPushButton* recordButton(const TicketButton& b)
{
    auto* button = new QPushButton(i18n(b.labelKey));
    button->setObjectName(b.all ? u"ticketRecordAll"_s : u"ticketRecordOne"_s);
    button->setMinimumHeight(52);
    colourButton(button, b.primary);
    return button;
}

} // namespace

namespace phone {

DialogTicketScan::DialogTicketScan(QJsonObject ticket, QJsonValue order, QWidget* parent)
    : QWidget(parent), m_state(new DialogTicketScanState(std::move(ticket), std::move(order), Layout::Phone, this))
{
    setObjectName(u"ticketScanDialog"_s);
    // The header and its cross are there from the start: a fetch that fails leaves a sheet that closes.
    QLabel* title = ui::label(m_state->title(), ui::TextRole::Title,
                              {.objectName = u"ticketScanTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 18});
    auto* loader = new Loader;
    loader->setObjectName(u"ticketScanLoader"_s);
    m_loader = loader;

    m_body = new QWidget;
    auto* orderHolder = new QWidget;
    orderHolder->setFixedHeight(350);
    m_orderSlot = ui::vbox({});
    orderHolder->setLayout(m_orderSlot);
    QWidget* ticketArea = ticket_scan::ticketArea(*m_state, false);
    ticketArea->setMinimumHeight(350);
    auto* column = new QWidget;
    column->setLayout(ui::vbox({orderHolder, ticketArea}, {.spacing = 12}));
    m_body->setLayout(ui::vbox({{ui::scrollArea(column, {.objectName = u"ticketScanScroll"_s}), 1}}));

    m_buttons = new QWidget;
    std::vector<ui::Item> row;
    for (const TicketButton& b : m_state->buttons()) {
        QPushButton* button = recordButton(b);
        connect(button, &QPushButton::clicked, this, [this, all = b.all] { answer(m_state->recordAnswer(all)); });
        row.emplace_back(button, 1);
    }
    m_buttons->setLayout(ui::hbox(row, {.spacing = 8}));
    m_buttons->setVisible(false);

    setLayout(ui::vbox({ui::dialogHeader(title, BottomSheet::closeControl(this), {.centred = true, .closeFirst = true}),
                        {m_loader, 1, Qt::AlignCenter},
                        {m_body, 1},
                        m_buttons},
                       {.margins = {12, 8, 12, 12}, .spacing = 10}));
    connect(m_state, &DialogTicketScanState::changed, this, &DialogTicketScan::refresh);
    refresh();
    m_state->loadOrder();
}

QSize DialogTicketScan::sizeHint() const
{
    // The whole height the sheet may take.
    return {QWidget::sizeHint().width(), 100000};
}

void DialogTicketScan::refresh()
{
    const bool loaded = m_state->orderLoaded();
    m_loader->setVisible(!loaded);
    m_body->setVisible(loaded);
    m_buttons->setVisible(loaded && m_state->buttonsShown());
    if (!loaded)
        return;
    ui::replaceIn(m_orderSlot,
                  ticket_scan::orderArea(
                      *m_state->order(), false,
                      [this] { answer(m_state->openAnswer(TicketScanAnswer::Kind::OpenOrder)); },
                      [this] { answer(m_state->openAnswer(TicketScanAnswer::Kind::OpenPayments)); }),
                  1);
}

void DialogTicketScan::answer(const TicketScanAnswer& value)
{
    Q_EMIT answered(value);
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->dismiss(1);
}

} // namespace phone

namespace large {

namespace {

SuperDialogOptions frame(QWidget* content, QPushButton* one, const DialogTicketScanState& state)
{
    SuperDialogOptions options;
    options.size = DialogSize::share(0.7);
    options.title = SuperDialog::titleLabel(state.title());
    options.content = content;
    // The validate button answers through `validateClicked`; it must not also accept on its own.
    options.validateAction = [] {};
    const std::vector<TicketButton> buttons = state.buttons();
    options.showValidate = !buttons.empty();
    if (!buttons.empty())
        options.validateLabel = i18n(buttons.back().labelKey);
    if (buttons.size() > 1) {
        one->setText(i18n(buttons.front().labelKey));
        options.extraButtons = {one};
        options.extraPlace = u"before"_s;
    }
    return options;
}

} // namespace

DialogTicketScan::DialogTicketScan(QJsonObject ticket, QJsonValue order, QWidget* parent)
    : DialogTicketScan(Parts{new QWidget, new QPushButton},
                       new DialogTicketScanState(std::move(ticket), std::move(order), Layout::Large), parent)
{}

DialogTicketScan::DialogTicketScan(Parts parts, DialogTicketScanState* state, QWidget* parent)
    : SuperDialog(frame(parts.content, parts.one, *state), parent), m_state(state), m_content(parts.content),
      m_one(parts.one)
{
    setObjectName(u"ticketScanDialog"_s);
    m_state->setParent(this);
    const std::vector<TicketButton> buttons = m_state->buttons();
    m_one->setObjectName(u"ticketRecordOne"_s);
    m_one->setMinimumHeight(44);
    colourButton(m_one, false);
    if (buttons.size() < 2) {
        delete m_one;
        m_one = nullptr;
    } else {
        connect(m_one, &QPushButton::clicked, this, [this] { answer(m_state->recordAnswer(false)); });
    }
    if (!buttons.empty()) {
        validateButton()->setObjectName(buttons.back().all ? u"ticketRecordAll"_s : u"ticketRecordOne"_s);
        connect(this, &SuperDialog::validateClicked, this,
                [this, all = buttons.back().all] { answer(m_state->recordAnswer(all)); });
    }

    auto* loader = new Loader;
    loader->setObjectName(u"ticketScanLoader"_s);
    m_loader = loader;
    m_halves = new QWidget;
    auto* left = new QWidget;
    m_orderSlot = ui::vbox({});
    left->setLayout(m_orderSlot);
    QWidget* right = ui::scrollArea(ticket_scan::ticketArea(*m_state, true), {.objectName = u"ticketScanScroll"_s});
    m_halves->setLayout(ui::hbox({{left, 1}, {right, 1}}, {.spacing = 20}));
    m_content->setLayout(ui::vbox({{m_loader, 1, Qt::AlignCenter}, {m_halves, 1}}));
    connect(m_state, &DialogTicketScanState::changed, this, &DialogTicketScan::refresh);
    refresh();
    m_state->loadOrder();
}

void DialogTicketScan::refresh()
{
    const bool loaded = m_state->orderLoaded();
    m_loader->setVisible(!loaded);
    m_halves->setVisible(loaded);
    // Recording waits for the order's tickets: the all-tickets list is theirs.
    if (validateButton())
        validateButton()->setEnabled(loaded);
    if (m_one)
        m_one->setEnabled(loaded);
    if (!loaded)
        return;
    ui::replaceIn(m_orderSlot,
                  ticket_scan::orderArea(
                      *m_state->order(), true,
                      [this] { answer(m_state->openAnswer(TicketScanAnswer::Kind::OpenOrder)); },
                      [this] { answer(m_state->openAnswer(TicketScanAnswer::Kind::OpenPayments)); }),
                  1);
}

void DialogTicketScan::answer(const TicketScanAnswer& value)
{
    Q_EMIT answered(value);
    accept();
}

} // namespace large

QCoro::Task<void> TicketScanDialogController::render(QJsonObject ticket, QJsonValue order)
{
    const std::optional<TicketScanAnswer> answer =
        co_await ui::askSheetOrDialog<phone::DialogTicketScan, large::DialogTicketScan>(
            ui::SheetHeight::Window, std::move(ticket), std::move(order));
    if (answer)
        co_await runTicketScanAnswer(*answer);
}
