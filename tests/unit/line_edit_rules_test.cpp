// Editing lines already on the order, without widgets: the large editor's start values and body, the
// phone sheet's quantity-mode answers, the players of a booking and a room's defaults, and the line
// found again after a change.
#include "core/store/hive_helper.h"
#include "domain/product/line_edit.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject choice(const char* attribute, const char* value)
{
    return QJsonObject{{"attribute", attribute}, {"value", value}};
}

class LineEditRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list", QJsonArray{QJsonObject{{"_id", "p_menu"}, {"name", "Menu"}}});
        attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "a_size"}, {"product", "p_menu"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "v_m"}, {"attribute", "a_size"}, {"product", "p_menu"}},
                QJsonObject{{"_id", "v_l"}, {"attribute", "a_size"}, {"product", "p_menu"}, {"is_default", true}}});
    }
    TempStore store;
};

TEST_F(LineEditRulesTest, EditorStartsFromTheLine)
{
    const QJsonObject line{{"_id", "l1"},
                           {"quantity", 4},
                           {"price", QJsonObject{{"_id", "pr_2"}}},
                           {"product", QJsonObject{{"_id", "p_menu"}}},
                           {"pos_picked_up_later", true}};
    // Without values of its own the line starts with the product's defaults...
    EditLineProductModel bare(line);
    EXPECT_EQ(bare.attributesSelected(), QJsonArray{choice("a_size", "v_l")});
    EXPECT_EQ(bare.quantity(), 4);
    EXPECT_TRUE(bare.productHasAttributes());
    EXPECT_EQ(bare.updateBody(), (QJsonObject{{"product", "p_menu"},
                                              {"product_attributes", QJsonArray{choice("a_size", "v_l")}},
                                              {"price", "pr_2"},
                                              {"quantity", 4},
                                              {"pos_picked_up_later", true}}));
    // ...with one it keeps exactly its own.
    QJsonObject chosen = line;
    chosen.insert("product_attributes", QJsonArray{choice("a_size", "v_m")});
    EditLineProductModel own(chosen);
    EXPECT_EQ(own.attributesSelected(), QJsonArray{choice("a_size", "v_m")});
    // A product missing from the catalogue: no attributes, an empty product id.
    EditLineProductModel missing(
        QJsonObject{{"_id", "l2"}, {"quantity", 1}, {"product", QJsonObject{{"_id", "p_gone"}}}});
    EXPECT_FALSE(missing.productHasAttributes());
    EXPECT_EQ(missing.updateBody()["product"].toString(), QString());
}

TEST_F(LineEditRulesTest, QuantityModeAnswers)
{
    const QJsonObject single{{"quantity", 2}, {"product", QJsonObject{{"default_quantity_per_line_mode", "single"}}}};
    const QJsonObject unlimited{{"quantity", 2}, {"product", QJsonObject{}}};
    EXPECT_TRUE(line_edit::asksQuantityMode(single, 5));
    EXPECT_TRUE(line_edit::asksQuantityMode(single, 2));
    EXPECT_FALSE(line_edit::asksQuantityMode(single, 1));
    EXPECT_FALSE(line_edit::asksQuantityMode(unlimited, 5));
    struct Case
    {
        const char* answer;
        std::optional<QString> mode;
        int quantity;
    };
    const std::vector<Case> cases{
        {"add", QString("add"), 3},
        {"update", QString("update"), 5},
        {"cancel", std::nullopt, 0},
        {"", QString("update"), 5}, // a dismissed question is an update
    };
    for (const Case& c : cases) {
        const auto request = line_edit::quantityRequest(single, 5, c.answer);
        ASSERT_EQ(request.has_value(), c.mode.has_value()) << c.answer;
        if (request) {
            EXPECT_EQ(request->mode, *c.mode) << c.answer;
            EXPECT_EQ(request->quantity, c.quantity) << c.answer;
        }
    }
}

TEST(LineEditRules, PlayersOfABookingAndRoomDefaults)
{
    const QJsonObject booking{{"players_category", QJsonArray{"cc_adult", "cc_child", "cc_adult", "cc_adult"}}};
    EXPECT_EQ(line_edit::bookingPlayers(booking), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}},
                                                              QJsonObject{{"_id", "cc_child"}, {"value", 1}}}));
    EXPECT_EQ(line_edit::bookingPlayers(QJsonObject{}), QJsonArray{});
    const QJsonObject room{{"default_players", 4},
                           {"customer_categories_allowed",
                            QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"default_players", 4}},
                                       QJsonObject{{"customer_category", "cc_child"}, {"default_players", 0}},
                                       QJsonObject{{"customer_category", "cc_senior"}, {"default_players", 2}}}}};
    EXPECT_EQ(line_edit::roomDefaultPlayers(room), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 4}},
                                                               QJsonObject{{"_id", "cc_senior"}, {"value", 2}}}));
    EXPECT_EQ(line_edit::playersFromCounts({{"cc_a", 0}, {"cc_b", 2}}),
              QJsonArray{QJsonObject({{"_id", "cc_b"}, {"value", 2}})});
}

TEST(LineEditRules, Rebinding)
{
    auto line = [](const char* id, const char* group, const char* slot = nullptr) {
        QJsonObject l{{"_id", id}, {"product", QJsonObject{{"_id", "p"}}}};
        if (group)
            l.insert("group_uuid", group);
        if (slot) {
            l.insert("slot", slot);
            l.insert("booking", QJsonObject{{"_id", "b"}});
        }
        return l;
    };
    struct Case
    {
        const char* name;
        QJsonArray lines;
        QJsonObject edited;
        QString slot;
        const char* found; // "_id" of the result, "" for none
    };
    const std::vector<Case> cases{
        {"the last line of the group, even with new ids",
         {line("n1", "g"), line("n2", "g"), line("x", "h")},
         line("old", "g"),
         {},
         "n2"},
        {"by id without a group", {line("a", nullptr), line("b", nullptr)}, line("b", nullptr), {}, "b"},
        {"a group match wins over the id", {line("same", "other"), line("n", "g")}, line("same", "g"), {}, "n"},
        {"an id match while no group line yet", {line("same", "other")}, line("same", "g"), {}, "same"},
        {"nothing left", {line("z", "h")}, line("old", "g"), {}, ""},
        {"a booking by its slot, the last one",
         {line("b1", "g", "s1"), line("b2", "g", "s1")},
         line("b1", "g", "s1"),
         {},
         "b2"},
        {"a booking by the picked slot",
         {line("b1", "g", "s1"), line("b3", "g", "s2")},
         line("b1", "g", "s1"),
         "s2",
         "b3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_edit::reboundLine(c.lines, c.edited, c.slot)["_id"].toString(), QString(c.found)) << c.name;
}

TEST(LineEditRules, LineKinds)
{
    EXPECT_EQ(line_edit::lineKind(QJsonObject{{"product", QJsonObject{{"_id", "p"}}}}), line_edit::LineKind::Product);
    EXPECT_EQ(
        line_edit::lineKind(
            QJsonObject{{"product", QJsonObject{{"_id", "p"}}}, {"slot", "s"}, {"booking", QJsonObject{{"_id", "b"}}}}),
        line_edit::LineKind::Booking);
    EXPECT_EQ(line_edit::lineKind(QJsonObject{{"slot", "s"}}), line_edit::LineKind::Other);
    EXPECT_EQ(line_edit::lineKind(QJsonObject{}), line_edit::LineKind::Other);
}

} // namespace
