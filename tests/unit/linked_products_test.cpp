// The linked-products choice the four wizards share: which products it offers, their starting
// pick-up-later flag by the wizard's key, and the quantity rule (never below zero).
#include "core/store/hive_helper.h"
#include "domain/cart/linked_products.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject linking(std::initializer_list<const char*> products)
{
    QJsonArray linked;
    for (const char* product : products)
        linked.append(QJsonObject{{"product", product}});
    return QJsonObject{{"_id", "item"}, {"linked_products", linked}};
}

class LinkedProductsChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list",
                          QJsonArray{QJsonObject{{"_id", "p_fries"}, {"pos_pick_up_later_package_default_value", true}},
                                     QJsonObject{{"_id", "p_soda"}, {"pos_pick_up_later_default_value", true}}});
    }

    TempStore store;
};

} // namespace

TEST_F(LinkedProductsChoiceTest, OffersTheCataloguedProductsWithTheWizardsPickUpDefault)
{
    const LinkedProductsChoice choice = LinkedProductsChoice::of(linking({"p_fries", "p_missing", "p_soda"}));
    EXPECT_TRUE(choice.offered());
    ASSERT_EQ(choice.selections().size(), 2);
    EXPECT_EQ(choice.selections().at(0)["product"]["_id"], QJsonValue("p_fries"));
    EXPECT_EQ(choice.selections().at(0)["quantity"], QJsonValue(0));
    EXPECT_EQ(choice.selections().at(0)["pos_picked_up_later"], QJsonValue(false));
    EXPECT_EQ(choice.selections().at(1)["pos_picked_up_later"], QJsonValue(true));

    // The package wizard of the large layout reads the package default instead.
    const LinkedProductsChoice package =
        LinkedProductsChoice::of(linking({"p_fries", "p_soda"}), u"pos_pick_up_later_package_default_value");
    EXPECT_EQ(package.selections().at(0)["pos_picked_up_later"], QJsonValue(true));
    EXPECT_EQ(package.selections().at(1)["pos_picked_up_later"], QJsonValue(false));

    // Listed but not in the catalogue: the step shows, empty; nothing listed: no step.
    EXPECT_TRUE(LinkedProductsChoice::of(linking({"p_missing"})).offered());
    EXPECT_TRUE(LinkedProductsChoice::of(linking({"p_missing"})).selections().isEmpty());
    EXPECT_FALSE(LinkedProductsChoice::of(QJsonObject{{"_id", "item"}}).offered());
}

TEST_F(LinkedProductsChoiceTest, QuantitiesStartAtZeroAndNeverGoBelow)
{
    LinkedProductsChoice choice = LinkedProductsChoice::of(linking({"p_fries", "p_soda"}));
    EXPECT_TRUE(choice.setQuantity("p_soda", 3));
    EXPECT_FALSE(choice.setQuantity("p_soda", -1));
    EXPECT_TRUE(choice.setQuantity("p_unknown", 2));
    choice.setPickedUpLater("p_fries", true);
    EXPECT_EQ(choice.selections().at(0)["quantity"], QJsonValue(0));
    EXPECT_EQ(choice.selections().at(0)["pos_picked_up_later"], QJsonValue(true));
    EXPECT_EQ(choice.selections().at(1)["quantity"], QJsonValue(3));
    EXPECT_EQ(choice.selections().at(1)["pos_picked_up_later"], QJsonValue(true));
}
