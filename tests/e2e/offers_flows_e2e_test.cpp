// The offers wizard and the flows against the demo back-end, read from what it received: the flows
// asked per day, the offers of a flow, the estimates and the lines the wizard leaves in the cart, the
// places a saved sale takes, an older estimate answering last, and the planning's immediate order
// with a refusal that keeps the cart.
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/flows/cart_to_new_order.h"
#include "domain/flows/flows_day.h"
#include "domain/offers/offers_wizard_model.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/shown_texts.h"
#include "support/test_env.h"
#include "ui/flows/dialog_flows.h"
#include "ui/flows/room_flows.h"
#include "ui/offers/dialog_order_add_offers.h"
#include "ui/offers/room_offers.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

template <typename T>
T* openWidget()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    }
    return nullptr;
}

class OffersFlowsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("WINDOWS");
        loadSeedLists({"products", "rooms", "tags", "attributes", "attributeValues"});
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

    // The flows of a room on the Paris day of `when`, as the back-end gives them.
    QJsonObject flowAt(const QString& roomId, QDate day, int startsOn)
    {
        const std::optional<QJsonArray> flows = testenv::run(flow::fetchFlows(day, roomId));
        if (!flows)
            return {};
        for (const QJsonValue& f : *flows)
            if (f["starts_on"].toInt() == startsOn)
                return f.toObject();
        return {};
    }

    QDate today() const { return flow::parisDate(appclock::now()); }

    RecordingUiServices ui;
};

} // namespace

TEST_F(OffersFlowsE2eTest, TwoAndThreeTicketsBecomeLinesWithFivePlayersAndTakeFivePlaces)
{
    const QJsonObject flow = flowAt("room_vr", today(), 600);
    ASSERT_EQ(flow["cache"]["slotRemainingPlayers"].toInt(), 26);
    clearJournal();

    OffersWizardModel model(room("room_vr"), {}, QJsonObject{{"_id", "prd_ticket_vr"}});
    testenv::run(model.selectSlot(flow));
    const QJsonArray offerRequests = requests(api("/rooms/offers"));
    ASSERT_EQ(offerRequests.size(), 1);
    EXPECT_EQ(offerRequests[0]["query"].toObject(), (QJsonObject{{"rooms", "room_vr"},
                                                                 {"slotId", flow["_id"]},
                                                                 {"productId", "prd_ticket_vr"},
                                                                 {"pos_allowed", "true"}}));
    ASSERT_EQ(model.roomOffers().size(), 4);
    EXPECT_TRUE(requests(api("/pos/estimate-cart-json")).isEmpty()); // nothing chosen: nothing priced

    const QJsonObject adult = model.roomOffers()[0].toObject();
    const QJsonObject child = model.roomOffers()[1].toObject();
    for (int i = 0; i < 2; ++i)
        testenv::run(model.changeQuantity(adult, u'+'));
    for (int i = 0; i < 3; ++i)
        testenv::run(model.changeQuantity(child, u'+'));
    EXPECT_EQ(requests(api("/pos/estimate-cart-json")).size(), 5);
    // 24 of 50 taken: the default prices, 2 × 15 € + 3 × 12 €.
    EXPECT_EQ(model.amountChargedEstimated(), 6600);
    EXPECT_EQ(model.totalOffersSelected(), 5);
    ASSERT_EQ(model.validateAction(), OffersWizardModel::ValidateAction::Validate);
    EXPECT_TRUE(model.validate());

    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 2);
    for (const QJsonValue& line : lines) {
        EXPECT_EQ(line["players"].toInt(), 5);
        EXPECT_EQ(line["slot"], flow["_id"]);
        EXPECT_EQ(line["item_mode"], "ticket");
    }
    EXPECT_EQ(lines[0]["amount_charged"].toDouble(), 3000);
    EXPECT_EQ(lines[1]["amount_charged"].toDouble(), 3600);
    EXPECT_EQ(cartAmount(), 6600);

    // Saved to a new order, the flow has five places fewer.
    ASSERT_TRUE(testenv::run(cartToNewOrder({})).ok);
    EXPECT_EQ(ui.routes, QStringList{"/order"});
    const QJsonObject after = flowAt("room_vr", today(), 600);
    EXPECT_EQ(after["cache"]["slotRemainingPlayers"].toInt(), 21);
    const QJsonArray posted = requests(api("/orders/") + currentOrderId() + "/lines");
    ASSERT_EQ(posted.size(), 1);
    for (const QJsonValue& line : posted[0]["body"]["lines"].toArray())
        EXPECT_EQ(line["players"].toInt(), 5);
}

TEST_F(OffersFlowsE2eTest, AnOlderEstimateAnsweringLastDoesNotSetTheTotal)
{
    OffersWizardModel model(room("room_vr"), {}, {});
    testenv::run(model.selectSlot(flowAt("room_vr", today(), 600)));
    const QJsonObject adult = model.roomOffers()[0].toObject();

    FailRule slow;
    slow.path = api("/pos/estimate-cart-json");
    slow.mode = FailMode::Trickle;
    slow.intervalMs = 3;
    slow.body =
        QJsonObject{{"success", true},
                    {"result", QJsonObject{{"cart", QJsonObject{{"amount_charged", 99999}, {"lines", QJsonArray()}}}}},
                    {"padding", QString(80, 'x')}};
    failNext(slow);
    QCoro::Task<void> older = model.changeQuantity(adult, u'+');
    QCoro::Task<void> newer = model.changeQuantity(adult, u'+');
    testenv::run(std::move(newer));
    EXPECT_EQ(model.amountChargedEstimated(), 3000);
    EXPECT_FALSE(model.estimating());
    testenv::run(std::move(older));
    EXPECT_EQ(model.amountChargedEstimated(), 3000);
    EXPECT_EQ(model.tempCardlines()[0]["quantity"].toInt(), 2);
    EXPECT_EQ(model.tempCardlines()[0]["amount_charged"].toDouble(), 3000);
}

TEST_F(OffersFlowsE2eTest, TheFlowsDialogAsksOncePerDayAndATapOpensTheWizardOnThatFlow)
{
    auto* dialog = new DialogFlows;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogFlows> guard(dialog);
    dialog->open();
    PlanningFlowsView* view = dialog->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->loader()->state() == flow::FlowsDayLoader::State::Loaded; }, 10000));
    dialog->findChild<QPushButton*>("dayNext")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return view->loader()->state() == flow::FlowsDayLoader::State::Loaded
                   && view->loader()->day() == today().addDays(1);
        },
        10000));
    const QJsonArray asked = requests(api("/rooms/flows"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0]["body"].toObject(), (QJsonObject{{"start", today().toString("yyyy-MM-dd")},
                                                        {"end", today().toString("yyyy-MM-dd")},
                                                        {"rooms", "room_vr,room_arena"},
                                                        {"onlyAvailableFlow", false}}));
    EXPECT_EQ(asked[1]["body"]["start"].toString(), today().addDays(1).toString("yyyy-MM-dd"));

    // The 10:00 flow of the VR room; the unavailable ones ignore taps.
    QWidget* vrBlock = view->findChild<QWidget*>("flowsRoom_room_vr");
    ASSERT_TRUE(vrBlock);
    RoomFlow* full = nullptr;
    RoomFlow* ten = nullptr;
    for (RoomFlow* tile : vrBlock->findChildren<RoomFlow*>()) {
        if (tile->flow()["starts_on"].toInt() == 630)
            full = tile;
        if (tile->flow()["starts_on"].toInt() == 600)
            ten = tile;
    }
    ASSERT_TRUE(full && ten);
    EXPECT_DOUBLE_EQ(ten->drawnOpacity(), 0.7);
    full->click();
    QTest::qWait(50);
    EXPECT_EQ(openWidget<DialogOrderAddOffers>(), nullptr);
    clearJournal();
    const QJsonValue tenId = ten->flow()["_id"];
    ten->click();
    DialogOrderAddOffers* wizard = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (wizard = openWidget<DialogOrderAddOffers>()) != nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->model()->roomOffers().size() == 4; }, 10000));
    EXPECT_EQ(wizard->model()->slotSelected()["_id"], ten->flow()["_id"]);
    EXPECT_EQ(flow::parisDate(wizard->model()->dateSelected()), today().addDays(1));
    EXPECT_EQ(requests(api("/rooms/offers")).size(), 1);
    // The picker marks the flow: that tile at full colour, the others faded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->findChildren<RoomFlow*>().isEmpty(); }, 10000));
    for (RoomFlow* tile : wizard->findChildren<RoomFlow*>())
        EXPECT_EQ(tile->isSelectedFlow(), tile->flow()["_id"] == ten->flow()["_id"]);

    // Two adults through the tiles, then validate: the wizard and the flows dialog close.
    auto* offers = wizard->findChild<RoomOffers*>();
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->tiles().size(), 4);
    for (int i = 0; i < 2; ++i)
        offers->tiles()[0]->findChild<QPushButton*>("offerPlus")->click();
    auto* right = wizard->findChild<QPushButton*>("offersRight");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !right->isHidden(); }, 10000));
    EXPECT_EQ(offers->tiles()[0]->findChild<QLabel*>("offerQuantity")->text(), "2");
    right->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]["players"].toInt(), 2);
    EXPECT_EQ(lines[0]["slot"], tenId);
}

TEST_F(OffersFlowsE2eTest, AFailedFlowsRequestOffersRetry)
{
    failNext("POST", api("/rooms/flows"), 500);
    PlanningFlowsView view(today());
    auto* pages = view.findChild<QStackedWidget*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.loader()->state() == flow::FlowsDayLoader::State::Failed; }, 10000));
    EXPECT_EQ(pages->currentWidget()->objectName(), "flowsFailed");
    view.findChild<QPushButton*>("flowsRetry")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.loader()->state() == flow::FlowsDayLoader::State::Loaded; }, 10000));
    EXPECT_EQ(pages->currentWidget()->objectName(), "flowsBlocks");
    EXPECT_EQ(requests(api("/rooms/flows")).size(), 2);

    // A day without any flow says so instead of loading for ever.
    roomsBox().put("list", QJsonArray{});
    PlanningFlowsView empty(today());
    auto* emptyPages = empty.findChild<QStackedWidget*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return empty.loader()->state() == flow::FlowsDayLoader::State::Loaded; }, 10000));
    EXPECT_EQ(emptyPages->currentWidget()->objectName(), "flowsNothing");
}

TEST_F(OffersFlowsE2eTest, PlanningModeMakesANewOrderAndARefusedPostKeepsTheCartAndTheRoute)
{
    ui.current = "/planning";
    const QJsonObject flow = flowAt("room_vr", today(), 600);
    auto fillCart = [&] {
        OffersWizardModel model(room("room_vr"), {}, {});
        testenv::run(model.selectSlot(flow));
        testenv::run(model.changeQuantity(model.roomOffers()[0].toObject(), u'+'));
        ASSERT_TRUE(model.validate());
    };

    // Refused lines: the order exists, but the cart keeps its line and the planning stays.
    fillCart();
    FailRule refuse;
    refuse.method = "POST";
    refuse.path = api("/orders/ord_*"); // the lines post of the new order, not its creation
    refuse.status = 200;
    refuse.body = QJsonObject{{"success", false}, {"error", "Plus de place"}};
    clearJournal();
    PlanningFlowsView view(today(), "planning");
    failNext(refuse);
    testenv::run(view.onWizardDone(true));
    EXPECT_EQ(requests(api("/orders/add")).size(), 1);
    EXPECT_EQ(cartLines().size(), 1);
    EXPECT_TRUE(ui.routes.isEmpty());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_TRUE(ui.banners.last().text.contains("Plus de place"));

    // Accepted: new order, lines posted, "/order".
    resetCart();
    fillCart();
    clearJournal();
    testenv::run(view.onWizardDone(true));
    EXPECT_EQ(requests(api("/orders/add")).size(), 1);
    const QString id = currentOrderId();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(requests(api("/orders/") + id + "/lines").size(), 1);
    EXPECT_EQ(ui.routes, QStringList{"/order"});
    EXPECT_TRUE(cartLines().isEmpty());
}

// Room, offer and tag names are text wherever the wizard shows them: the room's title, the offer tiles
// and their tooltips, the tags' chips and filter buttons. A name Qt would take for markup (an image from
// the disk in a tooltip) or for a shortcut mark ('&') shows as typed.
TEST_F(OffersFlowsE2eTest, NamesWithMarkupOrAmpersandsShowAsTyped)
{
    const QString roomName = u"<b>Salle</b> <img src=\"file:///etc/hostname\">"_s;
    const QString offerName = u"Adulte <b>VR</b> <img src=\"file:///etc/passwd\">"_s;
    const QString tagName = u"Nouveau & <i>promo</i>"_s;
    patch(u"rooms"_s, u"room_vr"_s, QJsonObject{{"name", roomName}, {"pos_display_name", roomName}});
    patch(u"products"_s, u"prd_offer_vr_adult"_s, QJsonObject{{"name", offerName}});
    patch(u"tags"_s, u"tag_new"_s, QJsonObject{{"name", tagName}});
    loadSeedLists({"rooms", "tags"});
    const QJsonObject flow = flowAt("room_vr", today(), 600);
    ASSERT_FALSE(flow.isEmpty());
    QWidget window;
    window.resize(1280, 800);
    window.show();
    auto* wizard = new DialogOrderAddOffers(room("room_vr"), flow, QJsonObject{{"_id", "prd_ticket_vr"}}, &window);
    wizard->open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* offers = wizard->findChild<RoomOffers*>();
            return offers && offers->tiles().size() == 4 && wizard->findChild<QWidget*>("tagFilter_tag_new");
        },
        10000));
    const QList<testenv::ShownText> texts = testenv::shownTexts(wizard);
    // Each name, and a piece of it that any form of it holds, however escaped.
    const struct
    {
        QString name;
        QString piece;
        QStringList places; // where it must at least be
    } names[] = {{roomName, u"etc/hostname"_s, {u"label offersRoomName"_s}},
                 {offerName, u"Adulte"_s, {u"label offerName"_s, u"tooltip offerName"_s}},
                 {tagName, u"promo"_s, {u"button tagFilter_tag_new"_s, u"label tagChip"_s}}};
    for (const auto& [name, piece, required] : names) {
        const QStringList places = testenv::placesShowingAsTyped(texts, name, piece);
        for (const QString& place : required)
            EXPECT_TRUE(places.contains(place)) << name.toStdString() << " not in " << place.toStdString() << ": "
                                                << places.join(u", "_s).toStdString();
    }
    wizard->close();
}
