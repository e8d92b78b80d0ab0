#include "ui/common/time_picker.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"

#include <QTimeEdit>

using namespace Qt::StringLiterals;

namespace ui {

QCoro::Task<std::optional<QTime>> pickTime(QTime initial)
{
    auto* edit = new QTimeEdit;
    edit->setObjectName(u"timePicker"_s);
    edit->setLocale(appLocale());
    // Hours and minutes in the order and the 12 or 24-hour form of the app's language.
    edit->setDisplayFormat(appLocale().timeFormat(QLocale::ShortFormat));
    edit->setTime(initial.isValid() ? initial : appclock::now().toTimeZone(parisZone()).time());
    edit->setWrapping(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setCurrentSection(QDateTimeEdit::HourSection);
    QFont font = edit->font();
    font.setPixelSize(40);
    edit->setFont(font);
    edit->setMinimumHeight(80);
    auto* dialog = new SuperDialog({.width = 320, .content = edit}, hostWindow());
    dialog->setObjectName(u"dialogPickTime"_s);
    const auto read = [edit] { return edit->time(); };
    const std::optional<QTime> picked = co_await ask(dialog, read);
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return QTime(picked->hour(), picked->minute());
}

} // namespace ui
