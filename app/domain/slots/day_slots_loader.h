#pragma once
// Loads the slots of one room on one Paris day, on explicit triggers only (a view's creation, a day or
// room change, a retry), never on a repaint. Each load carries a generation: an answer to an older
// request is dropped, so a slow answer for yesterday never replaces today's slots.

#include "core/load_tag.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>

#include <QCoroTask>

#include <functional>
#include <optional>

// GET "/pos/bookings/availability" for `roomId` on `day` (asked at Paris midnight): the answer's
// "results", or nothing when the request failed or the answer has none (already reported).
QCoro::Task<std::optional<QJsonArray>> fetchAvailability(QJsonValue roomId, QDate day);

// Where the loaders get a day's slots: fetchAvailability unless replaced (benchmarks feed a recorded
// answer); goes back to the request when a test ends.
using AvailabilitySource = std::function<QCoro::Task<std::optional<QJsonArray>>(QJsonValue roomId, QDate day)>;
void setAvailabilitySource(AvailabilitySource source);

class DaySlotsLoader : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Loading, Loaded, Failed };

    explicit DaySlotsLoader(QObject* parent = nullptr);

    // Starts the load of `day`'s slots of `roomId`; an earlier load still running is forgotten.
    void load(const QJsonValue& roomId, QDate day);
    // Loads the last day asked again (after a failure).
    void retry();

    State state() const { return m_state; }
    QDate day() const { return m_day; }
    // The day's slots, earliest first (empty until loaded).
    const QJsonArray& slotList() const { return m_slots; }
    int generation() const { return int(m_generation.current()); }

Q_SIGNALS:
    // A load of the latest generation completed (the slots are in) or failed.
    void loaded();
    void failed();
    void stateChanged();

private:
    QJsonValue m_roomId;
    QDate m_day;
    QJsonArray m_slots;
    State m_state = State::Idle;
    LoadTag m_generation;
};
