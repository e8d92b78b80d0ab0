// The local cart: what the cart box holds and which events fire after each change, merging (and the
// lines that must never merge), the money of a line, and the preparation of the lists posted to the
// order.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the cart events in the order they are delivered.
class CartEvents
{
public:
    CartEvents()
    {
        m_subs.push_back(eventBus().subscribe<CartAddLine>([this](const CartAddLine&) { seen << "add"; }));
        m_subs.push_back(eventBus().subscribe<CartRemoveLine>([this](const CartRemoveLine&) { seen << "remove"; }));
        m_subs.push_back(
            eventBus().subscribe<CartDuplicateLine>([this](const CartDuplicateLine&) { seen << "duplicate"; }));
        m_subs.push_back(eventBus().subscribe<CartReset>([this](const CartReset&) { seen << "reset"; }));
    }
    QStringList delivered()
    {
        testenv::processEvents();
        return seen;
    }
    QStringList seen;

private:
    std::vector<Subscription> m_subs;
};

QJsonObject product(const QString& id, const QString& price, int quantity, double amount)
{
    return QJsonObject{{"line_type", "product"}, {"product", id},        {"type", "simple"},
                       {"price", price},         {"quantity", quantity}, {"amount_charged", amount}};
}

QJsonObject with(QJsonObject line, const QJsonObject& extra)
{
    for (auto it = extra.begin(); it != extra.end(); ++it)
        line.insert(it.key(), it.value());
    return line;
}

QJsonObject lineAt(int index) { return cartLines().at(index).toObject(); }

class CartTest : public ::testing::Test
{
protected:
    TempStore store;
};

} // namespace

TEST_F(CartTest, TheSamePlainProductTwiceIsOneLineThatKeepsItsFirstIdentifier)
{
    CartEvents events;
    const QString first = cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    // The box already holds the line when the event is heard.
    QJsonArray heard;
    auto sub = eventBus().subscribe<CartAddLine>([&heard](const CartAddLine&) { heard = cartLines(); });
    const QString second = cartAddLine(product("prd_soda", "prc_soda", 2, 500));

    EXPECT_EQ(second, first);
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(lineAt(0)["__uuid"].toString(), first);
    EXPECT_EQ(lineAt(0)["quantity"].toInt(), 3);
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 750);
    EXPECT_EQ(events.delivered(), (QStringList{"add", "add"}));
    EXPECT_EQ(heard, cartLines());
}

TEST_F(CartTest, OnlyPlainProductLinesOfTheSameProductPriceAndPickUpMerge)
{
    const QJsonObject plain = product("prd_latte", "prc_latte", 1, 420);
    const QJsonArray attributes{QJsonObject{{"attribute", "attr_milk"}, {"value", "av_milk_oat"}}};
    const QJsonObject offer{{"customer_category", "cc_adult"}, {"room", "room_lab"}, {"item_mode", "ticket"}};
    struct Case
    {
        const char* what;
        QJsonObject inCart;
        QJsonObject incoming;
        bool merges;
    };
    const Case cases[] = {
        {"plain into plain", plain, plain, true},
        {"a missing price equals a missing price", with(plain, {{"price", QJsonValue()}}),
         with(plain, {{"price", QJsonValue()}}), true},
        {"another price", plain, with(plain, {{"price", "prc_latte_large"}}), false},
        {"another product", plain, with(plain, {{"product", "prd_tea"}}), false},
        {"a tap never lands in a line with attribute choices", with(plain, {{"product_attributes", attributes}}), plain,
         false},
        {"a line with attribute choices never merges", plain, with(plain, {{"product_attributes", attributes}}), false},
        {"empty attribute choices count as none", with(plain, {{"product_attributes", QJsonArray()}}), plain, true},
        {"offer tickets of different slots stay apart", with(plain, with(offer, {{"slot", "lab-20261214-1000"}})),
         with(plain, with(offer, {{"slot", "lab-20261214-1100"}})), false},
        {"an offer ticket is not a plain product", plain, with(plain, offer), false},
        {"a plain product is not an offer ticket", with(plain, offer), plain, false},
        {"pick-up-later keeps its own units", with(plain, {{"pos_picked_up_later", true}}), plain, false},
        {"plain units stay out of a pick-up-later line", plain, with(plain, {{"pos_picked_up_later", true}}), false},
        {"two pick-up-later lines merge", with(plain, {{"pos_picked_up_later", true}}),
         with(plain, {{"pos_picked_up_later", true}}), true},
        {"a slot line never merges", plain, with(plain, {{"line_type", "slot"}}), false},
        {"nor into a package line", with(plain, {{"line_type", "package"}}), plain, false},
    };
    for (const Case& c : cases) {
        resetCart();
        const QString first = cartAddLine(c.inCart);
        const QString second = cartAddLine(c.incoming);
        EXPECT_EQ(cartLines().size(), c.merges ? 1 : 2) << c.what;
        EXPECT_EQ(second == first, c.merges) << c.what;
    }
    // The force flag always makes a new line.
    resetCart();
    cartAddLine(plain);
    cartAddLine(plain, true);
    EXPECT_EQ(cartLines().size(), 2);
}

TEST_F(CartTest, AmountsAreWholeCentsAndTheUnitIsTheRealQuotient)
{
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString given = cartAddLine(with(product("prd_cake", "prc_cake", 3, 1000), {{"__uuid", uuid}}));
    EXPECT_NE(given, uuid) << "a line that carried an identifier gets a new one";
    QJsonObject line = lineAt(0);
    EXPECT_EQ(line["__uuid"].toString(), given);
    EXPECT_EQ(given.size(), 36);
    EXPECT_DOUBLE_EQ(line["unit_amount_charged"].toDouble(), 1000.0 / 3.0);
    EXPECT_EQ(line["amount_charged"].toDouble(), 1000);

    // One more unit: 4 × 333.33… is 1333.33…, kept in whole cents.
    cartAddLine(product("prd_cake", "prc_cake", 1, 333));
    EXPECT_EQ(lineAt(0)["quantity"].toInt(), 4);
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 1333);
    EXPECT_DOUBLE_EQ(lineAt(0)["unit_amount_charged"].toDouble(), 1000.0 / 3.0);
}

TEST_F(CartTest, AnEstimatedLineAddsItsAmountWhenItMerges)
{
    // The server's estimate is kept as it came: no unit amount is made for it.
    cartAddLine(with(product("prd_juice", "prc_juice", 2, 700), {{"auto_amount", true}}));
    EXPECT_FALSE(lineAt(0).contains("unit_amount_charged"));
    cartAddLine(with(product("prd_juice", "prc_juice", 1, 350), {{"auto_amount", true}}));
    EXPECT_EQ(lineAt(0)["quantity"].toInt(), 3);
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 1050);

    // A plain tap landing in an estimated line (it has no unit amount) adds its amount as well.
    cartAddLine(product("prd_juice", "prc_juice", 1, 350));
    EXPECT_EQ(cartLines().size(), 1);
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 1400);

    // An estimated line landing in a priced one adds its own amount, not unit × quantity.
    resetCart();
    cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    cartAddLine(with(product("prd_soda", "prc_soda", 2, 480), {{"auto_amount", true}}));
    EXPECT_EQ(lineAt(0)["quantity"].toInt(), 3);
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 730);
}

TEST_F(CartTest, DuplicatingAddsNewLinesThenFiresOnce)
{
    const QString source = cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    CartEvents events;
    cartDuplicateLine(lineAt(0), 3);
    ASSERT_EQ(cartLines().size(), 4);
    QSet<QString> ids;
    for (const QJsonValue& line : cartLines())
        ids.insert(line["__uuid"].toString());
    EXPECT_EQ(ids.size(), 4);
    EXPECT_TRUE(ids.contains(source));
    EXPECT_EQ(events.delivered(), (QStringList{"add", "add", "add", "duplicate"}));

    events.seen.clear();
    cartDuplicateLine(lineAt(0), 0);
    EXPECT_EQ(cartLines().size(), 4);
    EXPECT_EQ(events.delivered(), QStringList{"duplicate"});
}

TEST_F(CartTest, QuantityChangesTouchOnlyTheirProductLine)
{
    cartAddLine(product("prd_beer", "prc_beer_25cl", 2, 800));
    cartAddLine(product("prd_beer", "prc_beer_50cl", 1, 700));
    cartAddLine(QJsonObject{{"line_type", "slot"}, {"room", "room_lab"}, {"quantity", 1}, {"amount_charged", 9000}});
    EXPECT_EQ(cartLines().size(), 3) << "two prices of one product stay apart";
    const QJsonArray before = cartLines();

    CartEvents events;
    cartIncreaseLineQuantity(lineAt(1));
    EXPECT_EQ(lineAt(1)["quantity"].toInt(), 2);
    EXPECT_EQ(lineAt(1)["amount_charged"].toDouble(), 1400);
    EXPECT_EQ(lineAt(0), before.at(0).toObject()) << "the other price's line is left alone";

    cartIncreaseLineQuantity(lineAt(0), 5);
    EXPECT_EQ(lineAt(0)["quantity"].toInt(), 5) << "a given quantity replaces, it does not add";
    EXPECT_EQ(lineAt(0)["amount_charged"].toDouble(), 2000);

    cartDecreaseLineQuantity(lineAt(1));
    cartDecreaseLineQuantity(lineAt(1));
    EXPECT_EQ(lineAt(1)["quantity"].toInt(), 1) << "never below 1";
    EXPECT_EQ(lineAt(1)["amount_charged"].toDouble(), 700);

    const QJsonObject slot = lineAt(2);
    cartIncreaseLineQuantity(slot);
    cartIncreaseLineQuantity(product("prd_gone", "prc_gone", 1, 100));
    EXPECT_EQ(lineAt(2), slot);
    EXPECT_EQ(events.delivered(), (QStringList{"add", "add", "add", "add", "add", "add"}));
}

TEST_F(CartTest, RemovingAndResetting)
{
    const QString soda = cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    cartAddLine(product("prd_juice", "prc_juice", 1, 350));
    CartEvents events;
    cartRemoveLine(soda);
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(lineAt(0)["product"].toString(), "prd_juice");
    cartRemoveLine("no-such-line");
    EXPECT_EQ(cartLines().size(), 1);
    resetCart();
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_EQ(events.delivered(), (QStringList{"remove", "remove"})) << "a reset fires nothing of its own";
}

TEST_F(CartTest, TheTotalSkipsLinesWithoutAmount)
{
    EXPECT_EQ(getCartAmountFormatted(), formatCurrency(0));
    cartBox().put("lines", QJsonArray{QJsonObject{{"amount_charged", 1000}}, QJsonObject{{"amount_charged", "250"}},
                                      QJsonObject{{"amount_charged", 0}}, QJsonObject{{"product", "prd_x"}}});
    EXPECT_EQ(cartAmount(), 1250);
    EXPECT_EQ(getCartAmountFormatted(), formatCurrency(12.5));
}

TEST_F(CartTest, PreparingSplitsTheCartAndWritesBackWhatWasSent)
{
    orderBox().put("id", "ord_1");
    cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    cartAddLine(QJsonObject{{"line_type", "slot"},
                            {"room", "room_lab"},
                            {"order", "ord_earlier"},
                            {"slot", "lab-1"},
                            {"slot_data", QJsonObject{{"slotId", "lab-1"}}},
                            {"quantity", 1},
                            {"amount_charged", 9000}});
    cartAddLine(QJsonObject{
        {"line_type", "package"},
        {"package", "prd_pkg"},
        {"quantity", 1},
        {"amount_charged", 12000},
        {"orderLines",
         QJsonArray{QJsonObject{{"package", "prd_pkg"}, {"package_item", "pki_a"}, {"product", "prd_cake"}},
                    QJsonObject{{"package", "prd_pkg"}, {"package_item", "pki_b"}, {"product", "prd_soda"}}}},
        {"slotLines", QJsonArray{QJsonObject{{"package", "prd_pkg"},
                                             {"package_item", "pki_room"},
                                             {"line_type", "slot"},
                                             {"slot", "lab-2"},
                                             {"slot_data", QJsonObject{{"slotId", "lab-2"}}}}}}});
    const QJsonArray cart = cartLines();
    int writes = 0;
    // Heard while the test's body lives: the box lives on with the fixture's store.
    const QObject listening;
    QObject::connect(&cartBox(), &Box::changed, &listening, [&writes] { ++writes; });

    const QJsonObject prepared = prepareCartLines(cart);
    const QJsonArray cartOut = prepared["cartLines"].toArray();
    const QJsonArray orderOut = prepared["orderLines"].toArray();
    const QJsonArray slotOut = prepared["slotLines"].toArray();
    ASSERT_EQ(cartOut.size(), 1);
    ASSERT_EQ(orderOut.size(), 2);
    ASSERT_EQ(slotOut.size(), 2);

    const QJsonObject productOut = cartOut.at(0).toObject();
    for (const char* dropped : {"amount_charged", "unit_amount_charged", "__uuid", "line_type"})
        EXPECT_FALSE(productOut.contains(dropped)) << dropped;
    EXPECT_EQ(productOut["order"].toString(), "ord_1");
    EXPECT_EQ(slotOut.at(0)["slot"].toString(), "lab-1") << "the top-level slot line goes first";
    EXPECT_EQ(slotOut.at(0)["order"].toString(), "ord_earlier") << "a slot line keeps the order it was built for";
    EXPECT_FALSE(slotOut.at(0).toObject().contains("slot_data"));
    EXPECT_FALSE(slotOut.at(0).toObject().contains("group_uuid"));

    // The package's three sub-lines share one group and one package uuid; the product has its own group.
    const QString group = orderOut.at(0)["group_uuid"].toString();
    const QString package = orderOut.at(0)["package_uuid"].toString();
    EXPECT_FALSE(group.isEmpty());
    EXPECT_FALSE(package.isEmpty());
    EXPECT_NE(group, package);
    for (const QJsonValue& sub : {orderOut.at(1), slotOut.at(1)}) {
        EXPECT_EQ(sub["group_uuid"].toString(), group);
        EXPECT_EQ(sub["package_uuid"].toString(), package);
        EXPECT_EQ(sub["order"].toString(), "ord_1");
    }
    EXPECT_EQ(slotOut.at(1)["package_item"].toString(), "pki_room") << "sub-lines keep their own keys";
    EXPECT_NE(productOut["group_uuid"].toString(), group);

    // Written back into the cart in one write, under the same identifiers.
    EXPECT_EQ(writes, 1);
    const QJsonArray after = cartLines();
    ASSERT_EQ(after.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after.at(i)["__uuid"], cart.at(i)["__uuid"]);
    EXPECT_EQ(after.at(0)["order"].toString(), "ord_1");
    EXPECT_EQ(after.at(0)["amount_charged"].toDouble(), 250) << "the cart keeps its own keys";
    EXPECT_EQ(after.at(2)["orderLines"][1]["group_uuid"].toString(), group);
    EXPECT_EQ(after.at(2)["slotLines"][0]["package_uuid"].toString(), package);

    // Preparing the same lines again (a hand-over tried again after an answer that never came) keeps
    // their ids, by which the order may already hold them; the validated lines carry them too, so lines
    // put back into the cart after a failure keep them as well.
    const QJsonObject again = prepareCartLines(cartLines());
    EXPECT_EQ(again["cartLines"][0]["group_uuid"], productOut["group_uuid"]);
    EXPECT_EQ(again["orderLines"][0]["group_uuid"].toString(), group);
    EXPECT_EQ(again["orderLines"][0]["package_uuid"].toString(), package);
    const QJsonObject fromValidated = prepareCartLines(prepared["validatedLines"].toArray());
    EXPECT_EQ(fromValidated["cartLines"][0]["group_uuid"], productOut["group_uuid"]);
    EXPECT_FALSE(again["cartLines"][0].toObject().contains("__group_uuid")) << "the cart's own key is not posted";
    // The same product added after that is not merged into the line handed over: it gets its own id.
    cartAddLine(product("prd_soda", "prc_soda", 1, 250));
    ASSERT_EQ(cartLines().size(), 4);
    const QJsonArray both = prepareCartLines(cartLines())["cartLines"].toArray();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0]["group_uuid"], productOut["group_uuid"]);
    EXPECT_NE(both[1]["group_uuid"], productOut["group_uuid"]);
}

TEST_F(CartTest, TheHandOverFlagAllowsOneAtATime)
{
    CartHandOverState& state = CartHandOverState::instance();
    QSignalSpy changes(&state, &CartHandOverState::runningChanged);
    EXPECT_FALSE(isCartHandOverRunning());
    EXPECT_TRUE(state.begin());
    EXPECT_FALSE(state.begin()) << "a second hand-over is refused while one runs";
    EXPECT_TRUE(isCartHandOverRunning());
    state.end();
    EXPECT_FALSE(isCartHandOverRunning());
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
}
