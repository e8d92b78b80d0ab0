// The room-slot screens against the demo back-end, read from what it received: the large wizard's
// availability requests per day, its automatic pick and the way back, the estimate and the cart line
// of a booking handed over to the order, a room tapped on either layout adding its line without the
// opener's after-add action, an older day's slow answer that must not replace a newer
// day's slots, and the slot-line editor's move, removals, refusal and not-found message.
#include "core/dates.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/cart/product_taps.h"
#include "domain/domain_dialogs.h"
#include "domain/order/order_requests.h"
#include "domain/slots/add_slot_wizard_model.h"
#include "domain/slots/day_slots_loader.h"
#include "domain/slots/edit_slot_line_model.h"
#include "domain/slots/slot_days.h"
#include "domain/slots/slot_grid.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/cart_save.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_dialogs.h"
#include "ui/common/super_dialog.h"
#include "ui/product/choice_tile.h"
#include "ui/product/quantity_selector.h"
#include "ui/slots/add_slot_wizard.h"
#include "ui/slots/calendar_full.h"
#include "ui/slots/dialog_edit_line_slot.h"
#include "ui/slots/slot_grid_view.h"
#include "ui/slots/slot_views.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class SlotsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("WINDOWS");
        loadSeedLists({"products", "rooms", "customerCategories", "attributes", "attributeValues"});
        resetCart();
        clearJournal();
    }

    QJsonObject room(const QString& id)
    {
        for (const QJsonValue& r : roomsBox().get("list").toArray())
            if (r["_id"].toString() == id)
                return r.toObject();
        return {};
    }

    int availabilityRequests() { return int(requests(api("/pos/bookings/availability")).size()); }

    static QDate queriedDay(const QJsonValue& entry)
    {
        return QDateTime::fromString(entry["query"]["date"].toString().left(10), "yyyy-MM-dd").date();
    }

    // The first slot of `day` nobody has booked, neither disabled nor past.
    QJsonObject freeSlot(const QString& roomId, QDate day)
    {
        std::optional<QJsonArray> results = testenv::run(fetchAvailability(roomId, day));
        if (!results)
            return {};
        const QJsonArray slotList = slotsOfDay(*results, day);
        const std::optional<int> index = autoPickIndex(slotList);
        return index ? slotList.at(*index).toObject() : QJsonObject();
    }

    // A new current order with one booking of `players` adults on a free slot of `day`; the booking's
    // order line as the order box holds it.
    QJsonObject orderWithBooking(const QString& roomId, QDate day, int players = 2)
    {
        const QJsonObject slot = freeSlot(roomId, day);
        EXPECT_FALSE(slot.isEmpty());
        EXPECT_TRUE(testenv::run(createOrder()));
        const QJsonObject body{
            {"room", roomId},         {"order", orderBox().get("id")},
            {"slot", slot["slotId"]}, {"mode", "validate"},
            {"quantity", 1},          {"players", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", players}}}}};
        EXPECT_TRUE(testenv::run(addSlotToOrder(body)));
        clearJournal();
        for (const QJsonValue& line : getIn(orderBox().get("order"), u"lines").toArray()) {
            if (line["booking"].isObject())
                return line.toObject();
        }
        ADD_FAILURE() << "no booking line";
        return {};
    }

    static void waitClosed(const QPointer<QDialog>& guard)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
    }

    RecordingUiServices ui;
};

TEST_F(SlotsE2eTest, LargeWizardAsksOncePerDayPicksByItselfAndNeverAgainAfterGoingBack)
{
    // Tomorrow for the app: every slot of that day is still ahead for the back-end.
    store.clock().advance(24h);
    const QDate day = parisToday();
    auto* dialog = new DialogOrderAddSlot(room("room_bank"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    AddSlotWizardModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->step() == AddSlotWizardModel::Step::CustomerCategories; }, 10000));
    EXPECT_EQ(availabilityRequests(), 1);
    const QJsonValue asked = requests(api("/pos/bookings/availability")).first();
    EXPECT_EQ(queriedDay(asked), day);
    EXPECT_EQ(asked["query"]["room"].toString(), "room_bank");
    EXPECT_EQ(asked["query"]["slotDisabledDetails"].toString(), "true");
    EXPECT_EQ(asked["query"]["viewDuration"].toString(), "1");
    EXPECT_TRUE(model->hasSlot());
    // What the wizard must pick, read from the day the back-end served: the first slot with places
    // left, neither booked nor disabled; not always the day's first one (the seed closes some for
    // maintenance, bookings fill others).
    const QJsonArray served = model->daySlots();
    const auto isFree = [](const QJsonValue& slot) {
        const bool players = slot["booking_groupby_method"].toString() == "players";
        return !slot["booked"].toBool() && !slot["disabled"].toBool()
               && slot[players ? "remainingPlayers" : "remainingTeams"].toDouble() != 0;
    };
    qsizetype firstFree = 0;
    while (firstFree < served.size() && !isFree(served[firstFree]))
        ++firstFree;
    ASSERT_LT(firstFree, served.size()) << "the seeded day has a free slot";
    EXPECT_EQ(model->slotSelected()["slotId"], served[firstFree]["slotId"]) << "the first free slot";

    // Back to the grid: the loaded day is reused and nothing is picked again.
    dialog->closeButton()->click();
    EXPECT_EQ(model->step(), AddSlotWizardModel::Step::Slot);
    QTest::qWait(200);
    EXPECT_EQ(model->step(), AddSlotWizardModel::Step::Slot);
    EXPECT_EQ(availabilityRequests(), 1);

    // Another day: one request for it, and still no automatic pick.
    dialog->parts().calendar->tapDay(day.addDays(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->loader()->state() == DaySlotsLoader::State::Loaded; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(availabilityRequests(), 2);
    EXPECT_EQ(model->step(), AddSlotWizardModel::Step::Slot);
    dialog->closeButton()->click();
    waitClosed(guard);
    EXPECT_TRUE(cartLines().isEmpty()) << "closing adds nothing";
}

TEST_F(SlotsE2eTest, PlayersAndAnAttributeGiveTheEstimateTheCartLineAndTheBooking)
{
    store.clock().advance(48h);
    auto* dialog = new DialogOrderAddSlot(room("room_pirates"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    AddSlotWizardModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->loader()->state() == DaySlotsLoader::State::Loaded; }, 10000));
    const std::optional<int> free = autoPickIndex(model->daySlots());
    ASSERT_TRUE(free);
    dialog->parts().grid->tapTile(*free);
    ASSERT_EQ(model->step(), AddSlotWizardModel::Step::CustomerCategories);
    const QString slotId = model->slotSelected()["slotId"].toString();

    auto* players = dialog->parts().players;
    ASSERT_TRUE(players);
    players->findChild<QuantitySelector*>("playersSelector_cc_adult")->findChild<ChoiceTile*>("quantity_2")->click();
    players->findChild<QuantitySelector*>("playersSelector_cc_child")->findChild<ChoiceTile*>("quantity_1")->click();
    dialog->parts().attributes->valueTile("av_difficulty_hard")->click();
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); // to the linked products
    ASSERT_EQ(model->step(), AddSlotWizardModel::Step::LinkedProducts);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    waitClosed(guard);

    const QJsonArray estimates = requests(api("/pos/estimate-cart-json"));
    ASSERT_EQ(estimates.size(), 1);
    const QJsonObject item{
        {"slot", slotId},
        {"room_attributes", QJsonArray{QJsonObject{{"attribute", "attr_difficulty"}, {"value", "av_difficulty_hard"}}}},
        {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 2}},
                                        QJsonObject{{"customer_category", "cc_child"}, {"players", 1}}}}};
    EXPECT_EQ(estimates[0]["body"].toObject(), (QJsonObject{{"cart_items", QJsonArray{item}}}))
        << QJsonDocument(estimates[0]["body"].toObject()).toJson().toStdString();

    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 1) << "no linked product raised";
    const QJsonObject line = lines[0].toObject();
    EXPECT_EQ(line["line_type"].toString(), "slot");
    EXPECT_EQ(line["slot"].toString(), slotId);
    EXPECT_EQ(line["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 2}},
                                                     QJsonObject{{"_id", "cc_child"}, {"value", 1}}}));
    // The back-end's prices of the room: 28 € an adult, 22 € a child; "hard" costs nothing more.
    EXPECT_EQ(line["amount_charged"].toDouble(), 2 * 2800 + 2200);

    // The cart handed over to a new order: the booking goes out with its players.
    // (The new order's fetch empties the cart box: the validated lines are taken first.)
    const QJsonArray validated = cartLines();
    ASSERT_TRUE(testenv::run(createOrder()));
    clearJournal();
    const CartHandOverResult result = testenv::run(handOverCart(cartSaveOf(validated)));
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    const QJsonArray saves = requests(api("/bookings/save"));
    ASSERT_EQ(saves.size(), 1) << paths(journal(), true).join(", ").toStdString();
    EXPECT_EQ(saves[0]["body"]["players"].toArray(), line["players"].toArray());
    QJsonObject booking;
    for (const QJsonValue& l : getIn(orderBox().get("order"), u"lines").toArray())
        if (l["booking"].isObject())
            booking = l["booking"].toObject();
    EXPECT_EQ(booking["players_category"].toArray(), (QJsonArray{"cc_adult", "cc_adult", "cc_child"}));

    // ...and the slot is now booked in the availability answer.
    const QDate day = parisDayOfStart(line["slot_data"]["start"].toString());
    const std::optional<QJsonArray> after = testenv::run(fetchAvailability("room_pirates", day));
    ASSERT_TRUE(after);
    bool booked = false;
    for (const QJsonValue& s : *after)
        if (s["slotId"].toString() == slotId)
            booked = s["booked"].toBool();
    EXPECT_TRUE(booked);
}

// A room tapped in a catalogue, on both layouts: the wizard adds its slot line and then ends as a
// close does, so the catalogue's after-add action does not follow (on the phone's add-line page that
// action leaves for the order and the cart would go with the page).
TEST_F(SlotsE2eTest, TheWizardAddsItsLineWithoutTheOpenersAfterAddAction)
{
    struct Restore
    {
        DomainDialogs before = domainDialogs();
        ~Restore() { domainDialogs() = before; }
    } restore;
    registerCatalogueDialogs();
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    for (const char* model : {"WINDOWS", "A920"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(QString::fromLatin1(model));
        resetCart();
        int afterAdd = 0;
        QCoro::Task<void> tap = processRoomClick(room("room_lab"), [&afterAdd] { ++afterAdd; });
        AddSlotWizardModel* wizard = nullptr;
        const SlotWizardParts* parts = nullptr;
        QPushButton* validate = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (auto* dialog = testenv::openDialog<DialogOrderAddSlot>()) {
                    wizard = dialog->model();
                    parts = &dialog->parts();
                    validate = dialog->validateButton();
                } else if (auto* sheet = window.findChild<BuildBottomSheetContentAddRoom*>()) {
                    wizard = sheet->model();
                    parts = &sheet->parts();
                    validate = sheet->findChild<QPushButton*>("sheetValidate");
                }
                return wizard != nullptr;
            },
            10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->day().isValid(); }, 10000));
        parts->calendar->tapDay(parisToday().addDays(3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->loader()->state() == DaySlotsLoader::State::Loaded; }, 10000));
        const std::optional<int> free = autoPickIndex(wizard->daySlots());
        ASSERT_TRUE(free);
        parts->grid->tapTile(*free);
        parts->players->findChild<QuantitySelector*>("playersSelector_cc_adult")
            ->findChild<ChoiceTile*>("quantity_2")
            ->click();
        ASSERT_TRUE(validate->isVisible() && validate->isEnabled());
        QTest::mouseClick(validate, Qt::LeftButton);
        testenv::run(std::move(tap));
        const QJsonArray lines = cartLines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0]["line_type"].toString(), "slot");
        EXPECT_EQ(afterAdd, 0);
    }
}

TEST_F(SlotsE2eTest, AnOlderDaysSlowAnswerNeverReplacesTheNewerDay)
{
    const QDate first = parisToday().addDays(3);
    const QDate second = first.addDays(1);
    DaySlotsLoader loader;
    latency(700ms);
    loader.load("room_pirates", first);
    // The first request is on its way (held by the latency) before the latency goes.
    QTest::qWait(150);
    latency(0ms);
    loader.load("room_pirates", second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.state() == DaySlotsLoader::State::Loaded; }, 10000));
    // Let the first day's answer land too.
    QTest::qWait(1200);
    ASSERT_FALSE(loader.slotList().isEmpty());
    for (const QJsonValue& slot : loader.slotList())
        EXPECT_EQ(parisDayOfStart(slot["start"].toString()), second);
    EXPECT_EQ(loader.day(), second);
}

TEST_F(SlotsE2eTest, EditorInCalendarModeStaysOnTheSlotStepAndMovesTheBooking)
{
    const QDate day = parisToday().addDays(4);
    const QJsonObject line = orderWithBooking("room_pirates", day);
    const QString bookingId = line["booking"]["_id"].toString();
    auto* dialog = new DialogOrderEditLineSlot(line, line["slot"].toString(), true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    bool accepted = false;
    QObject::connect(dialog, &QDialog::accepted, [&] { accepted = true; });
    EditSlotLineModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::Ready; }, 10000));
    EXPECT_EQ(model->step(), EditSlotLineModel::Step::Slot) << "calendar mode";
    EXPECT_EQ(model->slotSelected()["slotId"], line["slot"]);
    EXPECT_EQ(dialog->calendar()->dateSelected(), day);
    auto* summary = dialog->findChild<QLabel*>("editorSummary");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->text().contains(parseToUTC(line["booking"]["start"].toString()).toString("HH:mm")));

    // Another free slot of the day, then save.
    const QJsonArray slotList = model->daySlots();
    int target = -1;
    for (int i = 0; i < slotList.size(); ++i) {
        if (slotList[i]["slotId"] != line["slot"] && slotAvailable(slotList[i]) && slotHasRoom(slotList[i])) {
            target = i;
            break;
        }
    }
    ASSERT_GE(target, 0);
    dialog->grid()->tapTile(target);
    ASSERT_EQ(model->step(), EditSlotLineModel::Step::End);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    waitClosed(guard);
    EXPECT_TRUE(accepted);
    const QJsonArray posts = requests(api("/bookings/") + bookingId + "/save");
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = posts[0]["body"].toObject();
    EXPECT_EQ(body["slot"], slotList[target]["slotId"]);
    EXPECT_EQ(body["room"].toString(), "room_pirates");
    EXPECT_EQ(body["mode"].toString(), "validate");
    EXPECT_EQ(body["quantity"].toInt(), 1);
    EXPECT_EQ(body["order"], orderBox().get("id"));
    EXPECT_EQ(body["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 2}}}));
    EXPECT_TRUE(body["room_attributes"].isObject());
}

TEST_F(SlotsE2eTest, EditorWithNoPlayerLeftRemovesOnlyWhenAllowed)
{
    struct Case
    {
        const char* name;
        bool right;
        bool paid;
        bool removed;
    };
    const Case cases[] = {
        {"right, paid", true, true, true},
        {"no right, nothing paid", false, false, true},
        {"no right, paid", false, true, false},
    };
    int offset = 5;
    for (const Case& c : cases) {
        const QJsonObject line = orderWithBooking("room_pirates", parisToday().addDays(offset++));
        accountBox().put("permissions",
                         QJsonObject{{"pos", c.right ? QJsonArray{"addBooking", "removeBooking", "editOrder"}
                                                     : QJsonArray{"addBooking", "editOrder"}}});
        paymentBox().put("alreadyPaid", c.paid ? 1000 : 0);
        ui.banners.clear();
        auto* dialog = new DialogOrderEditLineSlot(line, line["slot"].toString(), false);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QDialog> guard(dialog);
        EditSlotLineModel* model = dialog->model();
        dialog->open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::Ready; }, 10000))
            << c.name;
        ASSERT_EQ(model->step(), EditSlotLineModel::Step::End) << c.name;
        dialog->players()
            ->findChild<QuantitySelector*>("playersSelector_cc_adult")
            ->findChild<ChoiceTile*>("quantity_0")
            ->click();
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        const QString removePath = api("/orders/") + orderBox().get("id").toString() + "/lines-product-update";
        if (c.removed) {
            waitClosed(guard);
            const QJsonArray posts = requests(removePath);
            ASSERT_EQ(posts.size(), 1) << c.name;
            EXPECT_EQ(posts[0]["body"]["update_line_mode"].toString(), "remove") << c.name;
            EXPECT_EQ(posts[0]["body"]["line_id"], line["_id"]) << c.name;
        } else {
            QTest::qWait(200);
            ASSERT_FALSE(guard.isNull()) << c.name;
            EXPECT_EQ(model->step(), EditSlotLineModel::Step::End) << "back on the players: " << c.name;
            EXPECT_FALSE(model->inProgress()) << c.name;
            EXPECT_TRUE(requests(removePath).isEmpty()) << c.name;
            EXPECT_TRUE(journal().isEmpty()
                        || requests(api("/bookings/") + line["booking"]["_id"].toString() + "/save").isEmpty());
            ASSERT_FALSE(ui.banners.isEmpty()) << c.name;
            dialog->reject();
            waitClosed(guard);
        }
        clearJournal();
    }
}

TEST_F(SlotsE2eTest, ARefusedSaveKeepsTheEditorOpenWithTheServersText)
{
    const QJsonObject line = orderWithBooking("room_pirates", parisToday().addDays(9));
    const QString path = api("/bookings/") + line["booking"]["_id"].toString() + "/save";
    auto* dialog = new DialogOrderEditLineSlot(line, line["slot"].toString(), false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EditSlotLineModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::Ready; }, 10000));
    dialog->players()
        ->findChild<QuantitySelector*>("playersSelector_cc_adult")
        ->findChild<ChoiceTile*>("quantity_3")
        ->click();
    FailRule rule;
    rule.method = "POST";
    rule.path = path;
    rule.status = 200;
    rule.body = QJsonObject{{"success", false}, {"error", "Créneau verrouillé"}};
    failNext(rule);
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->inProgress(); }, 10000));
    QTest::qWait(100);
    ASSERT_FALSE(guard.isNull()) << "a refusal does not close the editor";
    EXPECT_EQ(requests(path).size(), 1);
    EXPECT_EQ(countOf(model->customerCategoriesSelected(), "cc_adult"), 3) << "the user's choice stays";
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, "Créneau verrouillé");
    // The same save again goes through.
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    waitClosed(guard);
    EXPECT_EQ(requests(path).size(), 2);
}

TEST_F(SlotsE2eTest, ABookedSlotMissingFromItsDaySaysSoOnTheTwentyFourHourClock)
{
    // A booking at 14:00 in Paris (summer) whose slot the day does not have.
    const QJsonObject line{{"_id", "line_x"},
                           {"slot", "pirates-20300701-9999"},
                           {"room", QJsonObject{{"_id", "room_pirates"}}},
                           {"booking", QJsonObject{{"_id", "bk_x"},
                                                   {"start", "2030-07-01T12:00:00.000Z"},
                                                   {"players_category", QJsonArray{"cc_adult"}}}}};
    auto* dialog = new DialogOrderEditLineSlot(line, "pirates-20300701-9999", false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EditSlotLineModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::Ready; }, 10000));
    EXPECT_EQ(model->step(), EditSlotLineModel::Step::Slot);
    EXPECT_FALSE(model->hasSlot());
    EXPECT_FALSE(dialog->validateButton()->isEnabled()) << "the slot step waits for a slot";
    QLabel* text = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (QDialog* notFound = testenv::openDialog(QStringLiteral("slotNotFoundDialog")))
                text = notFound->findChild<QLabel*>("slotNotFoundText");
            return text != nullptr;
        },
        5000));
    EXPECT_TRUE(text->text().contains("14:00")) << text->text().toStdString();
    EXPECT_FALSE(text->text().contains("02:00")) << text->text().toStdString();
    EXPECT_EQ(availabilityRequests(), 1);
    EXPECT_EQ(queriedDay(requests(api("/pos/bookings/availability")).first()), QDate(2030, 7, 1));
    dialog->reject();
    waitClosed(guard);
}

TEST_F(SlotsE2eTest, AFailedFirstLoadOffersRetryAndClose)
{
    const QJsonObject line = orderWithBooking("room_pirates", parisToday().addDays(10));
    failNext("GET", api("/pos/bookings/availability"), 500);
    auto* dialog = new DialogOrderEditLineSlot(line, line["slot"].toString(), false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EditSlotLineModel* model = dialog->model();
    dialog->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::FirstLoadFailed; }, 10000));
    auto* retry = dialog->findChild<QPushButton*>("firstLoadRetry");
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isVisibleTo(dialog));
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == EditSlotLineModel::Phase::Ready; }, 10000));
    EXPECT_EQ(model->step(), EditSlotLineModel::Step::End);
    EXPECT_EQ(availabilityRequests(), 2);
    dialog->findChild<QPushButton*>("editorCloseIcon")->click();
    waitClosed(guard);
    EXPECT_TRUE(requests(api("/bookings/") + line["booking"]["_id"].toString() + "/save").isEmpty());
}

} // namespace
