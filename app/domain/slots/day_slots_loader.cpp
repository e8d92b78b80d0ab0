#include "domain/slots/day_slots_loader.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/seams.h"
#include "core/task.h"
#include "domain/slots/slot_days.h"

#include <QJsonObject>

QCoro::Task<std::optional<QJsonArray>> fetchAvailability(QJsonValue roomId, QDate day)
{
    QJsonObject query;
    query.insert(QStringLiteral("date"), availabilityDateText(parisMidnight(day)));
    query.insert(QStringLiteral("room"), jsonToText(roomId));
    query.insert(QStringLiteral("slotDisabledDetails"), true);
    query.insert(QStringLiteral("viewDuration"), 1);
    const std::optional<QJsonValue> answer =
        co_await baseApi().get(QStringLiteral("/pos/bookings/availability"), query);
    if (!answer)
        co_return std::nullopt;
    const QJsonValue results = getIn(*answer, u"results", QJsonValue());
    if (!results.isArray())
        co_return std::nullopt;
    co_return results.toArray();
}

namespace {
AvailabilitySource& source()
{
    static AvailabilitySource current;
    return current;
}
const bool kSourceReset = registerSeamReset([] { source() = nullptr; });
} // namespace

void setAvailabilitySource(AvailabilitySource replacement) { source() = std::move(replacement); }

DaySlotsLoader::DaySlotsLoader(QObject* parent) : QObject(parent) {}

void DaySlotsLoader::load(const QJsonValue& roomId, QDate day)
{
    m_roomId = roomId;
    m_day = day;
    const LoadTag::Tag generation = m_generation.next();
    m_state = State::Loading;
    Q_EMIT stateChanged();
    runFor(
        this, source() ? source()(roomId, day) : fetchAvailability(roomId, day),
        [this, generation, day](std::optional<QJsonArray> results) {
            if (!m_generation.isCurrent(generation))
                return;
            if (!results) {
                m_state = State::Failed;
                Q_EMIT stateChanged();
                Q_EMIT failed();
                return;
            }
            m_slots = slotsOfDay(*results, day);
            m_state = State::Loaded;
            Q_EMIT stateChanged();
            Q_EMIT loaded();
        },
        "load day slots",
        [this, generation] {
            if (!m_generation.isCurrent(generation))
                return;
            m_state = State::Failed;
            Q_EMIT stateChanged();
            Q_EMIT failed();
        });
}

void DaySlotsLoader::retry()
{
    if (m_day.isValid())
        load(m_roomId, m_day);
}
