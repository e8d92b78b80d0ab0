#pragma once
// The large layout's editor of a booking line of the current order: its slot (calendar and day
// grid), its players and its attributes, saved to the server at once. Opened on the slot step in
// "calendar" mode, on the players step otherwise once the booked slot is found.

#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>

class CalendarFull;
class EditSlotLineModel;
class OrderRoomAttributes;
class OrderRoomSlotCustomerCategories;
class OrderRoomSlotsAvailability;
class QLabel;
class QStackedWidget;

class DialogOrderEditLineSlot : public SuperDialog
{
    Q_OBJECT
public:
    DialogOrderEditLineSlot(QJsonObject line, QString currentSlotId, bool openOnSlotStep, QWidget* parent = nullptr);
    EditSlotLineModel* model() const { return m_model; }
    OrderRoomSlotsAvailability* grid() const { return m_grid; }
    CalendarFull* calendar() const { return m_calendar; }
    OrderRoomSlotCustomerCategories* players() const { return m_players; }
    OrderRoomAttributes* attributes() const { return m_attributes; }

    // Opens the editor over the order screen; true once a save or a removal went through.
    static QCoro::Task<bool> present(QJsonObject line, bool calendar);

private:
    QWidget* makeHeader(const QString& name);
    QWidget* makeSlotPage();
    QWidget* makeEndPage();
    QWidget* makeProgressPage(const QString& name);
    QWidget* makeFailedPage();
    void sync();
    void onValidate();
    void onClose();
    void showNotFound(const QString& message);

    EditSlotLineModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStackedWidget* m_slotArea = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_dayTitle = nullptr;
    QLabel* m_progressText = nullptr;
    CalendarFull* m_calendar = nullptr;
    OrderRoomSlotsAvailability* m_grid = nullptr;
    OrderRoomSlotCustomerCategories* m_players = nullptr;
    OrderRoomAttributes* m_attributes = nullptr;
    int m_shownGeneration = -1;
};
