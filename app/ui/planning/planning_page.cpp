#include "ui/planning/planning_page.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "domain/planning/calendar_layout.h"
#include "domain/planning/planning_page_model.h"
#include "domain/settings.h"
#include "ui/common/app_icons.h"
#include "ui/common/by_layout.h"
#include "ui/common/date_picker.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"
#include "ui/flows/room_flows.h"
#include "ui/planning/planning_app_nav.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_panels.h"
#include "ui/planning/planning_timeline_view.h"
#include "ui/shell/pages.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> pickDayFor(QPointer<PlanningPageModel> model)
{
    if (!model)
        co_return;
    const std::optional<QDate> day = co_await ui::pickDay(model->shownDay());
    if (day && model)
        model->pickDay(*day);
}

QCoro::Task<void> pickRoomFor(QPointer<PlanningPageModel> model)
{
    if (!model)
        co_return;
    const std::optional<QJsonObject> room = co_await pickRoom(model);
    if (room && model)
        model->setRoom(*room);
}

// The phone's "Hm" clock under the day, every 10 seconds.
class HeaderClock final : public QLabel
{
public:
    HeaderClock()
    {
        setObjectName(u"planningClock"_s);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setFont(theme::font(14, QFont::Light));
        tick();
    }

private:
    void tick()
    {
        setText(formatSkeleton(appclock::now(), u"Hm"));
        appclock::singleShot(std::chrono::seconds(10), this, [this] { tick(); });
    }
};

} // namespace

PlanningPageBase::PlanningPageBase(QWidget* parent) : QWidget(parent)
{
    m_model = new PlanningPageModel(currentLayout(), planningInputsFromBoxes(), this);
    m_column = ui::vbox({});
    setLayout(m_column);
    connect(m_model, &PlanningPageModel::changed, this, [this] {
        if (m_model->reloadCount() != m_builtFor)
            rebuild();
        syncPanel();
    });
}

PlanningPageBase::~PlanningPageBase() = default;

void PlanningPageBase::rebuild()
{
    m_builtFor = m_model->reloadCount();
    // The bar is made once and follows the model; only the body is made again.
    if (!m_bar)
        m_bar = makePlanningAppNav(m_model);
    QWidget* body = buildBody();
    ui::clearLayout(m_column, {.keep = {m_bar}});
    ui::addItems(m_column, {m_bar, {body, 1}});
    m_body = body;
}

void PlanningPageBase::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

namespace phone {

PlanningPage::PlanningPage(QWidget* parent) : PlanningPageBase(parent)
{
    setObjectName(u"planningPage"_s);
    rebuild();
}

QWidget* PlanningPage::buildBody()
{
    const QPointer<PlanningPageModel> guard(m_model);
    auto* previous = new QPushButton(app_icons::glyph(icons::chevronLeft));
    previous->setObjectName(u"planningPreviousDay"_s);
    auto* next = new QPushButton(app_icons::glyph(icons::chevronRight));
    next->setObjectName(u"planningNextDay"_s);
    for (QPushButton* arrow : {previous, next}) {
        arrow->setFont(theme::iconFont(18));
        arrow->setFixedSize(50, 50);
        ui::setButtonColors(arrow, tw_colors::grey800, app_colors::white, {.padding = 0});
    }
    connect(previous, &QPushButton::clicked, m_model, &PlanningPageModel::previousDay);
    connect(next, &QPushButton::clicked, m_model, &PlanningPageModel::nextDay);
    auto* day = new QPushButton(formatSkeleton(m_model->currentDate(), u"MMMMEEEEd"));
    day->setObjectName(u"planningDay"_s);
    ui::setButtonColors(day, tw_colors::grey900, app_colors::white, {.padding = 4, .pixelSize = 18});
    connect(day, &QPushButton::clicked, day, [guard] { fireAndForget(pickDayFor(guard), "pick a day"); });
    QWidget* clock = m_model->shownDayIsToday() ? new HeaderClock : nullptr;
    auto* middle = ui::vbox({day, clock});

    auto* room = new QPushButton(ui::plainButtonText(m_model->selectedRoomName()));
    room->setObjectName(u"planningRoom"_s);
    room->setFixedHeight(60);
    const QString color = jsonToText(getIn(m_model->selectedRoom(), u"color"));
    ui::setButtonColors(room, color.isEmpty() ? app_colors::primary : convertToColorFromHex(color), app_colors::white,
                        {.pixelSize = 18});
    connect(room, &QPushButton::clicked, room, [guard] { fireAndForget(pickRoomFor(guard), "room picker"); });

    auto* calendar = new PlanningCalendarView(m_model->currentDate(), m_model->selectedRoom());
    auto* body = new QWidget;
    body->setObjectName(u"planningBody"_s);
    body->setLayout(ui::vbox(
        {ui::hbox({previous, {middle, 1}, next}, {.margins = {8, 8, 8, 4}, .spacing = 8}), room, {calendar, 1}},
        {.spacing = 4}));
    return body;
}

} // namespace phone

namespace large {

PlanningPage::PlanningPage(QWidget* parent) : PlanningPageBase(parent)
{
    setObjectName(u"planningPage"_s);
    rebuild();
    syncPanel();
}

QWidget* PlanningPage::buildBody()
{
    if (m_model->shownView() == u"flows") {
        auto* flows = new PlanningFlowsView(m_model->shownDay(), u"planning"_s, nullptr, m_model->onlyAvailableFlow());
        return flows;
    }
    const QString view = m_model->shownView();
    if (view == u"timeline")
        return new PlanningTimelineView(m_model->currentDate(), m_model->selectedPremises(), m_model->selectedRooms());
    if (view == u"departure")
        return new PlanningDeparturesView(m_model->currentDate(), m_model->rooms(), m_model->selectedPremises(),
                                          m_model->selectedRooms());
    if (view == u"statistic")
        return new PlanningAttendanceView(m_model->currentDate());
    return new PlanningCalendarView(m_model->currentDate(), m_model->selectedPremises(), m_model->selectedRooms(),
                                    settings::calendarSettings());
}

void PlanningPage::syncPanel()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (!m_model->filtersOpen())
        return;
    m_panel = new PlanningFiltersPanel(m_model, this);
    const int width = int(this->width() * 0.3);
    m_panel->setGeometry(this->width() - width, 0, width, height());
    m_panel->show();
    m_panel->raise();
}

void PlanningPage::resizeEvent(QResizeEvent* event)
{
    PlanningPageBase::resizeEvent(event);
    if (m_panel) {
        const int width = int(this->width() * 0.3);
        m_panel->setGeometry(this->width() - width, 0, width, height());
    }
}

} // namespace large

QWidget* PlanningPageController::render() { return orEmptyPage(byLayout<phone::PlanningPage, large::PlanningPage>()); }

void registerPlanningPage() { registerPage(routes::planning, PlanningPageController::render); }
