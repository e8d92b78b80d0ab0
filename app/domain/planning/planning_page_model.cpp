#include "domain/planning/planning_page_model.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"
#include "domain/slots/slot_days.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList& viewKeys()
{
    static const QStringList keys{u"calendar"_s, u"timeline"_s, u"departure"_s, u"statistic"_s, u"flows"_s};
    return keys;
}

void setIn(StoreSelection& selection, const QString& id, bool value)
{
    for (auto& entry : selection)
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    selection.append({id, value});
}

} // namespace

PlanningPageInputs planningInputsFromBoxes()
{
    return {premisesBox().get(u"list"_s).toArray(), roomsBox().get(u"list"_s).toArray(),
            devicesBox().get(u"device_premises"_s), settings::defaultCalendarView()};
}

PlanningSelection initialPlanningSelection(const QJsonArray& premises, const QJsonArray& rooms,
                                           const QJsonValue& devicePremises)
{
    PlanningSelection out;
    for (const QJsonValue& premise : premises)
        out.premises.append({jsonToText(getIn(premise, u"_id")), false});
    for (const QJsonValue& room : rooms)
        out.rooms.append({jsonToText(getIn(room, u"_id")), false});
    const QJsonArray device = devicePremises.toArray();
    if (devicePremises.isArray() && !device.isEmpty()) {
        for (const QJsonValue& id : device) {
            const QString premiseId = jsonToText(id);
            setIn(out.premises, premiseId, true);
            for (const QJsonValue& room : rooms)
                if (getIn(room, u"premise", QJsonValue()) == id)
                    setIn(out.rooms, jsonToText(getIn(room, u"_id")), true);
        }
        return out;
    }
    for (auto& entry : out.premises)
        entry.second = true;
    for (auto& entry : out.rooms)
        entry.second = true;
    return out;
}

PlanningPageModel::PlanningPageModel(Layout layout, PlanningPageInputs inputs, QObject* parent)
    : QObject(parent), m_layout(layout), m_premises(std::move(inputs.premises)), m_rooms(std::move(inputs.rooms)),
      m_currentDate(appclock::now()), m_openedAt(m_currentDate)
{
    if (!m_rooms.isEmpty())
        m_selectedRoom = m_rooms.first().toObject();
    if (inputs.defaultView.isString())
        m_selectedView = inputs.defaultView.toString();
    m_selection = initialPlanningSelection(m_premises, m_rooms, inputs.devicePremises);
}

QDate PlanningPageModel::shownDay() const { return m_currentDate.toTimeZone(parisZone()).date(); }

bool PlanningPageModel::shownDayIsToday() const
{
    const QDateTime reference = m_layout == Layout::Phone ? m_openedAt : appclock::now();
    return reference.toTimeZone(parisZone()).date() == shownDay();
}

QString PlanningPageModel::selectedRoomName() const
{
    const QString display = jsonToText(getIn(m_selectedRoom, u"pos_display_name"));
    return display.isEmpty() ? jsonToText(getIn(m_selectedRoom, u"name")) : display;
}

QString PlanningPageModel::shownView() const
{
    return viewKeys().contains(m_selectedView) ? m_selectedView : u"calendar"_s;
}

bool PlanningPageModel::hasActiveFilters() const
{
    for (const StoreSelection* list : {&m_selection.premises, &m_selection.rooms})
        for (const auto& entry : *list)
            if (entry.second)
                return true;
    return false;
}

void PlanningPageModel::reload()
{
    ++m_reloadCount;
    Q_EMIT changed();
}

void PlanningPageModel::setDay(const QDateTime& day)
{
    m_currentDate = day;
    reload();
}

void PlanningPageModel::previousDay() { setDay(stepParisDay(m_currentDate, -1)); }
void PlanningPageModel::nextDay() { setDay(stepParisDay(m_currentDate, 1)); }
void PlanningPageModel::pickDay(QDate day)
{
    if (day.isValid())
        setDay(parisMidnight(day));
}
void PlanningPageModel::today() { setDay(appclock::now()); }

void PlanningPageModel::setRoom(const QJsonObject& room)
{
    m_selectedRoom = room;
    reload();
}

void PlanningPageModel::setView(const QString& key)
{
    m_selectedView = key;
    reload();
}

void PlanningPageModel::actionFilters(const QString& type, bool value)
{
    const bool premises = type == u"premises";
    if (!premises && type != u"rooms")
        return;
    const QJsonArray& listed = premises ? m_premises : m_rooms;
    StoreSelection& selection = premises ? m_selection.premises : m_selection.rooms;
    for (const QJsonValue& record : listed)
        setIn(selection, jsonToText(getIn(record, u"_id")), value);
    reload();
}

void PlanningPageModel::toggleChip(const QString& type, const QString& id)
{
    const bool premises = type == u"premises";
    if (!premises && type != u"rooms")
        return;
    StoreSelection& selection = premises ? m_selection.premises : m_selection.rooms;
    bool current = false;
    for (const auto& entry : selection)
        if (entry.first == id)
            current = entry.second;
    setIn(selection, id, !current);
    reload();
}

void PlanningPageModel::setOnlyAvailableFlow(bool on)
{
    m_onlyAvailableFlow = on;
    reload();
}

void PlanningPageModel::setFiltersOpen(bool open)
{
    if (m_filtersOpen == open)
        return;
    m_filtersOpen = open;
    Q_EMIT changed();
}

void PlanningPageModel::refresh() { reload(); }

QJsonObject PlanningPageModel::listingQuery() const
{
    const QString day = shownDay().toString(u"yyyy-MM-dd"_s);
    return QJsonObject{{u"start"_s, day},
                       {u"end"_s, day},
                       {u"premises"_s, selectedIds(m_selection.premises)},
                       {u"rooms"_s, selectedIds(m_selection.rooms)}};
}

QCoro::Task<std::optional<QByteArray>> PlanningPageModel::loadListing() const
{
    const QJsonObject query = listingQuery();
    co_return co_await baseApi().getBytes(u"/bookings/listing-cards-pdf"_s, query);
}
