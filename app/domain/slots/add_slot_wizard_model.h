#pragma once
// The state and rules of the add-slot wizard, shared by the large dialog (three steps) and the phone
// sheet (one page): the day shown and its slots, the chosen slot, the automatic pick, players per
// category, attributes, linked products, and the cart line built on validation. Views only show it
// and forward taps; every change ends with one `changed()`.
//
// Only a new day loads slots: a step change, or a return to the slot step, reuses the loaded day.
// The automatic pick runs once per loaded list, never on a repaint.

#include "domain/cart/linked_products.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/slot_choices.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <QCoroTask>

#include <optional>

class AddSlotWizardModel : public QObject
{
    Q_OBJECT
public:
    enum class Step { Slot, CustomerCategories, LinkedProducts };
    enum class ValidateAction { Hidden, NextStep, Validate, Disabled };

    AddSlotWizardModel(QJsonObject room, bool phone, QObject* parent = nullptr);

    const QJsonObject& room() const { return m_room; }
    bool isPhone() const { return m_phone; }
    Step step() const { return m_step; }
    QDate day() const { return m_day; }
    const QJsonObject& slotSelected() const { return m_slot; }
    bool hasSlot() const { return !m_slot.isEmpty(); }
    bool autoSelectSlot() const { return m_autoSelect; }
    const QJsonArray& daySlots() const { return m_loader->slotList(); }
    DaySlotsLoader* loader() const { return m_loader; }
    const QJsonObject& attributesSelected() const { return m_attributes; }
    const PlayerCounts& customerCategoriesSelected() const { return m_counts; }
    bool playersReported() const { return m_playersReported; }
    bool roomHasAttributes() const { return m_roomHasAttributes; }
    bool hasLinkedProducts() const { return m_linked.offered(); }
    const QJsonArray& linkedProductsSelected() const { return m_linked.selections(); }
    bool inProgress() const { return m_inProgress; }

    // The line the choosers read: {"booking": {"room_attributes", "players_category"}}.
    QJsonObject choosersLine() const;

    // The calendar's day; a new day loads its slots (the phone sheet also drops its slot).
    void setDay(QDate day);
    void retryLoad();
    // A slot of the grid (or confirmed through the alert).
    void selectSlot(const QJsonObject& slot);
    void tapAttribute(const QJsonObject& value, bool wasSelected);
    void setAttributeText(const QString& attributeId, const QString& text);
    void setPlayers(const QJsonObject& report);
    void setLinkedQuantity(const QJsonValue& productId, int quantity);
    void setLinkedPickedUpLater(const QJsonValue& productId, bool on);
    // The large layout's close button on a step after "slot".
    void previousStep();

    ValidateAction validateAction() const;
    // Moves on, or starts the adding and gives its task (`addSlotLines`).
    std::optional<QCoro::Task<bool>> validate();

    // The cart line without "amount_charged", and the price request's item.
    QJsonObject buildLine() const;
    QJsonObject estimateItem() const;

Q_SIGNALS:
    void changed();

private:
    void onLoaded();

    QJsonObject m_room;
    bool m_phone = false;
    Step m_step = Step::Slot;
    QDate m_day;
    QJsonObject m_slot;
    bool m_autoSelect = false;
    DaySlotsLoader* m_loader = nullptr;
    QJsonObject m_attributes;
    PlayerCounts m_counts;
    bool m_playersReported = false;
    bool m_roomHasAttributes = false;
    LinkedProductsChoice m_linked;
    bool m_inProgress = false;
};

// Prices the slot line by the server's estimate of `item` (0 when it failed), adds it to the cart as
// a line of its own, then the linked products raised above 0. Gives false, as closing the wizard
// does, so that the wizard's opener does not run its after-add action.
QCoro::Task<bool> addSlotLines(QJsonObject line, QJsonObject item, QJsonArray linked);
