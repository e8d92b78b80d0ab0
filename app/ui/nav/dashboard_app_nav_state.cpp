#include "ui/nav/dashboard_app_nav_state.h"

#include "core/store/hive_helper.h"
#include "domain/settings.h"

DashboardAppNavState::DashboardAppNavState() { m_live = settings::liveEnabled(); }
