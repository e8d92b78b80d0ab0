#include "domain/slots/slot_days.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/json_path.h"

#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <stdexcept>
#include <vector>

CalendarMonth calendarMonth(QDate anyDayOfMonth)
{
    CalendarMonth month;
    month.first = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    month.prependDays = month.first.dayOfWeek() - 1;
    month.daysInMonth = month.first.daysInMonth();
    return month;
}

QDate changeMonth(QDate month, bool next)
{
    const QDate first(month.year(), month.month(), 1);
    return first.addMonths(next ? 1 : -1);
}

bool dayIsAvailable(QDate day, QDate today) { return day >= today; }

QDate parisToday() { return appclock::now().toTimeZone(parisZone()).date(); }

QDateTime stepParisDay(const QDateTime& when, int days)
{
    const QDateTime paris = when.toTimeZone(parisZone());
    return QDateTime(paris.date().addDays(days), paris.time(), parisZone());
}

QDateTime parisMidnight(QDate day) { return QDateTime(day, QTime(0, 0), parisZone()); }

QString availabilityDateText(const QDateTime& when)
{
    QString text = when.toString(u"yyyy-MM-dd HH:mm:ss.zzz");
    if (when.timeSpec() == Qt::UTC || (when.timeSpec() == Qt::OffsetFromUTC && when.offsetFromUtc() == 0))
        return text + u'Z';
    const int offset = when.offsetFromUtc() / 60;
    const int minutes = std::abs(offset);
    text += offset < 0 ? u'-' : u'+';
    text +=
        QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QDate parisDayOfStart(const QString& start)
{
    const std::optional<QDateTime> when = instantOf(start);
    return when ? when->date() : QDate();
}

QJsonArray slotsOfDay(const QJsonArray& results, QDate day)
{
    struct Kept
    {
        QDateTime start;
        QJsonValue slot;
    };
    std::vector<Kept> kept;
    for (const QJsonValue& slot : results) {
        const QString start = getInString(slot, u"start");
        if (const std::optional<QDateTime> when = instantOf(start); when && when->date() == day)
            kept.push_back({*when, slot});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.start < b.start; });
    QJsonArray out;
    for (const Kept& k : kept)
        out.append(k.slot);
    return out;
}
