#pragma once
// The floor-plan editor page without its widgets: the list of plans, the plan being drawn, the canvas
// and its policy set, the add dialog's typed name, the favourite, and the add, remove and save
// requests with the reload after each. The canvas is refilled from the stored record only when a plan
// is opened, chosen, added, removed or saved; nothing else (a star, a banner, a rebuild) drops what
// was drawn since.

#include "core/load_tag.h"
#include "domain/floor_plan/floor_plan_policy.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <optional>

namespace floor_plan {

class SettingsFloorPlanPageState : public QObject
{
    Q_OBJECT
public:
    explicit SettingsFloorPlanPageState(QObject* parent = nullptr);

    // The list from the floor-plans box, the first plan made current and loaded on the canvas.
    void init();

    const QJsonArray& floorPlans() const { return m_plans; }
    const std::optional<QJsonObject>& currentFloorPlan() const { return m_current; }
    QString currentId() const;
    FloorPlanPolicySet& policy() { return m_policy; }
    CanvasModel& model() { return m_model; }
    CanvasState& canvas() { return m_canvas; }

    // The add dialog's input, kept between openings until a reload empties it.
    const QString& addName() const { return m_addName; }
    void setAddName(const QString& name) { m_addName = name; }

    // Makes the plan of that "_id" current (none when no plan has it) and loads it.
    void choosePlan(const QString& id);

    // Sends the create request with the name as typed; nothing is sent for an empty name. Gives whether
    // the server took it.
    QCoro::Task<bool> add(QString name);
    QCoro::Task<bool> removeCurrent();
    QCoro::Task<bool> saveCurrent();
    // Downloads the list again; a failed download keeps the box, the list and the plan. Only the
    // newest reload started is applied.
    QCoro::Task<void> reload(std::optional<QJsonObject> select);

    // Whether an add, remove or save is under way (a second one is not sent).
    bool busy() const { return m_busy; }

    // The favourite: the record kept in the config box "floorPlan", compared by "_id".
    QJsonValue favorite() const;
    bool currentIsFavorite() const { return isFavorite(m_current, favorite()); }
    void toggleFavorite();

Q_SIGNALS:
    // The list, the current plan or the typed name changed: the header and body are laid out again.
    void changed();
    // Only the star changed.
    void favoriteChanged();

private:
    void loadCurrent();
    bool begin();

    CanvasModel m_model;
    CanvasState m_canvas;
    FloorPlanPolicySet m_policy{m_model, m_canvas};
    QJsonArray m_plans;
    std::optional<QJsonObject> m_current;
    QString m_addName;
    LoadTag m_reloadTag;
    bool m_busy = false;
};

} // namespace floor_plan
