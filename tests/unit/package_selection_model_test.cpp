// The package choices without widgets: how a package's items are prepared from the catalogue, the
// picks and what each entry remembers, the defaults, the summary texts, completeness, the sub-lines the
// cart line carries, the wizard's steps, and the editor's read-back and requests.
#include "core/store/hive_helper.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QJsonObject pair(const char* attribute, const char* value)
{
    return QJsonObject{{"attribute", attribute}, {"value", value}};
}

QJsonObject productEntry(const QJsonValue& product, QJsonValue weight = QJsonValue(), const char* method = "fixed",
                         int value = 1)
{
    QJsonObject entry{{"product", product}, {"default_quantity_method", method}, {"default_quantity_value", value}};
    if (!weight.isNull())
        entry.insert("weight", weight);
    return entry;
}

QJsonObject roomEntry(const char* room) { return QJsonObject{{"room", room}, {"weight", 1}}; }

// Items: drinks (weight "2": soda, juice calculated at 3), room (weight missing: two rooms),
// dessert (weight "10": cake, an unknown product).
QJsonObject birthday()
{
    return QJsonObject{
        {"_id", "pkg"},
        {"name", "Birthday"},
        {"type", "package"},
        {"prices", QJsonArray{QJsonObject{{"_id", "pp_soda"}, {"product", "p_soda"}, {"amount_charged", 250}},
                              QJsonObject{{"_id", "pp_room"}, {"product", "r_a"}, {"amount_charged", 9000}}}},
        {"linked_products", QJsonArray{QJsonObject{{"product", "p_candy"}}}},
        {"items",
         QJsonArray{
             QJsonObject{{"_id", "i_drinks"},
                         {"name", "Drinks"},
                         {"weight", "2"},
                         {"products", QJsonArray{productEntry("p_juice", 2, "calculated", 3),
                                                 productEntry("p_soda", "1", "calculated", 3)}}},
             QJsonObject{{"_id", "i_dessert"},
                         {"name", "Dessert"},
                         {"weight", "10"},
                         {"products",
                          QJsonArray{productEntry(QJsonObject{{"_id", "p_cake"}}, 1), productEntry("p_unknown", 1)}}},
             QJsonObject{{"_id", "i_room"},
                         {"name", "Room"},
                         {"products", QJsonArray{roomEntry("r_a"), roomEntry("r_b")}}},
         }},
    };
}

class PackageModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "p_soda"}, {"name", "Soda"}, {"pos_pick_up_later_package_default_value", true}},
                QJsonObject{{"_id", "p_juice"}, {"name", "Juice"}, {"pos_display_name", "Fresh juice"}},
                QJsonObject{{"_id", "p_cake"}, {"name", "Cake"}}, QJsonObject{{"_id", "p_candy"}, {"name", "Candy"}}});
        roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "r_a"},
                                                      {"name", "Room A"},
                                                      {"customer_categories_allowed",
                                                       QJsonArray{QJsonObject{{"customer_category", "cc_adult"}},
                                                                  QJsonObject{{"customer_category", "cc_child"}}}}},
                                          QJsonObject{{"_id", "r_b"}, {"name", "Room B"}}});
        customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adult"}},
                                                       QJsonObject{{"_id", "cc_child"}, {"name", "Child"}},
                                                       QJsonObject{{"_id", "cc_senior"}, {"name", "Senior"}}});
        attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "a_size"}, {"name", "Size"}, {"product", "p_soda"}},
                                               QJsonObject{{"_id", "a_ice"}, {"name", "Ice"}, {"product", "p_soda"}},
                                               QJsonObject{{"_id", "a_level"}, {"name", "Level"}, {"room", "r_a"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "v_m"},
                                   {"attribute", "a_size"},
                                   {"product", "p_soda"},
                                   {"name", "M"},
                                   {"is_default", true}},
                       QJsonObject{{"_id", "v_l"}, {"attribute", "a_size"}, {"product", "p_soda"}, {"name", "L"}},
                       QJsonObject{{"_id", "v_ice"}, {"attribute", "a_ice"}, {"product", "p_soda"}, {"name", "Yes"}},
                       QJsonObject{{"_id", "v_easy"},
                                   {"attribute", "a_level"},
                                   {"room", "r_a"},
                                   {"name", "Easy"},
                                   {"is_default", true}},
                       QJsonObject{{"_id", "v_hard"}, {"attribute", "a_level"}, {"room", "r_a"}, {"name", "Hard"}}});
    }

    QJsonObject attributeValue(const char* id)
    {
        for (const QJsonValue& v : attributeValuesBox().get("list").toArray())
            if (v["_id"].toString() == QLatin1String(id))
                return v.toObject();
        return {};
    }

    std::unique_ptr<PackageSelectionModel> model(bool phone = false, QJsonObject package = birthday())
    {
        QJsonArray items = packages::preparePackageItems(package, phone, packages::catalogueFromBoxes());
        return std::make_unique<PackageSelectionModel>(package, items, phone);
    }

    static QJsonObject slot(const char* id, const char* start = "2026-12-14 10:30:00")
    {
        return QJsonObject{{"slotId", id}, {"start", start}};
    }

    TempStore store;
};

QStringList idsOf(const QJsonArray& list, const char* key)
{
    QStringList out;
    for (const QJsonValue& v : list)
        out << v[key].toString();
    return out;
}

} // namespace

TEST(PackageWeights, NumericStableOrder)
{
    // An undefined weight stands for a record without the key.
    struct Case
    {
        const char* what;
        QList<QJsonValue> weights;
        QStringList expected;
    };
    const QList<Case> cases{
        {"text weights in numeric order", {"2", QJsonValue(QJsonValue::Undefined), "10", "1"}, {"1", "3", "0", "2"}},
        {"equal weights keep their order", {1, "1", 0, 1}, {"2", "0", "1", "3"}},
        {"null, empty and words count as 0", {3, QJsonValue(), "", "x"}, {"1", "2", "3", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonArray list;
        for (qsizetype i = 0; i < c.weights.size(); ++i) {
            QJsonObject record{{"n", QString::number(i)}};
            if (!c.weights.at(i).isUndefined())
                record.insert("weight", c.weights.at(i));
            list.append(record);
        }
        EXPECT_EQ(idsOf(packages::sortedByWeight(list), "n"), c.expected);
    }
}

TEST_F(PackageModelTest, PreparationSortsResolvesAndLeavesTheCachedPackageAlone)
{
    const QJsonObject package = birthday();
    const QJsonArray items = packages::preparePackageItems(package, false, packages::catalogueFromBoxes());
    // Weight missing, "2", "10": the room first, then drinks, then dessert; entries sorted too.
    EXPECT_EQ(idsOf(items, "_id"), (QStringList{"i_room", "i_drinks", "i_dessert"}));
    const QJsonArray drinks = items[1]["products"].toArray();
    EXPECT_EQ(drinks[0]["product"]["_id"].toString(), "p_soda");
    EXPECT_TRUE(drinks[0]["product"]["isTypeProduct"].toBool());
    EXPECT_EQ(drinks[0]["product"]["item_id"].toString(), "i_drinks");
    EXPECT_EQ(drinks[0]["product"]["first_price"]["_id"].toString(), "pp_soda");
    EXPECT_FALSE(drinks[0]["product"]["first_price_formatted"].toString().isEmpty());
    EXPECT_TRUE(drinks[0]["product"]["pos_picked_up_later"].toBool());
    EXPECT_TRUE(drinks[1]["product"]["first_price_formatted"].toString().isEmpty());
    // An already resolved record resolves again; an unknown product stays as it was.
    const QJsonArray dessert = items[2]["products"].toArray();
    EXPECT_EQ(dessert[0]["product"]["name"].toString(), "Cake");
    EXPECT_EQ(dessert[1]["product"].toString(), "p_unknown");
    const QJsonObject room = items[0]["products"][0]["room"].toObject();
    EXPECT_TRUE(room["isTypeRoom"].toBool());
    EXPECT_TRUE(room["roomSlotSelected"].isNull());
    // The package handed in is untouched, so a second preparation gives the same items.
    EXPECT_EQ(package, birthday());
    EXPECT_EQ(packages::preparePackageItems(package, false, packages::catalogueFromBoxes()), items);
    // The phone leaves the pick-up-later default out.
    const QJsonArray phone = packages::preparePackageItems(package, true, packages::catalogueFromBoxes());
    EXPECT_FALSE(phone[1]["products"][0]["product"].toObject().contains("pos_picked_up_later"));
}

TEST_F(PackageModelTest, EveryChangeEmitsOnce)
{
    auto m = model();
    QSignalSpy spy(m.get(), &PackageSelectionModel::changed);
    m->pick(1, 0);
    m->tapProductAttribute({}, attributeValue("v_ice"), false);
    m->setQuantity(4);
    m->setPickedUpLater(false);
    m->pick(0, 0);
    m->selectSlot(slot("s1"));
    m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}}}});
    m->tapRoomAttribute(attributeValue("v_hard"), false);
    m->setRoomAttributeText("a_note", "hi");
    m->clearSlot();
    EXPECT_EQ(spy.count(), 10);
}

TEST_F(PackageModelTest, APickedAgainEntryComesBackWithItsValuesARoomStartsAfresh)
{
    auto m = model();
    // Soda: its default size on the first pick; then the user adds ice and makes it L.
    m->pick(1, 0);
    EXPECT_EQ(m->choice(1)["attributes_used"].toArray(), QJsonArray{pair("a_size", "v_m")});
    EXPECT_EQ(m->choice(1)["quantity"].toInt(), 3);
    m->tapProductAttribute({}, attributeValue("v_ice"), false);
    m->tapProductAttribute({}, attributeValue("v_l"), false);
    const QJsonArray chosen{pair("a_ice", "v_ice"), pair("a_size", "v_l")};
    EXPECT_EQ(m->choice(1)["attributes_used"].toArray(), chosen);
    // Juice, then soda again: the values chosen before.
    m->pick(1, 1);
    EXPECT_EQ(m->choice(1)["_id"].toString(), "p_juice");
    EXPECT_TRUE(m->choice(1)["attributes_used"].toArray().isEmpty());
    m->pick(1, 0);
    EXPECT_EQ(m->choice(1)["attributes_used"].toArray(), chosen);

    // Room A with slot, players and a room attribute; room B; room A again starts afresh with its default.
    m->pick(0, 0);
    EXPECT_EQ(m->choice(0)["roomSlotRoomAttributes"].toArray(), QJsonArray{pair("a_level", "v_easy")});
    m->selectSlot(slot("s1"));
    m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 0}}}});
    m->tapRoomAttribute(attributeValue("v_hard"), false);
    EXPECT_EQ(m->choice(0)["roomSlotRoomAttributes"].toArray(), QJsonArray{pair("a_level", "v_hard")});
    m->pick(0, 1);
    m->pick(0, 0);
    EXPECT_TRUE(m->choice(0)["roomSlotSelected"].isNull());
    EXPECT_TRUE(m->choice(0)["roomSlotCustomerCategories"].toArray().isEmpty());
    EXPECT_EQ(m->choice(0)["roomSlotRoomAttributes"].toArray(), QJsonArray{pair("a_level", "v_easy")});
}

TEST_F(PackageModelTest, DefaultsOnTheFirstPickOnlyAndTheSameEntryOnlyBecomesCurrent)
{
    auto m = model();
    m->pick(1, 0);
    m->tapProductAttribute({}, attributeValue("v_m"), true); // the default removed
    m->setQuantity(5);
    m->pick(1, 1);
    m->pick(1, 0);
    EXPECT_TRUE(m->choice(1)["attributes_used"].toArray().isEmpty()) << "defaults only on the first pick";

    // Large layout: picking the chosen entry keeps its customisation and only makes it current.
    m->setQuantity(5);
    m->pick(2, 0);
    EXPECT_EQ(m->currentItem(), 2);
    EXPECT_TRUE(m->tileTapActive(1, 0));
    m->pick(1, 0);
    EXPECT_EQ(m->currentItem(), 1);
    EXPECT_EQ(m->choice(1)["quantity"].toInt(), 5);
    EXPECT_FALSE(m->tileTapActive(1, 0));
    // The phone replaces it: a fresh copy at the entry's quantity.
    auto phone = model(true);
    phone->pick(1, 0);
    phone->setQuantity(5);
    EXPECT_TRUE(phone->tileTapActive(1, 0));
    phone->pick(1, 0);
    EXPECT_EQ(phone->choice(1)["quantity"].toInt(), 3);
}

TEST_F(PackageModelTest, ARepickCarriesTheReplacedSubLinesIdentity)
{
    QJsonObject package = birthday();
    QJsonArray items = packages::preparePackageItems(package, false, packages::catalogueFromBoxes());
    QJsonObject drinks = items[1].toObject();
    drinks.insert("lineData", QJsonObject{{"_id", "p_soda"},
                                          {"isTypeProduct", true},
                                          {"item_id", "i_drinks"},
                                          {"group_uuid", "g1"},
                                          {"package_uuid", "pu1"},
                                          {"line_id", "l1"}});
    items.replace(1, drinks);
    PackageSelectionModel m(package, items, false);
    m.pick(1, 1);
    EXPECT_EQ(m.choice(1)["_id"].toString(), "p_juice");
    EXPECT_EQ(m.choice(1)["group_uuid"].toString(), "g1");
    EXPECT_EQ(m.choice(1)["package_uuid"].toString(), "pu1");
    EXPECT_EQ(m.choice(1)["line_id"].toString(), "l1");
    EXPECT_FALSE(m.choice(1).contains("bookingId"));
}

TEST_F(PackageModelTest, SummaryTexts)
{
    auto m = model();
    m->pick(1, 0);
    m->tapProductAttribute({}, attributeValue("v_ice"), false);
    EXPECT_EQ(PackageSelectionModel::choiceDescription(m->choice(1)), "Size : M, Ice : Yes");
    m->pick(2, 0);
    EXPECT_EQ(PackageSelectionModel::choiceDescription(m->choice(2)), "");

    m->pick(0, 0);
    QJsonObject room = m->choice(0);
    room.insert("roomSlotCustomerCategories",
                QJsonArray{"cc_child", "cc_adult", "cc_senior", "cc_adult", "cc_child", "cc_adult"});
    room.insert("roomSlotRoomAttributes", QJsonArray());
    // Players of allowed categories only, in the room's order; no slot yet.
    EXPECT_EQ(PackageSelectionModel::choiceDescription(room), "Adult : 3, Child : 2");
    room.insert("roomSlotSelected", slot("s1"));
    const QString withSlot = PackageSelectionModel::choiceDescription(room);
    EXPECT_TRUE(withSlot.contains("10:30")) << withSlot.toStdString();
    EXPECT_TRUE(withSlot.endsWith("Adult : 3, Child : 2")) << withSlot.toStdString();
}

TEST_F(PackageModelTest, CompletenessNamesTheItemThatLacksSomething)
{
    auto m = model();
    EXPECT_FALSE(m->isComplete());
    EXPECT_TRUE(m->missingText().contains("Room"));
    m->pick(0, 0);
    m->pick(1, 0);
    m->pick(2, 0);
    // A room without slot, then without players, is not a choice the server can book.
    EXPECT_TRUE(m->missingText().contains("Room"));
    m->editItem(0);
    m->selectSlot(slot("s1"));
    EXPECT_FALSE(m->isComplete());
    EXPECT_TRUE(m->missingText().contains("Room"));
    m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 1}}}});
    EXPECT_TRUE(m->isComplete());
    EXPECT_TRUE(m->missingText().isEmpty());
}

TEST_F(PackageModelTest, SubLinesAsTheServerReadsThem)
{
    EXPECT_EQ(packages::playersByCategory(QJsonArray{"adult", "adult", "child"}),
              (QJsonArray{QJsonObject{{"customer_category", "adult"}, {"players", 2}},
                          QJsonObject{{"customer_category", "child"}, {"players", 1}}}));
    EXPECT_EQ(packages::roomAttributesMap(QJsonArray{pair("a", "1"), pair("b", "2"), pair("a", "3")}),
              (QJsonObject{{"a", "3"}, {"b", "2"}}));

    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "large");
        auto m = model(phone);
        m->pick(0, 0);
        m->selectSlot(slot("s1"));
        m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 1}}}});
        m->pick(1, 0);
        m->pick(2, 0);
        const QJsonObject lines = m->subLines();
        const QJsonArray products = lines["orderLines"].toArray();
        const QJsonArray rooms = lines["slotLines"].toArray();
        ASSERT_EQ(products.size(), 2);
        ASSERT_EQ(rooms.size(), 1);
        // Soda: package price, entry quantity 3 on the large layout, 1 on the phone.
        EXPECT_EQ(products[0]["package"].toString(), "pkg");
        EXPECT_EQ(products[0]["package_item"].toString(), "i_drinks");
        EXPECT_EQ(products[0]["price"].toString(), "pp_soda");
        EXPECT_EQ(products[0]["quantity"].toInt(), phone ? 1 : 3);
        EXPECT_EQ(products[0]["product_attributes"].toArray(), QJsonArray{pair("a_size", "v_m")});
        // Cake: no package price, no "price" key.
        EXPECT_FALSE(products[1].toObject().contains("price"));
        const QJsonObject room = rooms[0].toObject();
        EXPECT_EQ(room["room"].toString(), "r_a");
        EXPECT_EQ(room["slot"].toString(), "s1");
        EXPECT_EQ(room["line_type"].toString(), "slot");
        EXPECT_EQ(room["mode"].toString(), "validate");
        EXPECT_EQ(room["players_category"].toArray(),
                  (QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 2}},
                              QJsonObject{{"customer_category", "cc_child"}, {"players", 1}}}));
        EXPECT_EQ(room["room_attributes"].toObject(), (QJsonObject{{"a_level", "v_easy"}}));
        const QJsonObject line = m->cartLine(1234);
        EXPECT_EQ(line["line_type"].toString(), "package");
        EXPECT_EQ(line["package"].toString(), "pkg");
        EXPECT_EQ(line["amount_charged"].toDouble(), 1234);
        EXPECT_EQ(line["quantity"].toInt(), 1);
    }
}

TEST_F(PackageModelTest, WizardStepsAndMissingChoices)
{
    AddPackageWizardModel wizard(birthday(), false);
    EXPECT_TRUE(wizard.hasLinkedProducts());
    ASSERT_EQ(wizard.linkedProductsSelected().size(), 1);
    EXPECT_EQ(wizard.validateAction(), AddPackageWizardModel::ValidateAction::NextStep);
    // Nothing chosen: the validation says which item, and stays on the items.
    EXPECT_FALSE(wizard.validate().has_value());
    EXPECT_TRUE(wizard.message().contains("Room"));
    EXPECT_EQ(wizard.step(), AddPackageWizardModel::Step::Items);
    PackageSelectionModel* m = wizard.selection();
    m->pick(0, 0);
    m->selectSlot(slot("s1"));
    m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 1}}}});
    m->pick(1, 0);
    m->pick(2, 0);
    EXPECT_TRUE(wizard.message().isEmpty());
    EXPECT_FALSE(wizard.validate().has_value());
    EXPECT_EQ(wizard.step(), AddPackageWizardModel::Step::LinkedProducts);
    EXPECT_EQ(wizard.validateAction(), AddPackageWizardModel::ValidateAction::Validate);
    wizard.setLinkedQuantity("p_candy", 2);
    EXPECT_EQ(wizard.linkedProductsSelected()[0]["quantity"].toInt(), 2);
    wizard.previousStep();
    EXPECT_EQ(wizard.step(), AddPackageWizardModel::Step::Items);
    // The choices are kept across the steps.
    EXPECT_EQ(m->choice(1)["_id"].toString(), "p_soda");
}

TEST_F(PackageModelTest, EditReadsTheSubLinesBackAndSendsTheChoicesQuantitiesAndIdentity)
{
    const QJsonObject line{
        {"package", "pkg"},
        {"sub_lines",
         QJsonArray{
             QJsonObject{{"_id", "l_soda"},
                         {"package_item", "i_drinks"},
                         {"group_uuid", "g1"},
                         {"package_uuid", "pu1"},
                         {"quantity", 4},
                         {"product", QJsonObject{{"_id", "p_soda"}, {"name", "Soda"}}},
                         {"product_attributes", QJsonArray{pair("a_size", "v_l")}}},
             QJsonObject{{"_id", "l_cake"},
                         {"package_item", "i_dessert"},
                         {"group_uuid", "g1"},
                         {"package_uuid", "pu1"},
                         {"quantity", 1},
                         {"product", QJsonObject{{"_id", "p_cake"}, {"name", "Cake"}}}},
             QJsonObject{{"_id", "l_room"},
                         {"package_item", "i_room"},
                         {"group_uuid", "g1"},
                         {"package_uuid", "pu1"},
                         {"room", QJsonObject{{"_id", "r_a"}, {"name", "Room A"}}},
                         {"booking", QJsonObject{{"_id", "bk1"},
                                                 {"start", "2026-12-14T09:30:00.000Z"},
                                                 {"players_category", QJsonArray{"cc_adult", "cc_adult"}},
                                                 {"room_attributes", QJsonArray{pair("a_level", "v_hard")}}}}},
         }}};
    const QJsonArray items = prepareEditItems(birthday(), line, packages::catalogueFromBoxes());
    PackageSelectionModel m(birthday(), items, false);
    const QJsonObject soda = m.choice(1);
    EXPECT_EQ(soda["quantity"].toInt(), 4);
    EXPECT_EQ(soda["attributes_used"].toArray(), QJsonArray{pair("a_size", "v_l")});
    EXPECT_EQ(soda["line_id"].toString(), "l_soda");
    const QJsonObject room = m.choice(0);
    EXPECT_EQ(room["bookingId"].toString(), "bk1");
    EXPECT_TRUE(room["booking"]["autoSelectSlot"].toBool());
    EXPECT_EQ(room["roomSlotCustomerCategories"].toArray(), (QJsonArray{"cc_adult", "cc_adult"}));

    // Untouched products go back with their own quantity; a room whose booking was not re-opened stays.
    PackageEditPlan plan = planPackageEdit(m, "o1");
    ASSERT_TRUE(plan.refusal.isEmpty());
    ASSERT_EQ(plan.requests.size(), 2);
    EXPECT_EQ(plan.requests[0].body["quantity"].toInt(), 4);
    EXPECT_EQ(plan.requests[0].body["package_uuid"].toString(), "pu1");
    EXPECT_EQ(plan.requests[0].body["line_id"].toString(), "l_soda");
    EXPECT_EQ(plan.requests[1].body["product"].toString(), "p_cake");

    // A re-picked product keeps the line's identity, package uuid included; the room's players change.
    m.pick(1, 1);
    m.editItem(0);
    m.selectSlot(slot("s9")); // no "roomId" in the slot: the choice's room is sent
    m.setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 3}}}});
    plan = planPackageEdit(m, "o1");
    ASSERT_TRUE(plan.refusal.isEmpty());
    ASSERT_EQ(plan.requests.size(), 3);
    EXPECT_TRUE(plan.requests[0].room);
    EXPECT_EQ(plan.requests[0].bookingId, "bk1");
    EXPECT_EQ(plan.requests[0].body["room"].toString(), "r_a");
    EXPECT_EQ(plan.requests[0].body["slot"].toString(), "s9");
    EXPECT_EQ(plan.requests[0].body["order"].toString(), "o1");
    EXPECT_EQ(plan.requests[0].body["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}}}));
    EXPECT_EQ(plan.requests[1].body["product"].toString(), "p_juice");
    EXPECT_EQ(plan.requests[1].body["line_id"].toString(), "l_soda");
    EXPECT_EQ(plan.requests[1].body["package_uuid"].toString(), "pu1");
    EXPECT_EQ(plan.requests[1].body["quantity"].toInt(), 3);
}

TEST_F(PackageModelTest, EditRefusesARoomWhereAProductWas)
{
    QJsonObject package = birthday();
    QJsonObject items0 = package["items"][2].toObject();
    // The room item offers a product too; the order holds that product.
    items0.insert("products", QJsonArray{productEntry("p_cake", 1), roomEntry("r_a")});
    QJsonArray list = package["items"].toArray();
    list.replace(2, items0);
    package.insert("items", list);
    const QJsonObject line{{"package", "pkg"},
                           {"sub_lines", QJsonArray{QJsonObject{{"_id", "l_cake"},
                                                                {"package_item", "i_room"},
                                                                {"package_uuid", "pu1"},
                                                                {"product", QJsonObject{{"_id", "p_cake"}}}}}}};
    PackageSelectionModel m(package, prepareEditItems(package, line, packages::catalogueFromBoxes()), false);
    m.pick(1, 0);
    m.pick(2, 0);
    m.pick(0, 1);
    m.selectSlot(slot("s1"));
    m.setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 1}}}});
    const PackageEditPlan plan = planPackageEdit(m, "o1");
    EXPECT_TRUE(plan.requests.isEmpty());
    EXPECT_TRUE(plan.refusal.contains("Room")) << plan.refusal.toStdString();
}
