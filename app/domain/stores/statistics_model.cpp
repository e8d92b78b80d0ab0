#include "domain/stores/statistics_model.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/numbers.h"
#include "core/seams.h"
#include "domain/stores/load_answer.h"
#include "domain/stores/store_text.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Counts, rates and amounts are read by the app's number rules (countOf, getInNumber, centsFromJson): a
// text such as "inf" or "nan" is unreadable and shows as 0, as an absent key does.
QString countText(const QJsonValue& answer, QStringView key)
{
    return QString::number(countOf(getIn(answer, key, QJsonValue()), 0));
}

// Two decimals with the app's decimal sign ("36,67" in French), no unit sign.
QString rateText(const QJsonValue& answer, QStringView key)
{
    return appLocale().toString(getInNumber(answer, key, 0), 'f', 2);
}

// The server gives these amounts in currency units (1234.5 is 1234.50, never 12.35 as cents would be).
QString amountText(const QJsonValue& answer, QStringView key)
{
    return formatCents(centsFromJson(getIn(answer, key, 0)).value_or(0));
}

} // namespace

StatisticsModel::StatisticsModel(QObject* parent) : QObject(parent) {}

void StatisticsModel::set(QString& field, const QString& value)
{
    field = value;
    emit changed();
}

void StatisticsModel::setNbPeriodBookings(const QString& value) { set(m_nbPeriodBookings, value); }
void StatisticsModel::setNbPeriodPlayers(const QString& value) { set(m_nbPeriodPlayers, value); }
void StatisticsModel::setNbPeriodMaxPlayersSlots(const QString& value) { set(m_nbPeriodMaxPlayersSlots, value); }
void StatisticsModel::setNbPeriodSlots(const QString& value) { set(m_nbPeriodSlots, value); }
void StatisticsModel::setNbPeriodBookedSlots(const QString& value) { set(m_nbPeriodBookedSlots, value); }
void StatisticsModel::setPeriodFillRate(const QString& value) { set(m_periodFillRate, value); }
void StatisticsModel::setPeriodPlayerFillRate(const QString& value) { set(m_periodPlayerFillRate, value); }
void StatisticsModel::setAmountPeriodPayments(const QString& value) { set(m_amountPeriodPayments, value); }
void StatisticsModel::setAmountPeriodOrders(const QString& value) { set(m_amountPeriodOrders, value); }

QCoro::Task<void> StatisticsModel::loadStatistics()
{
    const LoadTag::Tag tag = m_loadTag.next();
    QPointer<StatisticsModel> self(this);
    // The request names no period: the answer covers the server's current one.
    const QString path = QStringLiteral("/dashboard/json");
    const QJsonValue body = QJsonObject();
    const std::optional<QJsonValue> answer = co_await baseApi().readByPost(path, body);
    if (!self || !m_loadTag.isCurrent(tag) || !usableAnswer(answer, path))
        co_return;
    apply(*answer);
}

void StatisticsModel::apply(const QJsonValue& answer)
{
    m_nbPeriodBookings = countText(answer, u"nbPeriodBookings");
    m_nbPeriodPlayers = countText(answer, u"nbPeriodPlayers");
    m_nbPeriodMaxPlayersSlots = countText(answer, u"nbPeriodMaxPlayersSlots");
    m_nbPeriodSlots = countText(answer, u"nbPeriodSlots");
    m_nbPeriodBookedSlots = countText(answer, u"nbPeriodBookedSlots");
    m_periodFillRate = rateText(answer, u"periodFillRate");
    m_periodPlayerFillRate = rateText(answer, u"periodPlayerFillRate");
    m_amountPeriodPayments = amountText(answer, u"amountPeriodPayments");
    m_amountPeriodOrders = amountText(answer, u"amountPeriodOrders");
    emit changed();
}

QString StatisticsModel::toString() const
{
    using namespace storetext;
    return join({
        entry("nbPeriodBookings", m_nbPeriodBookings),
        entry("nbPeriodPlayers", m_nbPeriodPlayers),
        entry("nbPeriodMaxPlayersSlots", m_nbPeriodMaxPlayersSlots),
        entry("nbPeriodSlots", m_nbPeriodSlots),
        entry("nbPeriodBookedSlots", m_nbPeriodBookedSlots),
        entry("periodFillRate", m_periodFillRate),
        entry("periodPlayerFillRate", m_periodPlayerFillRate),
        entry("amountPeriodPayments", m_amountPeriodPayments),
        entry("amountPeriodOrders", m_amountPeriodOrders),
        entry("getNbPeriodBookings", m_nbPeriodBookings),
        entry("getNbPeriodPlayers", m_nbPeriodPlayers),
        entry("getNbPeriodMaxPlayersSlots", m_nbPeriodMaxPlayersSlots),
        entry("getNbPeriodSlots", m_nbPeriodSlots),
        entry("getNbPeriodBookedSlots", m_nbPeriodBookedSlots),
        entry("getPeriodFillRate", m_periodFillRate),
        entry("getPeriodPlayerFillRate", m_periodPlayerFillRate),
        entry("getAmountPeriodPayments", m_amountPeriodPayments),
        entry("getAmountPeriodOrders", m_amountPeriodOrders),
    });
}

void StatisticsModel::reset()
{
    m_loadTag.drop();
    for (QString* field :
         {&m_nbPeriodBookings, &m_nbPeriodPlayers, &m_nbPeriodMaxPlayersSlots, &m_nbPeriodSlots, &m_nbPeriodBookedSlots,
          &m_periodFillRate, &m_periodPlayerFillRate, &m_amountPeriodPayments, &m_amountPeriodOrders})
        field->clear();
}

namespace {
StatisticsModel* g_statistics = nullptr;
const bool kRegistered = registerSeamReset([] {
    if (g_statistics)
        g_statistics->reset();
});
} // namespace

StatisticsModel& statisticsModel()
{
    if (!g_statistics)
        g_statistics = new StatisticsModel(); // lives for the whole process
    return *g_statistics;
}
