#include "ui/planning/planning_bar_standin.h"

#include "core/date_format.h"
#include "core/i18n.h"
#include "core/platform.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/planning/planning_page_model.h"
#include "ui/alerts/alerts_button.h"
#include "ui/common/date_picker.h"
#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/nav/app_nav_bar.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/dashboard_app_nav_state.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/nav/phone/dashboard_app_nav.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> printListing(QPointer<PlanningPageModel> model)
{
    if (!model)
        co_return;
    const std::optional<QByteArray> bytes = co_await model->loadListing();
    if (bytes)
        co_await ui::printPdf(*bytes, i18n(u"planning.print_listing"_s));
}

QCoro::Task<void> pickShownDay(QPointer<PlanningPageModel> model)
{
    if (!model)
        co_return;
    const std::optional<QDate> day = co_await ui::pickDay(model->shownDay());
    if (day && model)
        model->pickDay(*day);
}

NavIconButton* iconButton(char32_t glyph, const QString& name, const QString& text, QWidget* parent)
{
    return new NavIconButton(glyph, name, text, parent);
}

class LargePlanningBar final : public AppNavBar
{
public:
    explicit LargePlanningBar(PlanningPageModel* model)
    {
        setObjectName(u"planningBar"_s);
        const DashboardAppNavState state;
        const QPointer<PlanningPageModel> guard(model);
        auto* previous =
            iconButton(icons::chevronLeft, u"planningPreviousDay"_s, i18n(u"planning.previous_day"_s), this);
        auto* next = iconButton(icons::chevronRight, u"planningNextDay"_s, i18n(u"planning.next_day_button"_s), this);
        auto* day = new QPushButton(formatSkeleton(model->currentDate(), u"MMMMEEEEd"), this);
        day->setObjectName(u"planningDay"_s);
        ui::setButtonColors(day, tw_colors::grey800, 0xFFFFFFFF, {.pixelSize = 16});
        auto* today = new QPushButton(i18n(u"planning.today"_s), this);
        today->setObjectName(u"planningToday"_s);
        ui::setButtonColors(today, model->shownDayIsToday() ? tw_colors::grey700 : app_colors::primary, 0xFFFFFFFF);
        QObject::connect(previous, &NavIconButton::clicked, model, &PlanningPageModel::previousDay);
        QObject::connect(next, &NavIconButton::clicked, model, &PlanningPageModel::nextDay);
        QObject::connect(today, &QPushButton::clicked, model, &PlanningPageModel::today);
        QObject::connect(day, &QPushButton::clicked, day,
                         [guard] { fireAndForget(pickShownDay(guard), "pick a day"); });

        // The view menu never lists the view shown.
        auto* views = new QPushButton(i18n(u"planning.views."_s + model->shownView()), this);
        views->setObjectName(u"planningViews"_s);
        ui::setButtonColors(views, tw_colors::grey800, 0xFFFFFFFF);
        auto* menu = new QMenu(views);
        for (const QString& key : {u"calendar"_s, u"timeline"_s, u"departure"_s, u"statistic"_s, u"flows"_s}) {
            if (key == model->shownView())
                continue;
            QAction* action = menu->addAction(i18n(u"planning.views."_s + key));
            action->setObjectName(u"planningView_"_s + key);
            QObject::connect(action, &QAction::triggered, model, [guard, key] {
                if (guard)
                    guard->setView(key);
            });
        }
        views->setMenu(menu);

        auto* filters = iconButton(icons::filter, u"planningFilters"_s, i18n(u"planning.filters"_s), this);
        filters->setIconColor(model->hasActiveFilters() ? app_colors::primary : 0xFFFFFFFF);
        QObject::connect(filters, &NavIconButton::clicked, model, [guard] {
            if (guard)
                guard->setFiltersOpen(true);
        });
        NavIconButton* print = nullptr;
        if (model->shownView() == u"timeline") {
            print = iconButton(icons::print, u"planningPrint"_s, i18n(u"planning.print_listing"_s), this);
            QObject::connect(print, &NavIconButton::clicked, model,
                             [guard] { fireAndForget(printListing(guard), "listing of booking cards"); });
        }
        auto* alerts = new AlertsButton(model->shownDay(), model->selectedPremises(), model->selectedRooms(), this);
        QWidget* live = state.live() ? new LiveButton(this) : nullptr;
        QWidget* addOrder = hasPermission(u"pos"_s, u"addOrder"_s) ? new AddOrderButton(this) : nullptr;
        setLayout(ui::hbox({{new AvatarButton(this), 0, Qt::AlignVCenter},
                            new HomeButton(this),
                            live,
                            new PlanningButton(this),
                            new OrdersButton(this),
                            addOrder,
                            ui::stretch(),
                            previous,
                            {day, 0, Qt::AlignVCenter},
                            next,
                            {today, 0, Qt::AlignVCenter},
                            {views, 0, Qt::AlignVCenter},
                            ui::stretch(),
                            {alerts, 0, Qt::AlignVCenter},
                            filters,
                            print,
                            new RefreshButton(
                                [guard] {
                                    if (guard)
                                        guard->refresh();
                                },
                                this),
                            new SearchButton(this)},
                           {.margins = {4, 4, 4, 4}, .spacing = 8}));
    }
};

} // namespace

QWidget* planningBarStandIn(PlanningPageModel* model)
{
    if (model->layout() == Layout::Phone) {
        const QPointer<PlanningPageModel> guard(model);
        return new phone::DashboardAppNav([guard] {
            if (guard)
                guard->refresh();
        });
    }
    return new LargePlanningBar(model);
}
