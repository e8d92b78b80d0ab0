#pragma once
// The teams of a booking: the three header blocks over the editor that shares the players out among
// the teams and adds teams. A save that the server takes closes the booked-event dialog (the planning
// fetches its day again); a refused or failed one keeps the user's split and gives the buttons back.

#include "domain/booking_detail/booking_work.h"
#include "ui/booking_work/booking_work_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The editor of a team map (no request of its own: `onSave` gets the body to send).
class ContainerChangeTeams final : public QWidget
{
    Q_OBJECT
public:
    ContainerChangeTeams(const QJsonObject& booking, const QJsonArray& subBookings,
                         std::function<void(const QByteArray& body)> onSave, std::function<void()> onBack,
                         std::function<void()> onClose, QWidget* parent = nullptr);

    const TeamsEditor& editor() const { return m_editor; }
    // A save that did not go through: the buttons show again over the same split.
    void giveBack();

    void plus(int index);
    void minus(int index);
    void addTeam();
    void validate();

private:
    void rebuild();

    TeamsEditor m_editor;
    std::function<void(const QByteArray&)> m_onSave;
    std::function<void()> m_onBack;
    std::function<void()> m_onClose;
    QVBoxLayout* m_column = nullptr;
};

class DialogBookingTeams final : public BookingWorkPage
{
    Q_OBJECT
public:
    DialogBookingTeams(QJsonObject slotData, QJsonObject booking, QJsonArray subBookings, std::function<void()> onBack,
                       std::function<void()> onClose, QWidget* parent = nullptr);

    ContainerChangeTeams* container() const { return m_container; }

protected:
    void showLoaded() override;

private:
    void save(const QByteArray& body);

    QJsonArray m_subBookings;
    std::function<void()> m_onBack;
    std::function<void()> m_onClose;
    ContainerChangeTeams* m_container = nullptr;
};
