// Display lines of an order: grouping, joining, annotations and print flags; the ticket replay and the
// status names. Small orders over a small catalogue.
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_lines.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject product(const char* id, bool printable = false)
{
    return QJsonObject{{"_id", id}, {"name", QString::fromLatin1(id).toUpper()}, {"pos_is_printable", printable}};
}

// A raw line: id, group, amount in cents, product id; more keys added by the caller.
QJsonObject line(const char* id, const char* group, qint64 amount, const char* productId, QJsonObject more = {})
{
    QJsonObject l{{"_id", id},
                  {"amount_charged", amount},
                  {"unit_amount_charged", amount},
                  {"quantity", 1},
                  {"product", product(productId)}};
    if (group)
        l.insert("group_uuid", group);
    for (auto it = more.begin(); it != more.end(); ++it)
        l.insert(it.key(), it.value());
    return l;
}

QStringList ids(const QJsonValue& lines)
{
    QStringList out;
    for (const QJsonValue& l : lines.toArray())
        out << l["_id"].toString();
    return out;
}

class OrderLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list", QJsonArray{product("burger", true), product("fries"), product("ticket"),
                                             product("pack"), product("soda")});
        attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "a_cook"}, {"name", "Cooking"}},
                                               QJsonObject{{"_id", "a_top"}, {"name", "Toppings"}},
                                               QJsonObject{{"_id", "a_lang"}, {"name", "Language"}}});
        attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "v_medium"}, {"name", "Medium"}},
                                                    QJsonObject{{"_id", "v_bacon"}, {"name", "Bacon"}},
                                                    QJsonObject{{"_id", "v_egg"}, {"name", "Egg"}},
                                                    QJsonObject{{"_id", "v_en"}, {"name", "English"}}});
        customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adult"}}});
    }

    static QJsonObject parse(const QJsonArray& raw, QJsonObject order = {{"_id", "o1"}})
    {
        return parseOrderLines(order, raw);
    }

    TempStore store;
};

} // namespace

TEST_F(OrderLinesTest, LinesWithoutGroupArePlainAndSubLinesAreLeftOut)
{
    const QJsonArray raw{line("l1", nullptr, 500, "soda"), line("l2", nullptr, 300, "soda", {{"origin", "sub"}}),
                         line("l3", nullptr, 200, "unknown"), line("l1", nullptr, 999, "soda")};
    const QJsonObject order = parse(raw);
    EXPECT_EQ(ids(order["lines"]), (QStringList{"l1", "l3"})); // first "l1" kept, the sub-line left out
    const QJsonObject first = order["lines"][0].toObject();
    EXPECT_FALSE(first.contains("is_master_product"));
    EXPECT_EQ(first["amount_charged"], QJsonValue(500));
    EXPECT_EQ(first["customer_category_title"], QJsonValue("")); // annotated
    EXPECT_EQ(first["room_attributes"], QJsonValue(QJsonArray()));
}

TEST_F(OrderLinesTest, AGroupOfOneIsAPlainLineWithItsOwnProduct)
{
    const QJsonObject order = parse({line("l1", "g1", 500, "soda")});
    ASSERT_EQ(order["lines"].toArray().size(), 1);
    const QJsonObject l = order["lines"][0].toObject();
    EXPECT_FALSE(l.contains("is_master_product"));
    EXPECT_FALSE(l.contains("price_formatted"));
    EXPECT_EQ(l["product"], QJsonValue(product("soda"))); // the line's map, not the catalogue's
}

TEST_F(OrderLinesTest, GroupsOfProductLines)
{
    struct Case
    {
        const char* what;
        QJsonArray raw;
        QStringList displayIds;
        QJsonValue amount;          // of the first display line
        QStringList subLineIds;     // of the first display line
        QJsonValue quantity;        // of the first display line
        QStringList priceFormatted; // lines (in sub_lines) that carry "price_formatted"
    } cases[] = {
        {"master then two supplements",
         {line("m", "g", 1000, "burger"), line("s1", "g", 300, "fries", {{"origin_uuid", "m"}}),
          line("s2", "g", 0, "fries", {{"origin_uuid", "m"}})},
         {"m"},
         1300,
         {"m", "s1", "s2"},
         1,
         {"s1"}},
        {"a supplement before its master opens the group",
         {line("s1", "g", 300, "fries", {{"origin_uuid", "m"}, {"quantity", 3}, {"price", "p_sub"}}),
          line("m", "g", 1000, "burger")},
         {"s1"},
         1300,
         {"m"}, // the opening sub-line is not listed under itself
         3,
         {}},
        {"a first line unknown to the catalogue is dropped; the next opens the group",
         {line("x", "g", 700, "unknown"), line("m", "g", 1000, "burger"), line("s1", "g", 250, "fries")},
         {"m"},
         1250,
         {"m", "s1"},
         1,
         {}},
        {"a sales price mode is shown even at 0",
         {line("m", "g", 1000, "burger"),
          line("s1", "g", 0, "fries",
               {{"origin_uuid", "m"}, {"price", QJsonObject{{"mode", "sales"}, {"amount_charged", 150}}}})},
         {"m"},
         1000,
         {"m", "s1"},
         1,
         {"s1"}},
    };
    for (const Case& c : cases) {
        const QJsonObject order = parse(c.raw);
        EXPECT_EQ(ids(order["lines"]), c.displayIds) << c.what;
        const QJsonObject group = order["lines"][0].toObject();
        EXPECT_EQ(group["is_master_product"], QJsonValue(true)) << c.what;
        EXPECT_EQ(group["amount_charged"], c.amount) << c.what;
        EXPECT_EQ(group["amount_charged_formatted"], QJsonValue(formatCents(c.amount.toInteger()))) << c.what;
        EXPECT_EQ(group["quantity"], c.quantity) << c.what;
        EXPECT_EQ(ids(group["sub_lines"]), c.subLineIds) << c.what;
        QStringList withPrice;
        for (const QJsonValue& sub : group["sub_lines"].toArray())
            if (sub.toObject().contains("price_formatted"))
                withPrice << sub["_id"].toString();
        EXPECT_EQ(withPrice, c.priceFormatted) << c.what;
        // The catalogue's map (the burger is printable there), not the line's own.
        EXPECT_EQ(group["product"], QJsonValue(c.displayIds[0] == "s1" ? product("fries") : product("burger", true)))
            << c.what;
    }
}

TEST_F(OrderLinesTest, ASubLineBeforeItsMasterGivesItsPriceToTheGroup)
{
    const QJsonObject order = parse(
        {line("s1", "g", 300, "fries", {{"origin_uuid", "m"}, {"price", "p_sub"}}), line("m", "g", 1000, "burger")});
    const QJsonObject group = order["lines"][0].toObject();
    EXPECT_EQ(group["price"], QJsonValue("p_sub"));
    EXPECT_EQ(group["_id"], QJsonValue("s1"));
    EXPECT_EQ(group["first_line_id"], QJsonValue("s1"));
    EXPECT_EQ(group["origin_uuid"], QJsonValue("m"));
}

// A group line's first line without an "_id" leaves "_id" and "first_line_id" out of the group line;
// every other key still holds its own value, for each kind of group line.
TEST_F(OrderLinesTest, AGroupLineOfAFirstLineWithoutIdLacksItsIdsAndKeepsTheRest)
{
    auto withoutId = [](QJsonObject l) {
        l.remove("_id");
        return l;
    };
    const QJsonObject booking{{"_id", "b1"}, {"start", "2026-07-14T18:05:00.000Z"}, {"room_players", 2}};
    struct Case
    {
        const char* what;
        QJsonArray raw;
        QJsonObject expected; // keys of the group line besides "sub_lines" and "line_ids"
    } cases[] = {
        {"a product group",
         {withoutId(line("m", "g", 1000, "burger", {{"pos_is_printed", true}})), line("s1", "g", 300, "fries")},
         {{"group_uuid", "g"},
          {"origin_uuid", QJsonValue()},
          {"origin", "main"},
          {"amount_charged", 1300},
          {"unit_amount_charged", 1300},
          {"amount_charged_formatted", formatCents(1300)},
          {"unit_amount_charged_formatted", formatCents(1300)},
          {"pos_is_printed", true},
          {"pos_waiting_preparation", false},
          {"pos_picked_up_later", false},
          {"slotData", QJsonValue()},
          {"is_master_product", true},
          {"quantity", 1},
          {"product_type", QJsonValue()},
          {"product_attributes", QJsonArray()},
          {"product_attributes_title", ""},
          {"product", product("burger", true)},
          {"price", ""}}},
        {"a booking group",
         {withoutId(line("b", "g", 2000, "ticket", {{"booking", booking}, {"product_type", "ticket"}})),
          line("b2", "g", 500, "ticket", {{"booking", booking}})},
         {{"group_uuid", "g"},
          {"origin_uuid", QJsonValue()},
          {"origin", "main"},
          {"amount_charged", 2500},
          {"unit_amount_charged", 2500},
          {"amount_charged_formatted", formatCents(2500)},
          {"unit_amount_charged_formatted", formatCents(2500)},
          {"pos_is_printed", false},
          {"pos_waiting_preparation", false},
          {"pos_picked_up_later", false},
          {"slotData", QJsonValue()},
          {"quantity", 1},
          {"product_type", "ticket"},
          {"room_attributes", QJsonArray()},
          {"customer_categories", QJsonArray()},
          {"room_attributes_title", ""},
          {"customer_category_title", ""},
          {"booking_description", QString::fromUtf8("Tue, Jul 14 8:05\u202fPM - 2 players")},
          {"booking", booking},
          {"room", ""},
          {"product", product("ticket")},
          {"slot", ""},
          {"price", ""}}},
        {"a package",
         {withoutId(line("k", "g", 2000, "ticket", {{"package", "pack"}, {"package_uuid", "pu"}})),
          line("k2", "g", 700, "soda", {{"package", "pack"}, {"package_uuid", "pu"}})},
         {{"group_uuid", "g"},
          {"origin_uuid", QJsonValue()},
          {"origin", "main"},
          {"amount_charged", 2700},
          {"unit_amount_charged", 2700},
          {"amount_charged_formatted", formatCents(2700)},
          {"unit_amount_charged_formatted", formatCents(2700)},
          {"pos_is_printed", false},
          {"pos_waiting_preparation", false},
          {"pos_picked_up_later", false},
          {"slotData", QJsonValue()},
          {"is_package", true},
          {"packageData", product("pack")},
          {"package", "pack"},
          {"package_uuid", "pu"},
          {"quantity", 1},
          {"product_type", ""}}},
    };
    for (const Case& c : cases) {
        const QJsonArray lines = parse(c.raw)["lines"].toArray();
        ASSERT_EQ(lines.size(), 1) << c.what;
        QJsonObject group = lines[0].toObject();
        group.remove("sub_lines");
        group.remove("line_ids");
        EXPECT_EQ(group, c.expected) << c.what << ": " << QJsonDocument(group).toJson().toStdString();
    }
}

TEST_F(OrderLinesTest, ABookingLedGroupTakesItsProductLinesAsSubLines)
{
    const QJsonObject booking{{"_id", "b1"},
                              {"start", "2026-07-14T18:05:00.000Z"},
                              {"room_players", 4},
                              {"room_attributes", QJsonArray{QJsonObject{{"attribute", "a_lang"}, {"value", "v_en"}}}}};
    const QJsonArray raw{
        line("b_adult", "g", 10000, "ticket",
             {{"booking", booking}, {"price", QJsonObject{{"customer_category", "cc_adult"}}}, {"quantity", 4}}),
        line("b_child", "g", 3000, "ticket", {{"booking", booking}}),
        line("drink", "g", 500, "soda"),
    };
    const QJsonObject order = parse(raw);
    ASSERT_EQ(ids(order["lines"]), QStringList{"b_adult"});
    const QJsonObject group = order["lines"][0].toObject();
    EXPECT_FALSE(group.contains("is_master_product"));
    EXPECT_EQ(group["quantity"], QJsonValue(1));
    EXPECT_EQ(group["amount_charged"], QJsonValue(13500));
    EXPECT_EQ(ids(group["sub_lines"]), (QStringList{"b_adult", "b_child", "drink"}));
    EXPECT_EQ(group["customer_category_title"], QJsonValue("4 Adult"));
    EXPECT_EQ(group["room_attributes_title"], QJsonValue("Language : English"));
    // 20:05 in Paris, English catalogue loaded by the tests.
    EXPECT_EQ(group["booking_description"], QJsonValue(QString::fromUtf8("Tue, Jul 14 8:05\u202fPM - 4 players")));
}

TEST_F(OrderLinesTest, PackageLines)
{
    const QJsonObject booking{{"_id", "b1"}};
    const QJsonArray raw{
        line("k1", "g", 2000, "ticket",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"product_type", "ticket"}, {"booking", booking}}),
        line("k2", "g", 1000, "ticket",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"product_type", "ticket"}, {"booking", booking}}),
        line("k3", "g", 400, "fries",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"product_type", "attributes"}, {"booking", booking}}),
        line("k4", "g", 400, "fries",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"product_type", "attributes"}, {"booking", booking}}),
        line("k5", "g", 900, "soda", {{"package", "pack"}, {"package_uuid", "pu1"}, {"take_into_total_amount", false}}),
        // Another group, same sold package: joins through "package_uuid".
        line("k6", "h", 100, "soda",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"origin_uuid", "k1"}, {"product_type", "sales"}}),
        line("k7", "h", 100, "soda",
             {{"package", "pack"}, {"package_uuid", "pu1"}, {"origin_uuid", "k1"}, {"product_type", "other"}}),
    };
    const QJsonObject order = parse(raw);
    ASSERT_EQ(ids(order["lines"]), QStringList{"k1"});
    const QJsonObject pack = order["lines"][0].toObject();
    EXPECT_EQ(pack["is_package"], QJsonValue(true));
    EXPECT_EQ(pack["packageData"], QJsonValue(product("pack")));
    // k5 is not counted; k7 is counted though not listed.
    EXPECT_EQ(pack["amount_charged"], QJsonValue(2000 + 1000 + 400 + 400 + 100 + 100));
    EXPECT_EQ(pack["unit_amount_charged"], pack["amount_charged"]);
    EXPECT_EQ(pack["amount_charged_formatted"], QJsonValue(formatCents(4000)));
    EXPECT_EQ(pack["unit_amount_charged_formatted"], QJsonValue(formatCents(4000)));
    // One ticket line per booking; every "attributes" line.
    EXPECT_EQ(ids(pack["sub_lines"]), (QStringList{"k1", "k3", "k4", "k5", "k6"}));

    const QJsonObject alone = parse({line("k1", "g", 2000, "ticket", {{"package", "pack"}})})["lines"][0].toObject();
    EXPECT_EQ(alone["is_package"], QJsonValue(true));
    EXPECT_FALSE(alone.contains("unit_amount_charged_formatted"));
}

// Lines without the package in its group join it as product lines do; each kind of line counts
// on the sums the others left.
TEST_F(OrderLinesTest, APackageSumsThePackageAndProductLinesOfItsGroupInTurn)
{
    const QJsonArray raw{
        line("k1", "g", 2000, "ticket", {{"package", "pack"}, {"product_type", "ticket"}}),
        line("p1", "g", 300, "fries"),
        line("k2", "g", 1000, "soda", {{"package", "pack"}, {"product_type", "attributes"}}),
        line("p2", "g", 50, "soda"),
        line("k3", "g", 200, "soda", {{"package", "pack"}, {"product_type", "attributes"}}),
    };
    const QJsonObject pack = parse(raw)["lines"][0].toObject();
    ASSERT_EQ(pack["is_package"], QJsonValue(true));
    EXPECT_EQ(pack["amount_charged"], QJsonValue(3550));
    EXPECT_EQ(pack["unit_amount_charged"], QJsonValue(3550));
    EXPECT_EQ(pack["amount_charged_formatted"], QJsonValue(formatCents(3550)));
    EXPECT_EQ(pack["unit_amount_charged_formatted"], QJsonValue(formatCents(3550)));
    EXPECT_EQ(ids(pack["sub_lines"]), (QStringList{"k1", "p1", "k2", "p2", "k3"}));
}

TEST_F(OrderLinesTest, PrintFlags)
{
    struct Case
    {
        const char* what;
        QJsonArray raw;
        bool notPrinted;
        bool waiting; // false: the key is missing
    } cases[] = {
        {"nothing printable", {line("l1", nullptr, 100, "soda")}, false, false},
        {"a printable line not printed",
         {line("l1", nullptr, 100, "burger", {{"product", product("burger", true)}})},
         true,
         false},
        {"printed and waiting",
         {line("l1", nullptr, 100, "burger",
               {{"product", product("burger", true)}, {"pos_is_printed", true}, {"pos_waiting_preparation", true}})},
         false,
         true},
        // The catalogue says printable though the line's own product map does not.
        {"a group opened by a printable catalogue product",
         {line("m", "g", 100, "burger"), line("s", "g", 1, "soda")},
         true,
         false},
        {"a dropped line counts by its own product map",
         {line("x", nullptr, 100, "unknown", {{"product", product("unknown", true)}})},
         true,
         false},
    };
    for (const Case& c : cases) {
        const QJsonObject order = parse(c.raw);
        EXPECT_EQ(order["atLeastOneNotPrint"], QJsonValue(c.notPrinted)) << c.what;
        if (c.waiting)
            EXPECT_EQ(order["atLeastOneWaitingPreparation"], QJsonValue(true)) << c.what;
        else
            EXPECT_FALSE(order.contains("atLeastOneWaitingPreparation")) << c.what;
    }
}

TEST_F(OrderLinesTest, Annotations)
{
    const QJsonObject raw = line(
        "l1", nullptr, 100, "burger",
        {{"quantity", 2},
         {"product_attributes", QJsonArray{QJsonObject{{"attribute", "a_top"}, {"value", "v_bacon"}},
                                           QJsonObject{{"attribute", "a_cook"}, {"value", "v_medium"}},
                                           QJsonObject{{"attribute", "a_top"}, {"value", "v_egg"}},
                                           QJsonObject{{"attribute", "a_gone"}, {"value", "v_egg"}},
                                           QJsonObject{{"attribute", "a_top"}, {"value", "by hand"}}}},
         {"price",
          QJsonObject{{"customer_category", "cc_adult"}, {"attribute", "a_cook"}, {"attribute_value", "v_medium"}}}});
    const QJsonObject l = annotateOrderLine(raw);
    EXPECT_EQ(l["product_attributes_title"], QJsonValue("Toppings : Bacon, Egg, by hand,  Cooking : Medium"));
    EXPECT_EQ(l["customer_category_title"], QJsonValue("2 Adult"));
    EXPECT_EQ(l["attribute_name"], QJsonValue("Cooking"));
    EXPECT_EQ(l["attribute_value_name"], QJsonValue("Medium"));

    // A sub-line reads its own keys and gets no attribute titles.
    QJsonObject sub = raw;
    sub.insert("origin_uuid", "m");
    sub.insert("customer_category", "nobody");
    sub.insert("attribute", "a_top");
    sub.insert("attribute_value", "v_egg");
    const QJsonObject s = annotateOrderLine(sub);
    EXPECT_EQ(s["product_attributes_title"], QJsonValue(""));
    EXPECT_EQ(s["customer_category_title"], QJsonValue("2 "));
    EXPECT_EQ(s["attribute_name"], QJsonValue("Toppings"));
    EXPECT_EQ(s["attribute_value_name"], QJsonValue("Egg"));
}

// Titles are worked out once per set of entries within a parse: lines whose entries differ in
// order, attribute, value or the value's type each keep their own title, those that repeat an
// earlier line's entries get the same one, and every title reads as the line annotated alone.
TEST_F(OrderLinesTest, EachLineOfAParseGetsTheTitleOfItsOwnAttributes)
{
    auto entry = [](const char* attribute, const QJsonValue& value) {
        return QJsonObject{{"attribute", attribute}, {"value", value}};
    };
    const struct
    {
        QJsonArray entries;
        const char* title;
    } cases[] = {
        {{entry("a_top", "v_bacon"), entry("a_cook", "v_medium")}, "Toppings : Bacon,  Cooking : Medium"},
        {{entry("a_cook", "v_medium"), entry("a_top", "v_bacon")}, "Cooking : Medium,  Toppings : Bacon"},
        {{entry("a_top", "v_bacon"), entry("a_cook", "v_medium")}, "Toppings : Bacon,  Cooking : Medium"},
        {{entry("a_top", "v_egg")}, "Toppings : Egg"},
        {{entry("a_top", "v_egg"), entry("a_top", "v_bacon")}, "Toppings : Egg, Bacon"},
        {{entry("a_lang", "v_egg")}, "Language : Egg"},
        {{entry("a_top", "12")}, "Toppings : 12"},
        {{entry("a_top", 12)}, "Toppings : "},
        {{entry("a_gone", "v_egg")}, ""},
        {{}, ""},
        {{entry("a_top", "v_egg")}, "Toppings : Egg"},
    };
    QJsonArray raw;
    for (const auto& c : cases) {
        const QByteArray id = "l" + QByteArray::number(raw.size());
        raw.append(line(id.constData(), nullptr, 100, "burger", {{"product_attributes", c.entries}}));
    }
    const QJsonArray lines = parse(raw)["lines"].toArray();
    ASSERT_EQ(lines.size(), raw.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonValue title = lines[i]["product_attributes_title"];
        EXPECT_EQ(title, QJsonValue(QString::fromUtf8(cases[i].title))) << "line " << i;
        EXPECT_EQ(title, annotateOrderLine(raw[i].toObject())["product_attributes_title"]) << "line " << i;
    }
}

TEST_F(OrderLinesTest, TicketReplay)
{
    orderBox().put("tickets", QJsonArray{QJsonObject{{"_id", "A"}, {"n", 1}}, QJsonObject{{"_id", "B"}, {"n", 2}},
                                         QJsonObject{{"_id", "C"}, {"n", 3}}});
    auto event = [](const char* lineId, const char* kind, const char* ticket) {
        return QJsonObject{{"line", lineId}, {"event", kind}, {"event_result_id", ticket}};
    };
    const QJsonArray events{event("l1", "ticket_add", "A"),      event("l1", "ticket_add", "B"),
                            event("l1", "ticket_remove", "A"),   event("l2", "ticket_add", "C"),
                            event("l1", "giftVoucher_add", "C"), event("l1", "ticket_add", "A"),
                            event("l1", "ticket_add", "B"),      event("l2", "ticket_remove", "B")};
    EXPECT_EQ(ids(getTickets(events, "l1")), (QStringList{"B", "A"}));
    EXPECT_EQ(getTotalTickets(events, "l1"), 2);
    EXPECT_EQ(ids(getTickets(events, "l2")), QStringList{"C"});
    EXPECT_TRUE(getTickets(events, QJsonValue::Null).isEmpty());
    EXPECT_EQ(getTotalTickets(QJsonArray(), "l1"), 0);
    EXPECT_EQ(getTotalTickets(QJsonValue::Null, "l1"), 0);

    orderBox().remove("tickets");
    EXPECT_TRUE(getTickets(events, "l1").isEmpty());
}

TEST_F(OrderLinesTest, StatusTexts)
{
    struct Case
    {
        const char* status;
        const char* text;
    } cases[] = {{"on-hold", "On hold"},
                 {"pending", "Pending"},
                 {"completed", "Completed"},
                 {"cancelled", "Cancelled"},
                 {"mystery", "order.status.mystery"}};
    for (const Case& c : cases)
        EXPECT_EQ(getOrderStatusTranslated(c.status), QString(c.text)) << c.status;
}

TEST_F(OrderLinesTest, TheProductIndexFollowsItsBox)
{
    productsBox().put(
        "list", QJsonArray{product("p1"), QJsonObject{{"_id", "p1"}, {"name", "later"}}, QJsonObject{{"_id", 7}}});
    EXPECT_EQ(getProduct("p1")["name"], QJsonValue("later")); // the last match, as a walk gives
    EXPECT_EQ(getProduct(7), QJsonValue(QJsonObject{{"_id", 7}}));
    EXPECT_TRUE(getProduct("7").isNull());
    productsBox().put("list", QJsonArray{product("p2")});
    EXPECT_TRUE(getProduct("p1").isNull());
    EXPECT_EQ(getProduct("p2"), QJsonValue(product("p2")));
}

TEST_F(OrderLinesTest, AFetchAnswerSplitsDiscountLinesAndKeepsTheTotals)
{
    const QJsonObject answer{
        {"order", QJsonObject{{"_id", "o1"},
                              {"lines", QJsonArray{line("l1", nullptr, 500, "soda"),
                                                   line("d1", nullptr, -100, "soda", {{"discount_line", "l1"}})}}}},
        {"leftToPay", 400},
        {"leftToPayFormatted", "4,00 €"},
        {"tickets", QJsonArray{QJsonObject{{"_id", "t1"}}}}};
    const std::optional<QJsonObject> stored = orderFromFetchAnswer(answer, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(ids((*stored)["lines"]), QStringList{"l1"});
    EXPECT_EQ(ids((*stored)["lines_discount"]), QStringList{"d1"});
    EXPECT_EQ((*stored)["leftToPay"], QJsonValue(400));
    EXPECT_EQ((*stored)["link_orders"], QJsonValue(QJsonArray()));
    EXPECT_FALSE(stored->contains("tickets"));

    const std::optional<QJsonObject> shown = orderFromFetchAnswer(answer, true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(ids((*shown)["tickets"]), QStringList{"t1"});
    EXPECT_EQ((*shown)["invoices"], QJsonValue(QJsonArray()));

    EXPECT_FALSE(orderFromFetchAnswer(QJsonObject{{"success", true}}, false));
    EXPECT_FALSE(orderFromFetchAnswer(QJsonValue::Null, false));
}
