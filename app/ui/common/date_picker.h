#pragma once
// The one date picker of the app: a calendar in a dialog, in the app's language. Every screen that
// lets staff jump to a day (flows, offers, planning, cash movements, documents, ship dates) asks here.

#include <QDate>

#include <QCoroTask>

#include <optional>

namespace ui {

struct DayRange
{
    QDate first;
    QDate last;
};

// From 1 January two years back to 1 January two years on, around the Paris day of the app clock.
DayRange yearsAroundToday();

// Opens on `initial` (today when invalid, kept inside `range`), `marked` drawn bold and underlined
// (today when left out). Gives the picked day, or nothing when dismissed.
QCoro::Task<std::optional<QDate>> pickDay(QDate initial, DayRange range = yearsAroundToday(), QDate marked = {});

} // namespace ui
