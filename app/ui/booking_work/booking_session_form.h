#pragma once
// The session form: the session's status, time (minutes ":" seconds), points and the two switches,
// and the save. It starts from the booking it is given (the sub-view's copy of the booking as the
// detail last loaded it); a save the server takes hands the saved booking back through `onSaved`,
// and the form keeps what was typed either way.

#include "domain/booking_detail/booking_work.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class BuildSessionForm final : public QWidget
{
    Q_OBJECT
public:
    BuildSessionForm(QJsonObject booking, std::function<void(const QJsonObject& booking)> onSaved,
                     QWidget* parent = nullptr);

    SessionFormValues values() const;
    void save();

private:
    QJsonObject m_booking;
    std::function<void(const QJsonObject&)> m_onSaved;
    QComboBox* m_status = nullptr;
    QLineEdit* m_minutes = nullptr;
    QLineEdit* m_seconds = nullptr;
    QLineEdit* m_points = nullptr;
    QCheckBox* m_success = nullptr;
    QCheckBox* m_rating = nullptr;
    QPushButton* m_save = nullptr;
};
