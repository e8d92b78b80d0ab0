#include "domain/stores/orders_model.h"

#include "core/clock.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "domain/stores/kept_orders.h"
#include "domain/stores/load_answer.h"
#include "domain/stores/store_text.h"

#include <QPointer>

OrdersModel::OrdersModel(QObject* parent) : QObject(parent) {}

void OrdersModel::setTotalCurrentOrders(int value)
{
    m_totalCurrentOrders = value;
    emit changed();
}

void OrdersModel::setTotalCurrentOrdersMissingPayments(int value)
{
    m_totalCurrentOrdersMissingPayments = value;
    emit changed();
}

void OrdersModel::setCurrentOrders(const QJsonArray& value)
{
    m_currentOrders = value;
    emit changed();
}

void OrdersModel::setCurrentOrdersMissingPayments(const QJsonArray& value)
{
    m_currentOrdersMissingPayments = value;
    emit changed();
}

QJsonObject OrdersModel::listingQuery(bool ownOnly)
{
    QJsonObject query{{QStringLiteral("date"), appclock::now().date().toString(QStringLiteral("yyyy-MM-dd"))},
                      {QStringLiteral("limit"), 100}};
    if (ownOnly)
        query.insert(QStringLiteral("pos_serial_number"), configBox().get(QStringLiteral("SN")));
    return query;
}

QCoro::Task<void> OrdersModel::loadOrders(bool ownOnly)
{
    const LoadTag::Tag tag = m_loadTag.next();
    const QJsonObject query = listingQuery(ownOnly);
    QPointer<OrdersModel> self(this);
    const QString path = QStringLiteral("/pos/orders/listing");
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    if (!self || !m_loadTag.isCurrent(tag) || !usableAnswer(answer, path, u"orders"))
        co_return;
    apply(*answer);
}

void OrdersModel::apply(const QJsonValue& answer)
{
    QJsonArray current;
    QJsonArray missing;
    for (const QJsonValue& order : getIn(answer, u"orders", QJsonArray()).toArray()) {
        if (!isKeptOrderStatus(getIn(order, u"status")))
            continue;
        current.append(order);
        if (centsOf(getIn(order, u"missingPayment", QJsonValue()), 0) > 0)
            missing.append(order);
    }
    m_totalCurrentOrdersMissingPayments = int(missing.size());
    m_totalCurrentOrders = int(current.size());
    m_currentOrders = current;
    m_currentOrdersMissingPayments = missing;
    emit changed();
}

QString OrdersModel::toString() const
{
    using namespace storetext;
    return join({
        entry("totalCurrentOrders", QString::number(m_totalCurrentOrders)),
        entry("totalCurrentOrdersMissingPayments", QString::number(m_totalCurrentOrdersMissingPayments)),
        entry("currentOrders", list(m_currentOrders)),
        entry("currentOrdersMissingPayments", list(m_currentOrdersMissingPayments)),
        entry("getTotalCurrentOrders", getTotalCurrentOrders()),
        entry("getTotalCurrentOrdersMissingPayments", getTotalCurrentOrdersMissingPayments()),
        entry("getCurrentOrders", list(m_currentOrders)),
        entry("getCurrentOrdersMissingPayments", list(m_currentOrdersMissingPayments)),
    });
}

void OrdersModel::reset()
{
    m_loadTag.drop();
    m_totalCurrentOrders = 0;
    m_totalCurrentOrdersMissingPayments = 0;
    m_currentOrders = {};
    m_currentOrdersMissingPayments = {};
}

namespace {
OrdersModel* g_orders = nullptr;
const bool kRegistered = registerSeamReset([] {
    if (g_orders)
        g_orders->reset();
});
} // namespace

OrdersModel& ordersModel()
{
    if (!g_orders)
        g_orders = new OrdersModel(); // lives for the whole process
    return *g_orders;
}
