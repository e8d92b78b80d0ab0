// The large add-slot wizard over a recorded day of 48 slots and a room of 4 customer categories: a
// calendar pick until the day's grid is drawn, a slot pick until the players step is drawn, and a
// player change until it is drawn (goal: each under 16 ms, one frame).
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 48 half-hour slots of `day` in Paris time, as the server answers them.
QJsonArray recordedDay(QDate day)
{
    QJsonArray slotList;
    const QTimeZone paris("Europe/Paris");
    for (int i = 0; i < 48; ++i) {
        const QDateTime start(day, QTime(0, 0).addSecs(i * 1800), paris);
        slotList.append(QJsonObject{{"slotId", QStringLiteral("bench-%1-%2").arg(day.toString("yyyyMMdd")).arg(i)},
                                    {"start", start.toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODate)},
                                    {"booking_groupby_method", "players"},
                                    {"maximumPlayers", 8},
                                    {"remainingPlayers", i % 5 == 0 ? 0 : 8 - i % 8},
                                    {"booked", i % 7 == 0},
                                    {"disabled", i % 11 == 0},
                                    {"disabledDetails", QJsonArray{"SLOT_PAST_FAILED"}},
                                    {"private", i % 13 == 0}});
    }
    return slotList;
}

struct SlotWizardFixture
{
    QTemporaryDir dir;
    std::unique_ptr<DialogOrderAddSlot> dialog;

    SlotWizardFixture()
    {
        openStoreIn(dir.path());
        QJsonArray categories;
        QJsonArray allowed;
        for (int c = 0; c < 4; ++c) {
            const QString id = QStringLiteral("cc_%1").arg(c);
            categories.append(QJsonObject{{"_id", id}, {"name", QStringLiteral("Category %1").arg(c)}, {"weight", c}});
            allowed.append(QJsonObject{{"customer_category", id}, {"maximum_players", 8}, {"minimum_players", 0}});
        }
        customerCategoriesBox().put("list", categories);
        attributesBox().put("list", QJsonArray{});
        attributeValuesBox().put("list", QJsonArray{});
        // The recorded answer, served at once: what is measured is the app's own work.
        setAvailabilitySource(
            [](QJsonValue, QDate day) -> QCoro::Task<std::optional<QJsonArray>> { co_return recordedDay(day); });
        dialog = std::make_unique<DialogOrderAddSlot>(
            QJsonObject{{"_id", "room_bench"}, {"name", "Bench room"}, {"customer_categories_allowed", allowed}});
        dialog->resize(1280, 800);
        dialog->show();
        QCoreApplication::processEvents();
        dialog->repaint();
    }
    ~SlotWizardFixture()
    {
        dialog.reset();
        setAvailabilitySource(nullptr);
        BoxStore::instance().shutdown();
    }
};

void SlotWizardCalendarPickToGrid(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    SlotWizardFixture f;
    CalendarFull* calendar = f.dialog->parts().calendar;
    const QDate first = calendar->today().addDays(1);
    int i = 0;
    for (auto _ : state) {
        calendar->tapDay(first.addDays(i++ % 20));
        f.dialog->repaint();
    }
    if (f.dialog->parts().grid->slotList().size() != 48)
        state.SkipWithError("the grid did not get the day's slots");
}

void SlotWizardSlotPick(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    SlotWizardFixture f;
    f.dialog->parts().calendar->tapDay(f.dialog->parts().calendar->today().addDays(2));
    AddSlotWizardModel* model = f.dialog->model();
    int i = 0;
    for (auto _ : state) {
        f.dialog->parts().grid->tapTile(1 + (i++ % 3));
        f.dialog->repaint();
        state.PauseTiming();
        model->previousStep();
        state.ResumeTiming();
    }
}

void SlotWizardPlayerChange(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    SlotWizardFixture f;
    f.dialog->parts().calendar->tapDay(f.dialog->parts().calendar->today().addDays(2));
    f.dialog->parts().grid->tapTile(1);
    QuantitySelector* selector = f.dialog->parts().players->selectors().at(1);
    ChoiceTile* two = selector->findChild<ChoiceTile*>("quantity_2");
    ChoiceTile* three = selector->findChild<ChoiceTile*>("quantity_3");
    int i = 0;
    for (auto _ : state) {
        (i++ % 2 ? two : three)->click();
        f.dialog->repaint();
    }
}

} // namespace

BENCHMARK(SlotWizardCalendarPickToGrid)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(SlotWizardSlotPick)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(SlotWizardPlayerChange)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
