// The booking detail over a big booking: 40 places in 5 teams, an order of 200 lines and 50 comments.
// - the last answer made into the large detail and the detail painted at 1280 × 800 (goal: 50 ms);
// - the whole load on loopback against the demo back-end: the booking, the order's fetch and its
//   comments, one after the other, made into the detail's data (goal: 150 ms);
// - a booked event opened from the large calendar: the tap on its tile to the booked-event dialog
//   loaded on loopback (the same three requests) and painted at 1280 × 800 (goal: the app's part, the
//   CPU column, within one 60 Hz frame, 16.7 ms; the rest of the time is the three answers' wait).
#include "bench_support.h"
#include "loopback.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/store/box.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booking_detail_model.h"
#include "domain/planning/calendar_events.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/planning/planning_calendar_view.h"

#include <QApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <QCoroTask>
#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPlaces = 40;
constexpr int kTeams = 5;
constexpr int kLines = 200;
constexpr int kComments = 50;

QJsonObject player(int i)
{
    QJsonObject user{{"name", QJsonObject{{"given_name", u"Joueur"_s}, {"family_name", QString::number(i + 1)}}}};
    if (i % 3 != 0)
        user.insert("email", u"joueur%1@example.invalid"_s.arg(i));
    if (i % 2 == 0)
        user.insert("phone_mobile", u"+33 6 00 00 %1"_s.arg(i, 2, 10, QLatin1Char('0')));
    const QString source = i % 4 == 0 ? u"accountData"_s : u"account"_s;
    return QJsonObject{{source, QJsonObject{{"user", user}}},
                       {"is_checkin_ready", i % 2 == 0},
                       {"nfc_tag", i % 5 == 0 ? QString() : u"NFC-%1"_s.arg(i)}};
}

// The teams hold every place; the booking's own list is empty, so the participants come from them.
QJsonArray teams()
{
    QJsonArray out;
    const int perTeam = kPlaces / kTeams;
    for (int t = 0; t < kTeams; ++t) {
        QJsonArray players;
        for (int i = 0; i < perTeam; ++i)
            players.append(player(t * perTeam + i));
        out.append(QJsonObject{{"_id", u"team_%1"_s.arg(t)},
                               {"team_name", t == 0 ? QString() : u"Équipe %1"_s.arg(t)},
                               {"room_players", perTeam},
                               {"players", players},
                               {"nfc_tag", u"NFC-T%1"_s.arg(t)}});
    }
    return out;
}

QJsonObject bookingAnswer()
{
    QJsonArray categories;
    for (int i = 0; i < kPlaces; ++i)
        categories.append(i % 3 == 0 ? u"cc_child"_s : u"cc_adult"_s);
    const QJsonObject booking{
        {"_id", "bkg_big"},
        {"room", QJsonObject{{"_id", "room_big"}, {"name", "Arène"}}},
        {"order", QJsonObject{{"_id", "ord_big"}}},
        {"room_players", kPlaces},
        {"players", QJsonArray()},
        {"players_category", categories},
        {"room_attributes", QJsonArray{QJsonObject{{"attribute", "attr_difficulty"}, {"value", "av_hard"}}}},
        {"attachments", QJsonArray{QJsonObject{{"_id", "a1"}}}},
        {"session", QJsonObject{{"time", 3725}, {"success", true}, {"rating_game_master", true}}},
        {"game_master", QJsonArray{"acc_lea", "acc_claire"}},
        {"observations", "Groupe &amp; anniversaire"},
        {"teams", kTeams},
        {"terminal_code", "T-9000"},
        {"start", "2026-12-15T17:30:00.000Z"},
    };
    return QJsonObject{{"booking", booking}, {"subBookings", teams()}};
}

QJsonObject orderAnswer()
{
    QJsonArray lines;
    for (int i = 0; i < kLines; ++i) {
        QJsonObject product{{"_id", u"prd_%1"_s.arg(i % 60)}, {"name", u"Produit %1"_s.arg(i % 60)}};
        if (i % 3 == 0) {
            product.insert("fa_icon", u"fas fa-%1"_s.arg(i % 7 == 0 ? u"burger"_s : u"star"_s));
            product.insert("fa_icon_color", i % 2 == 0 ? u"#f97316"_s : u"#0ea5e9"_s);
            product.insert("display_price_name", i % 9 == 0);
        }
        lines.append(QJsonObject{{"_id", u"l%1"_s.arg(i)},
                                 {"product", product},
                                 {"price", QJsonObject{{"name", "Prix unique"}}},
                                 {"quantity", 1 + i % 3}});
    }
    const QJsonObject order{
        {"_id", "ord_big"},
        {"reference", "C-9000"},
        {"source", "manual"},
        {"created_on", "2026-12-15T09:00:00.000Z"},
        {"observations", "Prévoir 40 gobelets"},
        {"public_observations", "Merci &amp; bravo"},
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Inès Garnier"}}},
                                                      {"email", "ines@example.invalid"}}},
                                 {"tags", QJsonArray{"tag_vip"}}}},
        {"lines", lines},
    };
    return QJsonObject{{"order", order},
                       {"leftToPay", 12000},
                       {"leftToPayFormatted", "120,00 €"},
                       {"alreadyPaidFormatted", "480,00 €"},
                       {"leftLinkToPay", 1500},
                       {"leftLinkToPayFormatted", "15,00 €"},
                       {"linkOrders", QJsonArray{QJsonObject{{"_id", "ord_link"}}}}};
}

QJsonArray comments()
{
    QJsonArray out;
    for (int i = 0; i < kComments; ++i)
        out.append(QJsonObject{
            {"_id", u"com_%1"_s.arg(i)},
            {"message", u"Commentaire numéro %1 sur la réservation"_s.arg(i)},
            {"created_on", u"2026-12-15T%1:%2:00.000Z"_s.arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                               .arg(i % 60, 2, 10, QLatin1Char('0'))},
            {"sender", QJsonObject{{"color", i % 2 ? "rgb(225, 29, 72)" : "#2563eb"},
                                   {"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}}}});
    return out;
}

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        configBox().put("MODEL", "E800");
        roomsBox().put("list",
                       QJsonArray{QJsonObject{
                           {"_id", "room_big"},
                           {"name", "Arène"},
                           {"customer_categories_allowed",
                            QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"maximum_players", 40}},
                                       QJsonObject{{"customer_category", "cc_child"}, {"maximum_players", 20}}}}}});
        customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}},
                                                       QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}}});
        templatesBox().put("list", QJsonArray{QJsonObject{{"_id", "tpl_a"}, {"name", "Confirmation"}},
                                              QJsonObject{{"_id", "tpl_b"}, {"name", "Rappel"}}});
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

QCoro::Task<std::optional<BookingDetailData>> ready(std::optional<BookingDetailData> data) { co_return data; }

// Counts the style changes, polishes and paints the application's widgets receive while it lives: a
// widget is restyled (its rules matched again) at each style change or polish, so the counts are the
// style and paint work of what was built meanwhile.
class StyleWork final : public QObject
{
public:
    StyleWork() { qApp->installEventFilter(this); }
    ~StyleWork() override { qApp->removeEventFilter(this); }
    int styleChanges = 0;
    int polishes = 0;
    int paints = 0;

    // The counts, and the widgets `built` holds, as the benchmark's counters.
    void show(benchmark::State& state, const QWidget* built) const
    {
        state.counters["style_changes"] = styleChanges;
        state.counters["polishes"] = polishes;
        state.counters["paints"] = paints;
        if (built)
            state.counters["widgets"] = double(built->findChildren<QWidget*>().size());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType()) {
            if (event->type() == QEvent::StyleChange)
                ++styleChanges;
            else if (event->type() == QEvent::Polish)
                ++polishes;
            else if (event->type() == QEvent::Paint)
                ++paints;
        }
        return false;
    }
};

void BM_BookingDetail_LastAnswerToPaintedLargeDetail(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=BookingDetail)");
        return;
    }
    Store store;
    const QJsonObject slotData{{"booking", QJsonObject{{"_id", "bkg_big"}, {"start", "2026-12-15T17:30:00.000Z"}}},
                               {"startTime", "2026-12-15T17:30:00.000Z"}};
    const BookingDetailAnswers answers{bookingAnswer(), orderAnswer(), comments()};
    const BookingDetailSources sources = BookingDetailSources::read();
    // The answers are in: what is timed is the data made of them, the three columns built and painted.
    setBookingDetailSource(
        [&](QJsonObject slot, BookingDetailSources read) { return ready(bookingDetailOf(slot, answers, read)); });
    QPixmap canvas(1280, 800);
    {
        // One detail built and painted untimed, its style work, paints and widgets counted.
        StyleWork work;
        large::DialogBookingSlotData detail(slotData, {});
        detail.resize(1280, 800);
        detail.render(&canvas);
        work.show(state, &detail);
    }
    for (auto _ : state) {
        large::DialogBookingSlotData detail(slotData, {});
        detail.resize(1280, 800);
        detail.render(&canvas);
        if (detail.model()->status() != BookingDetailModel::Status::Loaded) {
            state.SkipWithError("the detail did not take its data");
            break;
        }
        benchmark::DoNotOptimize(canvas);
    }
    setBookingDetailSource(nullptr);
    Q_UNUSED(sources);
}
BENCHMARK(BM_BookingDetail_LastAnswerToPaintedLargeDetail)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

#ifdef POS_BENCH_HAS_BACKEND
// The seeded booking, made big: its order becomes a new one of 200 lines with 50 comments, and its
// places are 40 in 5 teams. Its record as the back-end then holds it; empty when it could not be made.
QJsonObject bigSeededBooking(BackendProcess& backend)
{
    QString bookingId;
    for (const QJsonValue& b : backend.getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
        if (b[u"terminal_code"].toString() == u"T-4821")
            bookingId = b[u"_id"].toString();
    const QString orderId = makeMixedOrder(backend, kLines);
    if (bookingId.isEmpty() || orderId.isEmpty())
        return {};
    QJsonArray teamRecords = teams();
    backend.postJson(u"/__test/patch"_s, QJsonObject{{"collection", "bookings"},
                                                     {"_id", bookingId},
                                                     {"set", QJsonObject{{"order", orderId},
                                                                         {"room_players", kPlaces},
                                                                         {"players", QJsonArray()},
                                                                         {"team_bookings", teamRecords}}}});
    for (int i = 0; i < kComments; ++i) {
        const QJsonObject body{{"order", orderId}, {"message", u"Commentaire %1"_s.arg(i)}};
        QCoro::waitFor(baseApi().post(u"/comments/create-json"_s, body));
    }
    for (const QJsonValue& b : backend.getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
        if (b[u"_id"].toString() == bookingId)
            return b.toObject();
    return {};
}

void BM_BookingDetail_WholeLoadOnLoopback(benchmark::State& state)
{
    ensureApplication();
    Store store;
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, u"E800"_s)) {
        state.SkipWithError(why->c_str());
        return;
    }
    const QJsonObject booking = bigSeededBooking(backend);
    if (booking.isEmpty()) {
        state.SkipWithError("no seeded booking or no order made");
        return;
    }
    const QString bookingId = booking[u"_id"].toString();
    const QJsonObject slotData{{"booking", QJsonObject{{"_id", bookingId}}}, {"startTime", QString()}};
    const BookingDetailSources sources = BookingDetailSources::read();
    for (auto _ : state) {
        const std::optional<BookingDetailData> data = QCoro::waitFor(loadBookingDetail(slotData, sources));
        if (!data || data->players.size() != kPlaces || data->comments.size() != kComments) {
            state.SkipWithError("the load did not bring the big booking");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
    backend.stop();
}
BENCHMARK(BM_BookingDetail_WholeLoadOnLoopback)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();

// The calendar's day (from memory, it is not what is timed): every room of the seed with a booked
// tile an hour from 8:00, each on a private slot and holding the big booking.
QJsonArray gCalendarRooms;
QJsonObject gCalendarBooking;

QCoro::Task<std::optional<QJsonValue>> calendarDay(QJsonObject)
{
    QJsonArray events;
    for (const QJsonValue& room : gCalendarRooms)
        for (int hour = 8; hour < 22; ++hour)
            events.append(QJsonObject{{"roomId", room[u"_id"]},
                                      {"start", u"2026-12-15T%1:00:00"_s.arg(hour, 2, 10, QLatin1Char('0'))},
                                      {"end", u"2026-12-15T%1:00:00"_s.arg(hour + 1, 2, 10, QLatin1Char('0'))},
                                      {"className", "booked-event order-status"},
                                      {"title", "Client"},
                                      {"slot", QJsonObject{{"_id", u"slot_%1"_s.arg(hour)}, {"private", true}}},
                                      {"booking", gCalendarBooking}});
    co_return QJsonValue(
        QJsonObject{{"success", true}, {"eventsData", events}, {"minTime", "0.08:00:00"}, {"maxTime", "1.00:00:00"}});
}

void BM_BookingDetail_CalendarTapToPaintedDialog(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=BookingDetail)");
        return;
    }
    Store store;
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, u"E800"_s)) {
        state.SkipWithError(why->c_str());
        return;
    }
    gCalendarBooking = bigSeededBooking(backend);
    if (gCalendarBooking.isEmpty()) {
        state.SkipWithError("no seeded booking or no order made");
        return;
    }
    const QJsonValue data = backend.getJson(u"/__test/state"_s)[u"data"];
    gCalendarRooms = data[u"rooms"].toArray();
    roomsBox().put("list", gCalendarRooms);
    StoreSelection premises;
    StoreSelection roomSelection;
    for (const QJsonValue& room : gCalendarRooms) {
        roomSelection.append({room[u"_id"].toString(), true});
        const QString premise = room[u"premise"].toString();
        if (!premise.isEmpty() && std::none_of(premises.begin(), premises.end(), [&](const auto& entry) {
                return entry.first == premise;
            }))
            premises.append({premise, true});
    }
    setPlanningSource(calendarDay);
    // The calendar in a main window, as the planning page holds it: the dialog opens on its layer.
    QMainWindow window;
    auto* view = new PlanningCalendarView(QDateTime(QDate(2026, 12, 15), QTime(10, 0)), premises, roomSelection,
                                          CalendarSettings{120, -1, 60, 90});
    PlanningCalendarView& calendar = *view;
    window.setCentralWidget(view);
    window.resize(1280, 800);
    window.show();
    waitUntil([&] { return !calendar.loading(); });
    const std::optional<QPoint> tile =
        calendar.layout().tiles().empty() ? std::nullopt : calendar.tileCentre(calendar.layout().tiles().front().event);
    if (!tile) {
        state.SkipWithError("the calendar shows no booked tile");
        setPlanningSource(nullptr);
        return;
    }
    QPixmap canvas(window.size());
    // A tap to the loaded dialog's frame; false when the dialog did not load. The dialog is left open.
    const auto openAndPaint = [&]() -> large::EventBookedDialog* {
        calendar.tapAt(calendar.contentPoint(*tile));
        auto* dialog = window.findChild<large::EventBookedDialog*>();
        DialogBookingSlotDataBase* detail = dialog ? dialog->findChild<DialogBookingSlotDataBase*>() : nullptr;
        if (detail)
            waitUntil([&] {
                return detail->model()->status() == BookingDetailModel::Status::Loaded && !detail->model()->busy();
            });
        if (!detail || detail->model()->status() != BookingDetailModel::Status::Loaded)
            return nullptr;
        // The loaded detail's frame, once: the window's own paint of it is left to the untimed part.
        window.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        return dialog;
    };
    const auto close = [](large::EventBookedDialog* dialog) {
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    {
        // One dialog opened and painted untimed, its style work, paints and widgets counted.
        StyleWork work;
        large::EventBookedDialog* dialog = openAndPaint();
        work.show(state, dialog);
        if (dialog)
            close(dialog);
    }
    for (auto _ : state) {
        large::EventBookedDialog* dialog = openAndPaint();
        if (!dialog) {
            state.SkipWithError("the booked-event dialog did not load");
            break;
        }
        state.PauseTiming();
        close(dialog);
        state.ResumeTiming();
    }
    setPlanningSource(nullptr);
    backend.stop();
}
BENCHMARK(BM_BookingDetail_CalendarTapToPaintedDialog)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();
#endif

} // namespace
