// Pictures of the room-slot screens, written to docs/ with POS_WRITE_SCREENSHOTS=1: the large wizard's
// slot and players steps, the phone sheet, the slot-line editor and the unavailable-slot alert, over
// a recorded day of slots.
#include "core/colors.h"
#include "core/dates.h"
#include "core/store/hive_helper.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/edit_slot_line_model.h"
#include "domain/slots/slot_days.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/dialog_edit_line_slot.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

QJsonArray recordedDay(QDate day)
{
    QJsonArray list;
    for (int i = 0; i < 14; ++i) {
        const QDateTime start = QDateTime(day, QTime(10, 0).addSecs(i * 3600), parisZone());
        const bool teams = false;
        list.append(
            QJsonObject{{"slotId", QStringLiteral("pirates-%1-%2").arg(day.toString("yyyyMMdd")).arg(10 + i)},
                        {"start", start.toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODate)},
                        {"booking_groupby_method", teams ? "teams" : "players"},
                        {"maximumPlayers", 6},
                        {"remainingPlayers", i == 3 ? 0 : 6 - i % 4},
                        {"booked", i == 3},
                        {"disabled", i == 5},
                        {"disabledDetails", i == 5 ? QJsonArray{"CLOSING_FOUND", "ROOM_MAINTENANCE"} : QJsonArray{}},
                        {"private", i == 8}});
    }
    return list;
}

QJsonObject pirates()
{
    auto allowed = [](const char* id, int maximum) {
        return QJsonObject{{"customer_category", id}, {"maximum_players", maximum}, {"minimum_players", 0}};
    };
    return QJsonObject{{"_id", "room_pirates"},
                       {"name", "Le Trésor des Pirates"},
                       {"customer_categories_allowed", QJsonArray{allowed("cc_adult", 6), allowed("cc_child", 4)}}};
}

void seed()
{
    testenv::setDeviceModel("WINDOWS");
    customerCategoriesBox().put("list",
                                QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}, {"weight", 1}},
                                           QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}, {"weight", 2}}});
    attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "attr_difficulty"},
                                                       {"name", "Difficulté"},
                                                       {"room", "room_pirates"},
                                                       {"display", "select"}},
                                           QJsonObject{{"_id", "attr_team"},
                                                       {"name", "Nom de l'équipe"},
                                                       {"room", "room_pirates"},
                                                       {"display", "text"}}});
    attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "av_easy"},
                                                            {"attribute", "attr_difficulty"},
                                                            {"name", "Facile"},
                                                            {"room", "room_pirates"},
                                                            {"is_default", true}},
                                                QJsonObject{{"_id", "av_hard"},
                                                            {"attribute", "attr_difficulty"},
                                                            {"name", "Difficile"},
                                                            {"room", "room_pirates"}}});
    roomsBox().put("list", QJsonArray{pirates()});
    setAvailabilitySource(
        [](QJsonValue, QDate day) -> QCoro::Task<std::optional<QJsonArray>> { co_return recordedDay(day); });
}

void grabDialog(const QSize& size, const QString& name, std::function<QDialog*(QWidget*)> make,
                std::function<void(QDialog*)> prepare, const std::function<QList<QWidget*>()>& over = {})
{
    MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(50);
    prepare(dialog);
    QTest::qWait(80);
    QList<QWidget*> windows{dialog};
    if (over)
        windows += over();
    const QImage image = grab::composeWindow(&main.window, windows);
    EXPECT_FALSE(image.isNull());
    grab::save(image, name);
    for (QWidget* w : windows)
        if (w != dialog)
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST(SlotsScreenshot, LargeWizardSlotAndPlayersSteps)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    grabDialog(
        grab::kLarge, "slot_wizard_large_slot",
        [](QWidget* parent) -> QDialog* { return new DialogOrderAddSlot(pirates(), parent); },
        [](QDialog* dialog) {
            auto* wizard = static_cast<DialogOrderAddSlot*>(dialog);
            EXPECT_EQ(wizard->parts().grid->slotList().size(), 14);
        });
    grabDialog(
        grab::kLarge, "slot_wizard_large_players",
        [](QWidget* parent) -> QDialog* { return new DialogOrderAddSlot(pirates(), parent); },
        [](QDialog* dialog) {
            auto* wizard = static_cast<DialogOrderAddSlot*>(dialog);
            wizard->parts().grid->tapTile(1);
            wizard->parts().players->selectors().at(0)->findChild<ChoiceTile*>("quantity_4")->click();
            EXPECT_EQ(wizard->model()->step(), AddSlotWizardModel::Step::CustomerCategories);
        });
}

TEST(SlotsScreenshot, AlertOverTheWizard)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    grabDialog(
        grab::kLarge, "slot_unavailable_alert",
        [](QWidget* parent) -> QDialog* { return new DialogOrderAddSlot(pirates(), parent); },
        [](QDialog* dialog) { static_cast<DialogOrderAddSlot*>(dialog)->parts().grid->tapTile(5); },
        [] {
            QList<QWidget*> alerts;
            for (QWidget* w : testenv::openDialogs())
                if (w->objectName() == "slotAvailabilityAlert")
                    alerts.append(w);
            EXPECT_EQ(alerts.size(), 1);
            return alerts;
        });
}

TEST(SlotsScreenshot, EditDialog)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    const QDate day = parisToday().addDays(2);
    const QJsonArray list = recordedDay(day);
    const QJsonObject line{
        {"_id", "line_1"},
        {"slot", list.at(2)["slotId"]},
        {"room", QJsonObject{{"_id", "room_pirates"}}},
        {"booking", QJsonObject{{"_id", "bk_1"},
                                {"start", list.at(2)["start"]},
                                {"players_category", QJsonArray{"cc_adult", "cc_adult", "cc_child"}}}}};
    grabDialog(
        grab::kLarge, "slot_edit_dialog",
        [line](QWidget* parent) -> QDialog* {
            return new DialogOrderEditLineSlot(line, line["slot"].toString(), false, parent);
        },
        [](QDialog* dialog) {
            EXPECT_EQ(static_cast<DialogOrderEditLineSlot*>(dialog)->model()->step(), EditSlotLineModel::Step::End);
        });
    grabDialog(
        grab::kLarge, "slot_edit_dialog_calendar",
        [line](QWidget* parent) -> QDialog* {
            return new DialogOrderEditLineSlot(line, line["slot"].toString(), true, parent);
        },
        [](QDialog*) {});
}

TEST(SlotsScreenshot, PhoneSheet)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    BuildBottomSheetContentAddRoom sheet(pirates());
    sheet.setStyleSheet(
        QStringLiteral("QWidget#bottomSheetAddRoom { background: %1; }").arg(theme::css(tw_colors::grey900)));
    sheet.setAttribute(Qt::WA_StyledBackground);
    sheet.resize(grab::kPhone);
    sheet.show();
    QTest::qWait(50);
    sheet.parts().grid->tapTile(2);
    sheet.parts().players->selectors().at(0)->findChild<ChoiceTile*>("quantity_2")->click();
    QTest::qWait(50);
    const QImage image = sheet.grab().toImage();
    grab::save(image, "slot_wizard_phone");
    EXPECT_FALSE(image.isNull());

    // The tall phone, scrolled down to the slots and the options: the grid is as high as its rows.
    sheet.resize(720, 1280);
    QTest::qWait(50);
    auto* scroll = sheet.findChild<QScrollArea*>("sheetScroll");
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(sheet.findChild<QWidget*>("sheetChoices"));
    QTest::qWait(20);
    auto* grid = sheet.parts().grid;
    EXPECT_GE(grid->height(), grid->heightForWidth(grid->width())) << "every row of slots is shown";
    grab::save(sheet.grab().toImage(), "slot_wizard_phone_options");
}

} // namespace
