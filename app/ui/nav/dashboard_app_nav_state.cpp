#include "ui/nav/dashboard_app_nav_state.h"

#include "core/store/hive_helper.h"

DashboardAppNavState::DashboardAppNavState()
{
    const QJsonValue live = configBox().get(QStringLiteral("posLiveEnabled"));
    m_live = live.isBool() ? live.toBool() : true;
}
