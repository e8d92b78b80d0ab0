#include "domain/packages/package_wizard.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/order/order_requests.h"

using namespace Qt::StringLiterals;

QCoro::Task<PackageAddOutcome> addPackageLines(QJsonObject cartLine, QJsonArray linked)
{
    PackageAddOutcome outcome;
    const QJsonArray slotLines = cartLine.value(u"slotLines").toArray();
    outcome.hasRoom = !slotLines.isEmpty();
    QJsonArray items = cartLine.value(u"orderLines").toArray();
    for (const QJsonValue& line : slotLines)
        items.append(line);
    const std::optional<QJsonObject> answer = co_await estimateCart(items);
    if (answer && !ServerAnswer(*answer).accepted()) {
        // A refused price adds nothing at all: the wizard stays open with its choices.
        outcome.error = getInString(*answer, u"error");
        alertBanner(outcome.error.isEmpty() ? i18n(u"general.error_occurred"_s) : outcome.error, banner_colors::red);
        co_return outcome;
    }
    const double amount = answer ? getInNumber(*answer, u"result.cart.amount_charged", 0) : 0;
    cartLine.insert(u"amount_charged", amount);
    cartAddLine(cartLine);
    if (!linked.isEmpty())
        co_await processAddLinkedProducts(linked);
    outcome.added = true;
    co_return outcome;
}

AddPackageWizardModel::AddPackageWizardModel(QJsonObject package, bool phone, QObject* parent) : QObject(parent)
{
    QJsonArray items = packages::preparePackageItems(package, phone, packages::catalogueFromBoxes());
    // The large wizard takes a package's own default for picking up later.
    m_linked = LinkedProductsChoice::of(package, phone ? u"pos_pick_up_later_default_value"
                                                       : u"pos_pick_up_later_package_default_value");
    m_selection = new PackageSelectionModel(std::move(package), std::move(items), phone, this);
    connect(m_selection, &PackageSelectionModel::changed, this, [this] {
        if (!m_message.isEmpty() && !m_inProgress && m_selection->isComplete())
            m_message.clear();
        Q_EMIT changed();
    });
}

void AddPackageWizardModel::setLinkedQuantity(const QJsonValue& productId, int quantity)
{
    if (!m_inProgress && m_linked.setQuantity(productId, quantity))
        Q_EMIT changed();
}

void AddPackageWizardModel::setLinkedPickedUpLater(const QJsonValue& productId, bool on)
{
    if (m_inProgress)
        return;
    m_linked.setPickedUpLater(productId, on);
    Q_EMIT changed();
}

void AddPackageWizardModel::previousStep()
{
    if (m_inProgress || m_step == Step::Items || isPhone())
        return;
    m_step = Step::Items;
    Q_EMIT changed();
}

AddPackageWizardModel::ValidateAction AddPackageWizardModel::validateAction() const
{
    if (m_inProgress)
        return ValidateAction::Disabled;
    if (m_step == Step::Items && m_linked.offered())
        return ValidateAction::NextStep;
    return ValidateAction::Validate;
}

std::optional<QCoro::Task<PackageAddOutcome>> AddPackageWizardModel::validate()
{
    const ValidateAction action = validateAction();
    if (action == ValidateAction::Disabled)
        return std::nullopt;
    // An item without a complete choice would become a line the server cannot book: say which.
    const QString missing = m_selection->missingText();
    if (!missing.isEmpty() || m_selection->itemCount() == 0) {
        m_message = missing;
        Q_EMIT changed();
        return std::nullopt;
    }
    if (action == ValidateAction::NextStep) {
        m_step = Step::LinkedProducts;
        m_message.clear();
        Q_EMIT changed();
        return std::nullopt;
    }
    m_inProgress = true;
    m_message.clear();
    Q_EMIT changed();
    return addPackageLines(m_selection->cartLine(0), m_linked.selections());
}

void AddPackageWizardModel::validationEnded(const PackageAddOutcome& outcome)
{
    m_inProgress = false;
    m_message = outcome.added ? QString() : outcome.error;
    if (!outcome.added && m_message.isEmpty())
        m_message = i18n(u"general.error_occurred"_s);
    Q_EMIT changed();
}

// ---- editing ----

QJsonArray prepareEditItems(const QJsonObject& package, const QJsonObject& packageLine,
                            const packages::Catalogue& catalogue)
{
    QJsonArray items = packages::preparePackageItems(package, false, catalogue);
    const QJsonArray subLines = packageLine.value(u"sub_lines").toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        for (const QJsonValue& value : subLines) {
            const QJsonObject sub = value.toObject();
            if (sub.value(u"package_item") != item.value(u"_id"))
                continue;
            QJsonObject data;
            const QJsonObject booking = sub.value(u"booking").toObject();
            if (booking.isEmpty()) {
                data = sub.value(u"product").toObject();
                data.insert(u"isTypeProduct", true);
                data.insert(u"attributes_used", sub.value(u"product_attributes").toArray());
                // The sub-line's own quantity (a calculated one included) goes back unchanged.
                data.insert(u"quantity", int(getInNumber(sub, u"quantity", 1)));
            } else {
                QJsonObject opened = booking;
                opened.insert(u"autoSelectSlot", true);
                data = QJsonObject{{u"booking"_s, opened}, {u"bookingId"_s, booking.value(u"_id")}};
                const QJsonObject room = sub.value(u"room").toObject();
                for (auto it = room.begin(); it != room.end(); ++it)
                    data.insert(it.key(), it.value());
                data.insert(u"roomSlotCustomerCategories", booking.value(u"players_category").toArray());
                data.insert(u"roomSlotRoomAttributes", booking.value(u"room_attributes").toArray());
                data.insert(u"isTypeRoom", true);
            }
            data.insert(u"group_uuid", sub.value(u"group_uuid"));
            data.insert(u"package_uuid", sub.value(u"package_uuid"));
            data.insert(u"line_id", sub.value(u"_id"));
            data.insert(u"pos_picked_up_later", getInBool(sub, u"pos_picked_up_later"));
            data.insert(u"item_id", sub.value(u"package_item"));
            item.insert(u"lineData", data);
        }
        items.replace(i, item);
    }
    return items;
}

PackageEditPlan planPackageEdit(const PackageSelectionModel& selection, const QJsonValue& orderId)
{
    PackageEditPlan plan;
    const QJsonValue packageId = selection.package().value(u"_id");
    for (qsizetype i = 0; i < selection.itemCount(); ++i) {
        const QJsonObject choice = selection.choice(i);
        const QString name = getInString(selection.item(i), u"name");
        if (choice.isEmpty()) {
            plan.refusal = i18n(u"package.missing_choice"_s, {{u"item"_s, name}});
            return plan;
        }
        if (!getInBool(choice, u"isTypeRoom")) {
            if (choice.value(u"_id").isUndefined() || choice.value(u"_id").isNull())
                continue;
            plan.requests.append({false,
                                  {},
                                  QJsonObject{{u"line_id"_s, choice.value(u"line_id")},
                                              {u"package"_s, packageId},
                                              {u"package_item"_s, choice.value(u"item_id")},
                                              {u"group_uuid"_s, choice.value(u"group_uuid")},
                                              {u"package_uuid"_s, choice.value(u"package_uuid")},
                                              {u"product"_s, choice.value(u"_id")},
                                              {u"pos_picked_up_later"_s, getInBool(choice, u"pos_picked_up_later")},
                                              {u"quantity"_s, int(getInNumber(choice, u"quantity", 1))},
                                              {u"product_attributes"_s, choice.value(u"attributes_used").toArray()}}});
            continue;
        }
        const QString bookingId = getInString(choice, u"bookingId");
        if (bookingId.isEmpty()) {
            // A booking cannot be made out of a product line here: say so rather than drop the choice.
            plan.refusal = i18n(u"package.room_replaces_product"_s, {{u"item"_s, name}});
            return plan;
        }
        const QJsonObject slot = choice.value(u"roomSlotSelected").toObject();
        if (slot.isEmpty())
            continue; // the booking was not re-opened: it stays as it is
        const QJsonArray players = packages::playersByCategory(choice.value(u"roomSlotCustomerCategories").toArray());
        if (players.isEmpty()) {
            plan.refusal = i18n(u"package.missing_players"_s, {{u"item"_s, name}});
            return plan;
        }
        QJsonArray counted;
        for (const QJsonValue& entry : players)
            counted.append(
                QJsonObject{{u"_id"_s, getIn(entry, u"customer_category")}, {u"value"_s, getIn(entry, u"players")}});
        // The availability record may not name its room: the choice is that room.
        QJsonValue room = slot.value(u"roomId");
        if (room.isUndefined() || room.isNull() || (room.isString() && room.toString().isEmpty()))
            room = choice.value(u"_id");
        plan.requests.append(
            {true, bookingId,
             QJsonObject{
                 {u"package"_s, packageId},
                 {u"package_item"_s, choice.value(u"item_id")},
                 {u"group_uuid"_s, choice.value(u"group_uuid")},
                 {u"package_uuid"_s, choice.value(u"package_uuid")},
                 {u"room"_s, room},
                 {u"order"_s, orderId},
                 {u"mode"_s, u"validate"_s},
                 {u"quantity"_s, 1},
                 {u"room_attributes"_s, packages::roomAttributesMap(choice.value(u"roomSlotRoomAttributes").toArray())},
                 {u"slot"_s, slot.value(u"slotId")},
                 {u"players"_s, counted},
             }});
    }
    return plan;
}

QCoro::Task<std::optional<QString>> sendPackageEdit(QList<PackageEditRequest> requests)
{
    for (const PackageEditRequest& request : std::as_const(requests)) {
        std::optional<QJsonValue> answer;
        if (request.room)
            answer = co_await editSlotOrder(request.bookingId, request.body);
        else
            answer = co_await editLineProduct(request.body);
        if (!answer)
            co_return i18n(u"general.error_occurred"_s);
        if (!ServerAnswer(answer).accepted()) {
            const QString error = getInString(*answer, u"error");
            co_return error.isEmpty() ? i18n(u"general.error_occurred"_s) : error;
        }
    }
    co_return std::nullopt;
}
