#include "ui/flows/dialog_flows.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "domain/flows/flows_day.h"
#include "ui/common/dialog_header.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"
#include "ui/flows/day_header.h"
#include "ui/flows/room_flows.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions flowsOptions()
{
    SuperDialogOptions options;
    options.showTitle = false;
    options.showActions = false;
    options.contentPadding = QMargins(12, 12, 12, 12);
    options.size = DialogSize{.width = {.share = 1, .minus = 40, .atLeast = 320},
                              .height = {.share = 1, .minus = 60, .atLeast = 400}};
    options.content = new QWidget;
    options.content->setObjectName(u"flowsContent"_s);
    return options;
}

} // namespace

DialogFlows::DialogFlows(QWidget* parent) : SuperDialog(flowsOptions(), parent), m_date(appclock::now())
{
    setObjectName(u"dialogFlows"_s);
    auto* title = ui::label(i18n(u"flow.single"_s), ui::TextRole::Title,
                            {.objectName = u"flowsTitle"_s, .pixelSize = 20, .weight = QFont::DemiBold});
    m_header = new DayHeader;
    QPushButton* close = ui::closeButton(u"flowsClose"_s);
    auto* header = new QWidget;
    header->setLayout(ui::dialogHeader(title, close, {.extras = {m_header}, .spacing = 8}));

    m_view = new PlanningFlowsView(flow::parisDate(m_date), u"cart"_s);
    findChild<QWidget*>(u"flowsContent"_s)->setLayout(ui::vbox({header, ui::Item(m_view, 1)}, {.spacing = 10}));
    m_header->setDay(m_date);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_view, &PlanningFlowsView::closeRequested, this, &QDialog::reject);
    connect(m_header, &DayHeader::previousDay, this, [this] { setDate(flow::shiftParisDay(m_date, -1)); });
    connect(m_header, &DayHeader::nextDay, this, [this] { setDate(flow::shiftParisDay(m_date, 1)); });
    connect(m_header, &DayHeader::today, this, [this] { setDate(appclock::now()); });
    connect(m_header, &DayHeader::dayPicked, this,
            [this](QDate day) { setDate(QDateTime(day, QTime(0, 0), parisZone())); });
}

void DialogFlows::setDate(const QDateTime& date)
{
    m_date = date;
    m_header->setDay(date);
    // Only a new day asks the server again.
    if (m_view->loader()->day() != flow::parisDate(date))
        m_view->setDate(flow::parisDate(date));
}

QCoro::Task<void> openFlowsDialog()
{
    auto* dialog = new DialogFlows(hostWindow());
    co_await showDialog(dialog);
}
