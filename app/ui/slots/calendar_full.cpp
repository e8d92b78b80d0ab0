#include "ui/slots/calendar_full.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "domain/slots/slot_days.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 10;
constexpr int kColumns = 7;

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QPushButton* chevron(char32_t glyph, const QString& name)
{
    auto* button = new QPushButton(QString::fromUcs4(&glyph, 1));
    button->setObjectName(name);
    button->setFont(theme::iconFont(20));
    button->setFixedSize(44, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

void paintContainerPattern(QPainter& painter, const QRectF& rect, const QColor& background, const QColor& stripe,
                           bool plain, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip);
    painter.fillRect(rect, background);
    if (!plain) {
        // 15 stripes across the longer side, each as wide as the gap beside it.
        const qreal side = std::max(rect.width(), rect.height());
        const qreal step = side / 15.0;
        QPen pen(stripe, step / 2.0);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (qreal x = -side; x < side * 2; x += step)
            painter.drawLine(QPointF(rect.left() + x, rect.bottom()), QPointF(rect.left() + x + side, rect.top()));
    }
    painter.restore();
}

CalendarFull::CalendarFull(std::function<void(QDate)> onChange, qreal dayAspectRatio, QDate initialDate,
                           QWidget* parent, QDate today)
    : QWidget(parent), m_onChange(std::move(onChange)), m_today(today.isValid() ? today : parisToday())
{
    setObjectName(u"calendarFull"_s);
    m_selected = initialDate.isValid() ? initialDate : m_today;
    m_month = QDate(m_selected.year(), m_selected.month(), 1);

    QPushButton* previous = chevron(icons::chevronLeft, u"calendarPrevious"_s);
    QPushButton* next = chevron(icons::chevronRight, u"calendarNext"_s);
    m_title = ui::label(
        {}, ui::TextRole::Title,
        {.objectName = u"calendarTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 18, .weight = QFont::DemiBold});
    m_grid = new CalendarDayGrid(this, dayAspectRatio);
    m_grid->setObjectName(u"calendarDays"_s);
    setLayout(ui::vbox({ui::hbox({previous, ui::Item(m_title, 1), next}), ui::Item(m_grid, 1)}, {.spacing = 6}));

    connect(previous, &QPushButton::clicked, this, [this] { changeMonth(false); });
    connect(next, &QPushButton::clicked, this, [this] { changeMonth(true); });
    refresh();
}

void CalendarFull::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_reported)
        return;
    m_reported = true;
    // The start day goes to the owner after the first frame, never while the owner is being built.
    QTimer::singleShot(0, this, [this] {
        if (m_onChange)
            m_onChange(m_selected);
    });
}

// Names of months and days in the app's language, whatever the system's locale.
QString CalendarFull::monthTitle() const { return upperFirst(appLocale().toString(m_month, u"MMMM yyyy"_s)); }

QStringList CalendarFull::weekDays() const
{
    QStringList names;
    const QDate monday = m_month.addDays(-(m_month.dayOfWeek() - 1));
    const QLocale locale = appLocale();
    for (int i = 0; i < kColumns; ++i)
        names.append(upperFirst(locale.toString(monday.addDays(i), u"ddd"_s)));
    return names;
}

void CalendarFull::tapDay(QDate day)
{
    if (!dayIsAvailable(day, m_today))
        return;
    m_selected = day;
    refresh();
    if (m_onChange)
        m_onChange(day);
}

void CalendarFull::changeMonth(bool next)
{
    m_month = ::changeMonth(m_month, next);
    // Every month change picks the first of the month, even one before today.
    m_selected = m_month;
    refresh();
    if (m_onChange)
        m_onChange(m_selected);
}

void CalendarFull::refresh()
{
    m_title->setText(monthTitle());
    m_grid->update();
}

// ---- day grid ----

CalendarDayGrid::CalendarDayGrid(CalendarFull* calendar, qreal ratio)
    : QWidget(calendar), m_calendar(calendar), m_ratio(ratio)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
}

int CalendarDayGrid::heightForWidth(int width) const
{
    const CalendarMonth month = calendarMonth(m_calendar->defaultDate());
    const int cells = kColumns + month.prependDays + month.daysInMonth;
    const int rows = (cells + kColumns - 1) / kColumns;
    const qreal cellWidth = (width - kGap * (kColumns + 1)) / qreal(kColumns);
    return int(std::ceil(rows * cellWidth / m_ratio + kGap * (rows + 1)));
}

QSize CalendarDayGrid::sizeHint() const { return {420, heightForWidth(420)}; }

QRectF CalendarDayGrid::cell(int index, int width) const
{
    const qreal cellWidth = (width - kGap * (kColumns + 1)) / qreal(kColumns);
    const qreal cellHeight = cellWidth / m_ratio;
    const int row = index / kColumns;
    const int column = index % kColumns;
    return {kGap + column * (cellWidth + kGap), kGap + row * (cellHeight + kGap), cellWidth, cellHeight};
}

QRect CalendarDayGrid::cellRect(QDate day) const
{
    const CalendarMonth month = calendarMonth(m_calendar->defaultDate());
    if (day.year() != month.first.year() || day.month() != month.first.month())
        return {};
    return cell(kColumns + month.prependDays + day.day() - 1, width()).toRect();
}

void CalendarDayGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CalendarMonth month = calendarMonth(m_calendar->defaultDate());
    const QStringList names = m_calendar->weekDays();
    painter.setPen(theme::color(tw_colors::grey400));
    // A name may use the gaps beside its column; a language with longer names ("Sam.", "Mer.") on a
    // narrow grid gets a smaller type rather than a cut name.
    const qreal room = cell(0, width()).width() + kGap;
    int pixelSize = 14;
    for (const QString& name : names)
        while (pixelSize > 9 && QFontMetrics(theme::font(pixelSize, QFont::DemiBold)).horizontalAdvance(name) > room)
            --pixelSize;
    painter.setFont(theme::font(pixelSize, QFont::DemiBold));
    for (int i = 0; i < kColumns; ++i)
        painter.drawText(cell(i, width()).adjusted(-kGap / 2.0, 0, kGap / 2.0, 0), Qt::AlignCenter, names.value(i));
    for (int d = 1; d <= month.daysInMonth; ++d) {
        const QDate day = month.first.addDays(d - 1);
        const QRectF r = cell(kColumns + month.prependDays + d - 1, width());
        const bool selected = day == m_calendar->dateSelected();
        const bool available = dayIsAvailable(day, m_calendar->today());
        const QColor fill = theme::color(selected ? tw_colors::grey700 : tw_colors::grey800);
        if (available) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(r, 8, 8);
        } else {
            paintContainerPattern(painter, r, theme::color(tw_colors::grey800), theme::color(tw_colors::grey900));
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::color(selected ? app_colors::primary : tw_colors::grey700), 2));
        painter.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(16, QFont::DemiBold));
        const bool today = day == m_calendar->today();
        if (today) {
            painter.drawText(r.adjusted(0, 0, 0, -r.height() / 3), Qt::AlignCenter, appLocale().toString(d));
            const QRectF below = r.adjusted(2, r.height() / 2, -2, 0);
            painter.setFont(todayFont(below.size()));
            painter.drawText(below, Qt::AlignCenter | Qt::TextWordWrap, i18n(u"planning.today"_s));
        } else {
            painter.drawText(r, Qt::AlignCenter, appLocale().toString(d));
        }
    }
}

QSizeF CalendarDayGrid::todayBox() const
{
    const QRectF r = cell(0, width());
    return r.adjusted(2, r.height() / 2, -2, 0).size();
}

QFont CalendarDayGrid::todayFont(const QSizeF& box)
{
    // "Aujourd'hui" is longer than a narrow cell at the usual size: it shrinks rather than lose its ends.
    return ui::fittingFont(i18n(u"planning.today"_s), box, 10, 6);
}

void CalendarDayGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const CalendarMonth month = calendarMonth(m_calendar->defaultDate());
    for (int d = 1; d <= month.daysInMonth; ++d) {
        if (cell(kColumns + month.prependDays + d - 1, width()).contains(event->position())) {
            m_calendar->tapDay(month.first.addDays(d - 1));
            return;
        }
    }
}
