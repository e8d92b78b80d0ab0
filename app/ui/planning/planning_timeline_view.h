#pragma once
// The planning's "timeline" view: the shown day's bookings grouped by start time down a line of dots,
// each group's booking cards in rows of equal shares beside its label. One painted scroll area over
// `TimelineDay` (domain/planning/planning_views_model.h) that draws only the groups in view with the
// cards' own painter. When the shown day is today the current group is marked and scrolled to (its
// label at the top). A tap on a card opens the large booked-event dialog on every device. Each card's
// row of tag chips scrolls sideways on its own under a drag along it (its offset kept by booking); a
// drag anywhere else scrolls the day. A card's facts and its chips measured are made once, when it is
// first painted after the day arrives, and kept until the next day; a change of width only moves the
// end of the chips' row.

#include "domain/planning/booking_card_facts.h"
#include "domain/planning/planning_views_model.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/planning_day_view_loads.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QHash>

class Loader;

class PlanningTimelineView final : public QAbstractScrollArea, public PlanningDayViewLoads
{
    Q_OBJECT
public:
    PlanningTimelineView(const QDateTime& shownDay, StoreSelection premises, StoreSelection rooms,
                         QWidget* parent = nullptr);

    // A new load; the answer of an older one is dropped.
    void reload();
    // Shows these bookings as a load's answer would (a failed load keeps what is shown).
    void applyBookings(const QJsonArray& bookings, const QDateTime& now);

    const TimelineDay& day() const { return m_day; }
    int cardsPerRow() const { return m_perRow; }
    // A card's place in the content (unscrolled), and the booking under a content point (-1: none).
    QRect cardRect(int group, int index) const;
    std::pair<int, int> cardAt(const QPoint& contentPoint) const;
    // The top of the current group's label; 0 without one.
    int currentGroupTop() const;
    // How far a card's tag chips are scrolled sideways, and how far they can be.
    int chipOffset(int group, int index) const;
    int chipMaximum(int group, int index) const;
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
    // What a booking's card paints: its facts and its chips measured.
    struct Card
    {
        BookingCardFacts facts;
        booking_card::Chips chips;
    };
    void endFailedLoad();
    void layoutContent();
    const Card& cardOf(const QJsonObject& booking) const;
    // Where a card's chips stand sideways, as they were left (not yet held within their range).
    int keptChipOffset(const QJsonObject& booking) const;
    // The chip row of the card under a viewport point, for the kit's touch scrolling.
    std::optional<ui::SidewaysRow> sidewaysRowAt(QPoint viewportPoint);

    QDateTime m_shownDay;
    StoreSelection m_premises;
    StoreSelection m_rooms;
    int m_perRow = 1;
    TimelineDay m_day;
    QList<int> m_tops;
    mutable QHash<QString, Card> m_cards; // by booking
    QHash<QString, int> m_chipOffsets;    // by booking
    CardSources m_sources;
    Loader* m_spinner = nullptr;
    TapHandler m_tap;
};

// The large booked-event dialog over the current screen, whatever the device ({"booking", "startTime"}).
QCoro::Task<void> openLargeBookedDialog(QJsonObject payload);
