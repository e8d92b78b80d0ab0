// The kiosk actions of a table are another screen's block; until it is here, a titled stand-in holds
// its place in the table's dialog. This is the one place that shows it.
#include "core/i18n.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/floor_plan/dialog_actions.h"

#include <QJsonObject>
#include <QVBoxLayout>

namespace floor_plan_ui {

QWidget* kioskActionsBlock(const QJsonObject& resource, const QJsonObject& order, const QString& mode)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("floor_plan_kiosk_actions"));
    block->setProperty("mode", mode);
    block->setProperty("resource", resource.value(QLatin1String("_id")).toString());
    block->setProperty("order", order.value(QLatin1String("_id")).toString());
    block->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(block, {.background = tw_colors::grey800, .radius = 6, .border = tw_colors::grey600});
    auto* layout = new QVBoxLayout(block);
    layout->addWidget(
        ui::label(i18n(QStringLiteral("live.kiosk_actions")), ui::TextRole::Muted, {.alignment = Qt::AlignCenter}));
    return block;
}

} // namespace floor_plan_ui
