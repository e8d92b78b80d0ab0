#pragma once
// The planning's "departure" view: the shown day as a grid of time steps down and the shown rooms
// across. One painted scroll area over `DepartureGrid` (domain/planning/planning_views_model.h) that
// draws only the cells in view: the room names in a 40-high header, the 100-wide time column with a
// plus button per step (the current step framed), and in each 110-high cell the availability line
// over the departure cards, 150 wide, scrolling sideways with their thumb shown. The grid scrolls
// down and each cell's cards sideways under the same drag (the kit's touch scrolling, told where the
// cells are); a press that does not move is a tap; a cell's thumb can be dragged. A plus asks which
// slots start in its step (one request at a time) and leads to the empty-slot dialog; a card opens
// the large booked-event dialog.

#include "domain/planning/booking_card_facts.h"
#include "domain/planning/planning_views_model.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/planning_day_view_loads.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>

#include <functional>

class Loader;

class PlanningDeparturesView final : public QAbstractScrollArea, public PlanningDayViewLoads
{
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kTimeWidth = 100;
    static constexpr int kRowHeight = 110;
    static constexpr int kCardWidth = 150;
    static constexpr int kCardGap = 6;

    // `roomList`: the rooms box's list, in the columns' order.
    PlanningDeparturesView(const QDateTime& shownDay, QJsonArray roomList, StoreSelection premises,
                           StoreSelection rooms, QWidget* parent = nullptr);

    // A new load of both requests; the answers of an older one are dropped.
    void reload();
    // Shows a load's result as if it had just come in.
    void applyDay(const DeparturesDay& day, const QDateTime& now);

    const DepartureGrid& grid() const { return m_grid; }
    // Geometry in content coordinates (unscrolled, under the header).
    double columnWidth() const;
    QRect cellRect(int room, int step) const;
    QRect plusRect(int step) const;
    QRect cardRect(int room, int step, int index) const;
    // The header's font size for a room name (20 down to 6 until it fits).
    int headerPointSize(int room) const;
    // A cell's sideways offset, and its thumb: the band it runs in (where a press takes it) and
    // the thumb itself, in content coordinates.
    int cellOffset(int room, int step) const;
    void scrollCell(int room, int step, int delta);
    QRect thumbBand(int room, int step) const;
    QRect thumbRect(int room, int step) const;
    // A plus button's tap: the availability of that step (ignored while one is asked for).
    void requestStep(int step);
    bool availabilityBusy() const { return m_busy; }

    // What a tap on a card does (the large booked-event dialog unless a test sets another).
    using TapHandler = std::function<void(const QJsonObject& payload)>;
    void setTapHandler(TapHandler handler) { m_tap = std::move(handler); }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class DeparturesHeader;
    void layoutContent();
    const BookingCardFacts& factsOf(const QJsonObject& booking) const;
    void paintHeader(QPainter& painter, int width);
    void paintCell(QPainter& painter, int room, int step, const QRect& cell);
    int cellContentWidth(int room, int step) const;
    // The cell under a viewport point as a row the kit's touch scrolling moves sideways.
    std::optional<ui::SidewaysRow> sidewaysRowAt(QPoint viewportPoint);

    QDateTime m_shownDay;
    StoreSelection m_premises;
    StoreSelection m_rooms;
    QJsonArray m_roomList;
    int m_minutes = 15;
    bool m_busy = false;
    DepartureGrid m_grid;
    QHash<qint64, int> m_offsets;
    mutable QHash<QString, BookingCardFacts> m_facts;
    mutable QList<int> m_headerSizes;
    CardSources m_sources;
    QWidget* m_header = nullptr;
    Loader* m_spinner = nullptr;
    TapHandler m_tap;
};
