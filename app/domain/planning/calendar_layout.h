#pragma once
// Where the calendar's tiles go, without a widget: the rooms shown as rows (large) or one column
// (phone), the hours along the other axis, overlapping events of a room in lanes side by side, and the
// look-ups a painted view needs: the tiles inside a rectangle and the event under a point. The views
// paint and hit-test through this only, so the benchmark measures what the screens do.

#include "core/colors.h"
#include "domain/planning/calendar_events.h"
#include "domain/stores/bookings_model.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// A room as a row of the large calendar.
struct CalendarResource
{
    QString id;
    QString name;   // "pos_display_name", else "name", else empty
    Argb color = 0; // "color" read as hex, black when absent
    bool operator==(const CalendarResource&) const = default;
};

// The rows of the large calendar, in the rooms' order: a room is a row when its entry in
// `selectedRooms` is true, or when no premise is selected at all. A room missing from the selection
// is not selected.
QList<CalendarResource> calendarResources(const QJsonArray& rooms, const StoreSelection& selectedPremises,
                                          const StoreSelection& selectedRooms);

// The large calendar's four sizes in logical pixels. -1 for an hour's width or height: the hours share
// what is visible.
struct CalendarSettings
{
    int hourWidth = -1;
    int hourHeight = -1;
    int tileHeight = 80;
    int roomColumn = 75;
    bool operator==(const CalendarSettings&) const = default;
};
// The settings from their four values as stored; a value that is no whole number counts as absent.
CalendarSettings calendarSettingsFrom(const QJsonValue& hourWidth, const QJsonValue& hourHeight,
                                      const QJsonValue& tileHeight, const QJsonValue& roomColumn);

class CalendarLayout
{
public:
    enum class Axis {
        Vertical,  // the phone: one room, hours going down, 150 pixels an hour
        Horizontal // the large layout: a row per room, hours going across
    };
    static constexpr double kPhoneHourHeight = 150;
    static constexpr double kPhoneGutter = 44;  // the hour labels' column
    static constexpr double kHeaderHeight = 28; // the large layout's row of hour labels
    static constexpr double kRowPadding = 4;

    struct Tile
    {
        int event = -1; // index in the day's events
        QRectF rect;    // in content coordinates
        int lane = 0;
        int lanes = 1;
    };

    explicit CalendarLayout(Axis axis = Axis::Horizontal, CalendarSettings settings = {});

    // The shown day, its events and hours, and the rows (ignored on the phone, which has one column).
    // Events of rooms that are no row are left out.
    void setDay(QDate shownDay, const PlanningDay& day, QList<CalendarResource> resources = {});
    // The visible size; the hours and rows that share it follow it.
    void setViewport(QSizeF size);

    Axis axis() const { return m_axis; }
    const CalendarSettings& settings() const { return m_settings; }
    const QList<CalendarResource>& resources() const { return m_resources; }
    int startHour() const { return m_startHour; }
    int endHour() const { return m_endHour; }
    // Pixels of one hour along the time axis, and of one row (large) across it.
    double hourExtent() const { return m_hourExtent; }
    double rowExtent() const { return m_rowExtent; }
    // The whole drawing's size: wider than the viewport when the hours do not fit.
    QSizeF contentSize() const;
    // Where the hours start along the time axis (after the room column or the header).
    double timeOrigin() const;

    const std::vector<Tile>& tiles() const { return m_tiles; }
    // The tiles meeting `area` (content coordinates), in the order they were laid out.
    std::vector<int> visibleTiles(const QRectF& area) const;
    // The event of the first tile under `point`, nothing on empty cells and headers.
    std::optional<int> eventAt(const QPointF& point) const;
    // The position along the time axis of a wall-clock time (held in UTC, as the events' times);
    // nothing outside the hours shown.
    std::optional<double> timePosition(const QDateTime& wallClock) const;
    // A row's rectangle across the whole width (large) or the column (phone).
    QRectF rowRect(int row) const;

private:
    double hourOf(const QDateTime& wallClock) const;
    void relayout();

    Axis m_axis;
    CalendarSettings m_settings;
    QDate m_day;
    QList<CalendarResource> m_resources;
    int m_startHour = 8;
    int m_endHour = 24;
    QSizeF m_viewport;
    double m_hourExtent = kPhoneHourHeight;
    double m_rowExtent = 80;
    // Per event: its row (-1 when left out) and time span in hours from midnight of the shown day.
    struct Span
    {
        int row = -1;
        double from = 0;
        double to = 0;
    };
    std::vector<Span> m_spans;
    std::vector<int> m_lane;
    std::vector<int> m_laneCount;
    std::vector<Tile> m_tiles;
    // Per row: its events in start order; then its tiles in the same order, and the longest tile's
    // length, so that a look-up searches a row by position.
    std::vector<std::vector<int>> m_rowTiles;
    std::vector<std::vector<int>> m_rowTileIndex;
    std::vector<double> m_rowLongest;
};
