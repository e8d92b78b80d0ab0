#pragma once
// The one time picker of the app, beside the date picker: hours and minutes in a dialog, written as
// the app's language writes a time of day.

#include <QTime>

#include <QCoroTask>

#include <optional>

namespace ui {

// Opens on `initial` (now on the app clock, Paris time, when invalid), with arrows that move the hour
// and the minute for fingers. Gives the picked time with zero seconds, or nothing when dismissed.
QCoro::Task<std::optional<QTime>> pickTime(QTime initial);

} // namespace ui
