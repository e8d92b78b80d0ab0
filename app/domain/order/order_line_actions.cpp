#include "domain/order/order_line_actions.h"

#include "core/channels/display_manager.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/line_actions.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_detail.h"
#include "domain/order/order_screen_model.h"
#include "domain/settings.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using namespace order_screen_detail;

namespace {

// The three requests below are made by the line actions alone. Each gives the server's answer after
// the order was fetched again (nothing when there is no current order or the request failed).
QCoro::Task<std::optional<QJsonValue>> postAndFetch(QString path, QJsonObject body)
{
    const QString orderId = currentOrderId();
    std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
    co_await refreshCurrentOrder(orderId);
    co_return answer;
}

QCoro::Task<std::optional<QJsonValue>> splitOrSliceLineQty(QString lineId, QJsonObject body)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    body.insert(u"line_id"_s, lineId);
    body.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
    const QString path = apiPath({u"orders"_s, orderId, u"lines-product-update"_s});
    co_return co_await postAndFetch(path, body);
}

QCoro::Task<std::optional<QJsonValue>> shipOrderProduct(QString lineId, QString shippedOn)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QJsonObject body{{u"shipped_on"_s, shippedOn}};
    const QString path = apiPath({u"orders"_s, orderId, u"line"_s, lineId, u"product-shipping"_s});
    co_return co_await postAndFetch(path, body);
}

QCoro::Task<std::optional<QJsonValue>> linkVoucherToOrder(QString lineId, QString voucherId)
{
    const QString orderId = currentOrderId();
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QJsonObject body{{u"voucher"_s, voucherId}, {u"line_id"_s, lineId}};
    const QString path = apiPath({u"orders"_s, orderId, u"voucher-link"_s});
    co_return co_await postAndFetch(path, body);
}

} // namespace

QCoro::Task<void> OrderLineActions::afterLineChange(QJsonObject oldLine, bool keepSelected, bool reset)
{
    const std::optional<QJsonObject> followed =
        followOrderLine(oldLine, orderLinesOf(orderBox().get(u"order"_s).toObject()));
    m_model.m_selectedOrderLine = keepSelected && followed ? *followed : QJsonObject();
    Q_EMIT m_model.selectionChanged();
    co_await m_model.refetchOrderData(reset);
}

QCoro::Task<void> OrderLineActions::decreaseLine()
{
    QPointer<OrderScreenModel> self(&m_model);
    const QJsonObject line = m_model.m_selectedOrderLine;
    if (line.isEmpty())
        co_return;
    m_model.setBusy(true);
    const int quantity = int(getInNumber(line, u"quantity", 0)) - 1;
    const QJsonObject body{{u"quantity"_s, quantity}};
    const std::optional<QJsonValue> answer = co_await editLineQty(getInString(line, u"_id"), body);
    if (!self)
        co_return;
    if (!answer) {
        m_model.setBusy(false);
        co_return;
    }
    co_await afterLineChange(line, quantity > 0, quantity <= 0);
}

QCoro::Task<void> OrderLineActions::setLineQuantity(std::optional<int> quantity)
{
    QPointer<OrderScreenModel> self(&m_model);
    const QJsonObject line = m_model.m_selectedOrderLine;
    if (line.isEmpty())
        co_return;
    m_model.setBusy(true);
    const int current = int(getInNumber(line, u"quantity", 0));
    const int target = quantity.value_or(current + 1);
    QString mode = u"update"_s;
    QJsonObject body;
    // The line's product says how it is sold; a line without it reads the catalogue's.
    QString perLine = getInString(line, u"product.default_quantity_per_line_mode");
    if (perLine.isEmpty())
        perLine = getInString(getProduct(getIn(line, u"product._id", QJsonValue())), u"default_quantity_per_line_mode");
    if (perLine == u"single") {
        body = QJsonObject{{u"price"_s, getIn(line, u"price._id", QJsonValue())},
                           {u"product"_s, getIn(line, u"product._id", QJsonValue())}};
        // Only a quantity above the current one can make a new line: lowering through "add" would send
        // a negative quantity.
        if (target > current && m_model.dialogs.quantityMode) {
            const QString answer = co_await m_model.dialogs.quantityMode();
            if (!self)
                co_return;
            if (answer == u"cancel") {
                m_model.setBusy(false);
                co_return;
            }
            if (answer == u"add")
                mode = u"add"_s;
        }
    }
    const int sent = mode == u"add" ? target - current : target;
    if (getInString(line, u"product_type") == u"ticket") {
        const QJsonValue slot = getIn(line, u"slot", getIn(line, u"slotData._id", QJsonValue()));
        body = QJsonObject{{u"roomId"_s, getIn(line, u"room._id", getIn(line, u"room", QJsonValue()))},
                           {u"order"_s, currentOrderId()},
                           {u"slotId"_s, slot},
                           {u"customer"_s, slot}};
    }
    body.insert(u"quantity"_s, sent);
    const std::optional<QJsonValue> answer = co_await editLineQty(getInString(line, u"_id"), body, mode);
    if (!self)
        co_return;
    if (!answer) {
        m_model.setBusy(false);
        co_return;
    }
    co_await afterLineChange(line, true, false);
}

QCoro::Task<void> OrderLineActions::removeLine()
{
    QPointer<OrderScreenModel> self(&m_model);
    const QJsonObject line = m_model.m_selectedOrderLine;
    if (line.isEmpty() || !m_model.dialogs.confirmRemoveLine)
        co_return;
    const bool yes = co_await m_model.dialogs.confirmRemoveLine();
    if (!yes || !self)
        co_return;
    m_model.setBusy(true);
    const QString id =
        truthy(line.value(u"is_package"_s)) ? getInString(line, u"first_line_id") : getInString(line, u"_id");
    co_await removeOrderLine(id);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderLineActions::discountLine(QJsonObject discount, QString action)
{
    QPointer<OrderScreenModel> self(&m_model);
    if (action == u"remove" && hasPermission(u"pos"_s, u"removeDiscount"_s)) {
        if (!m_model.dialogs.confirmRemoveDiscount)
            co_return;
        const bool yes = co_await m_model.dialogs.confirmRemoveDiscount();
        if (!yes || !self)
            co_return;
        m_model.setBusy(true);
        const QString discountId = getInString(discount, u"_id");
        co_await removeOrderLine(discountId);
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    if (action == u"remove" || !hasPermission(u"pos"_s, u"addDiscount"_s))
        co_return;
    m_model.setBusy(true);
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(discount);
    if (!self)
        co_return;
    if (!answer) {
        m_model.setBusy(false);
        co_return;
    }
    if (!succeeded(answer)) {
        errorBanner(answer);
        m_model.setBusy(false);
        co_return;
    }
    co_await m_model.refetchOrderData(true);
}

QCoro::Task<void> OrderLineActions::splitLine(QString mode, QString quantityText)
{
    const QString lineId = getInString(m_model.m_selectedOrderLine, u"_id");
    if (m_model.m_selectedOrderLine.isEmpty())
        return noChange();
    const QJsonObject body{{u"update_line_mode"_s, mode}, {u"quantity"_s, quantityText.toInt()}};
    return m_model.runChange([lineId, body] { return splitOrSliceLineQty(lineId, body); },
                             OrderScreenModel::AfterRefusal::Refresh);
}

QCoro::Task<void> OrderLineActions::shipLine(QString shippedOn)
{
    const QString lineId = getInString(m_model.m_selectedOrderLine, u"_id");
    if (m_model.m_selectedOrderLine.isEmpty())
        return noChange();
    return m_model.runChange([lineId, shippedOn] { return shipOrderProduct(lineId, shippedOn); },
                             OrderScreenModel::AfterRefusal::Stay);
}

QCoro::Task<void> OrderLineActions::linkVoucher(QString voucherId)
{
    const QString lineId = getInString(m_model.m_selectedOrderLine, u"_id");
    if (m_model.m_selectedOrderLine.isEmpty())
        return noChange();
    return m_model.runChange([lineId, voucherId] { return linkVoucherToOrder(lineId, voucherId); },
                             OrderScreenModel::AfterRefusal::Refresh);
}

QCoro::Task<void> OrderLineActions::editLine(QString mode)
{
    QPointer<OrderScreenModel> self(&m_model);
    const QJsonObject line = m_model.m_selectedOrderLine;
    if (line.isEmpty() || !m_model.dialogs.editLine)
        co_return;
    const bool changed = co_await m_model.dialogs.editLine(line, mode == u"calendar");
    if (changed && self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderLineActions::afterVoucherDialog()
{
    QPointer<OrderScreenModel> self(&m_model);
    fireAndForget(DisplayManagerHelper::callDirect(settings::secondDisplayChoice()), "reset the customer display");
    co_await fetchOrder(currentOrderId());
    if (!self)
        co_return;
    const QJsonValue id = m_model.m_selectedOrderLine.value(u"_id"_s);
    QJsonObject found;
    if (!id.isUndefined() && !id.isNull())
        for (const QJsonValue& line : orderLinesOf(orderBox().get(u"order"_s).toObject()))
            if (line.toObject().value(u"_id"_s) == id)
                found = line.toObject();
    m_model.m_selectedOrderLine = found;
    Q_EMIT m_model.selectionChanged();
    co_await m_model.refetchOrderData(false);
}

QCoro::Task<void> OrderLineActions::swipeLineAction(QJsonObject line, QString action)
{
    if (action == u"remove")
        return swipeRemove(std::move(line));
    if (action == u"discount")
        return swipeDiscount(std::move(line));
    if (action != u"edit" || !m_model.dialogs.editLine)
        return noChange();
    QPointer<OrderScreenModel> self(&m_model);
    return [](QPointer<OrderScreenModel> self, OrderScreenDialogs dialogs, QJsonObject line) -> QCoro::Task<void> {
        co_await dialogs.editLine(line, false);
        if (self)
            co_await self->refetchOrderData(true);
    }(self, m_model.dialogs, std::move(line));
}

QCoro::Task<void> OrderLineActions::swipeRemove(QJsonObject line)
{
    QPointer<OrderScreenModel> self(&m_model);
    const OrderScreenDialogs asked = m_model.dialogs; // the model may be gone while the question is open
    if (!asked.confirmRemoveLine)
        co_return;
    const bool yes = co_await asked.confirmRemoveLine();
    if (!yes)
        co_return;
    const QString id =
        truthy(line.value(u"is_package"_s)) ? getInString(line, u"first_line_id") : getInString(line, u"_id");
    co_await removeOrderLine(id);
    if (self)
        co_await self->refetchOrderData(true);
}

QCoro::Task<void> OrderLineActions::swipeDiscount(QJsonObject line)
{
    QPointer<OrderScreenModel> self(&m_model);
    const OrderScreenDialogs asked = m_model.dialogs; // the model may be gone while a dialog is open
    const QJsonObject entry = lineDiscountEntry(m_model.currentOrder(), line);
    if (!entry.isEmpty() && hasPermission(u"pos"_s, u"removeDiscount"_s)) {
        if (!asked.confirmRemoveDiscount)
            co_return;
        const bool yes = co_await asked.confirmRemoveDiscount();
        if (!yes)
            co_return;
        const QString discountId = getInString(entry, u"_id");
        co_await removeOrderLine(discountId);
        if (self)
            co_await self->refetchOrderData(true);
        co_return;
    }
    if (!hasPermission(u"pos"_s, u"addDiscount"_s) || !asked.discount)
        co_return;
    std::optional<QJsonObject> discount = co_await asked.discount(i18n(u"discount.on_line"_s));
    if (!discount)
        co_return;
    const QString group = getInString(line, u"group_uuid");
    if (group.isEmpty())
        discount->insert(u"discount_line"_s, line.value(u"_id"_s));
    else
        discount->insert(u"discount_group_uuid"_s, group);
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(*discount);
    // Without an answer the server client has shown its banner already.
    if (succeeded(answer))
        alertBanner(i18n(u"order.discount_applied"_s), banner_colors::green600);
    else if (answer)
        errorBanner(answer);
    if (self)
        co_await self->refetchOrderData(true);
}
