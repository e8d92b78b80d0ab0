#pragma once
// The planning screen's two side parts: the phone's room picker (a dialog of room tiles) and the large
// layout's filters panel (premise and room chips, or the flows switch in the flows view).

#include <QJsonObject>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class PlanningPageModel;
class SuperDialog;

// The room picker over the model's rooms: a tap on a tile picks that room and closes it.
SuperDialog* makeRoomPicker(PlanningPageModel* model);
// Opens it; the picked room, nothing when closed without one.
QCoro::Task<std::optional<QJsonObject>> pickRoom(PlanningPageModel* model);

// The filters panel: 30 % of the page's width along its right edge, with its close button. It shows
// the model's state as it is when made; the page makes it again on every change.
class PlanningFiltersPanel final : public QWidget
{
    Q_OBJECT
public:
    PlanningFiltersPanel(PlanningPageModel* model, QWidget* parent = nullptr);
};
