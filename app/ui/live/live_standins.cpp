#include "ui/live/live_standins.h"

#include "core/i18n.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/planning/booking_card_painter.h"

#include <QFrame>

using namespace Qt::StringLiterals;

QAbstractButton* makeLiveBookingCard(const QJsonObject& booking, bool countdown)
{
    return new BookingCard(booking, countdown);
}

QWidget* makeLiveFloorPlan(const QJsonArray& orders)
{
    Q_UNUSED(orders);
    auto* plan = new QFrame;
    plan->setObjectName(u"liveFloorPlanStandIn"_s);
    ui::setRole(plan, "panel");
    plan->setLayout(ui::vbox(
        {ui::stretch(),
         ui::label(i18n(u"live.floor_plan"_s), ui::TextRole::Title, {.alignment = Qt::AlignCenter, .pixelSize = 24}),
         ui::stretch()}));
    return plan;
}
