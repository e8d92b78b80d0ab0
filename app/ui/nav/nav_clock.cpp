#include "ui/nav/nav_clock.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QLabel>

#include <chrono>

NavClock::NavClock(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navClock"));
    m_date = ui::label(QString(), ui::TextRole::Title,
                       {.objectName = QStringLiteral("clockDate"), .pixelSize = 18, .wordWrap = false, .parent = this});
    m_time = ui::label(QString(), ui::TextRole::Title,
                       {.objectName = QStringLiteral("clockTime"),
                        .pixelSize = 14,
                        .weight = QFont::Light,
                        .wordWrap = false,
                        .parent = this});
    setLayout(ui::vbox({ui::stretch(), m_date, m_time, ui::stretch()}, {.margins = {8, 0, 8, 0}}));
    redraw();
}

QString NavClock::dateText() const { return m_date->text(); }
QString NavClock::timeText() const { return m_time->text(); }

void NavClock::redraw()
{
    const QDateTime now = appclock::now();
    m_date->setText(formatSkeleton(now, u"MMMMEEEEd"));
    m_time->setText(formatSkeleton(now, u"Hm"));
    appclock::singleShot(std::chrono::milliseconds(kRedrawMs), this, [this] { redraw(); });
}
