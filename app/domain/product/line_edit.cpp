#include "domain/product/line_edit.h"

#include "core/colors.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"
#include "domain/product/product_choices.h"

using namespace Qt::StringLiterals;

LineChangeResult readLineChangeAnswer(const std::optional<QJsonValue>& answer)
{
    if (!answer)
        return {LineChangeResult::Status::NoAnswer, {}};
    if (ServerAnswer(answer).refused()) {
        const QString error = getInString(*answer, u"error");
        if (!error.isEmpty())
            alertBanner(error, banner_colors::red);
        return {LineChangeResult::Status::Refused, error};
    }
    return {};
}

// ---- large editor ----

EditLineProductModel::EditLineProductModel(QJsonObject line, QObject* parent) : QObject(parent), m_line(std::move(line))
{
    const QJsonValue product = getProduct(getIn(m_line, u"product._id"));
    m_product = product.toObject();
    const QJsonValue id = m_product.value(u"_id");
    m_quantity = int(getInNumber(m_line, u"quantity", 1));
    m_productHasAttributes = !id.isUndefined() && !product_choices::attributesOfProduct(id).isEmpty();
    for (const QJsonValue& entry : getIn(m_line, u"product_attributes").toArray())
        m_attributes.append(
            QJsonObject{{u"attribute"_s, getIn(entry, u"attribute")}, {u"value"_s, getIn(entry, u"value")}});
    if (!id.isUndefined() && m_attributes.isEmpty())
        m_attributes = product_choices::defaultAttributeValues(id);
    m_price = getIn(m_line, u"price").toObject();
    m_pickedUpLater = getInBool(m_line, u"pos_picked_up_later");
}

void EditLineProductModel::tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected)
{
    if (m_inProgress)
        return;
    m_attributes = product_choices::applyAttributeTap(m_attributes, attribute, value, wasSelected);
    Q_EMIT changed();
}

void EditLineProductModel::setAttributeText(const QString& attributeId, const QString& text)
{
    if (m_inProgress)
        return;
    m_attributes = product_choices::applyAttributeText(m_attributes, attributeId, text);
    Q_EMIT changed();
}

void EditLineProductModel::selectPrice(const QJsonObject& price)
{
    if (m_inProgress)
        return;
    m_price = price;
    Q_EMIT changed();
}

void EditLineProductModel::setQuantity(int quantity)
{
    if (m_inProgress || quantity < 0)
        return;
    m_quantity = quantity;
    Q_EMIT changed();
}

void EditLineProductModel::setPickedUpLater(bool on)
{
    if (m_inProgress)
        return;
    m_pickedUpLater = on;
    Q_EMIT changed();
}

QJsonObject EditLineProductModel::updateBody() const
{
    return QJsonObject{{u"product"_s, m_product.value(u"_id").toString()},
                       {u"product_attributes"_s, m_attributes},
                       {u"price"_s, getIn(m_price, u"_id")},
                       {u"quantity"_s, m_quantity},
                       {u"pos_picked_up_later"_s, m_pickedUpLater}};
}

std::optional<QCoro::Task<LineChangeResult>> EditLineProductModel::validate()
{
    if (m_inProgress)
        return std::nullopt;
    m_inProgress = true;
    Q_EMIT changed();
    return sendEditedLine(getInString(m_line, u"_id"), updateBody(), m_quantity);
}

void EditLineProductModel::finish(const LineChangeResult& result)
{
    if (result.ok())
        return; // the caller closes the editor
    m_inProgress = false;
    Q_EMIT changed();
}

QCoro::Task<LineChangeResult> sendEditedLine(QString lineId, QJsonObject body, int quantity)
{
    std::optional<QJsonValue> answer;
    if (quantity == 0)
        answer = co_await removeOrderLine(lineId);
    else
        answer = co_await editLineQty(lineId, body, u"update"_s);
    co_return readLineChangeAnswer(answer);
}

// ---- phone sheet rules ----

namespace line_edit {

LineKind lineKind(const QJsonObject& line)
{
    const bool hasSlot = getIn(line, u"slot") != emptyJsonText();
    if (!hasSlot && getIn(line, u"product") != emptyJsonText())
        return LineKind::Product;
    if (hasSlot && getIn(line, u"booking") != emptyJsonText())
        return LineKind::Booking;
    return LineKind::Other;
}

bool asksQuantityMode(const QJsonObject& line, int newQuantity)
{
    // The order line's product may be a short copy of the catalogue's: the catalogue then tells.
    QString mode = getInString(line, u"product.default_quantity_per_line_mode");
    if (mode.isEmpty())
        mode = getInString(getProduct(getIn(line, u"product._id")), u"default_quantity_per_line_mode", u"unlimited"_s);
    return mode == u"single" && newQuantity >= int(getInNumber(line, u"quantity", 0));
}

std::optional<QuantityRequest> quantityRequest(const QJsonObject& line, int newQuantity, const QString& answer)
{
    if (answer == u"cancel")
        return std::nullopt;
    if (answer == u"add")
        return QuantityRequest{u"add"_s, newQuantity - int(getInNumber(line, u"quantity", 0))};
    return QuantityRequest{u"update"_s, newQuantity};
}

QJsonArray bookingPlayers(const QJsonObject& booking)
{
    QList<QPair<QString, int>> counts;
    for (const QJsonValue& category : getIn(booking, u"players_category").toArray()) {
        const QString id = jsonToText(category);
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id; });
        if (it == counts.end())
            counts.append({id, 1});
        else
            ++it->second;
    }
    return playersFromCounts(counts);
}

QJsonArray roomDefaultPlayers(const QJsonObject& room)
{
    QJsonArray players;
    for (const QJsonValue& allowed : getIn(room, u"customer_categories_allowed").toArray()) {
        const int count = int(getInNumber(allowed, u"default_players", 0));
        if (count > 0)
            players.append(QJsonObject{{u"_id"_s, getIn(allowed, u"customer_category")}, {u"value"_s, count}});
    }
    return players;
}

QJsonArray playersFromCounts(const QList<QPair<QString, int>>& counts)
{
    QJsonArray players;
    for (const auto& [category, count] : counts)
        if (count > 0)
            players.append(QJsonObject{{u"_id"_s, category}, {u"value"_s, count}});
    return players;
}

QJsonObject reboundLine(const QJsonArray& lines, const QJsonObject& edited, const QString& slotId)
{
    QJsonObject found;
    if (lineKind(edited) == LineKind::Booking) {
        const QString slot = slotId.isEmpty() ? getInString(edited, u"slot") : slotId;
        for (const QJsonValue& line : lines)
            if (getInString(line, u"slot") == slot)
                found = line.toObject();
        return found;
    }
    const QString group = getInString(edited, u"group_uuid");
    const QJsonValue id = getIn(edited, u"_id");
    for (const QJsonValue& line : lines) {
        if (!group.isEmpty() && getInString(line, u"group_uuid") == group)
            found = line.toObject();
        else if (found.isEmpty() && getIn(line, u"_id") == id)
            found = line.toObject();
    }
    return found;
}

} // namespace line_edit

// ---- phone sheet ----

EditLineSheetModel::EditLineSheetModel(QJsonObject line, AskMode askMode, QObject* parent)
    : QObject(parent), m_line(std::move(line)), m_askMode(std::move(askMode)), m_alive(std::make_shared<bool>(true))
{}

EditLineSheetModel::~EditLineSheetModel() { *m_alive = false; }

QString EditLineSheetModel::title() const
{
    switch (kind()) {
    case line_edit::LineKind::Product:
        return getInString(m_line, u"product.name");
    case line_edit::LineKind::Booking:
        return getInString(m_line, u"room.name");
    case line_edit::LineKind::Other:
        break;
    }
    return {};
}

QJsonObject EditLineSheetModel::catalogueProduct() const
{
    const QJsonValue id = getIn(m_line, u"product._id");
    QJsonObject found;
    for (const QJsonValue& product : productsBox().get(u"list"_s).toArray())
        if (getIn(product, u"_id") == id)
            found = product.toObject();
    return found;
}

void EditLineSheetModel::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

void EditLineSheetModel::rebind(const QString& slotId)
{
    const QJsonArray lines = getIn(orderBox().get(u"order"_s), u"lines").toArray();
    m_line = line_edit::reboundLine(lines, m_line, slotId);
}

void EditLineSheetModel::enqueue(Change change)
{
    m_queue.append(std::move(change));
    if (m_running)
        return;
    m_running = true;
    [[maybe_unused]] auto started = runQueue();
}

QCoro::Task<void> EditLineSheetModel::runQueue()
{
    const std::shared_ptr<bool> alive = m_alive;
    while (*alive && !m_queue.isEmpty()) {
        Change change = m_queue.takeFirst();
        try {
            co_await change();
        } catch (...) {
            if (!*alive)
                co_return;
            m_busy = false;
        }
        if (!*alive)
            co_return;
    }
    m_running = false;
    Q_EMIT becameIdle();
}

void EditLineSheetModel::changeQuantity(int quantity)
{
    enqueue([this, quantity]() -> QCoro::Task<void> {
        const std::shared_ptr<bool> alive = m_alive;
        if (m_line.isEmpty())
            co_return;
        setBusy(true);
        QString answer = u"update"_s;
        if (line_edit::asksQuantityMode(m_line, quantity) && m_askMode) {
            const QString asked = co_await m_askMode();
            if (!*alive)
                co_return;
            if (!asked.isEmpty())
                answer = asked;
        }
        const std::optional<line_edit::QuantityRequest> request = line_edit::quantityRequest(m_line, quantity, answer);
        if (!request) {
            setBusy(false);
            co_return;
        }
        const QJsonObject body{{u"quantity"_s, request->quantity},
                               {u"price"_s, getIn(m_line, u"price._id")},
                               {u"product"_s, getIn(m_line, u"product._id")}};
        const std::optional<QJsonValue> sent = co_await editLineQty(getInString(m_line, u"_id"), body, request->mode);
        if (!*alive)
            co_return;
        readLineChangeAnswer(sent);
        rebind();
        setBusy(false);
    });
}

void EditLineSheetModel::changePrice(const QJsonObject& price)
{
    enqueue([this, price]() -> QCoro::Task<void> {
        const std::shared_ptr<bool> alive = m_alive;
        if (m_line.isEmpty())
            co_return;
        setBusy(true);
        // The server takes the product's id, never the record.
        const QJsonObject body{{u"quantity"_s, getIn(m_line, u"quantity")},
                               {u"price"_s, getIn(price, u"_id")},
                               {u"product"_s, getIn(m_line, u"product._id")}};
        const std::optional<QJsonValue> sent = co_await editLineQty(getInString(m_line, u"_id"), body, u"update"_s);
        if (!*alive)
            co_return;
        readLineChangeAnswer(sent);
        rebind();
        setBusy(false);
    });
}

void EditLineSheetModel::tapAttribute(const QJsonObject& attribute, const QJsonObject& value, bool wasSelected)
{
    enqueue([this, attribute, value, wasSelected]() -> QCoro::Task<void> {
        if (m_line.isEmpty())
            co_return;
        // The tap applies to the copy as the previous change left it.
        const bool selected = product_choices::hasAttribute(getIn(m_line, u"product_attributes").toArray(),
                                                            getIn(value, u"attribute"), getIn(value, u"_id"));
        Q_UNUSED(wasSelected);
        co_await sendProductAttributes(product_choices::applyAttributeTap(
            getIn(m_line, u"product_attributes").toArray(), attribute, value, selected));
    });
}

void EditLineSheetModel::typeAttribute(const QString& attributeId, const QString& text)
{
    enqueue([this, attributeId, text]() -> QCoro::Task<void> {
        if (m_line.isEmpty())
            co_return;
        const QJsonArray before = getIn(m_line, u"product_attributes").toArray();
        const QJsonArray list = product_choices::applyAttributeText(before, attributeId, text);
        if (list != before)
            co_await sendProductAttributes(list);
    });
}

QCoro::Task<void> EditLineSheetModel::sendProductAttributes(QJsonArray list)
{
    const std::shared_ptr<bool> alive = m_alive;
    m_line.insert(u"product_attributes"_s, list);
    setBusy(true);
    const QJsonObject body{{u"line_id"_s, getIn(m_line, u"_id")},
                           {u"quantity"_s, getIn(m_line, u"quantity")},
                           {u"product"_s, getIn(m_line, u"product._id")},
                           {u"product_attributes"_s, list}};
    const std::optional<QJsonValue> sent = co_await editLineProduct(body);
    if (!*alive)
        co_return;
    readLineChangeAnswer(sent);
    if (sent)
        rebind();
    setBusy(false);
}

namespace {

QJsonObject roomOf(const QJsonObject& line)
{
    // The catalogue's room carries the allowed categories; the line's copy may not.
    const QJsonValue catalogued = getRoom(getIn(line, u"room"));
    return catalogued.isObject() ? catalogued.toObject() : getIn(line, u"room").toObject();
}

} // namespace

void EditLineSheetModel::changePlayers(const QList<QPair<QString, int>>& counts)
{
    enqueue([this, counts]() -> QCoro::Task<void> {
        const std::shared_ptr<bool> alive = m_alive;
        if (m_line.isEmpty())
            co_return;
        setBusy(true);
        const QJsonObject room = roomOf(m_line);
        QJsonArray players = line_edit::playersFromCounts(counts);
        if (players.isEmpty())
            players = line_edit::roomDefaultPlayers(room);
        const QJsonObject body{{u"room"_s, getIn(room, u"_id")},
                               {u"order"_s, orderBox().get(u"id"_s)},
                               {u"slot"_s, getIn(m_line, u"slot")},
                               {u"mode"_s, u"validate"_s},
                               {u"players"_s, players}};
        const std::optional<QJsonValue> sent = co_await editSlotOrder(getInString(m_line, u"booking._id"), body);
        if (!*alive)
            co_return;
        readLineChangeAnswer(sent);
        if (sent)
            rebind();
        setBusy(false);
    });
}

QJsonObject EditLineSheetModel::roomAttributesMap() const
{
    QJsonObject map;
    for (const QJsonValue& entry : getIn(m_line, u"booking.room_attributes").toArray())
        map.insert(getInString(entry, u"attribute"), getIn(entry, u"value"));
    return map;
}

QCoro::Task<void> EditLineSheetModel::sendRoomAttributes(QJsonObject attributes)
{
    const std::shared_ptr<bool> alive = m_alive;
    if (m_line.isEmpty())
        co_return;
    setBusy(true);
    const QJsonObject room = roomOf(m_line);
    const QJsonObject body{{u"room"_s, getIn(room, u"_id")},
                           {u"order"_s, orderBox().get(u"id"_s)},
                           {u"slot"_s, getIn(m_line, u"booking.slot")},
                           {u"players"_s, line_edit::bookingPlayers(getIn(m_line, u"booking").toObject())},
                           {u"room_attributes"_s, attributes}};
    const std::optional<QJsonValue> sent = co_await editSlotOrder(getInString(m_line, u"booking._id"), body);
    if (!*alive)
        co_return;
    readLineChangeAnswer(sent);
    rebind();
    setBusy(false);
}

void EditLineSheetModel::chooseRoomAttribute(const QJsonObject& value, bool wasSelected)
{
    enqueue([this, value, wasSelected]() -> QCoro::Task<void> {
        QJsonObject map = roomAttributesMap();
        const QString attribute = getInString(value, u"attribute");
        if (wasSelected)
            map.remove(attribute);
        else
            map.insert(attribute, getIn(value, u"_id"));
        co_await sendRoomAttributes(map);
    });
}

void EditLineSheetModel::typeRoomAttribute(const QString& attributeId, const QString& text)
{
    enqueue([this, attributeId, text]() -> QCoro::Task<void> {
        QJsonObject map = roomAttributesMap();
        map.insert(attributeId, text);
        co_await sendRoomAttributes(map);
    });
}

void EditLineSheetModel::openSlotPicker()
{
    if (m_busy || kind() != line_edit::LineKind::Booking)
        return;
    m_slotPicker = true;
    Q_EMIT changed();
}

void EditLineSheetModel::changeSlot(const QJsonObject& slot)
{
    enqueue([this, slot]() -> QCoro::Task<void> {
        const std::shared_ptr<bool> alive = m_alive;
        if (m_line.isEmpty())
            co_return;
        setBusy(true);
        const QJsonObject room = roomOf(m_line);
        const QString slotId = getInString(slot, u"slotId");
        QJsonArray players = line_edit::bookingPlayers(getIn(m_line, u"booking").toObject());
        if (players.isEmpty()) {
            // Emptying a booking removes it in effect: only with the right, or once something is paid.
            const bool allowed =
                hasPermission(u"pos"_s, u"removeBooking"_s) || numberOf(paymentBox().get(u"alreadyPaid"_s), 0) > 0;
            if (!allowed) {
                setBusy(false);
                co_return;
            }
            players = line_edit::roomDefaultPlayers(room);
        }
        const QJsonObject body{{u"room"_s, getIn(room, u"_id")},
                               {u"order"_s, orderBox().get(u"id"_s)},
                               {u"slot"_s, slotId},
                               {u"mode"_s, u"validate"_s},
                               {u"players"_s, players}};
        const std::optional<QJsonValue> sent = co_await editSlotOrder(getInString(m_line, u"booking._id"), body);
        if (!*alive)
            co_return;
        readLineChangeAnswer(sent);
        if (!sent) {
            setBusy(false);
            co_return;
        }
        rebind(slotId);
        m_slotPicker = false;
        setBusy(false);
    });
}
