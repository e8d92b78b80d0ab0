#include "ui/planning/planning_app_nav.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/planning/planning_page_model.h"
#include "domain/settings.h"
#include "ui/alerts/alerts_button.h"
#include "ui/common/date_picker.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/pdf_print.h"
#include "ui/common/theme.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/dashboard_app_nav_state.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_glyphs.h"
#include "ui/nav/nav_icon_button.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMenuOffset = 65;

namespace view_glyphs {
inline constexpr char32_t eye = icons::eye;
inline constexpr char32_t download = icons::download;
inline constexpr char32_t timeline = icons::list;
inline constexpr char32_t departure = icons::planeDeparture;
inline constexpr char32_t statistic = icons::chartPie;
inline constexpr char32_t flows = icons::sitemap;
} // namespace view_glyphs

struct ViewEntry
{
    const char* label;
    const char* key;
    char32_t glyph;
};
constexpr ViewEntry kViews[] = {
    {"planning.timeline", "timeline", view_glyphs::timeline},
    {"planning.departure", "departure", view_glyphs::departure},
    {"planning.single", "calendar", icons::calendar},
    {"planning.statistic", "statistic", view_glyphs::statistic},
    {"flow.single", "flows", view_glyphs::flows},
};

// A refresh that reloads the shown view first, then clears the mark.
std::function<void()> refreshOf(QPointer<PlanningPageModel> model)
{
    return [model] {
        if (model)
            model->refresh();
        settings::setNeedRefreshPlanning(false);
    };
}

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

void popupUnder(QMenu* menu, QWidget* button)
{
    menu->popup(button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), kMenuOffset)));
}

QMenu* darkMenu(QWidget* parent, const QString& name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    ui::setRole(menu, "barMenu");
    return menu;
}

} // namespace

namespace phone {

PlanningAppNav::PlanningAppNav(PlanningPageModel* model, QWidget* parent) : AppNavBar(parent), m_model(model)
{
    setObjectName(u"planningAppNav"_s);
    eventBus().subscribe<SocketIoOrderEvents>(
        this, [](const SocketIoOrderEvents&) { settings::setNeedRefreshPlanning(true); });
    QWidget* addOrder = hasPermission(u"pos"_s, u"addOrder"_s) ? new AddOrderButton(this) : nullptr;
    m_refresh = new RefreshButton(refreshOf(m_model), this);
    setLayout(ui::hbox({ui::space(3),
                        {new AvatarButton(this), 0, Qt::AlignVCenter},
                        ui::space(4),
                        new HomeButton(this),
                        new PlanningButton(this),
                        new OrdersButton(this),
                        addOrder,
                        ui::stretch(),
                        m_refresh,
                        ui::space(4)},
                       {.margins = {0, 4, 0, 4}}));
}

} // namespace phone

namespace large {

PlanningAppNav::PlanningAppNav(PlanningPageModel* model, QWidget* parent) : AppNavBar(parent), m_model(model)
{
    setObjectName(u"planningAppNav"_s);
    eventBus().subscribe<SocketIoBookingEvents>(
        this, [](const SocketIoBookingEvents&) { settings::setNeedRefreshPlanning(true); });
    const QPointer<PlanningPageModel> guard(model);
    const DashboardAppNavState state;

    auto* previous =
        new NavIconButton(icons::chevronLeft, u"planningPreviousDay"_s, i18n(u"planning.previous_day"_s), this);
    auto* next =
        new NavIconButton(icons::chevronRight, u"planningNextDay"_s, i18n(u"planning.next_day_button"_s), this);
    connect(previous, &NavIconButton::clicked, model, &PlanningPageModel::previousDay);
    connect(next, &NavIconButton::clicked, model, &PlanningPageModel::nextDay);

    m_day = new QPushButton(this);
    m_day->setObjectName(u"planningDay"_s);
    m_day->setFlat(true);
    m_day->setFixedWidth(300);
    m_day->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(m_day, tw_colors::grey900, app_colors::white, {.padding = 0, .pixelSize = 18});
    connect(m_day, &QPushButton::clicked, this, [guard] { fireAndForget(pickShownDay(guard), "pick a day"); });
    m_clock = ui::label(QString(), ui::TextRole::Body,
                        {.objectName = u"planningClock"_s, .alignment = Qt::AlignCenter, .pixelSize = 14});
    ui::setTextColor(m_clock, app_colors::white);
    auto* dayColumn = new QWidget(this);
    dayColumn->setLayout(ui::vbox({m_day, m_clock}, {.spacing = 0}));

    m_today = new QPushButton(i18n(u"planning.today"_s), this);
    m_today->setObjectName(u"planningToday"_s);
    m_today->setCursor(Qt::PointingHandCursor);
    ui::setButtonColors(m_today, tw_colors::grey800, app_colors::white, {.pixelSize = 15});
    connect(m_today, &QPushButton::clicked, model, &PlanningPageModel::today);

    m_alerts = new AlertsButton(model->shownDay(), model->selectedPremises(), model->selectedRooms(), this);

    m_refresh = new RefreshButton(refreshOf(guard), this);
    m_filters = new NavIconButton(nav_glyphs::filter, u"planningFilters"_s, i18n(u"planning.filters"_s), this);
    connect(m_filters, &NavIconButton::clicked, model, [guard] {
        if (guard)
            guard->setFiltersOpen(true);
    });
    m_views = new NavIconButton(view_glyphs::eye, u"planningViews"_s, i18n(u"planning.views.calendar"_s), this);
    m_viewsMenu = darkMenu(this, u"planningViewsMenu"_s);
    connect(m_views, &NavIconButton::clicked, this, &PlanningAppNav::openViewsMenu);
    connect(m_viewsMenu, &QMenu::triggered, this, [guard](QAction* action) {
        if (guard)
            guard->setView(action->data().toString());
    });
    m_print = new NavIconButton(icons::print, u"planningPrint"_s, i18n(u"general.print"_s), this);
    m_printMenu = darkMenu(this, u"planningPrintMenu"_s);
    QAction* print = m_printMenu->addAction(navGlyphIcon(view_glyphs::download), i18n(u"general.print"_s));
    print->setData(u"bookings_pdf"_s);
    print->setObjectName(u"menu_bookings_pdf"_s);
    connect(m_print, &NavIconButton::clicked, this, &PlanningAppNav::openPrintMenu);
    connect(m_printMenu, &QMenu::triggered, this, [this](QAction* action) { choosePrint(action->data().toString()); });

    QWidget* live = state.live() ? new LiveButton(this) : nullptr;
    QWidget* addOrder = hasPermission(u"pos"_s, u"addOrder"_s) ? new AddOrderButton(this) : nullptr;
    auto* centre = new QWidget(this);
    centre->setLayout(ui::hbox({ui::stretch(),
                                {previous, 0, Qt::AlignVCenter},
                                {dayColumn, 0, Qt::AlignVCenter},
                                {next, 0, Qt::AlignVCenter},
                                {m_today, 0, Qt::AlignVCenter},
                                ui::space(10),
                                {m_alerts, 0, Qt::AlignVCenter},
                                ui::stretch()},
                               {.spacing = 6}));
    setLayout(ui::hbox({{new AvatarButton(this), 0, Qt::AlignVCenter},
                        new HomeButton(this),
                        live,
                        new PlanningButton(this),
                        new OrdersButton(this),
                        addOrder,
                        {centre, 1},
                        m_refresh,
                        m_filters,
                        m_views,
                        m_print},
                       {.margins = {4, 4, 4, 4}, .spacing = 4}));
    connect(model, &PlanningPageModel::changed, this, &PlanningAppNav::sync);
    sync();
    tickClock();
}

void PlanningAppNav::sync()
{
    if (!m_model)
        return;
    const QString view = m_model->shownView();
    m_day->setText(formatSkeleton(m_model->currentDate(), u"MMMMEEEEd"));
    const bool today = m_model->shownDayIsToday();
    m_clock->setVisible(today);
    m_today->setVisible(!today);
    m_alerts->setVisible(view != u"flows");
    m_filters->setVisible(view != u"statistic");
    m_filters->setIconColor(m_model->hasActiveFilters() ? app_colors::primary : app_colors::white);
    m_print->setVisible(view == u"timeline");
    m_viewsMenu->clear();
    for (const ViewEntry& entry : kViews) {
        const QString key = QString::fromLatin1(entry.key);
        if (key == view)
            continue;
        QAction* action = m_viewsMenu->addAction(navGlyphIcon(entry.glyph), i18n(QString::fromLatin1(entry.label)));
        action->setData(key);
        action->setObjectName(u"planningView_"_s + key);
    }
    // The alerts load again with every reload of the view (day, selection, refresh), not on a repaint.
    if (m_syncedReload != m_model->reloadCount()) {
        if (m_syncedReload >= 0)
            m_alerts->setFilters(m_model->shownDay(), m_model->selectedPremises(), m_model->selectedRooms());
        m_syncedReload = m_model->reloadCount();
    }
}

void PlanningAppNav::tickClock()
{
    m_clock->setText(formatSkeleton(appclock::now(), u"Hm"));
    appclock::singleShot(std::chrono::seconds(10), this, [this] { tickClock(); });
}

void PlanningAppNav::openViewsMenu() { popupUnder(m_viewsMenu, m_views); }
void PlanningAppNav::openPrintMenu() { popupUnder(m_printMenu, m_print); }

void PlanningAppNav::choosePrint(const QString& value)
{
    if (value == u"bookings_pdf")
        fireAndForget(printListing(m_model), "listing of booking cards");
}

} // namespace large

QWidget* makePlanningAppNav(PlanningPageModel* model)
{
    if (model->layout() == Layout::Phone)
        return new phone::PlanningAppNav(model);
    return new large::PlanningAppNav(model);
}
