// The add-product wizard and the line editors against the demo back-end, read from what it received:
// the estimates of the large wizard and the lines it leaves in the cart, the phone line, the large
// editor's update and removal bodies and a refusal keeping it open, and the phone sheet's requests.
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "domain/product/add_product_wizard_model.h"
#include "domain/product/line_edit.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/product/add_product_wizard.h"
#include "ui/product/choice_tile.h"
#include "ui/product/line_edit_dialogs.h"
#include "ui/product/linked_products.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

QJsonObject bodyOf(const QJsonArray& posts, int i) { return posts.at(i).toObject().value("body").toObject(); }

QJsonObject choice(const char* attribute, const char* value)
{
    return QJsonObject{{"attribute", attribute}, {"value", value}};
}

class ProductWizardE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("WINDOWS");
        loadSeedLists({"products", "attributes", "attributeValues"});
        clearJournal();
    }

    QJsonArray estimates()
    {
        QJsonArray bodies;
        for (const QJsonValue& entry : requests(api("/pos/estimate-cart-json")))
            bodies.append(entry["body"]["cart_items"]);
        return bodies;
    }

    static void click(QWidget* parent, const char* name)
    {
        auto* widget = parent->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(widget) << name;
        // Tiles sit in scroll areas of an offscreen window: a press through the window could land on
        // whatever covers them there, so the tap is the button's own.
        widget->click();
    }

    // A new current order holding one line of `productId`, and that line as the order box shows it.
    QJsonObject orderWithLine(const QJsonObject& line)
    {
        EXPECT_TRUE(testenv::run(createOrder()));
        EXPECT_TRUE(testenv::run(addLines(QJsonArray{line})));
        clearJournal();
        const QJsonArray lines = getIn(orderBox().get("order"), u"lines").toArray();
        EXPECT_FALSE(lines.isEmpty());
        return lines.isEmpty() ? QJsonObject() : lines.first().toObject();
    }

    RecordingUiServices ui;
};

TEST_F(ProductWizardE2eTest, LargeWizardSendsTwoEstimatesAndLeavesTwoPricedLines)
{
    resetCart();
    auto* dialog = new DialogOrderAddProduct(product("prd_menu_player"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderAddProduct> guard(dialog);
    dialog->open();
    click(dialog, "value_av_menu_size_s");       // S replaces both size defaults
    click(dialog, "value_av_menu_extra_cheese"); // a multiple choice
    click(dialog, "price_prc_menu_3");
    click(dialog, "quantity_3");
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); // to the linked products
    auto* linked = dialog->findChild<LinkedProducts*>();
    ASSERT_TRUE(linked);
    ASSERT_EQ(linked->cards().size(), 2); // the product missing from the catalogue is not offered
    for (int i = 0; i < 2; ++i)
        linked->cards().at(1)->findChild<QPushButton*>("linkedPlus")->click();
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));

    const QJsonArray sent = estimates();
    ASSERT_EQ(sent.size(), 2);
    const QJsonObject menuItem{{"quantity", 3},
                               {"product", "prd_menu_player"},
                               {"product_attributes", QJsonArray{choice("attr_menu_size", "av_menu_size_s"),
                                                                 choice("attr_menu_extras", "av_menu_extra_cheese")}},
                               {"price", "prc_menu_3"}};
    const QJsonObject sodaItem{{"quantity", 2}, {"product", "prd_soda"}, {"price", "prc_soda"}};
    EXPECT_EQ(sent[0].toArray(), QJsonArray{menuItem}) << QJsonDocument(sent).toJson().toStdString();
    EXPECT_EQ(sent[1].toArray(), QJsonArray{sodaItem});

    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 2);
    // The server's amounts: (1000 + 250) × 3, and two sodas.
    EXPECT_EQ(lines[0]["amount_charged"].toDouble(), 3750);
    EXPECT_EQ(lines[0]["unit_amount_charged"].toDouble(), 1250);
    EXPECT_TRUE(lines[0]["auto_amount"].toBool());
    EXPECT_TRUE(lines[0].toObject().contains("pos_picked_up_later"));
    EXPECT_EQ(lines[1]["product"].toString(), "prd_soda");
    EXPECT_EQ(lines[1]["quantity"].toInt(), 2);
    const QJsonArray answers = requests(api("/pos/estimate-cart-json"));
    EXPECT_EQ(
        lines[1]["amount_charged"].toDouble(),
        answers[1]["response"]["result"]["cart"]["amount_charged"].toDouble(lines[1]["amount_charged"].toDouble()));
    EXPECT_EQ(cartAmount(), qint64(lines[0]["amount_charged"].toDouble() + lines[1]["amount_charged"].toDouble()));
}

TEST_F(ProductWizardE2eTest, PhoneLineHasNoPickUpLater)
{
    resetCart();
    auto* content = new BuildBottomSheetContentAddProcuct(product("prd_menu_player"));
    QPointer<BuildBottomSheetContentAddProcuct> guard(content);
    bool done = false;
    QObject::connect(content, &BuildBottomSheetContentAddProcuct::finished, [&](bool added) { done = added; });
    content->show();
    click(content, "sheetValidate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    delete content;
    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].toObject().contains("pos_picked_up_later"));
    // Both size defaults went to the server; it priced them (L at 2,50 €).
    EXPECT_EQ(lines[0]["amount_charged"].toDouble(), 1050);
}

TEST_F(ProductWizardE2eTest, LargeEditorUpdatesThenRemoves)
{
    const QJsonObject line =
        orderWithLine(QJsonObject{{"product", "prd_menu_player"}, {"price", "prc_menu_2"}, {"quantity", 1}});
    const QString lineId = line["_id"].toString();
    {
        auto* dialog = new DialogOrderEditLineProduct(line);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<DialogOrderEditLineProduct> guard(dialog);
        bool accepted = false;
        QObject::connect(dialog, &QDialog::accepted, [&] { accepted = true; });
        dialog->open();
        click(dialog, "quantity_4");
        click(dialog, "price_prc_menu_5");
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
        EXPECT_TRUE(accepted);
    }
    QJsonArray posts = requests(api("/orders/") + currentOrderId() + "/lines-product-update");
    ASSERT_EQ(posts.size(), 1);
    const QJsonObject body = bodyOf(posts, 0);
    EXPECT_EQ(QStringList(body.keys()), (QStringList{"line_id", "pos_picked_up_later", "pos_serial_number", "price",
                                                     "product", "product_attributes", "quantity", "update_line_mode"}));
    EXPECT_EQ(body["update_line_mode"].toString(), "update");
    EXPECT_EQ(body["product"].toString(), "prd_menu_player");
    EXPECT_EQ(body["price"].toString(), "prc_menu_5");
    EXPECT_EQ(body["quantity"].toInt(), 4);
    // Defaults were taken since the line had no value of its own.
    EXPECT_EQ(body["product_attributes"].toArray().size(), 2);
    // ...then the order was fetched again.
    const QStringList after = paths(journal());
    EXPECT_TRUE(after.last().contains("/fetch")) << after.join(",").toStdString();

    clearJournal();
    const QJsonObject updated = getIn(orderBox().get("order"), u"lines").toArray().first().toObject();
    auto* dialog = new DialogOrderEditLineProduct(updated);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderEditLineProduct> guard(dialog);
    dialog->open();
    click(dialog, "quantity_0");
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 10000));
    posts = requests(api("/orders/") + currentOrderId() + "/lines-product-update");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(bodyOf(posts, 0), (QJsonObject{{"line_id", lineId}, {"update_line_mode", "remove"}}));
}

TEST_F(ProductWizardE2eTest, RefusedEditKeepsTheEditorOpenWithTheBanner)
{
    const QJsonObject line =
        orderWithLine(QJsonObject{{"product", "prd_menu_player"}, {"price", "prc_menu_2"}, {"quantity", 1}});
    FailRule rule;
    rule.method = "POST";
    rule.path = api("/orders/") + currentOrderId() + "/lines-product-update";
    rule.status = 200;
    rule.body = QJsonObject{{"success", false}, {"error", "Ligne verrouillée"}};
    failNext(rule);
    auto* dialog = new DialogOrderEditLineProduct(line);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DialogOrderEditLineProduct> guard(dialog);
    dialog->open();
    click(dialog, "quantity_3");
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->model()->inProgress(); }, 10000));
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->validateButton()->isVisible());
    EXPECT_EQ(dialog->model()->quantity(), 3);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Ligne verrouillée");
    dialog->close();
}

TEST_F(ProductWizardE2eTest, SheetSingleRaiseAnsweredAddPostsTheDifference)
{
    const QJsonObject line = orderWithLine(QJsonObject{{"product", "prd_sandwich"}, {"quantity", 2}});
    int asked = 0;
    EditLineSheetModel model(line, [&]() -> QCoro::Task<QString> {
        ++asked;
        co_return QStringLiteral("add");
    });
    model.changeQuantity(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 10000));
    EXPECT_EQ(asked, 1);
    const QJsonArray posts = requests(api("/orders/") + currentOrderId() + "/lines-product-update");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(bodyOf(posts, 0)["quantity"].toInt(), 3);
    EXPECT_EQ(bodyOf(posts, 0)["update_line_mode"].toString(), "add");
    EXPECT_EQ(bodyOf(posts, 0)["product"].toString(), "prd_sandwich");
    EXPECT_FALSE(model.line().isEmpty());
}

TEST_F(ProductWizardE2eTest, SheetPriceChangeSendsTheProductId)
{
    const QJsonObject line =
        orderWithLine(QJsonObject{{"product", "prd_menu_player"}, {"price", "prc_menu_2"}, {"quantity", 1}});
    EditLineSheetModel model(line, {});
    model.changePrice(product("prd_menu_player")["prices"].toArray().at(3).toObject());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 10000));
    const QJsonArray posts = requests(api("/orders/") + currentOrderId() + "/lines-product-update");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(bodyOf(posts, 0)["product"].toString(), "prd_menu_player");
    EXPECT_EQ(bodyOf(posts, 0)["price"].toString(), "prc_menu_4");
    EXPECT_EQ(posts.at(0).toObject().value("status").toInt(200), 200);
    EXPECT_EQ(getIn(model.line(), u"price._id").toString(), "prc_menu_4");
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(ProductWizardE2eTest, SheetAttributeTapsGoOneAfterTheOther)
{
    const QJsonObject line =
        orderWithLine(QJsonObject{{"product", "prd_menu_player"}, {"price", "prc_menu_2"}, {"quantity", 1}});
    latency(std::chrono::milliseconds(150));
    EditLineSheetModel model(line, {});
    const QJsonObject attribute{{"_id", "attr_menu_extras"}, {"multiple_allowed", true}};
    model.tapAttribute(attribute, QJsonObject{{"_id", "av_menu_extra_cheese"}, {"attribute", "attr_menu_extras"}},
                       false);
    model.tapAttribute(attribute, QJsonObject{{"_id", "av_menu_extra_bacon"}, {"attribute", "attr_menu_extras"}},
                       false);
    EXPECT_TRUE(model.busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.running(); }, 10000));
    const QJsonArray posts = requests(api("/orders/") + currentOrderId() + "/lines-product-update");
    ASSERT_EQ(posts.size(), 2);
    // The second tap started from the line the first one left: both values are sent.
    EXPECT_EQ(bodyOf(posts, 0)["product_attributes"].toArray().size(), 1);
    EXPECT_EQ(bodyOf(posts, 1)["product_attributes"].toArray().size(), 2);
    // One after the other: the second request went out after the first one's fetch.
    const QStringList order = paths(journal());
    const qsizetype firstFetch = order.indexOf(QRegularExpression(".*/fetch"));
    const qsizetype secondPost = order.lastIndexOf(QRegularExpression(".*/lines-product-update"));
    EXPECT_LT(firstFetch, secondPost) << order.join(",").toStdString();
    EXPECT_EQ(getIn(model.line(), u"product_attributes").toArray().size(), 2);
}

} // namespace

TEST_F(ProductWizardE2eTest, SupplementTilesShowTheirPriceOnBothLayouts)
{
    // The catalogue as the back-end serves it: each supplement of the latte and the burger carries its
    // price on its tile in the large dialog and the phone sheet alike; a value without a price has none.
    struct Tile
    {
        const char* product;
        const char* value;
        qint64 cents; // -1: no price
    };
    const Tile tiles[] = {{"prd_latte", "value_av_milk_oat", 50},
                          {"prd_latte", "value_av_milk_soy", 50},
                          {"prd_latte", "value_av_milk_cow", -1},
                          {"prd_burger", "value_av_topping_cheese", 100},
                          {"prd_burger", "value_av_topping_bacon", 150}};
    for (const Tile& t : tiles) {
        auto* dialog = new DialogOrderAddProduct(product(t.product));
        auto* sheet = new BuildBottomSheetContentAddProcuct(product(t.product));
        for (QWidget* wizard : {static_cast<QWidget*>(dialog), static_cast<QWidget*>(sheet)}) {
            auto* tile = wizard->findChild<ChoiceTile*>(t.value);
            ASSERT_TRUE(tile) << t.value;
            EXPECT_EQ(tile->badge(), t.cents < 0 ? QString() : formatCents(t.cents))
                << t.value << (wizard == dialog ? " large" : " phone");
        }
        delete dialog;
        delete sheet;
    }
}
