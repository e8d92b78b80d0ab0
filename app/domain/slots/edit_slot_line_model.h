#pragma once
// The state and rules of the slot-line editor: a booking already on the order changes its slot, its
// players or its attributes, and is saved to the server at once (or removed when no player is left
// and the user may). The dialog only shows it and forwards taps.
//
// Rules of its own: the first load finds the booked slot or says it was not found (time written
// "HH:mm"); a failed first load offers a retry; the slot step moves on only with a slot; a refused save
// keeps the editor open with the user's choices and the server's text; with no player left, no right
// to remove bookings and a payment made, the editor goes back to the players with a message.

#include "domain/slots/day_slots_loader.h"
#include "domain/slots/slot_choices.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// What a save or removal came to: `done` after a success; otherwise the text to show (may be empty).
struct SlotLineSaveResult
{
    bool done = false;
    QString error;
};

// Posts the booking (players left) or removes its line; a refusal or no answer is not `done`.
QCoro::Task<SlotLineSaveResult> saveSlotLine(QString bookingId, QJsonObject body, QString lineId, bool remove);

class EditSlotLineModel : public QObject
{
    Q_OBJECT
public:
    enum class Step { Slot, End };
    enum class Phase { FirstLoad, FirstLoadFailed, Ready, Saving };

    EditSlotLineModel(QJsonObject line, QString currentSlotId, bool openOnSlotStep, QObject* parent = nullptr);

    // Starts the first load.
    void start();
    void retryFirstLoad();

    Phase phase() const { return m_phase; }
    bool inProgress() const { return m_phase == Phase::FirstLoad || m_phase == Phase::Saving; }
    Step step() const { return m_step; }
    const QJsonObject& room() const { return m_room; }
    const QJsonObject& line() const { return m_line; }
    QDate day() const { return m_day; }
    QDateTime start() const { return m_start; }
    const QJsonObject& slotSelected() const { return m_slot; }
    bool hasSlot() const { return !m_slot.isEmpty(); }
    const QJsonArray& daySlots() const { return m_loader->slotList(); }
    DaySlotsLoader* loader() const { return m_loader; }
    const QJsonObject& attributesSelected() const { return m_attributes; }
    const PlayerCounts& customerCategoriesSelected() const { return m_counts; }
    bool roomHasAttributes() const { return m_roomHasAttributes; }
    double alreadyPaid() const { return m_alreadyPaid; }

    QJsonObject choosersLine() const;
    // The "slot.not_found" text for the booking's day and time.
    QString notFoundMessage() const;

    void setDay(QDate day);
    void selectSlot(const QJsonObject& slot);
    void tapAttribute(const QJsonObject& value, bool wasSelected);
    void setAttributeText(const QString& attributeId, const QString& text);
    void setPlayers(const QJsonObject& report);
    // The close button on "end": back to the slots.
    void previousStep();

    bool canValidate() const;
    // On "slot": moves to "end". On "end": saves, or removes the booking when no player is left.
    void validate();

    // The save body; its "players" lists the categories above 0.
    QJsonObject saveBody() const;
    // With no player left: whether the booking may be removed.
    bool mayRemove() const;

Q_SIGNALS:
    void changed();
    // The booked slot is not among its day's slots.
    void slotNotFound(const QString& message);
    // A save or removal went through.
    void saved();

private:
    void onLoaded();

    QJsonObject m_line;
    QString m_currentSlotId;
    bool m_openOnSlotStep = false;
    QJsonObject m_room;
    Phase m_phase = Phase::FirstLoad;
    Step m_step = Step::Slot;
    QDateTime m_start;
    QDate m_day;
    QJsonObject m_slot;
    DaySlotsLoader* m_loader = nullptr;
    QJsonObject m_attributes;
    PlayerCounts m_counts;
    bool m_roomHasAttributes = false;
    double m_alreadyPaid = 0;
};
