// Pictures of the product wizard and the line editors, written to docs/ with POS_WRITE_SCREENSHOTS=1:
// the large wizard's two steps, the phone sheet, the product-line editor, the phone edit sheet and the
// slice / split dialog. Each picture is checked for the chosen tile's colour.
#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/product/add_product_wizard.h"
#include "ui/product/bottom_sheet_edit_line.h"
#include "ui/product/choice_tile.h"
#include "ui/product/line_edit_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

QJsonObject menuProduct()
{
    QJsonArray prices;
    const QStringList names{"Enfant", "Étudiant", "Adulte", "Senior", "Groupe", "Happy hour", "Soirée"};
    for (int i = 0; i < names.size(); ++i)
        prices.append(QJsonObject{{"_id", QString("prc_menu_%1").arg(i + 1)},
                                  {"name", names[i]},
                                  {"amount_charged", 800 + i * 100}});
    return QJsonObject{
        {"_id", "prd_menu_player"},
        {"name", "Menu joueur"},
        {"type", "product"},
        {"prices", prices},
        {"pos_pick_up_later", true},
        {"linked_products", QJsonArray{QJsonObject{{"product", "prd_fries"}}, QJsonObject{{"product", "prd_soda"}}}}};
}

void seedCatalogue()
{
    testenv::setDeviceModel("WINDOWS");
    auto simple = [](const char* id, const char* name, int amount, bool pickUp) {
        return QJsonObject{
            {"_id", id},
            {"name", name},
            {"type", "product"},
            {"pos_pick_up_later", pickUp},
            {"prices", QJsonArray{QJsonObject{{"_id", QString("prc_") + id}, {"amount_charged", amount}}}}};
    };
    productsBox().put("list", QJsonArray{menuProduct(), simple("prd_fries", "Frites", 350, true),
                                         simple("prd_soda", "Soda 33cl", 300, false)});
    auto attribute = [](const char* id, const char* name, const char* display, bool multiple) {
        return QJsonObject{{"_id", id},
                           {"name", name},
                           {"product", "prd_menu_player"},
                           {"display", display},
                           {"multiple_allowed", multiple}};
    };
    attributesBox().put("list", QJsonArray{attribute("attr_menu_size", "Taille", "select", false),
                                           attribute("attr_menu_sauce", "Sauce", "radio", false),
                                           attribute("attr_menu_extras", "Suppléments", "select", true),
                                           attribute("attr_menu_message", "Message", "text", false)});
    auto value = [](const char* id, const char* attribute, const char* name, int price = -1, bool isDefault = false) {
        QJsonObject v{{"_id", id},
                      {"attribute", attribute},
                      {"name", name},
                      {"product", "prd_menu_player"},
                      {"is_default", isDefault}};
        if (price >= 0)
            v.insert("prices", QJsonArray{QJsonObject{{"attribute_value", id}, {"amount_charged", price}}});
        return v;
    };
    attributeValuesBox().put(
        "list",
        QJsonArray{
            value("av_s", "attr_menu_size", "S"), value("av_m", "attr_menu_size", "M", -1, true),
            value("av_l", "attr_menu_size", "L", 250, true), value("av_ketchup", "attr_menu_sauce", "Ketchup", 0),
            value("av_bbq", "attr_menu_sauce", "Barbecue", 250), value("av_cheese", "attr_menu_extras", "Fromage", 250),
            value("av_onions", "attr_menu_extras", "Oignons", 0), value("av_bacon", "attr_menu_extras", "Bacon", 250)});
}

// Opens the dialog over a window of `size`, lets `prepare` act on it, checks the chosen tile is primary
// and writes the picture.
void grabDialog(const QSize& size, const QString& name, std::function<QDialog*(QWidget*)> make,
                std::function<void(QDialog*)> prepare, const char* chosenTile)
{
    MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    prepare(dialog);
    QTest::qWait(50);
    const QImage image = grab::composeWindow(&main.window, {dialog});
    if (chosenTile) {
        auto* tile = dialog->findChild<QWidget*>(chosenTile);
        ASSERT_TRUE(tile) << chosenTile;
        const QPoint at = tile->mapTo(dialog, QPoint(tile->width() / 2, 3)) + dialog->geometry().topLeft()
                          - main.window.geometry().topLeft();
        EXPECT_EQ(image.pixelColor(at), theme::color(app_colors::primary)) << name.toStdString();
    }
    grab::save(image, name);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST(ProductWizardScreenshot, LargeWizardBothSteps)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    grabDialog(
        grab::kLarge, "product_wizard_large_attributes",
        [](QWidget* parent) -> QDialog* { return new DialogOrderAddProduct(menuProduct(), parent); },
        [](QDialog* dialog) {
            dialog->findChild<ChoiceTile*>("value_av_cheese")->click();
            dialog->findChild<ChoiceTile*>("quantity_2")->click();
        },
        "quantity_2");
    grabDialog(
        grab::kLarge, "product_wizard_large_linked",
        [](QWidget* parent) -> QDialog* { return new DialogOrderAddProduct(menuProduct(), parent); },
        [](QDialog* dialog) {
            dialog->findChild<ChoiceTile*>("value_av_s")->click();
            static_cast<DialogOrderAddProduct*>(dialog)->validateButton()->click();
            const auto plus = dialog->findChildren<QPushButton*>("linkedPlus");
            if (!plus.isEmpty())
                plus.first()->click();
        },
        nullptr);
}

TEST(ProductWizardScreenshot, PhoneSheet)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    BuildBottomSheetContentAddProcuct sheet(menuProduct());
    sheet.setStyleSheet(
        QStringLiteral("QWidget#bottomSheetAddProduct { background: %1; }").arg(theme::css(tw_colors::grey900)));
    sheet.setAttribute(Qt::WA_StyledBackground);
    const QImage image = grab::page(&sheet, grab::kPhone);
    grab::save(image, "product_wizard_phone");
    EXPECT_FALSE(image.isNull());
}

TEST(ProductWizardScreenshot, LineEditorAndSliceSplit)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    const QJsonObject line{
        {"_id", "line_1"},
        {"quantity", 3},
        {"price", QJsonObject{{"_id", "prc_menu_2"}, {"name", "Étudiant"}}},
        {"product", QJsonObject{{"_id", "prd_menu_player"}, {"name", "Menu joueur"}}},
        {"product_attributes", QJsonArray{QJsonObject{{"attribute", "attr_menu_size"}, {"value", "av_l"}}}},
        {"pos_picked_up_later", false}};
    grabDialog(
        grab::kLarge, "line_editor_large",
        [line](QWidget* parent) -> QDialog* { return new DialogOrderEditLineProduct(line, parent); }, [](QDialog*) {},
        "quantity_3");
    grabDialog(
        grab::kLarge, "line_slice_split_large",
        [](QWidget* parent) -> QDialog* { return new DialogLineActions(parent); },
        [](QDialog* dialog) {
            for (const char* key : {"key_2"})
                dialog->findChild<QPushButton*>(key)->click();
        },
        nullptr);

    BuildBottomSheetContentEditLine sheet(line);
    sheet.setStyleSheet(
        QStringLiteral("QWidget#bottomSheetEditLine { background: %1; }").arg(theme::css(tw_colors::grey900)));
    sheet.setAttribute(Qt::WA_StyledBackground);
    const QImage image = grab::page(&sheet, grab::kPhone);
    grab::save(image, "line_edit_sheet_phone");
    EXPECT_TRUE(sheet.findChild<QWidget*>("editSheetProduct"));
}

} // namespace
