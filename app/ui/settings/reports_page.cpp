#include "ui/settings/reports_page.h"

#include "core/hardware/terminal_channels.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/settings_screen/terminal_reports.h"
#include "ui/common/layout.h"
#include "ui/settings/settings_tiles.h"

using namespace Qt::StringLiterals;

SettingsPaymentLocationReports::SettingsPaymentLocationReports(Layout layout, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsReportsPage"_s);
    const struct
    {
        QString label;
        QString subMessage;
        QString name;
    } reports[] = {
        {u"settings.print_last_payments"_s, nepting_channel::kTerminalSummaryReport, u"settingsReportSummary"_s},
        {u"settings.print_telecollection"_s, nepting_channel::kReconciliationReport, u"settingsReportReconciliation"_s},
    };
    QList<QWidget*> tiles;
    for (const auto& report : reports) {
        auto* tile = new SettingsActionTile(i18n(report.label), tw_colors::grey800);
        tile->setObjectName(report.name);
        connect(tile, &QAbstractButton::clicked, this, [sub = report.subMessage] {
            fireAndForget(settings_screen::requestTerminalReport(sub), "ask the terminal for a report");
        });
        tiles.append(tile);
    }
    setLayout(ui::vbox({settingsTileGrid(layout, tiles)}));
}
