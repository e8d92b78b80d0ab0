// The room-slot widgets offscreen: the month calendar's picks and reports, the slot grid's taps and
// its alert, the players and attribute choosers, and the wizard's layouts (the phone validate rule).
#include "support/kit_helpers.h"

#include "core/dates.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "ui/common/text_fit.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonObject slot(const char* id, QJsonObject extra = {})
{
    QJsonObject s{{"slotId", id},
                  {"start", "2026-07-01T14:00:00+02:00"},
                  {"booking_groupby_method", "players"},
                  {"maximumPlayers", 6},
                  {"remainingPlayers", 6}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

SuperDialog* openAlert()
{
    SuperDialog* found = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor(
        [&] {
            found = testenv::openDialog<SuperDialog>(QStringLiteral("slotAvailabilityAlert"));
            return found != nullptr;
        },
        3000);
    return found;
}

class SlotsViewsUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        customerCategoriesBox().put("list",
                                    QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}, {"weight", 1}},
                                               QJsonObject{{"_id", "cc_senior"}, {"name", "Senior"}, {"weight", "10"}},
                                               QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}, {"weight", 2}}});
        attributesBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "at_level"}, {"name", "Niveau"}, {"room", "r1"}, {"display", "select"}},
                       QJsonObject{{"_id", "at_team"}, {"name", "Équipe"}, {"room", "r1"}, {"display", "text"}},
                       QJsonObject{{"_id", "at_empty"}, {"name", "Vide"}, {"room", "r1"}, {"display", "radio"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "v_easy"}, {"attribute", "at_level"}, {"name", "Facile"}, {"room", "r1"}},
                QJsonObject{{"_id", "v_hard"}, {"attribute", "at_level"}, {"name", "Difficile"}, {"room", "r1"}}});
    }

    static QJsonObject room(bool withAttributes = true)
    {
        auto allowed = [](const char* id, int maximum) {
            return QJsonObject{{"customer_category", id}, {"maximum_players", maximum}, {"minimum_players", 0}};
        };
        return QJsonObject{{"_id", withAttributes ? "r1" : "r2"},
                           {"name", "Salle <b>1</b>"},
                           {"customer_categories_allowed",
                            QJsonArray{allowed("cc_senior", 25), allowed("cc_adult", 6), allowed("cc_child", 4)}}};
    }

    TempStore store;
};

TEST_F(SlotsViewsUiTest, CalendarReportsItsStartDayTapsAndMonthChanges)
{
    const QDate today(2026, 7, 14);
    QList<QDate> reported;
    CalendarFull calendar([&](QDate d) { reported.append(d); }, 1.2, {}, nullptr, today);
    calendar.resize(500, 500);
    EXPECT_TRUE(reported.isEmpty()) << "nothing during the owner's build";
    calendar.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 2000));
    EXPECT_EQ(reported, QList<QDate>({today}));

    calendar.tapDay(today.addDays(-1));
    EXPECT_EQ(reported.size(), 1) << "yesterday ignores taps";
    // A real tap in the cell of the 20th.
    const QRect cell = calendar.dayGrid()->cellRect(QDate(2026, 7, 20));
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(calendar.dayGrid(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(reported.last(), QDate(2026, 7, 20));
    EXPECT_EQ(calendar.dateSelected(), QDate(2026, 7, 20));

    QTest::mouseClick(calendar.findChild<QPushButton*>("calendarPrevious"), Qt::LeftButton);
    EXPECT_EQ(reported.last(), QDate(2026, 6, 1)) << "the first of the month, even in the past";
    EXPECT_EQ(calendar.dateSelected(), QDate(2026, 6, 1));
    for (int i = 0; i < 7; ++i)
        calendar.changeMonth(true);
    EXPECT_EQ(reported.last(), QDate(2027, 1, 1));
    const QString title = calendar.findChild<QLabel*>("calendarTitle")->text();
    EXPECT_TRUE(title.contains("2027"));
    EXPECT_TRUE(title.at(0).isUpper());
    EXPECT_EQ(calendar.weekDays().size(), 7);

    // A past initial day is picked although it is striped.
    CalendarFull past([](QDate) {}, 1.2, QDate(2026, 7, 1), nullptr, today);
    EXPECT_EQ(past.dateSelected(), QDate(2026, 7, 1));
    EXPECT_EQ(past.defaultDate(), QDate(2026, 7, 1));
}

TEST_F(SlotsViewsUiTest, GridPicksAFreeSlotAtOnceAndABookedOneOnlyThroughTheAlert)
{
    OrderRoomSlotsAvailability grid(4);
    grid.resize(600, 400);
    grid.setSlots(
        QJsonArray{slot("free"), slot("full", {{"remainingPlayers", 0}}),
                   slot("booked", {{"booked", true}, {"disabledDetails", QJsonArray{"SLOT_FULL", "ODD_CODE"}}}),
                   slot("off", {{"disabled", true}})});
    grid.show();
    QSignalSpy picked(&grid, &OrderRoomSlotsAvailability::slotPicked);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.tileRect(0).center());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toJsonObject()["slotId"].toString(), "free");
    grid.tapTile(1);
    EXPECT_EQ(picked.count(), 2) << "full but bookable: picked at once";

    grid.tapTile(2);
    SuperDialog* alert = openAlert();
    ASSERT_TRUE(alert);
    QStringList lines;
    for (QLabel* l : alert->findChildren<QLabel*>("slotAlertLine"))
        lines << l->text();
    EXPECT_EQ(lines, QStringList({"- Complet", "- ODD_CODE"}));
    alert->closeButton()->click();
    QTest::qWait(50);
    EXPECT_EQ(picked.count(), 2) << "cancel picks nothing";

    grid.tapTile(2);
    alert = openAlert();
    ASSERT_TRUE(alert);
    alert->validateButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.count() == 3; }, 2000));
    EXPECT_EQ(picked.at(2).at(0).toJsonObject()["slotId"].toString(), "booked");

    grid.tapTile(3);
    alert = openAlert();
    ASSERT_TRUE(alert);
    const QList<QLabel*> generic = alert->findChildren<QLabel*>("slotAlertLine");
    ASSERT_EQ(generic.size(), 1);
    EXPECT_EQ(generic.first()->text(), i18n("slot.error_occurred"));
    alert->closeButton()->click();
}

TEST_F(SlotsViewsUiTest, PlayersPickerOrdersByWeightAndReportsEveryCategory)
{
    QList<QJsonObject> reports;
    const QJsonObject line{
        {"booking", QJsonObject{{"players_category", QJsonArray{"cc_adult", "cc_adult", "cc_adult", "cc_child"}}}}};
    OrderRoomSlotCustomerCategories picker(room(), line, 7, [&](QJsonObject r) { reports.append(r); });
    ASSERT_EQ(picker.selectors().size(), 3);
    EXPECT_EQ(picker.selectors().at(0)->objectName(), "playersSelector_cc_adult");
    EXPECT_EQ(picker.selectors().at(1)->objectName(), "playersSelector_cc_child");
    EXPECT_EQ(picker.selectors().at(2)->objectName(), "playersSelector_cc_senior");
    EXPECT_EQ(picker.selectors().at(0)->value(), 3);
    EXPECT_EQ(picker.selectors().at(1)->value(), 1);
    // A maximum of 25: 0 to 10 and the manual entry.
    EXPECT_EQ(picker.selectors().at(2)->numbers().size(), 11);
    EXPECT_TRUE(picker.selectors().at(2)->customButton());

    picker.selectors().at(1)->findChild<ChoiceTile*>("quantity_4")->click();
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject players = reports.first()["players"].toObject();
    EXPECT_EQ(players, (QJsonObject{{"cc_adult", 3}, {"cc_senior", 0}, {"cc_child", 4}}));
}

TEST_F(SlotsViewsUiTest, AttributesReportTapsAndTextOnFocusLossAndKeepAFieldBeingTyped)
{
    QList<QPair<QString, bool>> taps;
    QList<QPair<QString, QString>> texts;
    const QJsonObject line{
        {"booking",
         QJsonObject{{"room_attributes", QJsonArray{QJsonObject{{"attribute", "at_level"}, {"value", "v_hard"}}}}}}};
    OrderRoomAttributes attributes(
        line, room(),
        [&](QJsonObject v, bool was) {
            taps.append({v["_id"].toString(), was});
        },
        [&](QString id, QString text) {
            texts.append({id, text});
        },
        5);
    attributes.show();
    EXPECT_TRUE(attributes.valueTile("v_hard")->isChosen());
    EXPECT_FALSE(attributes.valueTile("v_easy")->isChosen());
    attributes.valueTile("v_hard")->click();
    attributes.valueTile("v_easy")->click();
    EXPECT_EQ(taps, (QList<QPair<QString, bool>>{{"v_hard", true}, {"v_easy", false}}));

    QLineEdit* field = attributes.textField("at_team");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "");
    field->setFocus();
    [[maybe_unused]] const bool focused = QTest::qWaitFor([&] { return field->hasFocus(); }, 1000);
    QTest::keyClicks(field, "Castors");
    // The owner updates while the user types: the field keeps its text.
    attributes.setLine(line);
    EXPECT_EQ(field->text(), "Castors");
    EXPECT_TRUE(texts.isEmpty()) << "nothing before the field loses the focus";
    attributes.valueTile("v_easy")->setFocus(Qt::OtherFocusReason);
    field->clearFocus();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), (QPair<QString, QString>{"at_team", "Castors"}));
}

TEST_F(SlotsViewsUiTest, LargeWizardWithoutAttributesSaysNoOptionsAndShowsTheRoomNameAsText)
{
    DialogOrderAddSlot dialog(room(false));
    EXPECT_TRUE(dialog.findChild<QLabel*>("noOptions"));
    auto* title = dialog.findChild<QLabel*>("wizardTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_FALSE(dialog.validateButton()->isVisibleTo(&dialog)) << "the slot step has no validate button";
    dialog.model()->selectSlot(slot("s"));
    EXPECT_TRUE(dialog.validateButton()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.closeButton()->text(), i18n("general.previous_step"));
    EXPECT_EQ(dialog.validateButton()->text(), i18n("general.validate_selection"));
}

TEST_F(SlotsViewsUiTest, PhoneSheetValidatesOnlyWithASlotAndAPlayer)
{
    BuildBottomSheetContentAddRoom sheet(room());
    sheet.resize(420, 900);
    sheet.show();
    auto* validate = sheet.findChild<QPushButton*>("sheetValidate");
    auto* choices = sheet.findChild<QWidget*>("sheetChoices");
    ASSERT_TRUE(validate && choices);
    EXPECT_FALSE(validate->isVisible()) << "hidden until the players picker reported";
    EXPECT_FALSE(choices->isVisible()) << "options and players come with a slot";
    sheet.model()->selectSlot(slot("s"));
    EXPECT_TRUE(choices->isVisible());
    sheet.parts().players->selectors().at(0)->findChild<ChoiceTile*>("quantity_0")->click();
    EXPECT_TRUE(validate->isVisible());
    EXPECT_FALSE(validate->isEnabled()) << "no player";
    sheet.parts().players->selectors().at(0)->findChild<ChoiceTile*>("quantity_2")->click();
    EXPECT_TRUE(validate->isEnabled());
    sheet.model()->setDay(QDate(2026, 7, 2));
    EXPECT_FALSE(choices->isVisible()) << "another day drops the slot";
    EXPECT_FALSE(validate->isEnabled()) << "and validate waits for a new slot";
    EXPECT_EQ(sheet.parts().players->selectors().at(0)->value(), 2) << "the choices stay";
}

TEST_F(SlotsViewsUiTest, DayPickerStepsCalendarDaysAndHandsTheBookedSlotBackOnce)
{
    QList<QDate> asked;
    // A day's answer also holds the neighbouring days' edge slots: only the shown day is listed.
    setAvailabilitySource([&asked](QJsonValue, QDate day) -> QCoro::Task<std::optional<QJsonArray>> {
        asked.append(day);
        QJsonArray list;
        for (int offset : {-1, 0, 0, 1}) {
            const QDate d = day.addDays(offset);
            const int hour = offset == 0 ? (list.size() == 1 ? 20 : 18) : 12;
            const QDateTime start(d, QTime(hour, 0), parisZone());
            list.append(QJsonObject{{"slotId", QStringLiteral("s-%1-%2").arg(d.toString("MMdd")).arg(hour)},
                                    {"start", start.toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODate)},
                                    {"booking_groupby_method", "players"},
                                    {"maximumPlayers", 6},
                                    {"remainingPlayers", 0}});
        }
        co_return list;
    });
    QList<QString> selected;
    const QJsonObject booking{{"start", "2026-03-28T17:00:00.000Z"}, {"slot", "s-0328-18"}, {"autoSelectSlot", true}};
    OrderRoomSlots picker(room(), booking, [&](QJsonObject s) { selected.append(s["slotId"].toString()); });
    EXPECT_EQ(asked, QList<QDate>({QDate(2026, 3, 28)}));
    ASSERT_EQ(picker.grid()->slotList().size(), 2);
    EXPECT_EQ(picker.grid()->slotList().at(0)["slotId"].toString(), "s-0328-18") << "earliest first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selected.isEmpty(); }, 1000));
    EXPECT_EQ(selected, QList<QString>({"s-0328-18"}));

    // The night the clocks go forward: the next day is the 29th at the same wall-clock time.
    picker.changeDateSelected(true);
    EXPECT_EQ(picker.dateSelected().toTimeZone(parisZone()).date(), QDate(2026, 3, 29));
    EXPECT_EQ(picker.dateSelected().toTimeZone(parisZone()).time(), QTime(18, 0));
    picker.changeDateSelected(false);
    QTest::qWait(20);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(selected.size(), 1) << "the booked slot is handed back once";

    // The card: the booked slot full but not booked shows 6 / 6; a slot of another day shows nothing.
    OrderRoomSlotDate card(QJsonObject{{"booking", QJsonObject{{"start", "2026-03-28T17:00:00.000Z"}}},
                                       {"room", QJsonObject{{"_id", "r1"}}},
                                       {"slot", "s-0328-18"}},
                           true, [] {});
    EXPECT_EQ(card.occupancy(), "6 / 6");
    EXPECT_EQ(card.findChild<QPushButton*>("slotDateTime")->text(), "18:00");
    OrderRoomSlotDate other(QJsonObject{{"booking", QJsonObject{{"start", "2026-03-28T17:00:00.000Z"}}},
                                        {"room", QJsonObject{{"_id", "r1"}}},
                                        {"slot", "s-0329-12"}},
                            true, [] {});
    EXPECT_EQ(other.occupancy(), "");
}

} // namespace

TEST_F(SlotsViewsUiTest, PhoneSheetTextsStayWholeInFrench)
{
    // The room sheet of a phone (720 wide) and of narrower ones (the demo's window is 400 wide), in French: the
    // calendar's "Aujourd'hui" and every option tile ("Difficile") are drawn whole, never cut inside a word.
    const kit_test::LanguageApplied french(QStringLiteral("fr"));
    for (const QSize size : {QSize(720, 1280), QSize(480, 854), QSize(400, 760)}) {
        BuildBottomSheetContentAddRoom sheet(room());
        sheet.resize(size);
        sheet.show();
        sheet.model()->selectSlot(slot("s"));
        QTest::qWait(20);
        const auto* days = sheet.findChild<CalendarDayGrid*>();
        ASSERT_NE(days, nullptr);
        const QString today = i18n("planning.today");
        EXPECT_TRUE(ui::textFits(today, CalendarDayGrid::todayFont(days->todayBox()), days->todayBox()))
            << size.width() << ": " << today.toStdString();
        const QList<ChoiceTile*> tiles = sheet.findChildren<ChoiceTile*>();
        ASSERT_FALSE(tiles.isEmpty());
        for (const ChoiceTile* tile : tiles) {
            if (!tile->isVisible())
                continue;
            EXPECT_TRUE(ui::textFits(tile->text(), tile->textFont(), tile->textBox().size()))
                << size.width() << ": " << tile->text().toStdString() << " in " << tile->width();
        }
    }
}
