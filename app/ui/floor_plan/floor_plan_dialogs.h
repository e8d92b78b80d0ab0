#pragma once
// The editor's dialogs: the new plan's name, the remove question, and the shape's edit dialog in its
// two modes ("resources": the table grid; "name": the shape's own text). Each opens on the window's
// dialog layer and gives its answer, nothing when closed without one.

#include <QCoroTask>
#include <QJsonArray>
#include <QString>

#include <functional>
#include <optional>

namespace floor_plan_ui {

// Object names: "floor_plan_add_dialog", its field "floor_plan_add_name". An empty input does not
// validate. `edited` hears every change of the field (the page keeps the typed name).
QCoro::Task<std::optional<QString>> askPlanName(QString typed, std::function<void(QString)> edited);
// "floor_plan_remove_dialog".
QCoro::Task<bool> askRemovePlan();
// "floor_plan_resources_dialog": one cell per table ("floor_plan_table_<_id>"); the chosen "_id".
QCoro::Task<std::optional<QString>> askTableResource(QJsonArray tables);
// "floor_plan_name_dialog", its field "floor_plan_block_name".
QCoro::Task<std::optional<QString>> askShapeName(QString text);

} // namespace floor_plan_ui
