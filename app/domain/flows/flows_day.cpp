#include "domain/flows/flows_day.h"

#include "core/dates.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"

#include <QPointer>
#include <QTimeZone>

namespace flow {

QCoro::Task<std::optional<QJsonArray>> fetchFlows(QDate day, QString rooms, bool onlyAvailable)
{
    const QString text = day.toString(QStringLiteral("yyyy-MM-dd"));
    QJsonObject body{{QStringLiteral("start"), text},
                     {QStringLiteral("end"), text},
                     {QStringLiteral("rooms"), rooms},
                     {QStringLiteral("onlyAvailableFlow"), onlyAvailable}};
    const QString path = QStringLiteral("/rooms/flows");
    const std::optional<QJsonValue> answer = co_await baseApi().readByPost(path, body);
    // Flows that are not a list (reported once) are the loader's failure, not a day without flows.
    co_return answerList(answer, u"flows", path);
}

QJsonArray offerRooms()
{
    QJsonArray out;
    const QJsonArray rooms = roomsBox().get(QStringLiteral("list")).toArray();
    for (const QJsonValue& room : rooms) {
        if (getInBool(room, u"use_dynamic_price") && getInBool(room, u"use_offers"))
            out.append(room);
    }
    return out;
}

QString offerRoomIds(const QJsonArray& rooms)
{
    QStringList ids;
    for (const QJsonValue& room : rooms)
        ids.append(jsonToText(getIn(room, u"_id")));
    return ids.join(u',');
}

QMap<QString, QJsonArray> groupFlowsByRoom(const QJsonArray& flows)
{
    QMap<QString, QJsonArray> out;
    for (const QJsonValue& f : flows)
        out[jsonToText(getIn(f, u"room"))].append(f);
    return out;
}

QString startsOnText(const QJsonValue& flowRecord)
{
    const qint64 minutes = qint64(getInNumber(flowRecord, u"starts_on"));
    return formatDuration(minutes * 60, 5);
}

QDate parisDate(const QDateTime& when) { return when.toTimeZone(parisZone()).date(); }

QDateTime shiftParisDay(const QDateTime& when, int days)
{
    const QDateTime local = when.toTimeZone(parisZone());
    QDateTime moved(local.date().addDays(days), local.time(), parisZone());
    return moved.toTimeZone(when.timeZone());
}

FlowsDayLoader::FlowsDayLoader(QObject* parent) : QObject(parent) {}

QCoro::Task<void> FlowsDayLoader::load(QDate day, QString rooms)
{
    const LoadTag::Tag generation = m_generation.next();
    m_day = day;
    m_rooms = rooms;
    m_state = State::Loading;
    m_flows = QJsonArray();
    Q_EMIT changed();
    QPointer<FlowsDayLoader> self(this);
    const std::optional<QJsonArray> flows = co_await fetchFlows(day, rooms, m_onlyAvailable);
    if (!self || !m_generation.isCurrent(generation))
        co_return;
    m_state = flows ? State::Loaded : State::Failed;
    m_flows = flows.value_or(QJsonArray());
    Q_EMIT changed();
}

} // namespace flow
