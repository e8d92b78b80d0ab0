#include "domain/live/table_tap.h"

#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

QSet<QString>& runningTables()
{
    static QSet<QString> tables;
    return tables;
}

// Frees the table when its sequence ends, however it ends.
struct TableSequence
{
    explicit TableSequence(QString id) : id(std::move(id)) { runningTables().insert(this->id); }
    ~TableSequence() { runningTables().remove(id); }
    TableSequence(const TableSequence&) = delete;
    TableSequence& operator=(const TableSequence&) = delete;
    QString id;
};

} // namespace

bool tableTapRunning(const QString& tableId) { return runningTables().contains(tableId); }

QCoro::Task<bool> seatNewOrderAtTable(QJsonObject table, AskSeats askSeats)
{
    if (!hasPermission(u"pos"_s, u"addOrder"_s))
        co_return false;
    const QString id = getInString(table, u"_id");
    if (id.isEmpty() || tableTapRunning(id))
        co_return false;
    const TableSequence sequence(id);

    const int maximum = int(getInNumber(table, u"maximum_seats", 0));
    QJsonValue seats(QJsonValue::Null);
    if (maximum > 0) {
        if (!askSeats)
            co_return false;
        const std::optional<int> chosen = co_await askSeats(maximum);
        if (!chosen)
            co_return false;
        seats = *chosen;
    }
    const std::optional<QJsonValue> answer = co_await createOrder(id, seats);
    const QJsonValue newId = answer ? getIn(*answer, u"order._id", QJsonValue()) : QJsonValue();
    // A failed fetch of the new order leaves another order current: "/order" would open on it.
    if (!newId.isString() || newId.toString().isEmpty() || currentOrderId() != newId.toString())
        co_return false;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return true;
}
