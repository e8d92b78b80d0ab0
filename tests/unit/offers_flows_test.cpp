// The offers wizard's rules without a server (the lines of a selection, the estimate's amounts, the
// defaults a room gives, the step rules, the tag filter) and the flow tiles' texts and groupings.
#include "core/dates.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/flows/cart_to_new_order.h"
#include "domain/flows/flow.h"
#include "domain/flows/flows_day.h"
#include "domain/offers/offers_wizard_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QJsonObject offer(const char* id, const char* category, bool withSlot, QJsonArray tags = {})
{
    return QJsonObject{{"_id", id},
                       {"name", id},
                       {"customer_category", category},
                       {"room", "room_vr"},
                       {"tags", tags},
                       {"ticket_has_slot", withSlot},
                       {"default_price_amount_charged", 1500}};
}

const QJsonObject kFlow{{"_id", "flow-1"},
                        {"room", "room_vr"},
                        {"date", "2026-07-01T22:00:00.000Z"},
                        {"starts_on", 570}};

QJsonObject playersFlow(int remaining, int maximum)
{
    return QJsonObject{{"booking_groupby_method", "players"},
                       {"cache", QJsonObject{{"slotRemainingPlayers", remaining}, {"slotMaximumPlayers", maximum}}}};
}

} // namespace

TEST(OffersWizardRules, OfferLinesCarryTheFlowOnlyForTicketsWithSlotAndCountEveryPerson)
{
    const QJsonArray offers{offer("adult", "cc_adult", true), offer("pass", "cc_adult", false),
                            offer("child", "cc_child", true)};
    const QJsonObject attributes{{"attr_mode", "av_zombie"}};
    // "gone" is no longer listed (another flow's offer): its 4 persons still count, it makes no line;
    // an offer at 0 makes no line either.
    const auto built = OffersWizardModel::buildLines({{"adult", 2}, {"gone", 4}, {"pass", 3}, {"child", 0}}, offers,
                                                     kFlow, attributes, {});
    EXPECT_EQ(built.persons, 9);
    ASSERT_EQ(built.lines.size(), 2);
    const QJsonObject adult = built.lines[0].toObject();
    EXPECT_EQ(adult.keys(), (QStringList{"customer_category", "item_mode", "line_type", "product", "product_attributes",
                                         "quantity", "room", "slot", "slot_data"}));
    EXPECT_EQ(adult["product"], "adult");
    EXPECT_EQ(adult["slot"], "flow-1");
    EXPECT_EQ(adult["slot_data"], kFlow);
    EXPECT_EQ(adult["item_mode"], "ticket");
    EXPECT_EQ(adult["quantity"], 2);
    EXPECT_EQ(adult["product_attributes"],
              (QJsonArray{QJsonObject{{"attribute", "attr_mode"}, {"value", "av_zombie"}}}));
    const QJsonObject pass = built.lines[1].toObject();
    EXPECT_TRUE(pass["slot"].isNull());
    EXPECT_TRUE(pass["slot_data"].isNull());
    EXPECT_EQ(pass["product_attributes"], adult["product_attributes"]);
}

TEST(OffersWizardRules, LinkedProductsNeedAPriceAndAQuantity)
{
    const QJsonObject soda{{"_id", "prd_soda"},
                           {"type", "product"},
                           {"prices", QJsonArray{QJsonObject{{"_id", "prc_soda"}, {"amount_charged", 300}}}}};
    const QJsonObject free{{"_id", "prd_free"}, {"type", "product"}, {"prices", QJsonArray()}};
    const QJsonArray linked{
        QJsonObject{{"product", soda}, {"quantity", "2"}, {"pos_picked_up_later", true}},
        QJsonObject{{"product", free}, {"quantity", 5}},
        QJsonObject{{"product", soda}, {"quantity", 0}},
    };
    const auto built = OffersWizardModel::buildLines({}, {}, kFlow, {}, linked);
    EXPECT_EQ(built.persons, 0);
    ASSERT_EQ(built.lines.size(), 1);
    EXPECT_EQ(built.lines[0].toObject(), (QJsonObject{{"product", "prd_soda"},
                                                      {"type", "product"},
                                                      {"line_type", "product"},
                                                      {"amount_charged", 300},
                                                      {"price", "prc_soda"},
                                                      {"quantity", 2},
                                                      {"pos_picked_up_later", true}}));
}

TEST(OffersWizardRules, TheEstimatePricesEachLineFromTheFirstAnswerLineOfItsProduct)
{
    const QJsonArray lines{QJsonObject{{"product", "a"}, {"quantity", 2}}, QJsonObject{{"product", 7}, {"quantity", 1}},
                           QJsonObject{{"product", "c"}, {"quantity", 1}, {"amount_charged", 50}}};
    const QJsonObject answer{
        {"result",
         QJsonObject{
             {"cart", QJsonObject{{"amount_charged", 4000},
                                  {"lines", QJsonArray{QJsonObject{{"product", "7"}},
                                                       QJsonObject{{"product", "a"}, {"amount_charged", 3600}},
                                                       QJsonObject{{"product", "a"}, {"amount_charged", 1}}}}}}}}};
    const QJsonArray priced = OffersWizardModel::pricedLines(lines, answer);
    EXPECT_EQ(priced[0]["amount_charged"].toDouble(), 3600);
    EXPECT_TRUE(priced[0]["auto_amount"].toBool());
    EXPECT_EQ(priced[1]["amount_charged"].toDouble(), 0);  // a number matches its text; no amount gives 0
    EXPECT_EQ(priced[2]["amount_charged"].toDouble(), 50); // no answer line: kept
    EXPECT_FALSE(priced[2].toObject().contains("auto_amount"));
}

TEST(OffersWizardRules, ARoomGivesItsDefaultsAndItsSteps)
{
    TempStore store;
    attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "attr_mode"}, {"room", "room_arena"}}});
    attributeValuesBox().put(
        "list",
        QJsonArray{
            QJsonObject{{"_id", "av_a"}, {"attribute", "attr_mode"}, {"room", "room_arena"}, {"is_default", true}},
            QJsonObject{{"_id", "av_b"}, {"attribute", "attr_mode"}, {"room", "room_arena"}, {"is_default", true}},
            QJsonObject{{"_id", "av_c"}, {"attribute", "attr_x"}, {"room", "room_vr"}, {"is_default", true}}});
    productsBox().put("list", QJsonArray{QJsonObject{{"_id", "prd_soda"}, {"pos_pick_up_later_default_value", true}}});
    const QJsonObject arena{
        {"_id", "room_arena"},
        {"name", "Arena"},
        {"linked_products", QJsonArray{QJsonObject{{"product", "prd_soda"}}, QJsonObject{{"product", "prd_removed"}}}}};
    OffersWizardModel model(arena, {}, {});
    EXPECT_TRUE(model.roomHasAttributes());
    EXPECT_EQ(model.attributesSelected(), (QJsonObject{{"attr_mode", "av_b"}})); // the later default wins
    EXPECT_TRUE(model.hasLinkedProducts());
    ASSERT_EQ(model.linkedProductsSelected().size(), 1); // a product the catalogue lacks is skipped
    EXPECT_TRUE(model.linkedProductsSelected()[0]["pos_picked_up_later"].toBool());
    EXPECT_EQ(model.dateSelected(), store.clock().now());

    // Persons without a loaded offer count; with nothing to price no estimate runs and the total is 0.
    EXPECT_EQ(model.validateAction(), OffersWizardModel::ValidateAction::Hidden);
    testenv::run(model.changeQuantity(offer("adult", "cc_adult", true), u'+'));
    testenv::run(model.changeQuantity(offer("adult", "cc_adult", true), u'+'));
    EXPECT_EQ(model.totalOffersSelected(), 2);
    EXPECT_EQ(model.amountChargedEstimated(), 0);
    EXPECT_EQ(model.validateAction(), OffersWizardModel::ValidateAction::NextStep);
    EXPECT_FALSE(model.validate());
    EXPECT_EQ(model.step(), OffersWizardModel::Step::Options);
    EXPECT_EQ(model.validateAction(), OffersWizardModel::ValidateAction::Validate);
    model.previousStep();
    EXPECT_EQ(model.step(), OffersWizardModel::Step::Offer);

    // A second tap on the chosen value clears the attribute.
    testenv::run(model.tapAttributeValue(QJsonObject{{"_id", "av_a"}, {"attribute", "attr_mode"}}));
    EXPECT_EQ(model.attributesSelected(), (QJsonObject{{"attr_mode", "av_a"}}));
    testenv::run(model.tapAttributeValue(QJsonObject{{"_id", "av_a"}, {"attribute", "attr_mode"}}));
    EXPECT_TRUE(model.attributesSelected().isEmpty());

    // "-" stops at 0 and still estimates (nothing to price: 0, the control hides again).
    for (int i = 0; i < 3; ++i)
        testenv::run(model.changeQuantity(offer("adult", "cc_adult", true), u'-'));
    EXPECT_EQ(model.quantityOf("adult"), 0);
    EXPECT_EQ(model.totalOffersSelected(), 0);
    EXPECT_EQ(model.validateAction(), OffersWizardModel::ValidateAction::Hidden);
}

TEST(OffersWizardRules, AWizardOpenedOnAFlowStartsOnItsDayAndDaysMoveByCalendarDate)
{
    TempStore store;
    OffersWizardModel model(QJsonObject{{"_id", "room_vr"}}, kFlow, {});
    EXPECT_EQ(flow::parisDate(model.dateSelected()), QDate(2026, 7, 2));
    // Across the switch to summer time a day is 23 hours: the calendar date still moves by one.
    model.setDate(QDateTime(QDate(2026, 3, 28), QTime(12, 0), parisZone()));
    model.nextDay();
    EXPECT_EQ(flow::parisDate(model.dateSelected()), QDate(2026, 3, 29));
    model.nextDay();
    EXPECT_EQ(flow::parisDate(model.dateSelected()), QDate(2026, 3, 30));
    EXPECT_EQ(model.dateSelected().toTimeZone(parisZone()).time(), QTime(12, 0));
    model.previousDay();
    model.previousDay();
    EXPECT_EQ(flow::parisDate(model.dateSelected()), QDate(2026, 3, 28));
}

TEST(FlowTiles, StartTimesRatesAndGroups)
{
    struct Case
    {
        int startsOn;
        const char* text;
    };
    for (const Case& c : {Case{570, "09:30"}, Case{0, "00:00"}, Case{1439, "23:59"}, Case{600, "10:00"}})
        EXPECT_EQ(flow::startsOnText(QJsonObject{{"starts_on", c.startsOn}}), c.text) << c.startsOn;

    struct Rate
    {
        QJsonObject flow;
        Argb color;
        const char* what;
    };
    QJsonObject unavailable = playersFlow(40, 50);
    unavailable["cache"] = QJsonObject{{"isAvailable", false}, {"failedReason", "closing"}};
    for (const Rate& r :
         {Rate{playersFlow(5, 50), flow_colors::full, "5 of 50"},
          Rate{playersFlow(6, 50), flow_colors::filling, "6 of 50"},
          Rate{playersFlow(26, 50), flow_colors::open, "26 of 50"}, Rate{unavailable, flow_colors::full, "unavailable"},
          Rate{QJsonObject{{"starts_on", 600}}, flow_colors::full, "no cache"}})
        EXPECT_EQ(flow::getBackgroundColor(r.flow), r.color) << r.what;
    EXPECT_FALSE(flow::flowIsAvailable(QJsonObject{{"starts_on", 600}}));
    EXPECT_EQ(flow::unavailableReason(QJsonObject{{"starts_on", 600}}).key, "flow.failed_status.full");

    const QJsonArray flows{QJsonObject{{"_id", 1}, {"room", "a"}}, QJsonObject{{"_id", 2}, {"room", 7}},
                           QJsonObject{{"_id", 3}, {"room", "a"}}};
    const auto groups = flow::groupFlowsByRoom(flows);
    EXPECT_EQ(groups.keys(), (QStringList{"7", "a"}));
    EXPECT_EQ(groups["a"], (QJsonArray{flows[0], flows[2]}));
}

TEST(FlowTiles, OnlyRoomsWithBothFlagsAreAsked)
{
    TempStore store;
    roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "r1"}, {"use_offers", true}, {"use_dynamic_price", true}},
                                      QJsonObject{{"_id", "r2"}, {"use_offers", true}},
                                      QJsonObject{{"_id", "r3"}, {"use_dynamic_price", true}},
                                      QJsonObject{{"_id", "r4"}, {"use_offers", true}, {"use_dynamic_price", true}}});
    EXPECT_EQ(flow::offerRoomIds(flow::offerRooms()), "r1,r4");
    EXPECT_EQ(flow::offerRoomIds({}), "");
}

TEST(FlowTiles, TheImmediateOrderRouteFollowsTheAction)
{
    struct Case
    {
        QJsonValue setting;
        const char* route;
    };
    for (const Case& c : {Case{QJsonValue(), "/order"}, Case{"none", "/order"}, Case{"goto_dashboard", "/dashboard"},
                          Case{"goto_planning", "/planning"}, Case{"goto_payments", "/order-payments"},
                          Case{"create_order", "/order-create"}, Case{"unknown", "/order"}})
        EXPECT_EQ(routeAfterImmediateOrder(c.setting), c.route) << c.route;
}

TEST(OffersCart, TicketsOfTwoFlowsNeverMergeAndEachLineKeepsItsFlow)
{
    TempStore store;
    resetCart();
    const QJsonArray offers{offer("adult", "cc_adult", true)};
    QJsonObject other = kFlow;
    other["_id"] = "flow-2";
    for (const QJsonObject& f : {kFlow, other, kFlow}) {
        auto built = OffersWizardModel::buildLines({{"adult", 2}}, offers, f, {}, {});
        QJsonObject line = built.lines[0].toObject();
        line["players"] = 2;
        line["amount_charged"] = 3000;
        line["auto_amount"] = true;
        cartAddLine(line);
    }
    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]["slot"], "flow-1");
    EXPECT_EQ(lines[1]["slot"], "flow-2");
    EXPECT_EQ(lines[2]["slot"], "flow-1");
    for (const QJsonValue& l : lines)
        EXPECT_EQ(l["quantity"].toInt(), 2);
}
