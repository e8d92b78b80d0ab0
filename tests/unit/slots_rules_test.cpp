// The room-slot rules without widgets: calendar months, Paris day steps and the availability date
// text, the day filter, the grid's marking and automatic pick, the players and attributes choices,
// the add-slot wizard's line and estimate item, and the slot-line editor's start and save rules.
#include "core/date_format.h"
#include "core/dates.h"
#include "core/store/hive_helper.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/edit_slot_line_model.h"
#include "domain/slots/slot_choices.h"
#include "domain/slots/slot_days.h"
#include "domain/slots/slot_grid.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QDateTime paris(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), parisZone());
}

TEST(SlotCalendar, MonthsStartOnTheRightWeekDayAndRollOverTheYear)
{
    struct Case
    {
        QDate day;
        int prepend;
        int days;
    };
    const Case cases[] = {
        {QDate(2026, 6, 17), 0, 30},  // June 2026 starts on a Monday
        {QDate(2026, 3, 5), 6, 31},   // March 2026 starts on a Sunday
        {QDate(2024, 2, 29), 3, 29},  // leap February, starts on a Thursday
        {QDate(2026, 2, 10), 6, 28},  // ordinary February, starts on a Sunday
        {QDate(2026, 12, 31), 1, 31}, // December 2026 starts on a Tuesday
    };
    for (const Case& c : cases) {
        const CalendarMonth month = calendarMonth(c.day);
        EXPECT_EQ(month.first, QDate(c.day.year(), c.day.month(), 1)) << c.day.toString().toStdString();
        EXPECT_EQ(month.prependDays, c.prepend) << c.day.toString().toStdString();
        EXPECT_EQ(month.daysInMonth, c.days) << c.day.toString().toStdString();
    }
    EXPECT_EQ(changeMonth(QDate(2026, 1, 20), false), QDate(2025, 12, 1));
    EXPECT_EQ(changeMonth(QDate(2026, 12, 3), true), QDate(2027, 1, 1));
    EXPECT_EQ(changeMonth(QDate(2026, 3, 31), true), QDate(2026, 4, 1));
}

TEST(SlotCalendar, DaysBeforeTodayCannotBePicked)
{
    const QDate today(2026, 7, 14);
    EXPECT_TRUE(dayIsAvailable(today, today));
    EXPECT_TRUE(dayIsAvailable(today.addDays(1), today));
    EXPECT_FALSE(dayIsAvailable(today.addDays(-1), today));
    EXPECT_FALSE(dayIsAvailable(QDate(2025, 12, 31), today));
}

TEST(SlotDays, DayStepsMoveTheCalendarDateAcrossClockChanges)
{
    struct Case
    {
        QDateTime from;
        int days;
        QDate day;
        QTime time;
    };
    const Case cases[] = {
        {paris(2026, 3, 28, 18), 1, QDate(2026, 3, 29), QTime(18, 0)},
        {paris(2026, 3, 29, 18), 1, QDate(2026, 3, 30), QTime(18, 0)},
        {paris(2026, 3, 30, 0, 30), -1, QDate(2026, 3, 29), QTime(0, 30)},
        {paris(2026, 10, 25, 18), 1, QDate(2026, 10, 26), QTime(18, 0)},
        {paris(2026, 10, 26, 0), -1, QDate(2026, 10, 25), QTime(0, 0)},
        {paris(2026, 10, 24, 23, 30), 1, QDate(2026, 10, 25), QTime(23, 30)},
        // A UTC value is stepped on its Paris day.
        {QDateTime(QDate(2026, 3, 28), QTime(23, 30), Qt::UTC), 1, QDate(2026, 3, 30), QTime(0, 30)},
    };
    for (const Case& c : cases) {
        const QDateTime stepped = stepParisDay(c.from, c.days).toTimeZone(parisZone());
        EXPECT_EQ(stepped.date(), c.day) << c.from.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stepped.time(), c.time) << c.from.toString(Qt::ISODate).toStdString();
    }
}

TEST(SlotDays, TheAvailabilityDateCarriesZOrTheParisOffset)
{
    EXPECT_EQ(availabilityDateText(parisMidnight(QDate(2026, 3, 29))), "2026-03-29 00:00:00.000+0100");
    EXPECT_EQ(availabilityDateText(parisMidnight(QDate(2026, 3, 30))), "2026-03-30 00:00:00.000+0200");
    EXPECT_EQ(availabilityDateText(parisMidnight(QDate(2026, 10, 26))), "2026-10-26 00:00:00.000+0100");
    EXPECT_EQ(availabilityDateText(QDateTime(QDate(2026, 7, 1), QTime(8, 5, 3, 42), Qt::UTC)),
              "2026-07-01 08:05:03.042Z");
    EXPECT_EQ(availabilityDateText(QDateTime(QDate(2026, 7, 1), QTime(8, 0), Qt::OffsetFromUTC, -5 * 3600)),
              "2026-07-01 08:00:00.000-0500");
}

TEST(SlotDays, OnlyTheShownParisDayIsKeptEarliestFirst)
{
    const QJsonArray results{
        QJsonObject{{"slotId", "late"}, {"start", "2026-03-29T20:00:00+02:00"}},
        QJsonObject{{"slotId", "before"}, {"start", "2026-03-28T23:00:00+01:00"}},
        // 23:30 UTC on the 28th is 00:30 in Paris on the 29th.
        QJsonObject{{"slotId", "midnight"}, {"start", "2026-03-28T23:30:00Z"}},
        QJsonObject{{"slotId", "after"}, {"start", "2026-03-30T00:00:00+02:00"}},
        QJsonObject{{"slotId", "morning"}, {"start", "2026-03-29T09:00:00+02:00"}},
        QJsonObject{{"slotId", "broken"}, {"start", "soon"}},
    };
    QStringList ids;
    for (const QJsonValue& slot : slotsOfDay(results, QDate(2026, 3, 29)))
        ids << slot.toObject().value("slotId").toString();
    EXPECT_EQ(ids, QStringList({"midnight", "morning", "late"}));
}

QJsonObject players(const char* id, int maximum, int remaining, QJsonObject extra = {})
{
    QJsonObject slot{{"slotId", id},
                     {"start", "2026-07-01T14:00:00+02:00"},
                     {"booking_groupby_method", "players"},
                     {"maximumPlayers", maximum},
                     {"remainingPlayers", remaining},
                     {"private", false}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        slot.insert(it.key(), it.value());
    return slot;
}

TEST(SlotGrid, TilesAreMarkedAndTheAutomaticPickSkipsWhatCannotBeBooked)
{
    struct Case
    {
        const char* name;
        QJsonObject slot;
        bool available;
        bool striped;
        QString occupancy;
    };
    const QJsonObject teams{{"slotId", "t"},
                            {"start", "2026-07-01T14:00:00+02:00"},
                            {"booking_groupby_method", "teams"},
                            {"nbTeams", 2},
                            {"maximumTeams", 4},
                            {"remainingTeams", 2}};
    const Case cases[] = {
        {"room left", players("a", 6, 2), true, false, "4 / 6"},
        {"full, not booked", players("b", 6, 0), false, false, ""},
        {"booked", players("c", 6, 0, {{"booked", true}}), false, true, ""},
        {"disabled with room", players("d", 6, 6, {{"disabled", true}}), true, true, "0 / 6"},
        {"private", players("e", 6, 3, {{"private", true}}), true, false, ""},
        {"teams", teams, true, false, "2 / 4"},
        {"teams without remaining", QJsonObject{{"slotId", "u"}, {"booking_groupby_method", "teams"}}, false, false,
         ""},
    };
    for (const Case& c : cases) {
        const SlotTile tile = slotTile(c.slot);
        EXPECT_EQ(tile.available, c.available) << c.name;
        EXPECT_EQ(tile.striped, c.striped) << c.name;
        EXPECT_EQ(tile.occupancy, c.occupancy) << c.name;
    }
    // The start is read as an instant and shown on the Paris clock, in the current language's form.
    EXPECT_EQ(slotTile(players("a", 6, 2)).time,
              formatSkeleton(QDateTime(QDate(2026, 7, 1), QTime(14, 0), parisZone()), u"jm"));
    EXPECT_EQ(slotTile(players("a", 6, 2)).time,
              formatSkeleton(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC), u"jm"));

    // The pick: the first slot with room that is neither booked nor disabled; none gives "NOSLOT".
    const QJsonArray day{players("full", 6, 0), players("booked", 6, 6, {{"booked", true}}),
                         players("off", 6, 6, {{"disabled", true}}), players("free", 6, 4), players("later", 6, 6)};
    EXPECT_EQ(autoPickIndex(day), std::optional<int>(3));
    EXPECT_EQ(autoPickIndex(QJsonArray{players("full", 6, 0), players("booked", 6, 6, {{"booked", true}})}),
              std::nullopt);
    EXPECT_EQ(autoPickIndex(QJsonArray()), std::nullopt);
    // The records are not written: availability is the owner's reading, not a key of the slot.
    EXPECT_FALSE(day.at(3).toObject().contains("is_available"));
}

TEST(SlotGrid, AlertLinesNameEachReasonOrTheGenericError)
{
    const TempStore store;
    EXPECT_EQ(alertLines({"SLOT_PAST_FAILED", "SLOT_FULL", "ROOM_MAINTENANCE"}),
              QStringList({"- Créneau passé", "- Complet", "- ROOM_MAINTENANCE"}));
    ASSERT_EQ(alertLines({}).size(), 1);
    EXPECT_NE(alertLines({}).first(), QString());
    EXPECT_EQ(slotDetails(players("x", 1, 1, {{"disabledDetails", QJsonArray{"CLOSING_FOUND"}}})),
              QStringList({"CLOSING_FOUND"}));
    EXPECT_TRUE(slotDetails(players("x", 1, 1)).isEmpty());
}

class SlotChoicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        customerCategoriesBox().put("list",
                                    QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}, {"weight", 1}},
                                               QJsonObject{{"_id", "cc_senior"}, {"name", "Senior"}, {"weight", "10"}},
                                               QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}, {"weight", 2}},
                                               QJsonObject{{"_id", "cc_student"}, {"name", "Étudiant"}}});
        attributesBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "at_level"}, {"name", "Niveau"}, {"room", "r1"}, {"display", "select"}},
                       QJsonObject{{"_id", "at_team"}, {"name", "Équipe"}, {"room", "r1"}, {"display", "text"}},
                       QJsonObject{{"_id", "at_other"}, {"name", "Autre"}, {"room", "r2"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "v_easy"}, {"attribute", "at_level"}, {"name", "Facile"}, {"room", "r1"}},
                       QJsonObject{{"_id", "v_hard"},
                                   {"attribute", "at_level"},
                                   {"name", "Difficile"},
                                   {"room", "r1"},
                                   {"is_default", true}},
                       QJsonObject{{"_id", "v_x"}, {"attribute", "at_other"}, {"room", "r2"}, {"is_default", true}}});
    }

    static QJsonObject allowed(const char* id, QJsonValue maximum, int minimum = 0)
    {
        return QJsonObject{{"customer_category", id}, {"maximum_players", maximum}, {"minimum_players", minimum}};
    }

    QJsonObject room() const
    {
        return QJsonObject{
            {"_id", "r1"},
            {"name", "Salle"},
            {"customer_categories_allowed",
             QJsonArray{allowed("cc_senior", 25), allowed("cc_adult", 6, 1), allowed("cc_child", 4),
                        allowed("cc_student", 0), allowed("cc_gone", 5), allowed("cc_child", QJsonValue())}}};
    }

    TempStore store;
};

TEST_F(SlotChoicesTest, OfferedCategoriesKeepAKnownCategoryWithAMaximumOrderedByNumericWeight)
{
    QStringList order;
    for (const QJsonValue& entry : offeredCustomerCategories(room()))
        order << entry.toObject().value("customer_category").toString();
    EXPECT_EQ(order, QStringList({"cc_adult", "cc_child", "cc_senior"}));
    const QJsonObject adult = offeredCustomerCategories(room()).first().toObject();
    EXPECT_EQ(adult.value("name").toString(), "Adulte");
    EXPECT_EQ(adult.value("minimum_players").toInt(), 1);
}

TEST_F(SlotChoicesTest, CountsComeFromTheLineAndReportEveryCategory)
{
    const PlayerCounts counts = countsFromPlayersCategory(QJsonArray{"cc_adult", "cc_child", "cc_adult", "cc_adult"});
    EXPECT_EQ(countOf(counts, "cc_adult"), 3);
    EXPECT_EQ(countOf(counts, "cc_child"), 1);
    EXPECT_EQ(countOf(counts, "cc_senior"), 0);
    const QJsonObject report = countsReport(counts).value("players").toObject();
    EXPECT_EQ(report.size(), 4) << "every category of the box, zeros included";
    EXPECT_EQ(report.value("cc_student").toInt(-1), 0);

    // Back from a report: the box's order, so "players" follows it.
    const PlayerCounts back = countsFromReport(
        QJsonObject{{"players", QJsonObject{{"cc_child", 1}, {"cc_adult", 2}, {"cc_senior", 0}, {"cc_student", 0}}}});
    EXPECT_EQ(QJsonDocument(playersOf(back)).toJson(QJsonDocument::Compact),
              R"([{"_id":"cc_adult","value":2},{"_id":"cc_child","value":1}])");
    EXPECT_EQ(playersCategoryOf(back), (QJsonArray{"cc_adult", "cc_adult", "cc_child"}));
    EXPECT_EQ(totalPlayers(back), 3);
}

TEST_F(SlotChoicesTest, AttributesDefaultsTapsAndTitles)
{
    EXPECT_EQ(roomAttributes("r1").size(), 2);
    EXPECT_EQ(defaultAttributes("r1"), (QJsonObject{{"at_level", "v_hard"}}));
    QJsonObject choices = defaultAttributes("r1");
    tapAttributeValue(choices, QJsonObject{{"_id", "v_easy"}, {"attribute", "at_level"}}, false);
    EXPECT_EQ(choices.value("at_level").toString(), "v_easy");
    tapAttributeValue(choices, QJsonObject{{"_id", "v_easy"}, {"attribute", "at_level"}}, true);
    EXPECT_FALSE(choices.contains("at_level")) << "a second tap clears the choice";
    choices.insert("at_level", "v_hard");
    choices.insert("at_team", "Les Castors");
    EXPECT_EQ(attributesTitle(choices), "Niveau: Difficile - Équipe: Les Castors");
    EXPECT_EQ(customerCategoriesTitle({{"cc_adult", 2}, {"cc_child", 0}, {"cc_senior", 1}}), "2 Adulte - 1 Senior");
}

TEST_F(SlotChoicesTest, WizardLineAndEstimateItemForTwoAdultsAndNoChild)
{
    AddSlotWizardModel model(room(), false);
    const QJsonObject slot = players("r1-20260701-1400", 6, 6);
    model.selectSlot(slot);
    EXPECT_EQ(model.step(), AddSlotWizardModel::Step::CustomerCategories);
    model.setPlayers(
        QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 0}, {"cc_senior", 0}, {"cc_student", 0}}}});

    const QJsonObject line = model.buildLine();
    EXPECT_EQ(line.value("room").toString(), "r1");
    EXPECT_EQ(line.value("slot").toString(), "r1-20260701-1400");
    EXPECT_EQ(line.value("slot_data").toObject(), slot);
    EXPECT_EQ(line.value("mode").toString(), "validate");
    EXPECT_EQ(line.value("line_type").toString(), "slot");
    EXPECT_EQ(line.value("quantity").toInt(), 1);
    EXPECT_EQ(line.value("room_attributes").toObject(), (QJsonObject{{"at_level", "v_hard"}}));
    EXPECT_EQ(line.value("players").toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 2}}}));
    EXPECT_FALSE(line.contains("order")) << "no order yet";
    EXPECT_FALSE(line.contains("product"));
    EXPECT_FALSE(line.contains("amount_charged"));

    const QJsonObject item = model.estimateItem();
    EXPECT_EQ(item.value("slot").toString(), "r1-20260701-1400");
    EXPECT_EQ(item.value("players_category").toArray(),
              (QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 2}}}));
    EXPECT_EQ(item.value("room_attributes").toArray(),
              (QJsonArray{QJsonObject{{"attribute", "at_level"}, {"value", "v_hard"}}}));

    orderBox().put("id", "ord_1");
    EXPECT_EQ(model.buildLine().value("order").toString(), "ord_1");
}

TEST_F(SlotChoicesTest, WizardStepsAndValidateRulesPerLayout)
{
    QJsonObject autoRoom = room();
    autoRoom.insert("pos_select_first_available_slot", true);
    AddSlotWizardModel large(autoRoom, false);
    EXPECT_TRUE(large.autoSelectSlot());
    EXPECT_EQ(large.validateAction(), AddSlotWizardModel::ValidateAction::Hidden);
    large.selectSlot(players("s", 6, 6));
    // The large layout may add a line without players: the server decides.
    EXPECT_EQ(large.validateAction(), AddSlotWizardModel::ValidateAction::Validate);
    large.previousStep();
    EXPECT_EQ(large.step(), AddSlotWizardModel::Step::Slot);
    EXPECT_FALSE(large.autoSelectSlot()) << "back on the grid nothing is picked for the user again";

    struct Case
    {
        const char* name;
        bool slot;
        int adults;
        bool reported;
        AddSlotWizardModel::ValidateAction action;
    };
    const Case cases[] = {
        {"nothing reported", true, 0, false, AddSlotWizardModel::ValidateAction::Hidden},
        {"slot and a player", true, 2, true, AddSlotWizardModel::ValidateAction::Validate},
        {"no slot", false, 2, true, AddSlotWizardModel::ValidateAction::Disabled},
        {"no player", true, 0, true, AddSlotWizardModel::ValidateAction::Disabled},
    };
    for (const Case& c : cases) {
        AddSlotWizardModel phone(room(), true);
        if (c.slot)
            phone.selectSlot(players("s", 6, 6));
        if (c.reported)
            phone.setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", c.adults}}}});
        EXPECT_EQ(phone.validateAction(), c.action) << c.name;
        EXPECT_EQ(phone.step(), AddSlotWizardModel::Step::Slot) << "the phone sheet has no steps";
    }
    AddSlotWizardModel phone(room(), true);
    phone.selectSlot(players("s", 6, 6));
    phone.setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}}}});
    phone.setDay(QDate(2026, 7, 2));
    EXPECT_FALSE(phone.hasSlot()) << "another day drops the phone's slot";
    EXPECT_EQ(countOf(phone.customerCategoriesSelected(), "cc_adult"), 2) << "the choices stay";
}

QJsonObject bookingLine(QJsonObject booking)
{
    return QJsonObject{{"_id", "line_1"},
                       {"slot", "r1-20260701-1400"},
                       {"room", QJsonObject{{"_id", "r1"}, {"name", "Salle"}}},
                       {"booking", booking}};
}

TEST_F(SlotChoicesTest, EditorStartsFromTheBookingAndDefaultsOnlyWithoutStoredAttributes)
{
    roomsBox().put("list", QJsonArray{room()});
    const QJsonObject stored{
        {"_id", "bk_1"},
        {"start", "2026-07-01T12:00:00.000Z"},
        {"players_category", QJsonArray{"cc_adult", "cc_adult", "cc_adult", "cc_child"}},
        {"room_attributes", QJsonArray{QJsonObject{{"attribute", "at_team"}, {"value", "Les Castors"}}}}};
    EditSlotLineModel model(bookingLine(stored), "r1-20260701-1400", false);
    EXPECT_EQ(model.phase(), EditSlotLineModel::Phase::FirstLoad);
    EXPECT_EQ(model.day(), QDate(2026, 7, 1));
    EXPECT_EQ(countOf(model.customerCategoriesSelected(), "cc_adult"), 3);
    EXPECT_EQ(countOf(model.customerCategoriesSelected(), "cc_child"), 1);
    EXPECT_EQ(model.attributesSelected(), (QJsonObject{{"at_team", "Les Castors"}}))
        << "no default over stored answers";
    EXPECT_TRUE(model.roomHasAttributes());
    EXPECT_EQ(model.room().value("customer_categories_allowed").toArray().size(), 6) << "the catalogue's room";

    QJsonObject bare = stored;
    bare.remove("room_attributes");
    EditSlotLineModel defaults(bookingLine(bare), "r1-20260701-1400", false);
    EXPECT_EQ(defaults.attributesSelected(), (QJsonObject{{"at_level", "v_hard"}}));

    // The not-found message writes the time on the 24-hour clock.
    const QString message = model.notFoundMessage();
    EXPECT_TRUE(message.contains("14:00")) << message.toStdString();
    EXPECT_FALSE(message.contains("02:00")) << message.toStdString();
    EXPECT_TRUE(message.contains("juillet")) << message.toStdString();
}

TEST_F(SlotChoicesTest, EditorRemovesOnlyWithTheRightOrNothingPaid)
{
    struct Case
    {
        const char* name;
        bool right;
        QJsonValue paid;
        bool mayRemove;
    };
    const Case cases[] = {
        {"right, paid", true, 1500, true},
        {"no right, nothing paid", false, 0, true},
        {"no right, no payments box", false, QJsonValue(), true},
        {"no right, paid", false, 1500, false},
        {"no right, paid as text", false, "12.5", false},
    };
    for (const Case& c : cases) {
        accountBox().put("permissions", QJsonObject{{"pos", c.right ? QJsonArray{"addBooking", "removeBooking"}
                                                                    : QJsonArray{"addBooking"}}});
        paymentBox().put("alreadyPaid", c.paid);
        EditSlotLineModel model(bookingLine(QJsonObject{{"_id", "bk_1"}, {"start", "2026-07-01T12:00:00Z"}}), "x",
                                false);
        EXPECT_EQ(model.mayRemove(), c.mayRemove) << c.name;
    }
}

TEST_F(SlotChoicesTest, EditorSaveBodyCarriesTheSlotPlayersAboveZeroAndTheAttributeMap)
{
    orderBox().put("id", "ord_9");
    EditSlotLineModel model(bookingLine(QJsonObject{{"_id", "bk_1"},
                                                    {"start", "2026-07-01T12:00:00Z"},
                                                    {"players_category", QJsonArray{"cc_adult", "cc_child"}}}),
                            "r1-20260701-1400", true);
    // The day's slots as the server gave them; the first load finds the booked one.
    QJsonObject booked = players("r1-20260701-1400", 6, 4);
    QJsonObject later = players("r1-20260701-1600", 6, 6);
    later.insert("start", "2026-07-01T16:00:00+02:00");
    setAvailabilitySource([booked, later](QJsonValue, QDate) -> QCoro::Task<std::optional<QJsonArray>> {
        co_return QJsonArray{later, booked};
    });
    model.start();
    ASSERT_EQ(model.phase(), EditSlotLineModel::Phase::Ready);
    EXPECT_EQ(model.step(), EditSlotLineModel::Step::Slot) << "calendar mode";
    EXPECT_EQ(model.slotSelected(), booked);
    EXPECT_EQ(model.daySlots().first(), booked) << "earliest first";
    model.selectSlot(later);
    EXPECT_EQ(model.step(), EditSlotLineModel::Step::End);
    model.setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 0}}}});
    const QJsonObject body = model.saveBody();
    EXPECT_EQ(body.value("room").toString(), "r1");
    EXPECT_EQ(body.value("order").toString(), "ord_9");
    EXPECT_EQ(body.value("mode").toString(), "validate");
    EXPECT_EQ(body.value("quantity").toInt(), 1);
    EXPECT_EQ(body.value("slot").toString(), "r1-20260701-1600");
    EXPECT_EQ(body.value("players").toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 2}}}));
    EXPECT_EQ(body.value("room_attributes").toObject(), (QJsonObject{{"at_level", "v_hard"}}));
    EXPECT_EQ(body.size(), 7);
}

} // namespace
