#pragma once
// The calendar day view: one painted widget per layout over a `CalendarLayout` (the phone's column of
// one room at 150 pixels an hour, the large layout's rows of rooms with the hours across). It draws
// only the tiles in view, the hours, the room headers and the Paris present-time line; a tap on a
// tile goes to the calendar's tap handler (planning_calendar_taps.h). It loads its day when made, on
// `reload()` and on `PlanningDialogBookingClose`, never on paint; `Loader` covers it while it loads.
// Each tile's row of markers scrolls sideways on its own under a drag along it (its offset kept by
// tile, across reloads); a drag anywhere else scrolls and pans the day. A tile's markers and its title
// as shown are laid out once for the day shown (again when the members change, and the title when its
// width does), not at every paint.

#include "domain/planning/calendar_events.h"
#include "domain/planning/calendar_layout.h"
#include "ui/common/touch_scroll.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>

#include <functional>
#include <optional>
#include <vector>

class Loader;

class PlanningCalendarView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using TapHandler = std::function<void(PlanningCalendarView* view, const CalendarEvent& event)>;

    // Phone: the room shown on the day shown.
    PlanningCalendarView(const QDateTime& shownDay, const QJsonObject& room, QWidget* parent = nullptr);
    // Large: the selected premises and rooms; the rows follow the resource rule, the sizes the settings.
    PlanningCalendarView(const QDateTime& shownDay, const StoreSelection& premises, const StoreSelection& rooms,
                         CalendarSettings settings, QWidget* parent = nullptr);

    // What a tap on a tile does (the calendar's tap handler unless a test sets another).
    void setTapHandler(TapHandler handler) { m_tap = std::move(handler); }

    // Loads the day again.
    void reload();

    const CalendarLayout& layout() const { return m_layout; }
    const PlanningDay& day() const { return m_loader->day(); }
    bool loading() const { return m_loader->loading(); }
    // The tiles painted by the last paint (tests and the benchmark look at what was drawn).
    int lastPaintedTiles() const { return m_lastPainted; }
    // The content point under a viewport point, and a tap there (as a finger would).
    QPointF contentPoint(const QPoint& viewportPoint) const;
    void tapAt(const QPointF& contentPoint);
    // The viewport point of an event's tile centre; nothing when it has no tile.
    std::optional<QPoint> tileCentre(int event) const;
    // An event's row of markers: where it shows in the viewport (nothing when its tile has no room for
    // one), how far it is scrolled sideways and how far it can be.
    std::optional<QRect> markerRow(int event) const;
    int markerOffset(int event) const;
    int markerMaximum(int event) const;

    // One square of a tile's marker row: a glyph on a rounded square, or a game master's initial on a
    // plain one.
    struct Marker
    {
        Argb fill = 0;
        bool avatar = false; // a game master's square-cornered initial; else an icon's rounded square
        QString text;        // the glyph (none when the icon font lacks it), or the initial
    };
    // An event's tile as laid out for the day shown: its row of markers in their order along its foot,
    // the key the row's offset is kept under across reloads (the same room, start, booking and slot),
    // and its title as last shown, cut to the width it was shown in.
    struct LaidTile
    {
        bool laidOut = false;
        QString key;
        QList<Marker> markers;
        mutable qreal titleWidth = -1;
        mutable QString title;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    PlanningCalendarView(CalendarLayout::Axis axis, const QDateTime& shownDay, QJsonObject body,
                         CalendarSettings settings, QList<CalendarResource> resources, QWidget* parent);
    void applyDay();
    void updateBars();
    void tickNowLine();
    const CalendarLayout::Tile* tileOf(int event) const;
    // The marker row of the tile under a viewport point, for the kit's touch scrolling.
    std::optional<ui::SidewaysRow> sidewaysRowAt(QPoint viewportPoint);

    // An event's tile, laid out the first time it is needed after the day arrives (a day holds
    // thousands of events, a paint shows a few hundred), and again after the members change (a game
    // master's square reads the member's colour and name).
    const LaidTile& laidTile(int event) const;
    // Drops the tiles laid out for another day or other members.
    void checkLaidTiles() const;
    // Where a row stands sideways, as it was left (not yet held within its range).
    int keptOffset(const LaidTile& laid) const;

    CalendarLayout m_layout;
    QDate m_day;
    QJsonObject m_body;
    QList<CalendarResource> m_resources;
    PlanningDayLoader* m_loader = nullptr;
    Loader* m_spinner = nullptr;
    TapHandler m_tap;
    int m_lastPainted = 0;
    QHash<QString, int> m_markerOffsets;               // by tile
    mutable std::vector<LaidTile> m_laidTiles;         // by event of the day shown
    mutable std::optional<quint64> m_laidTilesMembers; // the members' revision they were laid out at
    bool m_scrolled = false;
};
