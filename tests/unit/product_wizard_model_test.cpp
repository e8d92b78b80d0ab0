// The add-product wizard's state, the choosers' rules and the quantity selectors, without widgets:
// the start values in their order, the attribute tap rule, the lines and estimate items built for
// the server, the steps, the summary, the selector ranges and the manual entry, the price overflow.
#include "core/store/hive_helper.h"
#include "domain/product/add_product_wizard_model.h"
#include "domain/product/product_choices.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QJsonObject choice(const char* attribute, const char* value)
{
    return QJsonObject{{"attribute", attribute}, {"value", value}};
}

QJsonObject price(const QString& id, int amount)
{
    return QJsonObject{{"_id", id}, {"name", id}, {"amount_charged", amount}};
}

QJsonObject menu(QJsonObject extra = {})
{
    QJsonObject product{
        {"_id", "p_menu"},
        {"name", "Menu"},
        {"type", "product"},
        {"prices", QJsonArray{price("pr_1", 800), price("pr_2", 900)}},
        {"public_shop_minimum", 2},
        {"pos_pick_up_later", true},
        {"pos_pick_up_later_default_value", true},
        {"linked_products", QJsonArray{QJsonObject{{"product", "p_fries"}}, QJsonObject{{"product", "p_missing"}},
                                       QJsonObject{{"product", "p_soda"}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        product.insert(it.key(), it.value());
    return product;
}

class WizardModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "p_fries"}, {"name", "Fries"}},
                       QJsonObject{{"_id", "p_soda"}, {"name", "Soda"}, {"pos_pick_up_later_default_value", true}}});
        attributesBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "a_size"}, {"name", "Size"}, {"product", "p_menu"}},
                QJsonObject{{"_id", "a_extra"}, {"name", "Extras"}, {"product", "p_menu"}, {"multiple_allowed", true}},
                QJsonObject{{"_id", "a_other"}, {"name", "Other"}, {"product", "p_other"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "v_s"}, {"attribute", "a_size"}, {"product", "p_menu"}, {"name", "S"}},
                QJsonObject{{"_id", "v_m"},
                            {"attribute", "a_size"},
                            {"product", "p_menu"},
                            {"name", "M"},
                            {"is_default", true}},
                QJsonObject{{"_id", "v_l"},
                            {"attribute", "a_size"},
                            {"product", "p_menu"},
                            {"name", "L"},
                            {"is_default", true}},
                QJsonObject{{"_id", "v_cheese"}, {"attribute", "a_extra"}, {"product", "p_menu"}, {"name", "Cheese"}},
                QJsonObject{{"_id", "v_bacon"}, {"attribute", "a_extra"}, {"product", "p_menu"}, {"name", "Bacon"}},
                QJsonObject{{"_id", "v_x"}, {"attribute", "a_other"}, {"product", "p_other"}, {"is_default", true}}});
    }

    QJsonObject attribute(const char* id)
    {
        for (const QJsonValue& a : attributesBox().get("list").toArray())
            if (a["_id"].toString() == QLatin1String(id))
                return a.toObject();
        return {};
    }
    QJsonObject value(const char* id)
    {
        for (const QJsonValue& v : attributeValuesBox().get("list").toArray())
            if (v["_id"].toString() == QLatin1String(id))
                return v.toObject();
        return {};
    }

    TempStore store;
};

TEST_F(WizardModelTest, StartsFromTheProductInOrder)
{
    AddProductWizardModel large(menu(), false);
    EXPECT_EQ(large.quantity(), 2);
    EXPECT_TRUE(large.isPickedUpLater());
    EXPECT_TRUE(large.productHasAttributes());
    // Both defaults of the single-choice size, in catalogue order; another product's default is not ours.
    EXPECT_EQ(large.attributesSelected(), (QJsonArray{choice("a_size", "v_m"), choice("a_size", "v_l")}));
    EXPECT_EQ(large.priceSelected()["_id"].toString(), "pr_1");
    EXPECT_TRUE(large.hasLinkedProducts());
    // Linked candidates of catalogue products only, at 0, with their own pick-up default.
    const QJsonArray linked = large.linkedProductsSelected();
    ASSERT_EQ(linked.size(), 2);
    EXPECT_EQ(linked[0]["product"]["_id"].toString(), "p_fries");
    EXPECT_EQ(linked[0]["quantity"].toInt(), 0);
    EXPECT_FALSE(linked[0]["pos_picked_up_later"].toBool());
    EXPECT_TRUE(linked[1]["pos_picked_up_later"].toBool());

    AddProductWizardModel phone(menu(), true);
    EXPECT_FALSE(phone.isPickedUpLater());
    EXPECT_FALSE(phone.offersPickUpLater());
    EXPECT_FALSE(phone.buildLine().contains("pos_picked_up_later"));
    EXPECT_TRUE(large.buildLine().contains("pos_picked_up_later"));

    AddProductWizardModel dynamic(menu({{"use_dynamic_price", true}}), false);
    EXPECT_TRUE(dynamic.priceSelected().isEmpty());
    AddProductWizardModel plain(QJsonObject{{"_id", "p_plain"}}, false);
    EXPECT_EQ(plain.quantity(), 1);
    EXPECT_FALSE(plain.productHasAttributes());
    EXPECT_FALSE(plain.hasLinkedProducts());
}

TEST_F(WizardModelTest, AttributeTapRule)
{
    struct Case
    {
        const char* name;
        QJsonArray before;
        const char* attribute;
        const char* value;
        QJsonArray after;
    };
    const std::vector<Case> cases{
        {"a third value of a single choice with two defaults leaves only it",
         {choice("a_size", "v_m"), choice("a_size", "v_l")},
         "a_size",
         "v_s",
         {choice("a_size", "v_s")}},
        {"a chosen value is deselected", {choice("a_size", "v_m")}, "a_size", "v_m", {}},
        {"a multiple choice adds beside",
         {choice("a_extra", "v_cheese")},
         "a_extra",
         "v_bacon",
         {choice("a_extra", "v_cheese"), choice("a_extra", "v_bacon")}},
        {"a selected multiple value is removed alone",
         {choice("a_extra", "v_cheese"), choice("a_extra", "v_bacon")},
         "a_extra",
         "v_cheese",
         {choice("a_extra", "v_bacon")}},
        {"another attribute is kept",
         {choice("a_extra", "v_cheese")},
         "a_size",
         "v_l",
         {choice("a_extra", "v_cheese"), choice("a_size", "v_l")}},
    };
    for (const Case& c : cases) {
        const bool selected = product_choices::hasAttribute(c.before, c.attribute, c.value);
        EXPECT_EQ(product_choices::applyAttributeTap(c.before, attribute(c.attribute), value(c.value), selected),
                  c.after)
            << c.name;
    }
    // Through the model: one changed() per tap, and the estimate item carries the choice.
    AddProductWizardModel model(menu(), false);
    QSignalSpy changed(&model, &AddProductWizardModel::changed);
    model.tapAttribute(attribute("a_size"), value("v_s"), false);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.estimateItem()["product_attributes"].toArray(), QJsonArray{choice("a_size", "v_s")});
}

TEST_F(WizardModelTest, AttributeTextRule)
{
    const QJsonObject note{{"attribute", "a_note"}, {"value", "Sans sel"}};
    struct Case
    {
        const char* name;
        QJsonArray before;
        const char* text;
        QJsonArray after;
    };
    const std::vector<Case> cases{
        {"a text is added beside the values", {choice("a_size", "v_m")}, "Sans sel", {choice("a_size", "v_m"), note}},
        {"a new text replaces the old one",
         {QJsonObject{{"attribute", "a_note"}, {"value", "Salé"}}},
         "  Sans sel ",
         {note}},
        {"a blank text takes the answer out", {note, choice("a_size", "v_m")}, "  ", {choice("a_size", "v_m")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(product_choices::applyAttributeText(c.before, "a_note", c.text), c.after) << c.name;
    EXPECT_EQ(product_choices::attributeText({note}, "a_note"), "Sans sel");
    EXPECT_EQ(product_choices::attributeText({note}, "a_size"), "");

    // Through the model: the estimate item carries the text.
    AddProductWizardModel model(menu(), false);
    QSignalSpy changed(&model, &AddProductWizardModel::changed);
    model.setAttributeText("a_note", "Sans sel");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.estimateItem()["product_attributes"].toArray().contains(note));
}

TEST_F(WizardModelTest, LineAndEstimateItem)
{
    AddProductWizardModel model(menu(), false);
    model.setQuantity(3);
    model.selectPrice(price("pr_2", 900));
    model.setPickedUpLater(false);
    const QJsonObject item = model.estimateItem();
    EXPECT_EQ(item, (QJsonObject{{"quantity", 3},
                                 {"product", "p_menu"},
                                 {"product_attributes", QJsonArray{choice("a_size", "v_m"), choice("a_size", "v_l")}},
                                 {"price", "pr_2"}}));
    const QJsonObject line = pricedWizardLine(model.buildLine(), 1000);
    EXPECT_EQ(line["product"].toString(), "p_menu");
    EXPECT_EQ(line["type"].toString(), "product");
    EXPECT_EQ(line["line_type"].toString(), "product");
    EXPECT_EQ(line["price"].toString(), "pr_2");
    EXPECT_EQ(line["quantity"].toInt(), 3);
    EXPECT_FALSE(line["pos_picked_up_later"].toBool());
    EXPECT_EQ(line["amount_charged"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(line["unit_amount_charged"].toDouble(), 1000.0 / 3.0);
    EXPECT_TRUE(line["auto_amount"].toBool());

    // A dynamic price: neither the item nor the line names a price.
    AddProductWizardModel dynamic(menu({{"use_dynamic_price", true}}), false);
    EXPECT_FALSE(dynamic.estimateItem().contains("price"));
    EXPECT_FALSE(dynamic.buildLine().contains("price"));
}

TEST_F(WizardModelTest, StepsKeepTheChoicesAndZeroIsRefused)
{
    AddProductWizardModel model(menu(), false);
    model.setQuantity(2);
    model.tapAttribute(attribute("a_size"), value("v_l"), true); // deselect L, M stays
    EXPECT_EQ(model.validateAction(), AddProductWizardModel::ValidateAction::NextStep);
    EXPECT_FALSE(model.validate().has_value());
    EXPECT_EQ(model.step(), AddProductWizardModel::Step::LinkedProducts);
    EXPECT_EQ(model.summary(), "2x  Size: M");
    model.setLinkedQuantity("p_soda", 2);
    model.previousStep();
    EXPECT_EQ(model.step(), AddProductWizardModel::Step::Attributes);
    EXPECT_EQ(model.quantity(), 2);
    EXPECT_EQ(model.attributesSelected(), QJsonArray{choice("a_size", "v_m")});
    EXPECT_EQ(model.linkedProductsSelected()[1]["quantity"].toInt(), 2);

    model.setQuantity(0);
    EXPECT_EQ(model.validateAction(), AddProductWizardModel::ValidateAction::NextStep);
    model.validate();
    EXPECT_EQ(model.validateAction(), AddProductWizardModel::ValidateAction::Disabled);
    EXPECT_FALSE(model.validate().has_value());
    EXPECT_FALSE(model.inProgress());

    // The phone has no steps.
    AddProductWizardModel phone(menu(), true);
    EXPECT_EQ(phone.validateAction(), AddProductWizardModel::ValidateAction::Validate);
    // Without values there is no summary.
    AddProductWizardModel plain(QJsonObject{{"_id", "p_plain"}}, false);
    EXPECT_EQ(plain.summary(), QString());
}

TEST(QuantitySelectorRules, Ranges)
{
    struct Case
    {
        std::optional<int> maximum;
        std::optional<int> minimum;
        int firstValue;
        QList<int> numbers;
    };
    const std::vector<Case> cases{
        {10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {25, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {4, 1, 1, {1, 2, 3, 4}},
        {10, 12, 0, {}},
        {4, std::nullopt, 3, {0, 1, 2, 3, 4}},
        // minimum only gates: the first number is firstValue even when minimum is larger.
        {5, 3, 1, {1, 2, 3, 4, 5}},
        {std::nullopt, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(product_choices::quantityRange(c.maximum, c.minimum, c.firstValue), c.numbers)
            << c.maximum.value_or(-1) << " " << c.minimum.value_or(-1);
}

TEST(QuantitySelectorRules, ManualEntry)
{
    struct Case
    {
        QStringList keys; // digits, or "C"
        QString typed;
    };
    const std::vector<Case> cases{
        {{"1", "2", "C", "3"}, "3"},         {{"4", "0"}, "40"}, {{"0", "0", "5"}, "5"}, {{"0"}, "0"}, {{}, "0"},
        {{"1", "2", "3", "4", "5"}, "1234"},
    };
    for (const Case& c : cases) {
        QString typed = "0";
        for (const QString& key : c.keys)
            typed = key == "C" ? QString("0") : product_choices::typeQuantityDigit(typed, key);
        EXPECT_EQ(typed, c.typed) << c.keys.join(",").toStdString();
    }
}

TEST(PriceTilesRules, Overflow)
{
    auto prices = [](int n) {
        QJsonArray list;
        for (int i = 1; i <= n; ++i)
            list.append(price(QString("p%1").arg(i), i * 100));
        return list;
    };
    struct Case
    {
        int count;
        const char* selected;
        bool showAll;
        int shown;
        bool overflow;
        bool selectedShown;
    };
    const std::vector<Case> cases{
        {5, "p1", false, 5, false, false}, {6, "p1", false, 5, true, true},  {6, "p6", false, 5, true, false},
        {6, "p6", true, 6, false, false},  {12, "p3", false, 5, true, true}, {0, "p1", false, 0, false, false},
    };
    for (const Case& c : cases) {
        const auto tiles = product_choices::priceTiles(prices(c.count), QJsonValue(c.selected), c.showAll);
        EXPECT_EQ(tiles.shown.size(), c.shown) << c.count;
        EXPECT_EQ(tiles.overflow, c.overflow) << c.count;
        EXPECT_EQ(tiles.selectedShown, c.selectedShown) << c.count << c.selected;
    }
}

TEST(ValuePriceRules, FirstPriceOfTheValueItself)
{
    const QJsonObject value{{"_id", "v1"},
                            {"prices", QJsonArray{QJsonObject{{"attribute_value", "v2"}, {"amount_charged", 100}},
                                                  QJsonObject{{"attribute_value", "v1"}, {"amount_charged", 250}}}}};
    ASSERT_TRUE(product_choices::valueFirstPrice(value).has_value());
    EXPECT_EQ((*product_choices::valueFirstPrice(value))["amount_charged"].toInt(), 250);
    EXPECT_FALSE(product_choices::valueFirstPrice(QJsonObject{{"_id", "v3"}}).has_value());
}

} // namespace
