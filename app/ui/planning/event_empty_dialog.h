#pragma once
// The empty-slot dialog: the slot's room and time, why it cannot be booked, and two choices, a new
// order booking the slot or closing it with a comment. It sends nothing itself: it hands the slot back
// to its opener's create and close functions, which the controller wraps so that each tests the
// user's right again at the call. Both return whether they did it: a refused create gives the create
// tile back, a refused close brings the phone's close button back.

#include "core/device.h"
#include "ui/common/super_dialog.h"

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class SlotActionTile;

class EventEmptyDialogController
{
public:
    using CloseSlot = std::function<QCoro::Task<bool>(QJsonObject eventData, QString observations)>;
    using CreateOrder = std::function<QCoro::Task<bool>(QJsonObject eventData)>;

    // Opens the dialog of the device's layout and completes when it closes; no layout, no dialog.
    // `eventData`: "startTime", "endTime" ("yyyy-MM-dd HH:mm:ss.zzz", Paris wall clock), "slot",
    // "disabledDetails".
    static QCoro::Task<void> render(QJsonObject eventData, CloseSlot onCloseSlot, CreateOrder onCreateOrder);

    // The opener's functions behind the right "pos" "closeSlot" or "addOrder", tested at each call; a
    // call without it does nothing and answers false.
    static CloseSlot guardedClose(CloseSlot onCloseSlot);
    static CreateOrder guardedCreate(CreateOrder onCreateOrder);
};

class EventEmptyDialogBase : public SuperDialog
{
    Q_OBJECT
public:
    EventEmptyDialogBase(Layout layout, QJsonObject eventData, EventEmptyDialogController::CloseSlot close,
                         EventEmptyDialogController::CreateOrder create, QWidget* parent = nullptr);

    // "" at first, "close_slot" on the comment step.
    const QString& choiceSelected() const { return m_choice; }
    bool createInProgress() const { return m_createInProgress; }

private:
    EventEmptyDialogBase(Layout layout, QJsonObject eventData, EventEmptyDialogController::CloseSlot close,
                         EventEmptyDialogController::CreateOrder create, QWidget* content, QWidget* parent);
    void makeReasons();
    QWidget* makeTiles();
    QWidget* makeCommentStep();
    QHBoxLayout* makeBottomRow();
    void setChoice(const QString& choice);
    void create();
    void closeFromPhone();
    void closeFromLarge();

    Layout m_layout;
    QJsonObject m_eventData;
    EventEmptyDialogController::CloseSlot m_close;
    EventEmptyDialogController::CreateOrder m_create;
    QString m_choice;
    bool m_createInProgress = false;
    QWidget* m_reasons = nullptr;
    QStackedWidget* m_choices = nullptr;
    SlotActionTile* m_createTile = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QPushButton* m_phoneClose = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_largeClose = nullptr;
};

namespace phone {
class EventEmptyDialog final : public EventEmptyDialogBase
{
    Q_OBJECT
public:
    EventEmptyDialog(QJsonObject eventData, EventEmptyDialogController::CloseSlot close,
                     EventEmptyDialogController::CreateOrder create, QWidget* parent = nullptr)
        : EventEmptyDialogBase(Layout::Phone, std::move(eventData), std::move(close), std::move(create), parent)
    {}
};
} // namespace phone

namespace large {
class EventEmptyDialog final : public EventEmptyDialogBase
{
    Q_OBJECT
public:
    EventEmptyDialog(QJsonObject eventData, EventEmptyDialogController::CloseSlot close,
                     EventEmptyDialogController::CreateOrder create, QWidget* parent = nullptr)
        : EventEmptyDialogBase(Layout::Large, std::move(eventData), std::move(close), std::move(create), parent)
    {}
};
} // namespace large
