// The add-product wizard, the choosers and the quantity selector as real widgets, offscreen: the large
// dialog's steps and button labels, the previous step keeping the choices, the buttons hidden while
// the lines are added, the phone sheet's single page, the price overflow and the all-prices columns,
// the linked cards, the quantity buttons and the manual entry.
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/product/add_product_wizard_model.h"
#include "support/test_env.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/product/add_product_wizard.h"
#include "ui/product/choice_tile.h"
#include "ui/product/line_edit_dialogs.h"
#include "ui/product/linked_products.h"
#include "ui/product/product_choosers.h"
#include "ui/product/quantity_selector.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QJsonObject price(int i)
{
    return QJsonObject{{"_id", QString("pr_%1").arg(i)},
                       {"name", QString("Price %1").arg(i)},
                       {"amount_charged", 100 * i}};
}

QJsonArray prices(int n)
{
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list.append(price(i));
    return list;
}

QJsonObject menu()
{
    return QJsonObject{
        {"_id", "p_menu"},           {"name", "Menu"},
        {"type", "product"},         {"prices", prices(7)},
        {"pos_pick_up_later", true}, {"linked_products", QJsonArray{QJsonObject{{"product", "p_fries"}}}}};
}

class ProductWizardUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::setDeviceModel("WINDOWS");
        productsBox().put("list", QJsonArray{QJsonObject{{"_id", "p_fries"},
                                                         {"name", "Fries"},
                                                         {"pos_pick_up_later", true},
                                                         {"prices", prices(1)}}});
        attributesBox().put(
            "list",
            QJsonArray{QJsonObject{{"_id", "a_size"}, {"name", "Size"}, {"product", "p_menu"}},
                       QJsonObject{{"_id", "a_note"}, {"name", "Note"}, {"product", "p_menu"}, {"display", "text"}}});
        attributeValuesBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "v_m"}, {"attribute", "a_size"}, {"product", "p_menu"}, {"name", "M"}},
                QJsonObject{{"_id", "v_l"},
                            {"attribute", "a_size"},
                            {"product", "p_menu"},
                            {"name", "L"},
                            {"prices", QJsonArray{QJsonObject{{"attribute_value", "v_l"}, {"amount_charged", 250}}}}},
                QJsonObject{{"_id", "v_s"},
                            {"attribute", "a_size"},
                            {"product", "p_menu"},
                            {"name", "S"},
                            {"prices", QJsonArray{QJsonObject{{"attribute_value", "v_s"}, {"amount_charged", 0}}}}}});
    }
    TempStore store;
};

TEST_F(ProductWizardUiTest, LargeStepsAndPreviousStepKeepsTheChoices)
{
    DialogOrderAddProduct dialog(menu());
    dialog.show();
    auto* pages = dialog.findChild<QStackedWidget*>("wizardPages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->currentWidget()->objectName(), "attributesPage");
    EXPECT_EQ(dialog.validateButton()->text(), i18n("general.next_step"));
    EXPECT_EQ(dialog.closeButton()->text(), i18n("general.cancel"));
    // Headings of the right half, the pick-up-later choice of this product.
    EXPECT_TRUE(dialog.findChild<QLabel*>("heading_order.select_price"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("heading_product.pick_up_later"));

    QTest::mouseClick(dialog.findChild<ChoiceTile*>("quantity_2"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<ChoiceTile*>("value_v_l"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<ChoiceTile*>("price_pr_3"), Qt::LeftButton);
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);
    EXPECT_EQ(pages->currentWidget()->objectName(), "linkedPage");
    EXPECT_EQ(dialog.validateButton()->text(), i18n("general.validate_selection"));
    EXPECT_EQ(dialog.closeButton()->text(), i18n("general.previous_step"));
    EXPECT_EQ(dialog.findChild<QLabel*>("wizardSummary")->text(), "2x  Size: L");

    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(pages->currentWidget()->objectName(), "attributesPage");
    EXPECT_TRUE(dialog.findChild<ChoiceTile*>("quantity_2")->isChosen());
    EXPECT_TRUE(dialog.findChild<ChoiceTile*>("value_v_l")->isChosen());
    EXPECT_TRUE(dialog.findChild<ChoiceTile*>("price_pr_3")->isChosen());
    EXPECT_EQ(dialog.model()->quantity(), 2);
}

TEST_F(ProductWizardUiTest, ButtonsHiddenWhileTheLinesAreAdded)
{
    QJsonObject product = menu();
    product.remove("linked_products");
    DialogOrderAddProduct dialog(product);
    dialog.show();
    EXPECT_EQ(dialog.validateButton()->text(), i18n("general.validate_selection"));
    QTest::mouseClick(dialog.validateButton(), Qt::LeftButton);
    // At once, before any answer: the progress view and no buttons.
    EXPECT_TRUE(dialog.model()->inProgress());
    EXPECT_FALSE(dialog.validateButton()->isVisible());
    EXPECT_FALSE(dialog.closeButton()->isVisible());
    EXPECT_EQ(dialog.findChild<QStackedWidget*>("wizardPages")->currentWidget()->objectName(), "progressPage");
    EXPECT_EQ(dialog.findChild<QLabel*>("progressText")->text(), i18n("general.add_in_progress"));
}

TEST_F(ProductWizardUiTest, QuantityZeroDisablesTheValidation)
{
    QJsonObject product = menu();
    product.remove("linked_products");
    DialogOrderAddProduct dialog(product);
    QTest::mouseClick(dialog.findChild<ChoiceTile*>("quantity_0"), Qt::LeftButton);
    EXPECT_FALSE(dialog.validateButton()->isEnabled());
}

TEST_F(ProductWizardUiTest, PhoneSheetIsOnePageWithoutHeadingsNorPickUp)
{
    BuildBottomSheetContentAddProcuct sheet(menu());
    EXPECT_FALSE(sheet.findChild<QLabel*>("heading_order.select_price"));
    EXPECT_FALSE(sheet.findChild<QLabel*>("noOptions"));
    EXPECT_FALSE(sheet.findChild<OrderProductPickUpLater*>("pickUpLater"));
    EXPECT_TRUE(sheet.findChild<LinkedProducts*>());
    EXPECT_TRUE(sheet.findChild<OrderProductAttributes*>());
    EXPECT_FALSE(sheet.model()->buildLine().contains("pos_picked_up_later"));
    QSignalSpy finished(&sheet, &BuildBottomSheetContentAddProcuct::finished);
    QTest::mouseClick(sheet.findChild<QPushButton*>("sheetCloseIcon"), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
}

TEST_F(ProductWizardUiTest, AttributeTilesAndBadges)
{
    OrderProductAttributes view(menu(), QJsonArray{QJsonObject{{"attribute", "a_size"}, {"value", "v_m"}},
                                                   QJsonObject{{"attribute", "a_note"}, {"value", "Sans sel"}}});
    EXPECT_TRUE(view.tileOf("v_m")->isChosen());
    EXPECT_FALSE(view.tileOf("v_l")->isChosen());
    EXPECT_EQ(view.tileOf("v_s")->badge(), i18n("product.included"));
    EXPECT_FALSE(view.tileOf("v_l")->badge().isEmpty());
    EXPECT_TRUE(view.tileOf("v_m")->badge().isEmpty());
    QStringList titles;
    for (QLabel* l : view.findChildren<QLabel*>("attributeTitle"))
        titles << l->text();
    EXPECT_EQ(titles, (QStringList{"Size", "Note"}));
    // A text attribute has its field, with the line's text; the text is reported when it is typed.
    auto* note = view.findChild<QLineEdit*>("attributeText_a_note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "Sans sel");
    QSignalSpy typed(&view, SIGNAL(textEntered(QString, QString)));
    ASSERT_TRUE(typed.isValid());
    note->selectAll();
    QTest::keyClicks(note, "Bien cuit");
    EXPECT_EQ(typed.count(), 0) << "not at each key";
    QTest::keyClick(note, Qt::Key_Return);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.at(0), (QVariantList{"a_note", "Bien cuit"}));
    QSignalSpy tapped(&view, &OrderProductAttributes::valueTapped);
    QTest::mouseClick(view.tileOf("v_m"), Qt::LeftButton);
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_TRUE(tapped.at(0).at(2).toBool());
    // The catalogue records are not written with display prices.
    for (const QJsonValue& v : attributeValuesBox().get("list").toArray())
        EXPECT_FALSE(v.toObject().contains("first_price_formatted"));
}

TEST_F(ProductWizardUiTest, PriceOverflowAndAllPricesColumns)
{
    struct Case
    {
        int count;
        int selected;
        int tiles;
        bool overflow;
        bool overflowChosen;
    };
    for (const Case& c : std::vector<Case>{{5, 1, 5, false, false}, {6, 1, 5, true, false}, {6, 6, 5, true, true}}) {
        QJsonObject product{{"_id", "p"}, {"prices", prices(c.count)}};
        OrderProductPrices view(product, price(c.selected), false, 5);
        EXPECT_EQ(view.priceTiles().size(), c.tiles) << c.count;
        ASSERT_EQ(view.overflowTile() != nullptr, c.overflow) << c.count;
        if (c.overflow) {
            EXPECT_EQ(view.overflowTile()->isChosen(), c.overflowChosen);
            EXPECT_EQ(view.overflowTile()->text(), c.overflowChosen ? QString("Price 6") : QString("..."));
        }
    }
    for (const auto& [model, columns] : std::vector<std::pair<QString, int>>{{"A920", 2}, {"WINDOWS", 3}}) {
        testenv::setDeviceModel(model);
        AllPricesDialog dialog(QJsonObject{{"_id", "p"}, {"prices", prices(7)}}, price(1));
        auto* all = dialog.findChild<OrderProductPrices*>("allProductPrices");
        ASSERT_TRUE(all);
        EXPECT_EQ(all->priceTiles().size(), 7);
        auto* grid = qobject_cast<QGridLayout*>(all->layout());
        EXPECT_EQ(grid->columnCount(), columns) << model.toStdString();
    }
}

TEST_F(ProductWizardUiTest, QuantityButtons)
{
    QuantitySelector selector({.value = 14});
    EXPECT_EQ(selector.findChildren<ChoiceTile*>().size(), 12);
    EXPECT_TRUE(selector.customButton()->isChosen());
    EXPECT_EQ(selector.customButton()->text(), "14");
    for (ChoiceTile* t : selector.findChildren<ChoiceTile*>()) {
        if (t != selector.customButton()) {
            EXPECT_FALSE(t->isChosen());
        }
    }
    selector.setValue(3);
    EXPECT_TRUE(selector.findChild<ChoiceTile*>("quantity_3")->isChosen());
    EXPECT_EQ(selector.customButton()->text(), "...");
    QSignalSpy changed(&selector, &QuantitySelector::changed);
    QTest::mouseClick(selector.findChild<ChoiceTile*>("quantity_7"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 7);

    QuantitySelector gated({.value = 0, .maximum = 10, .minimum = 12});
    EXPECT_EQ(gated.findChildren<ChoiceTile*>().size(), 1);
}

TEST_F(ProductWizardUiTest, ManualEntryDialogHandsBackTheTypedNumber)
{
    CustomQuantityDialog dialog;
    auto* keypad = dialog.findChild<NumericKeyboard*>("customQuantityKeypad");
    ASSERT_TRUE(keypad);
    for (const char* key : {"key_1", "key_2", "key_C", "key_3"})
        QTest::mouseClick(keypad->findChild<QPushButton*>(key), Qt::LeftButton);
    EXPECT_EQ(dialog.findChild<QLabel*>("customQuantityText")->text(), "3");
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    emit keypad->validated();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.typed(), "3");
}

TEST_F(ProductWizardUiTest, LinkedCards)
{
    const QJsonObject fries = productsBox().get("list").toArray().first().toObject();
    LinkedProducts list(QJsonArray{QJsonObject{{"product", fries}, {"quantity", 0}, {"pos_picked_up_later", false}}});
    EXPECT_TRUE(list.findChild<QLabel*>("linkedTitle"));
    ProductCard* card = list.cards().first();
    auto* pickUp = card->findChild<QWidget*>("linkedPickUpBox");
    ASSERT_TRUE(pickUp);
    EXPECT_TRUE(pickUp->isHidden()); // only once the quantity is above 0
    QSignalSpy plus(&list, &LinkedProducts::plusTapped);
    QSignalSpy minus(&list, &LinkedProducts::minusTapped);
    QTest::mouseClick(card->findChild<QPushButton*>("linkedMinus"), Qt::LeftButton);
    EXPECT_EQ(minus.count(), 0);
    QTest::mouseClick(card->findChild<QPushButton*>("linkedPlus"), Qt::LeftButton);
    ASSERT_EQ(plus.count(), 1);
    EXPECT_EQ(plus.at(0).at(1).toInt(), 1);
    list.setSelections(QJsonArray{QJsonObject{{"product", fries}, {"quantity", 1}, {"pos_picked_up_later", false}}});
    EXPECT_FALSE(pickUp->isHidden());
    EXPECT_EQ(card->findChild<QLabel*>("linkedQuantity")->text(), "1");

    LinkedProducts empty(QJsonArray{});
    EXPECT_TRUE(empty.findChild<QLabel*>("linkedTitle"));
}

TEST_F(ProductWizardUiTest, SliceSplitDialog)
{
    DialogLineActions dialog;
    auto* keypad = dialog.findChild<NumericKeyboard*>("lineActionsKeypad");
    for (const char* key : {"key_0", "key_0", "key_5"})
        QTest::mouseClick(keypad->findChild<QPushButton*>(key), Qt::LeftButton);
    EXPECT_EQ(dialog.typed(), "5");
    QTest::mouseClick(keypad->findChild<QPushButton*>("key_C"), Qt::LeftButton);
    EXPECT_EQ(dialog.typed(), "0");
    EXPECT_EQ(dialog.mode(), "slice");
    QTest::mouseClick(dialog.findChild<QPushButton*>("modeSplit"), Qt::LeftButton);
    EXPECT_EQ(dialog.mode(), "split");
    EXPECT_EQ(dialog.findChild<QLabel*>("modeHelp")->text(), i18n("order.line_split_helper"));
}

TEST_F(ProductWizardUiTest, QuantityModeAnswers)
{
    for (const auto& [button, answer] :
         std::vector<std::pair<QString, QString>>{{"modeAdd", "add"}, {"modeUpdate", "update"}, {"", "cancel"}}) {
        DialogAlertQuantityMode dialog;
        QPushButton* target = button.isEmpty() ? dialog.closeButton() : dialog.findChild<QPushButton*>(button);
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(dialog.answer(), answer);
    }
    EXPECT_EQ(DialogAlertQuantityMode().answer(), QString()); // dismissed: no answer, the callers update
}

} // namespace
