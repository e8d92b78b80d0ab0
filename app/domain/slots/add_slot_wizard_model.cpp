#include "domain/slots/add_slot_wizard_model.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/lookups.h"
#include "domain/planning/slot_helpers.h"
#include "domain/slots/slot_grid.h"

using namespace Qt::StringLiterals;

AddSlotWizardModel::AddSlotWizardModel(QJsonObject room, bool phone, QObject* parent)
    : QObject(parent), m_room(std::move(room)), m_phone(phone), m_loader(new DaySlotsLoader(this))
{
    const QJsonValue roomId = getIn(m_room, u"_id");
    m_roomHasAttributes = !roomAttributes(roomId).isEmpty();
    m_attributes = defaultAttributes(roomId);
    m_linked = LinkedProductsChoice::of(m_room);
    m_autoSelect = getInBool(m_room, u"pos_select_first_available_slot");
    connect(m_loader, &DaySlotsLoader::loaded, this, &AddSlotWizardModel::onLoaded);
    connect(m_loader, &DaySlotsLoader::stateChanged, this, &AddSlotWizardModel::changed);
}

QJsonObject AddSlotWizardModel::choosersLine() const
{
    return QJsonObject{{u"booking"_s, QJsonObject{{u"room_attributes"_s, parseAttributes(m_attributes)},
                                                  {u"players_category"_s, playersCategoryOf(m_counts)}}}};
}

void AddSlotWizardModel::setDay(QDate day)
{
    if (m_inProgress || !day.isValid())
        return;
    const auto state = m_loader->state();
    const bool sameDay = day == m_day && state != DaySlotsLoader::State::Failed && state != DaySlotsLoader::State::Idle;
    m_day = day;
    if (m_phone)
        m_slot = {};
    if (!sameDay)
        m_loader->load(getIn(m_room, u"_id"), day);
    Q_EMIT changed();
}

void AddSlotWizardModel::retryLoad() { m_loader->retry(); }

void AddSlotWizardModel::onLoaded()
{
    // The automatic pick belongs to the list just loaded: large layout while its flag is on, phone
    // while no slot is chosen.
    const bool pick = m_autoSelect && (!m_phone || m_slot.isEmpty()) && m_step == Step::Slot;
    if (pick) {
        const std::optional<int> index = autoPickIndex(m_loader->slotList());
        if (index) {
            selectSlot(m_loader->slotList().at(*index).toObject());
            return;
        }
        m_autoSelect = false;
    }
    Q_EMIT changed();
}

void AddSlotWizardModel::selectSlot(const QJsonObject& slot)
{
    if (m_inProgress)
        return;
    m_slot = slot;
    if (!m_phone)
        m_step = Step::CustomerCategories;
    Q_EMIT changed();
}

void AddSlotWizardModel::tapAttribute(const QJsonObject& value, bool wasSelected)
{
    tapAttributeValue(m_attributes, value, wasSelected);
    Q_EMIT changed();
}

void AddSlotWizardModel::setAttributeText(const QString& attributeId, const QString& text)
{
    if (m_attributes.value(attributeId) == QJsonValue(text))
        return;
    m_attributes.insert(attributeId, text);
    Q_EMIT changed();
}

void AddSlotWizardModel::setPlayers(const QJsonObject& report)
{
    m_counts = countsFromReport(report);
    m_playersReported = true;
    Q_EMIT changed();
}

void AddSlotWizardModel::setLinkedQuantity(const QJsonValue& productId, int quantity)
{
    m_linked.setQuantity(productId, std::max(quantity, 0));
    Q_EMIT changed();
}

void AddSlotWizardModel::setLinkedPickedUpLater(const QJsonValue& productId, bool on)
{
    m_linked.setPickedUpLater(productId, on);
    Q_EMIT changed();
}

void AddSlotWizardModel::previousStep()
{
    if (m_inProgress || m_phone)
        return;
    if (m_step == Step::LinkedProducts) {
        m_step = Step::CustomerCategories;
    } else if (m_step == Step::CustomerCategories) {
        // Back on the grid the user picks by hand: the loaded day is not picked from again.
        m_autoSelect = false;
        m_step = Step::Slot;
    }
    Q_EMIT changed();
}

AddSlotWizardModel::ValidateAction AddSlotWizardModel::validateAction() const
{
    if (m_inProgress)
        return ValidateAction::Hidden;
    if (m_phone) {
        // A line without a slot or without players would only be refused later.
        if (!m_playersReported)
            return ValidateAction::Hidden;
        return hasSlot() && totalPlayers(m_counts) > 0 ? ValidateAction::Validate : ValidateAction::Disabled;
    }
    switch (m_step) {
    case Step::Slot:
        return ValidateAction::Hidden;
    case Step::CustomerCategories:
        return m_linked.offered() ? ValidateAction::NextStep : ValidateAction::Validate;
    case Step::LinkedProducts:
        return ValidateAction::Validate;
    }
    return ValidateAction::Hidden;
}

std::optional<QCoro::Task<bool>> AddSlotWizardModel::validate()
{
    switch (validateAction()) {
    case ValidateAction::Hidden:
    case ValidateAction::Disabled:
        return std::nullopt;
    case ValidateAction::NextStep:
        m_step = Step::LinkedProducts;
        Q_EMIT changed();
        return std::nullopt;
    case ValidateAction::Validate:
        break;
    }
    m_inProgress = true;
    Q_EMIT changed();
    return addSlotLines(buildLine(), estimateItem(), m_linked.selections());
}

QJsonObject AddSlotWizardModel::buildLine() const
{
    QJsonObject line{{u"room"_s, getIn(m_room, u"_id")},
                     {u"room_attributes"_s, m_attributes},
                     {u"slot"_s, getIn(m_slot, u"slotId")},
                     {u"slot_data"_s, m_slot.isEmpty() ? QJsonValue() : QJsonValue(m_slot)},
                     {u"mode"_s, u"validate"_s},
                     {u"line_type"_s, u"slot"_s},
                     {u"quantity"_s, 1},
                     {u"players"_s, playersOf(m_counts)}};
    const QJsonValue orderId = orderBox().get(u"id"_s);
    if (!orderId.isNull() && !orderId.isUndefined() && !jsonToText(orderId).isEmpty())
        line.insert(u"order"_s, orderId);
    return line;
}

QJsonObject AddSlotWizardModel::estimateItem() const
{
    return QJsonObject{{u"slot"_s, getIn(m_slot, u"slotId")},
                       {u"room_attributes"_s, estimateAttributesOf(m_attributes)},
                       {u"players_category"_s, estimatePlayersOf(m_counts)}};
}

QCoro::Task<bool> addSlotLines(QJsonObject line, QJsonObject item, QJsonArray linked)
{
    QJsonArray items;
    items.append(item);
    const std::optional<QJsonObject> answer = co_await estimateCart(items);
    const double amount = answer ? getInNumber(*answer, u"result.cart.amount_charged", 0) : 0;
    line.insert(u"amount_charged"_s, amount);
    // Two bookings of one slot are two lines: a slot line never merges.
    cartAddLine(std::move(line), true);
    if (!linked.isEmpty())
        co_await processAddLinkedProducts(linked);
    // Reported as a close is: the opener's after-add action is not for a slot line, which waits in the
    // cart for the cart's validation (on the phone's add-line page that action leaves for the order).
    co_return false;
}
