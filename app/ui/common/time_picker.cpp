#include "ui/common/time_picker.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QPushButton>
#include <QTimeEdit>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// An arrow that moves the time by `seconds` (wrapping round midnight): fingers have no keyboard.
QPushButton* stepButton(QTimeEdit* edit, char32_t glyph, int seconds, const QString& name)
{
    auto* button = new QPushButton(app_icons::glyph(glyph));
    button->setObjectName(name);
    button->setFont(theme::iconFont(18));
    button->setFixedSize(56, 44);
    button->setAutoRepeat(true);
    QObject::connect(button, &QPushButton::clicked, edit,
                     [edit, seconds] { edit->setTime(edit->time().addSecs(seconds)); });
    return button;
}

QLayout* stepColumn(QTimeEdit* edit, int seconds, const QString& name)
{
    return vbox({stepButton(edit, icons::chevronUp, seconds, name + u"Up"_s),
                 stepButton(edit, icons::chevronDown, -seconds, name + u"Down"_s)},
                {.spacing = 8});
}

} // namespace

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
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setCurrentSection(QDateTimeEdit::HourSection);
    QFont font = edit->font();
    font.setPixelSize(40);
    edit->setFont(font);
    edit->setMinimumHeight(96);
    auto* content = new QWidget;
    content->setLayout(
        hbox({stepColumn(edit, 3600, u"timePickerHour"_s), {edit, 1}, stepColumn(edit, 60, u"timePickerMinute"_s)},
             {.spacing = 12}));
    auto* dialog = new SuperDialog({.width = 380, .content = content}, hostWindow());
    dialog->setObjectName(u"dialogPickTime"_s);
    const auto read = [edit] { return edit->time(); };
    const std::optional<QTime> picked = co_await ask(dialog, read);
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return QTime(picked->hour(), picked->minute());
}

} // namespace ui
