// The package views on real widgets, offscreen, in both layouts: tiles that follow the picks, the
// summary strip, the customisation panel by kind of choice, the wizard's buttons by step and its
// message on a missing choice, the phone's customisation sheet, and the editor's read-back. Pictures
// go to docs/ with POS_WRITE_SCREENSHOTS=1.
#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "domain/packages/package_selection_model.h"
#include "domain/packages/package_wizard.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"
#include "ui/catalogue/grid_card.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/packages/dialog_order_edit_line_package.h"
#include "ui/packages/order_package_content.h"
#include "ui/product/linked_products.h"
#include "ui/product/quantity_selector.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

QJsonObject entry(const char* kind, const char* id, const char* method = "fixed", int value = 1)
{
    return QJsonObject{{kind, id}, {"default_quantity_method", method}, {"default_quantity_value", value}};
}

QJsonObject birthday()
{
    return QJsonObject{
        {"_id", "prd_pkg_birthday"},
        {"name", "Formule anniversaire"},
        {"type", "package"},
        {"prices", QJsonArray{QJsonObject{{"_id", "pp_soda"}, {"product", "prd_soda"}, {"amount_charged", 200}},
                              QJsonObject{{"_id", "pp_juice"}, {"product", "prd_juice"}, {"amount_charged", 250}}}},
        {"linked_products", QJsonArray{QJsonObject{{"product", "prd_candy"}}}},
        {"items",
         QJsonArray{QJsonObject{{"_id", "pki_room"},
                                {"name", "Salle"},
                                {"weight", 1},
                                {"products", QJsonArray{entry("room", "room_pirates"), entry("room", "room_bank")}}},
                    QJsonObject{{"_id", "pki_cake"},
                                {"name", "Gâteau"},
                                {"weight", 2},
                                {"products", QJsonArray{entry("product", "prd_cake")}}},
                    QJsonObject{{"_id", "pki_drinks"},
                                {"name", "Boissons"},
                                {"weight", 3},
                                {"products", QJsonArray{entry("product", "prd_soda", "calculated", 2),
                                                        entry("product", "prd_juice", "calculated", 1)}}}}},
    };
}

void seedCatalogue(const char* model = "WINDOWS")
{
    testenv::setDeviceModel(model);
    productsBox().put("list", QJsonArray{birthday(), QJsonObject{{"_id", "prd_cake"}, {"name", "Gâteau chocolat"}},
                                         QJsonObject{{"_id", "prd_soda"}, {"name", "Soda"}},
                                         QJsonObject{{"_id", "prd_juice"}, {"name", "Jus d'orange"}},
                                         QJsonObject{{"_id", "prd_candy"}, {"name", "Bonbons"}}});
    roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "room_pirates"},
                                                  {"name", "Pirates"},
                                                  {"pos_display_name", "Le bateau pirate"},
                                                  {"customer_categories_allowed",
                                                   QJsonArray{QJsonObject{{"customer_category", "cc_adult"}},
                                                              QJsonObject{{"customer_category", "cc_child"}}}}},
                                      QJsonObject{{"_id", "room_bank"}, {"name", "La banque"}}});
    customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}},
                                                   QJsonObject{{"_id", "cc_child"}, {"name", "Enfant"}}});
    attributesBox().put(
        "list",
        QJsonArray{
            QJsonObject{{"_id", "attr_cake_msg"}, {"name", "Bougies"}, {"product", "prd_cake"}, {"display", "select"}},
            QJsonObject{{"_id", "attr_cake_text"},
                        {"name", "Message sur le gâteau"},
                        {"product", "prd_cake"},
                        {"display", "text"}}});
    attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "av_6"},
                                                            {"attribute", "attr_cake_msg"},
                                                            {"product", "prd_cake"},
                                                            {"name", "6 bougies"},
                                                            {"is_default", true}},
                                                QJsonObject{{"_id", "av_10"},
                                                            {"attribute", "attr_cake_msg"},
                                                            {"product", "prd_cake"},
                                                            {"name", "10 bougies"}}});
}

void tap(QWidget* parent, const QString& name)
{
    auto* tile = parent->findChild<GridCard*>(name);
    ASSERT_TRUE(tile) << name.toStdString();
    tile->click();
    testenv::processEvents();
}

bool isPrimary(QWidget* parent, const QString& name)
{
    auto* tile = parent->findChild<GridCard*>(name);
    return tile && tile->card().backgroundColor == app_colors::primary;
}

QString textOf(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

TEST(PackageViews, LargeWizardTilesSummaryCustomisationAndSteps)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    MainWindow main;
    auto* dialog = new DialogOrderAddPackage(birthday(), &main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->validateButton()->text(), "Next step");
    EXPECT_EQ(dialog->closeButton()->text(), "Cancel");
    EXPECT_EQ(textOf(dialog, "packageCustomTitle"), "Customisation");
    // Room tiles are titled with the display name, or the name.
    EXPECT_EQ(dialog->findChild<GridCard*>("packageTile_0_0")->card().title.value_or(""), "Le bateau pirate");
    EXPECT_EQ(dialog->findChild<GridCard*>("packageTile_0_1")->card().title.value_or(""), "La banque");

    // A missing choice is named, and the step stays.
    dialog->validateButton()->click();
    testenv::processEvents();
    EXPECT_TRUE(textOf(dialog, "packageMessage").contains("Salle"));
    EXPECT_EQ(dialog->model()->step(), AddPackageWizardModel::Step::Items);

    // The cake: chosen tile turns primary, its default candles in the summary, no quantity selector.
    tap(dialog, "packageTile_1_0");
    EXPECT_TRUE(isPrimary(dialog, "packageTile_1_0"));
    EXPECT_EQ(textOf(dialog, "packageCustomTitle"), "Gâteau chocolat");
    EXPECT_EQ(textOf(dialog, "packageSummaryText_1"), "Bougies : 6 bougies");
    EXPECT_FALSE(dialog->findChild<QuantitySelector*>("packageQuantity"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>("packageEditIcon_1")->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->findChild<QPushButton*>("packageEditIcon_2")->isVisibleTo(dialog));
    // The soda is calculated: a selector starting at its default; a chosen value changes the choice.
    tap(dialog, "packageTile_2_0");
    auto* quantity = dialog->findChild<QuantitySelector*>("packageQuantity");
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->value(), 2);
    dialog->findChild<QAbstractButton*>("quantity_5")->click();
    testenv::processEvents();
    EXPECT_EQ(dialog->model()->selection()->choice(2)["quantity"].toInt(), 5);
    // Back to the cake by its edit icon: the candles chosen stay, and its message has a field.
    dialog->findChild<QPushButton*>("packageEditIcon_1")->click();
    testenv::processEvents();
    EXPECT_EQ(textOf(dialog, "packageCustomTitle"), "Gâteau chocolat");
    QLineEdit* message = nullptr; // the editor's parts of earlier choices may still wait to be deleted
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>("attributeText_attr_cake_text"))
        if (field->isVisibleTo(dialog))
            message = field;
    ASSERT_TRUE(message);
    message->setFocus();
    QTest::keyClicks(message, "Joyeux anniversaire Zoe");
    QTest::keyClick(message, Qt::Key_Return);
    testenv::processEvents();
    EXPECT_EQ(textOf(dialog, "packageSummaryText_1"),
              "Bougies : 6 bougies, Message sur le gâteau : Joyeux anniversaire Zoe");
    grab::save(grab::composeWindow(&main.window, {dialog}), "package_cake_message_large");
    // A message being typed when another item's tile is tapped goes to the cake, not to that item.
    message->selectAll();
    QTest::keyClicks(message, "Bravo");
    tap(dialog, "packageTile_2_0");
    testenv::processEvents();
    const QJsonObject typed{{"attribute", "attr_cake_text"}, {"value", "Bravo"}};
    EXPECT_TRUE(dialog->model()->selection()->choice(1)["attributes_used"].toArray().contains(typed));
    EXPECT_FALSE(dialog->model()->selection()->choice(2)["attributes_used"].toArray().contains(typed));
    dialog->findChild<QPushButton*>("packageEditIcon_1")->click();
    testenv::processEvents();

    // A room: the day slot picker first, then slot, players and attributes.
    tap(dialog, "packageTile_0_0");
    EXPECT_TRUE(dialog->findChild<QWidget*>("packageRoomSlots"));
    PackageSelectionModel* m = dialog->model()->selection();
    m->selectSlot(QJsonObject{{"slotId", "pirates-20301201-1430"}, {"start", "2030-12-01 14:30:00"}});
    testenv::processEvents();
    EXPECT_TRUE(dialog->findChild<QWidget*>("packageRoomSlotDate"));
    EXPECT_TRUE(dialog->findChild<QWidget*>("packageRoomPlayers"));
    EXPECT_TRUE(dialog->findChild<QWidget*>("packageRoomAttributes"));
    m->setPlayers(QJsonObject{{"players", QJsonObject{{"cc_adult", 2}, {"cc_child", 3}}}});
    testenv::processEvents();
    const QString roomSummary = textOf(dialog, "packageSummaryText_0");
    EXPECT_TRUE(roomSummary.contains("14:30")) << roomSummary.toStdString();
    EXPECT_TRUE(roomSummary.endsWith("Adulte : 2, Enfant : 3")) << roomSummary.toStdString();

    grab::save(grab::composeWindow(&main.window, {dialog}), "package_wizard_large");

    // Complete: on to the linked products; the summary stays, back keeps the choices.
    dialog->validateButton()->click();
    testenv::processEvents();
    EXPECT_TRUE(textOf(dialog, "packageMessage").isEmpty());
    EXPECT_EQ(dialog->model()->step(), AddPackageWizardModel::Step::LinkedProducts);
    EXPECT_EQ(dialog->validateButton()->text(), "Confirm selection");
    EXPECT_EQ(dialog->closeButton()->text(), "Previous step");
    EXPECT_TRUE(dialog->findChild<LinkedProducts*>("packageLinkedProducts")->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->findChild<QLabel*>("packageSummaryName_2")->isVisibleTo(dialog));
    dialog->closeButton()->click();
    testenv::processEvents();
    EXPECT_EQ(dialog->model()->step(), AddPackageWizardModel::Step::Items);
    EXPECT_TRUE(isPrimary(dialog, "packageTile_2_0"));
    EXPECT_EQ(m->choice(2)["quantity"].toInt(), 5);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST(PackageViews, PhoneSheetReportsPlainPicksAndCustomisesTheRest)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue("MOBILE");
    MainWindow main;
    main.window.resize(grab::kPhone);
    auto* content = new BuildBottomSheetContentAddPackage(birthday());
    auto* sheet = new BottomSheet(content, &main.window);
    sheet->setAnimationDuration(0);
    QCoro::Task<int> shown = showBottomSheet(sheet);
    testenv::processEvents();
    PackageSelectionModel* m = content->model()->selection();

    // A product without attributes: chosen at once, no customisation sheet.
    tap(content, "packageTile_2_0");
    EXPECT_TRUE(isPrimary(content, "packageTile_2_0"));
    EXPECT_FALSE(main.window.findChild<OrderBottomSheetPackageAttributesContent*>());
    // Phone sub-lines always have quantity 1.
    EXPECT_EQ(m->subLines()["orderLines"][0]["quantity"].toInt(), 1);

    // A product with attributes opens the sheet with its default chosen.
    tap(content, "packageTile_1_0");
    auto* custom = main.window.findChild<OrderBottomSheetPackageAttributesContent*>();
    ASSERT_TRUE(custom);
    EXPECT_EQ(textOf(custom, "packageSheetTitle"), "Gâteau chocolat");
    EXPECT_EQ(m->choice(1)["attributes_used"].toArray().size(), 1);
    EXPECT_FALSE(custom->findChild<QuantitySelector*>());
    // Its message is typed in the sheet.
    auto* message = custom->findChild<QLineEdit*>("attributeText_attr_cake_text");
    ASSERT_TRUE(message);
    message->setFocus();
    QTest::keyClicks(message, "Joyeux anniversaire Zoe");
    QTest::keyClick(message, Qt::Key_Return);
    testenv::processEvents();
    EXPECT_TRUE(m->choice(1)["attributes_used"].toArray().contains(
        QJsonObject{{"attribute", "attr_cake_text"}, {"value", "Joyeux anniversaire Zoe"}}));
    if (auto* cakeSheet = qobject_cast<BottomSheet*>(custom->parentWidget()))
        cakeSheet->setAnimationDuration(0);
    QTest::qWait(400); // the sheet has slid up
    grab::save(grab::composeWindow(&main.window), "package_cake_message_phone");
    custom->findChild<QPushButton*>("packageSheetValidate")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.window.findChild<OrderBottomSheetPackageAttributesContent*>(); }));

    // A room always opens the sheet, on the day slot picker.
    tap(content, "packageTile_0_1");
    custom = main.window.findChild<OrderBottomSheetPackageAttributesContent*>();
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->findChild<QWidget*>("packageRoomSlots"));
    m->selectSlot(QJsonObject{{"slotId", "bank-20301201-1000"}, {"start", "2030-12-01 10:00:00"}});
    testenv::processEvents();
    EXPECT_TRUE(custom->findChild<QWidget*>("packageRoomPlayers"));
    // The picture shows the sheet once it has slid up, not wherever its slide had got to.
    if (auto* roomSheet = qobject_cast<BottomSheet*>(custom->parentWidget()))
        roomSheet->setAnimationDuration(0);
    QTest::qWait(400);
    grab::save(grab::composeWindow(&main.window), "package_customisation_phone");
    custom->findChild<QPushButton*>("packageSheetClose")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.window.findChild<OrderBottomSheetPackageAttributesContent*>(); }));
    EXPECT_TRUE(isPrimary(content, "packageTile_0_1"));

    // No players yet: the sheet names the room.
    content->findChild<QPushButton*>("sheetValidate")->click();
    testenv::processEvents();
    EXPECT_TRUE(textOf(content, "packageMessage").contains("Salle"));
    grab::save(grab::composeWindow(&main.window), "package_wizard_phone");
    sheet->dismiss(0);
    QCoro::waitFor(shown);
}

TEST(PackageViews, EditorShowsThePresentChoicesAndSendsNothingUntouched)
{
    const ThemeApplied themed;
    TempStore store;
    seedCatalogue();
    MainWindow main;
    main.window.resize(grab::kLarge);
    const QJsonObject line{
        {"package", "prd_pkg_birthday"},
        {"sub_lines",
         QJsonArray{QJsonObject{{"_id", "l1"},
                                {"package_item", "pki_drinks"},
                                {"package_uuid", "pu"},
                                {"group_uuid", "g"},
                                {"quantity", 4},
                                {"product", QJsonObject{{"_id", "prd_juice"}, {"name", "Jus d'orange"}}}},
                    QJsonObject{{"_id", "l2"},
                                {"package_item", "pki_cake"},
                                {"package_uuid", "pu"},
                                {"group_uuid", "g"},
                                {"product", QJsonObject{{"_id", "prd_cake"}, {"name", "Gâteau chocolat"}}},
                                {"product_attributes",
                                 QJsonArray{QJsonObject{{"attribute", "attr_cake_msg"}, {"value", "av_10"}}}}}}}};
    auto* dialog = new DialogOrderEditLinePackage(line, &main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    testenv::processEvents();
    EXPECT_EQ(textOf(dialog, "editorTitle"), "Formule anniversaire");
    EXPECT_TRUE(isPrimary(dialog, "packageTile_2_1"));
    EXPECT_TRUE(isPrimary(dialog, "packageTile_1_0"));
    EXPECT_FALSE(isPrimary(dialog, "packageTile_0_0"));
    EXPECT_EQ(textOf(dialog, "packageSummaryText_1"), "Bougies : 10 bougies");
    grab::save(grab::composeWindow(&main.window, {dialog}), "package_editor_large");

    // The room has no choice: validating names it and stays open.
    tap(dialog, "packageTile_2_1");
    dialog->validateButton()->click();
    testenv::processEvents();
    EXPECT_TRUE(textOf(dialog, "packageMessage").contains("Salle"));
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    QCoro::waitFor(shown);

    // Untouched, it closes as validated with nothing to send.
    auto* untouched = new DialogOrderEditLinePackage(line, &main.window);
    QCoro::Task<int> second = showDialog(untouched);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(untouched));
    untouched->validateButton()->click();
    EXPECT_EQ(QCoro::waitFor(second), int(QDialog::Accepted));
}
