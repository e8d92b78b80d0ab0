#include "ui/scan/ticket_scan_views.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/scan/ticket_scan.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/order/order_resume_card.h"
#include "ui/order/order_resume_details.h"

#include <QLabel>
#include <QPushButton>

namespace ticket_scan {

namespace {

using namespace Qt::StringLiterals;

// A glyph over its text, centred in its column.
QWidget* column(char32_t glyph, const QString& text, const QString& objectName)
{
    auto* box = new QWidget;
    QLabel* icon = ui::label(app_icons::glyph(glyph), ui::TextRole::Body, {.alignment = Qt::AlignCenter});
    icon->setFont(theme::iconFont(20));
    QLabel* value = ui::label(text, ui::TextRole::Body, {.objectName = objectName, .alignment = Qt::AlignCenter});
    box->setLayout(ui::vbox({icon, value}, {.spacing = 6}));
    return box;
}

QWidget* band(const QString& text, const QString& objectName, int pixelSize = 16)
{
    QLabel* label = ui::label(text, ui::TextRole::OnColor,
                              {.objectName = objectName, .alignment = Qt::AlignCenter, .pixelSize = pixelSize});
    ui::setBox(label, {.background = alert_colors::band, .padding = u"10px 12px"_s});
    return label;
}

} // namespace

QWidget* ticketArea(const DialogTicketScanState& state, bool large)
{
    auto* area = new QWidget;
    area->setObjectName(u"ticketArea"_s);
    std::vector<ui::Item> items;
    if (!state.ticketIsAvailable()) {
        items.emplace_back(band(state.availabilityMessage(), u"ticketUnavailable"_s));
        const QString last = state.lastRedeemedText();
        if (!last.isEmpty())
            items.emplace_back(
                ui::label(last, ui::TextRole::Muted,
                          {.objectName = u"ticketLastRedeemed"_s, .alignment = Qt::AlignCenter, .pixelSize = 12}));
        items.emplace_back(ui::divider(Qt::Horizontal));
    }
    std::vector<ui::Item> columns;
    if (state.ticketStartDate())
        columns.emplace_back(
            column(icons::calendar, formatSkeleton(*state.ticketStartDate(), u"yMd"), u"ticketStartDate"_s), 1);
    columns.emplace_back(column(icons::calendar,
                                state.ticketDate() ? formatSkeleton(*state.ticketDate(), u"yMd") : u"-"_s,
                                u"ticketDate"_s),
                         1);
    columns.emplace_back(column(icons::ticket, state.usageText(), u"ticketUsage"_s), 1);
    if (large && state.ticketDuration() > 0)
        columns.emplace_back(
            column(app_icons::solid(u"hourglass").value_or(icons::calendar),
                   i18n(u"ticket.ticket_duration"_s, {{u"duration"_s, QString::number(state.ticketDuration())}}),
                   u"ticketDuration"_s),
            1);
    items.emplace_back(ui::hbox(columns, {.spacing = 8}));
    if (state.showsEntryLine()) {
        items.emplace_back(ui::label(
            state.entryLine(), ui::TextRole::Body,
            {.objectName = u"ticketEntryLine"_s, .alignment = Qt::AlignCenter, .pixelSize = large ? 16 : 14}));
        const QString estimate = state.estimatedExitLine();
        if (!estimate.isEmpty())
            items.emplace_back(
                ui::label(estimate, ui::TextRole::Body,
                          {.objectName = u"ticketEstimatedExit"_s, .alignment = Qt::AlignCenter, .pixelSize = 16}));
    }
    items.emplace_back(ui::divider(Qt::Horizontal));
    for (const auto& detail : state.details()) {
        items.emplace_back(
            ui::label(i18n(detail.labelKey), ui::TextRole::Muted, {.pixelSize = 16, .weight = QFont::DemiBold}));
        items.emplace_back(
            ui::label(detail.name, ui::TextRole::Body, {.objectName = u"ticketDetail"_s, .pixelSize = 14}));
    }
    if (!large && state.ticketIsAvailable())
        items.emplace_back(ui::divider(Qt::Horizontal));
    items.emplace_back(ui::stretch());
    area->setLayout(ui::vbox(items, {.spacing = 10}));
    return area;
}

QWidget* orderArea(const QJsonObject& order, bool large, std::function<void()> onCard, std::function<void()> onBar)
{
    auto* area = new QWidget;
    area->setObjectName(u"ticketOrderArea"_s);
    auto* card = new OrderResumeCard({.order = order, .editable = false, .showCommentMarker = true});
    card->setObjectName(u"ticketOrderCard"_s);
    QObject::connect(card, &QAbstractButton::clicked, area, [onCard] { onCard(); });
    auto* details = new OrderResumeDetails({.order = order, .editable = false});
    details->setObjectName(u"ticketOrderLines"_s);

    auto* bar = new QPushButton;
    bar->setObjectName(u"ticketAmountBar"_s);
    const TicketAmountBar kind = ticketAmountBar(order);
    const int pixelSize = large ? 26 : 22;
    if (kind == TicketAmountBar::Completed) {
        bar->setText(i18n(u"order.status.completed"_s));
        ui::setButtonColors(bar, tw_colors::green400, app_colors::white, {.pixelSize = pixelSize, .fontWeight = 600});
    } else {
        if (kind == TicketAmountBar::Due) {
            const QString formatted = getInString(order, u"leftToPayFormatted", u"0"_s);
            bar->setText(formatted);
        }
        ui::setButtonColors(bar, tw_colors::red400, app_colors::white, {.pixelSize = pixelSize, .fontWeight = 600});
    }
    bar->setMinimumHeight(56);
    QObject::connect(bar, &QPushButton::clicked, area, [onBar] { onBar(); });
    area->setLayout(ui::vbox({card, {details, 1}, bar}, {.spacing = 8}));
    return area;
}

} // namespace ticket_scan
