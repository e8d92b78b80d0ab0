#include "ui/common/date_picker.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

using namespace Qt::StringLiterals;

namespace ui {

DayRange yearsAroundToday()
{
    const QDate today = appclock::now().toTimeZone(parisZone()).date();
    return {QDate(today.year() - 2, 1, 1), QDate(today.year() + 2, 1, 1)};
}

QCoro::Task<std::optional<QDate>> pickDay(QDate initial, DayRange range, QDate marked)
{
    const QDate today = appclock::now().toTimeZone(parisZone()).date();
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(u"dayPicker"_s);
    // Qt's picker names months and days in its own locale: the app's language, not the system's.
    calendar->setLocale(appLocale());
    calendar->setDateRange(range.first, range.last);
    calendar->setSelectedDate(initial.isValid() ? initial : today);
    QTextCharFormat markFormat;
    markFormat.setFontWeight(QFont::Bold);
    markFormat.setFontUnderline(true);
    calendar->setDateTextFormat(marked.isValid() ? marked : today, markFormat);
    auto* dialog = new SuperDialog({.width = 420, .content = calendar}, hostWindow());
    dialog->setObjectName(u"dialogPickDay"_s);
    const auto read = [calendar] { return calendar->selectedDate(); };
    const std::optional<QDate> picked = co_await ask(dialog, read);
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return picked;
}

} // namespace ui
