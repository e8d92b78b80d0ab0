#include "domain/orders/order_list_state.h"

#include "core/clock.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"

OrderListState::OrderListState(Layout layout, QObject* parent) : QObject(parent), m_layout(layout)
{
    if (m_layout == Layout::Large)
        m_filters = orderListFiltersFromSettings();
}

void OrderListState::setFilters(const OrderListFilters& filters)
{
    if (filters == m_filters)
        return;
    m_filters = filters;
    Q_EMIT filtersChanged();
    loadOrders();
}

void OrderListState::loadOrders()
{
    const LoadTag::Tag generation = m_generation.next();
    const QDate today = appclock::now().toLocalTime().date();
    const QString serial = jsonToText(configBox().get(QStringLiteral("SN")));
    const QJsonObject query = orderListingQuery(m_layout, m_filters, today, serial);
    const QString chosenStatus = m_layout == Layout::Large ? m_filters.status : QString();
    runFor(
        this, requestOrderListing(query),
        [this, generation, chosenStatus](const std::optional<QJsonValue>& answer) {
            // An older listing answering after a newer one was started is dropped.
            if (!m_generation.isCurrent(generation))
                return;
            const QJsonArray entries = keptOrderEntries(answer.value_or(QJsonValue()), m_layout, chosenStatus);
            m_source = OrderDataSource(entries, m_layout, appclock::now());
            m_loaded = true;
            Q_EMIT changed();
        },
        "order listing");
}

void OrderListState::openOrder(qsizetype row)
{
    const QJsonObject entry = m_source.entry(row);
    if (entry.isEmpty())
        return;
    fireAndForget(openListedOrder(getInString(entry, u"_id")), "opening a listed order");
}
