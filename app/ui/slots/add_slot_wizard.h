#pragma once
// The add-slot wizard: the large layout's step dialog (`DialogOrderAddSlot`: slot, players and
// options, linked products) and the phone's one-page sheet (`BuildBottomSheetContentAddRoom`), both
// over one AddSlotWizardModel. Validating prices the slot line, puts it into the cart with the linked
// products raised above 0, and closes.

#include "ui/common/super_dialog.h"
#include "ui/common/wizard_sheet.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QWidget>

class AddSlotWizardModel;
class CalendarFull;
class LinkedProducts;
class OrderRoomAttributes;
class OrderRoomSlotCustomerCategories;
class OrderRoomSlotsAvailability;
class QLabel;
class QPushButton;
class QStackedWidget;

// Opens the wizard for `room` (the sheet when `phoneSheet`); true when a line went into the cart.
QCoro::Task<bool> openAddSlotWizard(QJsonObject room, bool phoneSheet);

// The parts both layouts arrange, made and kept in step with the model in one place.
struct SlotWizardParts
{
    CalendarFull* calendar = nullptr;
    QStackedWidget* slotArea = nullptr; // loading, grid, failed
    QLabel* dayTitle = nullptr;
    OrderRoomSlotsAvailability* grid = nullptr;
    OrderRoomAttributes* attributes = nullptr; // nullptr when the room has none
    OrderRoomSlotCustomerCategories* players = nullptr;
    LinkedProducts* linked = nullptr; // nullptr without linked products
    int shownGeneration = -1;
};

class DialogOrderAddSlot : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogOrderAddSlot(QJsonObject room, QWidget* parent = nullptr);
    AddSlotWizardModel* model() const { return m_model; }
    const SlotWizardParts& parts() const { return m_parts; }

private:
    void sync();
    void onValidate();
    void onClose();

    AddSlotWizardModel* m_model = nullptr;
    SlotWizardParts m_parts;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_playersTitle = nullptr;
    QLabel* m_attributesTitle = nullptr;
};

class BuildBottomSheetContentAddRoom : public WizardSheet
{
    Q_OBJECT
public:
    explicit BuildBottomSheetContentAddRoom(QJsonObject room, QWidget* parent = nullptr);
    AddSlotWizardModel* model() const { return m_model; }
    const SlotWizardParts& parts() const { return m_parts; }

private:
    bool busy() const override;
    void sync();
    void onValidate();

    AddSlotWizardModel* m_model = nullptr;
    SlotWizardParts m_parts;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_choices = nullptr;
};
