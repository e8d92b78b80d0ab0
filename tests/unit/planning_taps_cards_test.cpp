// What a calendar tap opens (an event without a booking read without a reading fault), the shared
// slot's add-order rule, the players of a booking made from a slot, the payload handed back by the
// empty-slot dialog, the closed slot's note, and the facts of a booking card (lines, marks, squares,
// payment state, game masters, countdown).
#include "support/test_env.h"

#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/planning/booking_card_facts.h"
#include "domain/planning/calendar_taps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

CalendarEvent event(const QString& className, QJsonValue booking = QJsonValue(), QJsonValue slot = QJsonValue(),
                    int players = 0)
{
    QJsonObject record{{"className", className},
                       {"start", "2026-12-15T10:00:00"},
                       {"end", "2026-12-15T10:20:00"},
                       {"nbPlayers", players}};
    if (!booking.isNull())
        record.insert("booking", booking);
    if (!slot.isNull())
        record.insert("slot", slot);
    return *calendarEventOf(record);
}

const QJsonObject kOrder{{"order", QJsonObject{{"_id", "o1"}}}};
const QJsonObject kPrivate{{"_id", "s"}, {"private", true}};
const QJsonObject kShared{{"_id", "s"}, {"private", false}, {"maximum_players", 10}};

} // namespace

TEST(PlanningTaps, Dispatch)
{
    struct Case
    {
        const char* what;
        CalendarEvent event;
        CalendarTap tap;
    };
    const Case cases[] = {
        {"a closing without order", event("closing-event", QJsonObject{{"_id", "c"}, {"order", QJsonValue()}}),
         CalendarTap::ClosedSlot},
        {"a closing whose order is empty", event("closing-event", QJsonObject{{"order", ""}}), CalendarTap::ClosedSlot},
        {"a closing with an order, booked, private, order-status",
         event("closing-event booked-event order-status", kOrder, kPrivate), CalendarTap::BookedDialog},
        {"a closing with an order and nothing else", event("closing-event", kOrder), CalendarTap::Nothing},
        {"booked, private, no order-status", event("booked-event", kOrder, kPrivate), CalendarTap::Nothing},
        {"booked without slot: private", event("booked-event order-status", kOrder), CalendarTap::BookedDialog},
        {"warning on a private slot", event("warning-event order-status", kOrder, kPrivate), CalendarTap::BookedDialog},
        {"booked on a shared slot", event("booked-event order-status", kOrder, kShared), CalendarTap::SharedList},
        {"a slot that does not say is shared",
         event("booked-event", kOrder, QJsonObject{{"_id", "s"}, {"private", "no"}}), CalendarTap::SharedList},
        {"a free slot", event("empty-event unavailable-resources", QJsonValue(), kPrivate), CalendarTap::EmptySlot},
        {"anything else", event("played-event"), CalendarTap::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarTap(c.event), c.tap) << c.what;
}

// A free slot and a closed slot may come without a booking (the event then holds the empty text):
// what a tap does, the closed slot's note and the payloads read them without a reading fault, which
// would go to the log and up to the server. A text read as a record is still logged.
TEST(PlanningTaps, EventsWithoutABookingReadWithoutAReadingFault)
{
    TempStore store;
    const struct
    {
        const char* what;
        CalendarEvent event;
        CalendarTap tap;
    } cases[] = {
        {"a free slot", event("empty-event", QJsonValue(), kPrivate), CalendarTap::EmptySlot},
        {"a closed slot without its booking", event("closing-event"), CalendarTap::ClosedSlot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.event.hasBooking());
        EXPECT_EQ(c.event.bookingId(), "");
        EXPECT_EQ(calendarTap(c.event), c.tap);
        EXPECT_EQ(closedSlotNote(c.event), "");
        EXPECT_EQ(emptySlotPayload(c.event)["slot"], c.event.slot);
        EXPECT_EQ(bookedEventPayload(c.event)["booking"], QJsonValue(""));
        EXPECT_EQ(logBox().size(), 0);
    }
    EXPECT_EQ(getIn(QJsonValue(""), u"_id"), QJsonValue(""));
    ASSERT_EQ(logBox().size(), 1) << "a text handed to the reader as a record is still a fault";
    EXPECT_EQ(getIn(logBox().values().first(), u"message"), QJsonValue("POS: getIn error"));
}

TEST(PlanningTaps, SharedSlotAddOrderTileAndDefaultPlayers)
{
    const QJsonObject room{
        {"default_players", 3},
        {"customer_categories_allowed",
         QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"default_players", 4}}, QJsonValue(),
                    QJsonObject{{"customer_category", "cc_child"}, {"default_players", "2"}},
                    QJsonObject{{"customer_category", "cc_senior"}, {"default_players", 0}}}}};
    EXPECT_EQ(roomDefaultTotal(room), 6);
    EXPECT_EQ(roomDefaultPlayers(room), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 4}},
                                                    QJsonObject{{"_id", "cc_child"}, {"value", "2"}}}));
    const QJsonObject noDefaults{
        {"default_players", 5},
        {"customer_categories_allowed", QJsonArray{QJsonObject{{"customer_category", "c"}, {"default_players", 0}}}}};
    EXPECT_EQ(roomDefaultPlayers(noDefaults), QJsonValue(5)) << "the room's own default players as they are";

    struct Case
    {
        const char* what;
        QString className;
        int booked;
        bool may;
        bool shown;
    };
    const Case cases[] = {
        {"6 defaults, 5 left", "booked-event", 5, true, false},
        {"6 defaults, 6 left", "booked-event", 4, true, true},
        {"no right", "booked-event", 4, false, false},
        {"a warning never", "booked-event warning-event", 0, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharedSlotOffersAddOrder(event(c.className, kOrder, kShared, c.booked), room, c.may), c.shown)
            << c.what;
}

TEST(PlanningTaps, PayloadsNotesAndPayments)
{
    const CalendarEvent free = event("empty-event", QJsonValue(), kPrivate);
    const QJsonObject payload = emptySlotPayload(free);
    EXPECT_EQ(payload["startTime"], "2026-12-15 10:00:00.000");
    EXPECT_EQ(payload["endTime"], "2026-12-15 10:20:00.000");
    EXPECT_EQ(payload["slot"], kPrivate);
    EXPECT_EQ(payload["disabledDetails"], QJsonArray());
    EXPECT_EQ(bookedEventPayload(event("booked-event", kOrder))["booking"], kOrder);

    const CalendarEvent closed =
        event("closing-event", QJsonObject{{"observations", "Caf&eacute; &amp; d&#233;cor &#8211; <b>x</b>"}});
    EXPECT_EQ(closedSlotNote(closed), QString::fromUtf8("Café & décor – <b>x</b>"));

    const QJsonObject paid =
        withOrderPayments(QJsonObject{{"_id", "b"}}, QJsonObject{{"leftToPay", 1250}, {"leftLinkToPay", 500}});
    EXPECT_EQ(paid["real_orders_payments"].toObject()["leftToPay"].toDouble(), 1750);
    EXPECT_EQ(paid["real_orders_payments"].toObject()["leftToPayFormatted"], formatCents(1750));
    EXPECT_EQ(withOrderPayments({}, QJsonObject())["real_orders_payments"].toObject()["leftToPay"].toDouble(), 0);
}

TEST(BookingCardFacts, LinesMarksSquaresAndPayments)
{
    CardSources sources{
        QJsonArray{QJsonObject{{"_id", "attr_d"}, {"type", "field-slot-duration"}},
                   QJsonObject{{"_id", "attr_x"}, {"type", "select"}}},
        QJsonArray{QJsonObject{{"_id", "v60"}, {"name", "60 min"}},
                   QJsonObject{{"_id", "v90"},
                               {"name", "90 min"},
                               {"fa_icon", "fas fa-hourglass"},
                               {"fa_icon_color", "#0ea5e9"}},
                   QJsonObject{{"_id", "vx"}, {"name", "Dark"}, {"fa_icon", "fas fa-star"}}},
        QJsonArray{QJsonObject{{"_id", "m1"},
                               {"color", "rgb(225, 29, 72)"},
                               {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire"}}}}}},
                   QJsonObject{{"_id", "m2"}},
                   QJsonObject{{"_id", "m3"}, {"user", QJsonObject{{"name", QJsonObject{{"full", "Hugo"}}}}}}},
        [](const QJsonValue& id) {
            if (id == QJsonValue("p1") || id == QJsonValue("p2"))
                return QJsonValue(QJsonObject{{"fa_icon", "fas fa-burger"}, {"fa_icon_color", "#f97316"}});
            if (id == QJsonValue("p3"))
                return QJsonValue(QJsonObject{{"fa_icon", "fas fa-burger"}, {"fa_icon_color", "#000000"}});
            return QJsonValue();
        },
        [](const QJsonValue& key) {
            return key == QJsonValue("vip") ? QJsonValue(QJsonObject{{"name", "VIP"}, {"color", "#ff0000"}})
                                            : QJsonValue();
        }};
    const QDateTime now(QDate(2026, 12, 15), QTime(15, 0), parisZone());
    const QJsonObject booking{
        {"_id", "b1"},
        {"start", "2026-12-15T17:30:00.000Z"},
        {"end", "2026-12-15T18:30:00.000Z"},
        {"room", QJsonObject{{"name", "Pirates"}, {"color", "#0F766E"}}},
        {"room_players", 5},
        {"room_attributes", QJsonArray{QJsonObject{{"attribute", "attr_d"}, {"value", "v60"}},
                                       QJsonObject{{"attribute", "attr_x"}, {"value", "vx"}},
                                       QJsonObject{{"attribute", "attr_d"}, {"value", "v90"}}}},
        {"customer", QJsonObject{{"is_company", true},
                                 {"company", QJsonObject{{"name", "ACME"}}},
                                 {"tags", QJsonArray{"vip", "unknown"}}}},
        {"is_nfc_ready", true},
        {"observations", "   "},
        {"order",
         QJsonObject{{"lines", QJsonArray{QJsonObject{{"product", "p1"}, {"coupon", QJsonObject{{"_id", "c"}}}},
                                          QJsonObject{{"product", "p2"}, {"gift_voucher", "g"}},
                                          QJsonObject{{"product", "p3"}}}}}},
        {"real_orders_payments", QJsonObject{{"leftToPay", 1250}, {"leftToPayFormatted", "12,50 €"}}},
        {"session", QJsonObject{{"status", "finished"}}},
        {"game_master", QJsonArray{"m1", "unknown", "m2", "m3"}},
    };
    const BookingCardFacts facts = bookingCardFacts(booking, sources, now);
    EXPECT_EQ(facts.roomName, "Pirates");
    EXPECT_EQ(facts.startTime, formatSkeleton(parseToUTC("2026-12-15T17:30:00.000Z"), u"jm"));
    EXPECT_FALSE(facts.nextDay);
    EXPECT_EQ(facts.durationSuffix, " - 90 min") << "the last duration option wins";
    EXPECT_EQ(facts.timeLine(), facts.startTime + " - 5 " + i18n("planning.card_players") + "  - 90 min");
    EXPECT_EQ(facts.departureLine(), facts.startTime + " - 5 j.");
    EXPECT_EQ(facts.customerLine, "ACME - SYSTEM") << "a company first; no name is SYSTEM";
    EXPECT_EQ(facts.tags, (QList<CardChip>{{"VIP", 0xFFFF0000}}));
    EXPECT_TRUE(facts.nfcReady);
    EXPECT_TRUE(facts.comment) << "an observation of blanks still counts";
    EXPECT_TRUE(facts.voucher) << "a coupon and a gift voucher make one mark";
    EXPECT_EQ(facts.squares, (QList<EventIconItem>{{"fas fa-star", ""},
                                                   {"fas fa-hourglass", "#0ea5e9"},
                                                   {"fas fa-burger", "#f97316"},
                                                   {"fas fa-burger", "#000000"}}))
        << "options then products; the same icon and colour once, two colours twice";
    EXPECT_TRUE(facts.owes());
    EXPECT_EQ(facts.leftToPayText, "12,50 €");
    EXPECT_TRUE(facts.finished);
    EXPECT_EQ(facts.gameMasters,
              (QList<CardChip>{{"Claire", convertToColorFromRGB("rgb(225, 29, 72)")}, {"Hugo", app_colors::primary}}))
        << "unknown members and members without a name show none";
    EXPECT_EQ(facts.roomColor, convertToColorFromHex("#0F766E"));

    struct Case
    {
        const char* what;
        QJsonObject booking;
        bool nextDay, owes, comment;
        QString customer;
        Argb color;
    };
    const Case cases[] = {
        {"bare", QJsonObject{{"start", "2026-12-15T20:00:00Z"}}, false, false, false, "SYSTEM", app_colors::primary},
        {"after midnight tonight", QJsonObject{{"start", "2026-12-15T23:30:00Z"}}, true, false, false, "SYSTEM",
         app_colors::primary},
        {"after the caller's day",
         QJsonObject{{"start", "2026-12-15T20:00:00Z"}, {"currentDate", "2026-12-15T19:00:00Z"}}, true, false, false,
         "SYSTEM", app_colors::primary},
        {"overpaid", QJsonObject{{"real_orders_payments", QJsonObject{{"leftToPay", -200}}}}, false, false, false,
         "SYSTEM", app_colors::primary},
        {"till note only",
         QJsonObject{{"order", QJsonObject{{"has_comment", true}}},
                     {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Ann"}}}}}}}},
         false, false, true, "Ann", app_colors::primary},
    };
    for (const Case& c : cases) {
        const BookingCardFacts f = bookingCardFacts(c.booking, sources, now);
        EXPECT_EQ(f.nextDay, c.nextDay) << c.what;
        EXPECT_EQ(f.owes(), c.owes) << c.what;
        EXPECT_EQ(f.comment, c.comment) << c.what;
        EXPECT_EQ(f.customerLine, c.customer) << c.what;
        EXPECT_EQ(f.roomColor, c.color) << c.what;
    }
}

TEST(BookingCardFacts, Countdown)
{
    const QDateTime end = parseToUTC("2026-12-15T18:30:00.000Z");
    EXPECT_EQ(countdownText(end, end.addSecs(-90 * 60)), "01:30:00");
    EXPECT_EQ(countdownText(end, end.addMSecs(-999)), "00:00:01");
    EXPECT_EQ(countdownText(end, end), "00:00:00");
    EXPECT_EQ(countdownText(end, end.addMSecs(999)), "00:00:00") << "cut to whole seconds: still the end";
    EXPECT_EQ(countdownText(end, end.addSecs(1)), i18n("booking.finished"));
    EXPECT_EQ(countdownText(QDateTime(), end), "");
}
