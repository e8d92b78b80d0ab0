#pragma once
// The flows of one day for the rooms sold by offers: the request, the tile texts that are not
// colours, and a small loader that keeps only the newest answer. Used by the offers wizard's flow
// picker, the flows dialog and the planning's flows view.

#include "core/load_tag.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace flow {

// POST "/rooms/flows" {"start", "end": the day as "yyyy-MM-dd", "rooms", "onlyAvailableFlow"};
// the answer's "flows" (an empty list when absent or null), nothing when the request failed or
// "flows" is not a list (reported once).
QCoro::Task<std::optional<QJsonArray>> fetchFlows(QDate day, QString rooms, bool onlyAvailable = false);

// The rooms of the rooms box sold by offers at a dynamic price (both flags), in box order.
QJsonArray offerRooms();
// Their ids joined with ",".
QString offerRoomIds(const QJsonArray& rooms);

// Flows grouped by their "room" read as text, each group in list order.
QMap<QString, QJsonArray> groupFlowsByRoom(const QJsonArray& flows);

// "starts_on" minutes as "HH:mm" (570 gives "09:30").
QString startsOnText(const QJsonValue& flowRecord);

// The Paris calendar day of a date-time, and that day moved by whole days (DST-safe: calendar
// days, never 86,400 seconds).
QDate parisDate(const QDateTime& when);
QDateTime shiftParisDay(const QDateTime& when, int days);

// One day's flows, loaded on explicit triggers. Every load carries a generation: an answer of an
// older load is dropped, so the flows shown always belong to the last day asked for.
class FlowsDayLoader : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Loading, Loaded, Failed };
    explicit FlowsDayLoader(QObject* parent = nullptr);

    State state() const { return m_state; }
    const QJsonArray& flows() const { return m_flows; }
    QDate day() const { return m_day; }
    QString rooms() const { return m_rooms; }

    // Starts a load of `day` for `rooms` (ids joined with ","); completes when its answer arrived.
    QCoro::Task<void> load(QDate day, QString rooms);
    // Whether the loads ask for the available flows only (the planning's filter switch); off at first.
    void setOnlyAvailableFlow(bool on) { m_onlyAvailable = on; }
    bool onlyAvailableFlow() const { return m_onlyAvailable; }

Q_SIGNALS:
    void changed();

private:
    State m_state = State::Idle;
    QJsonArray m_flows;
    QDate m_day;
    QString m_rooms;
    bool m_onlyAvailable = false;
    LoadTag m_generation;
};

} // namespace flow
