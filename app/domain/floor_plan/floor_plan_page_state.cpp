#include "domain/floor_plan/floor_plan_page_state.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/loader/loader_helper.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/request_error.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"

#include <QPointer>

namespace floor_plan {

namespace {

const QString favoriteKey = QStringLiteral("floorPlan");

std::optional<QJsonObject> planOfAnswer(const ServerAnswer& answer)
{
    const QJsonValue plan = answer.json().toObject().value(QLatin1String("floorPlan"));
    if (plan.isObject())
        return plan.toObject();
    return std::nullopt;
}

} // namespace

SettingsFloorPlanPageState::SettingsFloorPlanPageState(QObject* parent) : QObject(parent) {}

void SettingsFloorPlanPageState::init()
{
    m_plans = floorPlansBox().get(QStringLiteral("list")).toArray();
    m_current = m_plans.isEmpty() ? std::nullopt : std::optional<QJsonObject>(m_plans.first().toObject());
    m_model.removeAll();
    loadCurrent();
}

QString SettingsFloorPlanPageState::currentId() const
{
    return m_current ? m_current->value(QLatin1String("_id")).toString() : QString();
}

void SettingsFloorPlanPageState::choosePlan(const QString& id)
{
    m_model.removeAll();
    m_current.reset();
    for (const QJsonValue& plan : m_plans)
        if (plan.toObject().value(QLatin1String("_id")) == QJsonValue(id)) {
            m_current = plan.toObject();
            break;
        }
    loadCurrent();
    Q_EMIT changed();
}

void SettingsFloorPlanPageState::loadCurrent()
{
    if (m_current)
        m_policy.load(*m_current);
}

bool SettingsFloorPlanPageState::begin()
{
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

QCoro::Task<bool> SettingsFloorPlanPageState::add(QString name)
{
    if (name.isEmpty() || !begin())
        co_return false;
    m_addName = name;
    QPointer<SettingsFloorPlanPageState> self(this);
    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    const QString path = QStringLiteral("/floor-plans");
    const std::optional<QJsonValue> reply = co_await baseApi().post(path, body);
    if (!self)
        co_return false;
    m_busy = false;
    const ServerAnswer answer(reply);
    if (answer.refused())
        alertBanner(answer.error(), banner_colors::redAccent);
    if (!answer.accepted())
        co_return false;
    m_model.removeAll();
    co_await reload(planOfAnswer(answer));
    co_return true;
}

QCoro::Task<bool> SettingsFloorPlanPageState::removeCurrent()
{
    if (!m_current || !begin())
        co_return false;
    QPointer<SettingsFloorPlanPageState> self(this);
    const QString path = apiPath({QStringLiteral("floor-plans"), currentId(), QStringLiteral("remove")});
    const QJsonObject empty;
    const std::optional<QJsonValue> reply = co_await baseApi().post(path, empty);
    if (!self)
        co_return false;
    m_busy = false;
    const ServerAnswer answer(reply);
    if (answer.refused())
        alertBanner(answer.error(), banner_colors::red);
    if (!answer.accepted())
        co_return false;
    m_model.removeAll();
    alertBanner(i18n(QStringLiteral("general.remove_done")), tw_colors::green600);
    co_await reload(std::nullopt);
    co_return true;
}

QCoro::Task<bool> SettingsFloorPlanPageState::saveCurrent()
{
    if (!m_current || !begin())
        co_return false;
    QPointer<SettingsFloorPlanPageState> self(this);
    const QJsonObject body = m_policy.serialize();
    const QString path = apiPath({QStringLiteral("floor-plans"), currentId()});
    const std::optional<QJsonValue> reply = co_await baseApi().post(path, body);
    if (!self)
        co_return false;
    m_busy = false;
    const ServerAnswer answer(reply);
    if (answer.refused())
        alertBanner(answer.error(), banner_colors::red);
    if (!answer.accepted())
        co_return false;
    co_await reload(planOfAnswer(answer));
    if (self)
        alertBanner(i18n(QStringLiteral("general.update_done")), tw_colors::green600);
    co_return true;
}

QCoro::Task<void> SettingsFloorPlanPageState::reload(std::optional<QJsonObject> select)
{
    const LoadTag::Tag tag = m_reloadTag.next();
    QPointer<SettingsFloorPlanPageState> self(this);
    QJsonArray list;
    try {
        DeviceClient client = getDioDevice();
        LoaderHelper loader;
        list = co_await loader.loadFloorPlans(client);
    } catch (const RequestError&) {
        // Reported by the device client; the box, the list and the plan stay as they were.
        co_return;
    }
    if (!self || !m_reloadTag.isCurrent(tag))
        co_return;
    m_addName.clear();
    m_plans = list;
    m_current = m_plans.isEmpty() ? std::nullopt : std::optional<QJsonObject>(m_plans.first().toObject());
    if (select)
        m_current = select;
    m_model.removeAll();
    loadCurrent();
    Q_EMIT changed();
}

QJsonValue SettingsFloorPlanPageState::favorite() const { return configBox().get(favoriteKey); }

void SettingsFloorPlanPageState::toggleFavorite()
{
    configBox().put(favoriteKey, currentIsFavorite() || !m_current ? QJsonValue() : QJsonValue(*m_current));
    Q_EMIT favoriteChanged();
}

} // namespace floor_plan
