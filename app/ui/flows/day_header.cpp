#include "ui/flows/day_header.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/flows/flows_day.h"
#include "ui/common/date_picker.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QPushButton* iconButton(char32_t glyph, const QString& name)
{
    auto* button = new QPushButton(QString::fromUcs4(&glyph, 1));
    button->setObjectName(name);
    button->setFont(theme::iconFont(18));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

DayHeader::DayHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"dayHeader"_s);
    m_previous = iconButton(icons::chevronLeft, u"dayPrevious"_s);
    m_next = iconButton(icons::chevronRight, u"dayNext"_s);
    m_day = new QPushButton;
    m_day->setObjectName(u"dayText"_s);
    m_day->setFlat(true);
    m_day->setCursor(Qt::PointingHandCursor);
    QFont font = m_day->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    m_day->setFont(font);
    m_today = new QPushButton(i18n(u"general.today"_s));
    m_today->setObjectName(u"dayToday"_s);
    m_today->setCursor(Qt::PointingHandCursor);
    m_today->setMinimumHeight(40);
    setLayout(ui::hbox({m_previous, m_day, m_next, ui::space(8), m_today}, {.spacing = 4}));

    connect(m_previous, &QPushButton::clicked, this, &DayHeader::previousDay);
    connect(m_next, &QPushButton::clicked, this, &DayHeader::nextDay);
    connect(m_today, &QPushButton::clicked, this, &DayHeader::today);
    connect(m_day, &QPushButton::clicked, this, [this] {
        runFor(
            this, ui::pickDay(flow::parisDate(m_current)),
            [this](std::optional<QDate> day) {
                if (day)
                    Q_EMIT dayPicked(*day);
            },
            "day picker");
    });
}

void DayHeader::setDay(const QDateTime& day)
{
    m_current = day;
    m_day->setText(formatSkeleton(day, u"MMMMEEEEd"));
}

void DayHeader::setInteractive(bool on)
{
    m_previous->setVisible(on);
    m_next->setVisible(on);
    m_today->setVisible(on);
    m_day->setEnabled(on);
}
