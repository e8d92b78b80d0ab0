// The phone add-line page against the demo back-end: validating a cart creates the order when there
// is none and posts the slot lines, then the product lines (with the cart's attribute titles), before
// leaving by the configured route;
// a refused post keeps the page and the unsaved lines; scans add lines; leaving empties the cart.
#include "core/clock.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/test_env.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_line_actions.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/order/line_action.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AddLinePageE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"products", "rooms", "productCategories"});
        gridLayoutsBox().put("list", QJsonArray{});
        testenv::setDeviceModel("MOBILE");
        clearJournal();
    }

    // A free session of the pirates room some days ahead.
    static QString slotId()
    {
        return QStringLiteral("pirates-") + appclock::now().date().addDays(12).toString("yyyyMMdd") + "-1000";
    }

    // The same room's session at another time of that day ("1200").
    static QString slotAt(const QString& hhmm)
    {
        QString id = slotId();
        id.chop(4);
        return id + hhmm;
    }

    void fillCart()
    {
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_soda"},
                                {"type", "product"},
                                {"price", "prc_soda"},
                                {"quantity", 2},
                                {"amount_charged", 700}});
        cartAddLine(QJsonObject{
            {"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", slotId()},
            {"mode", "validate"},
            {"quantity", 1},
            {"room_attributes", QJsonObject{}},
            {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 3}}}},
            {"amount_charged", 8400}});
    }

    OrderAddLinePage* openPage()
    {
        page = std::make_unique<OrderAddLinePage>();
        page->resize(480, 854);
        page->show();
        testenv::processEvents();
        return page.get();
    }

    void validate()
    {
        auto* button = page->findChild<QPushButton*>("addLineValidate");
        ASSERT_TRUE(button && button->isVisible());
        button->click();
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<OrderAddLinePage> page;
};

} // namespace

TEST_F(AddLinePageE2eTest, ValidationCreatesTheOrderPostsSlotsThenLinesAndLeaves)
{
    configBox().put("posActionAfterCardValidated", "goto_payments");
    fillCart();
    openPage();
    validate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(ui.routes.last(), routes::orderPayments);
    const QString id = currentOrderId();
    ASSERT_FALSE(id.isEmpty());

    QStringList posts;
    for (const QString& path : paths(journal(), true))
        if (path.startsWith(u"POST"))
            posts << path;
    EXPECT_EQ(posts,
              (QStringList{"POST " + api("/orders/add"), "POST " + api("/pos/orders/" + id + "/create-customer-pos"),
                           "POST " + api("/bookings/save"), "POST " + api("/orders/" + id + "/lines")}));
    const QJsonObject booking = requests(api("/bookings/save")).at(0)["body"].toObject();
    EXPECT_EQ(booking["players"].toArray(), (QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 3}}}));
    const QJsonObject lines = requests(api("/orders/" + id + "/lines")).at(0)["body"].toObject();
    EXPECT_EQ(lines["notify"], QJsonValue(false));
    ASSERT_EQ(lines["lines"].toArray().size(), 1);
    EXPECT_EQ(lines["lines"][0]["product"].toString(), "prd_soda");
    page.reset();
    EXPECT_TRUE(cartLines().isEmpty());
}

TEST_F(AddLinePageE2eTest, CreateOrderRouteClearsTheOrderOnlyWithTheRight)
{
    for (const bool allowed : {true, false}) {
        configBox().put("posActionAfterCardValidated", "create_order");
        ui.routes.clear();
        if (currentOrderId().isEmpty()) {
            ASSERT_TRUE(testenv::run(createOrder()));
        }
        if (!allowed) {
            QJsonObject permissions = accountBox().get("permissions").toObject();
            QJsonArray pos;
            for (const QJsonValue& right : permissions["pos"].toArray())
                if (right.toString() != u"addOrder")
                    pos.append(right);
            permissions["pos"] = pos;
            accountBox().put("permissions", permissions);
        }
        cartAddLine(QJsonObject{{"line_type", "product"},
                                {"product", "prd_soda"},
                                {"type", "product"},
                                {"price", "prc_soda"},
                                {"quantity", 1},
                                {"amount_charged", 350}});
        openPage();
        validate();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.routes.isEmpty(); }, 10000));
        EXPECT_EQ(ui.routes.last(), routes::orderCreate);
        EXPECT_EQ(currentOrderId().isEmpty(), allowed) << allowed;
        page.reset();
    }
}

TEST_F(AddLinePageE2eTest, ARefusedPostKeepsThePageAndTheUnsavedLines)
{
    ASSERT_TRUE(testenv::run(createOrder()));
    const QString id = currentOrderId();
    fillCart();
    openPage();
    clearJournal();
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + id + "/lines"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Cette commande est verrouillée"}}});
    validate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.banners.isEmpty(); }, 10000));
    EXPECT_TRUE(ui.banners.last().text.contains("Cette commande est verrouillée"));
    EXPECT_TRUE(ui.routes.isEmpty());
    testenv::processEvents();
    EXPECT_FALSE(page->content()->actionInProgress());
    // The booking went through; the product line is back in the cart.
    const QJsonArray left = cartLines();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0)["product"].toString(), "prd_soda");
}

// The phone page validates as the large cart does: the lines go out with the attribute titles the cart
// showed them with.
TEST_F(AddLinePageE2eTest, TheValidatedLinesCarryTheAttributeTitlesTheCartShowed)
{
    loadSeedLists({"attributes", "attributeValues"});
    ASSERT_TRUE(testenv::run(createOrder()));
    const QString id = currentOrderId();
    cartAddLine(QJsonObject{
        {"line_type", "product"},
        {"product", "prd_latte"},
        {"type", "product"},
        {"price", "prc_latte"},
        {"quantity", 1},
        {"amount_charged", 420},
        {"product_attributes", QJsonArray{QJsonObject{{"attribute", "attr_milk"}, {"value", "av_milk_cow"}}}}});
    openPage();
    clearJournal();
    validate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.routes.isEmpty(); }, 10000));
    const QJsonArray posted = requests(api("/orders/" + id + "/lines"));
    ASSERT_EQ(posted.size(), 1);
    const QJsonArray lines = posted.at(0)["body"]["lines"].toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0)["product_attributes_title"], QJsonValue("Lait : Lait de vache"));
}

// What the cart's own line controls changed is what reaches the order: a raised quantity, and a
// removed booking that is not booked.
TEST_F(AddLinePageE2eTest, TheLinesAsTheCartShowsThemArePosted)
{
    ASSERT_TRUE(testenv::run(createOrder()));
    const QString id = currentOrderId();
    fillCart();
    QJsonObject later = cartLines().at(1).toObject();
    later.remove("__uuid");
    later["slot"] = slotAt("1200");
    cartAddLine(later);
    openPage();
    clearJournal();

    QList<CartExpandedLine*> rows = page->findChildren<CartExpandedLine*>();
    ASSERT_EQ(rows.size(), 3);
    for (int row : {0, 1})
        QTest::mouseClick(rows[row]->findChild<CartLine*>(), Qt::LeftButton);
    QTest::mouseClick(rows[0]->findChild<LineAction*>("expandedPlus"), Qt::LeftButton);
    QTest::mouseClick(rows[1]->findChild<LineAction*>("expandedRemove"), Qt::LeftButton);
    testenv::processEvents();
    ASSERT_EQ(cartLines().size(), 2);
    validate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.routes.isEmpty(); }, 10000));

    const QJsonArray bookings = requests(api("/bookings/save"));
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(bookings.at(0)["body"]["slot"].toString(), slotAt("1200"));
    const QJsonArray posted = requests(api("/orders/" + id + "/lines"));
    ASSERT_EQ(posted.size(), 1);
    const QJsonArray lines = posted.at(0)["body"]["lines"].toArray();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0)["product"].toString(), "prd_soda");
    EXPECT_EQ(lines.at(0)["quantity"].toInt(), 3);
}

TEST_F(AddLinePageE2eTest, AFailedOrderCreationSendsNoLine)
{
    fillCart();
    openPage();
    failNext("POST", api("/orders/add"));
    validate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->content()->actionInProgress(); }, 10000));
    EXPECT_TRUE(requests(api("/bookings/save")).isEmpty());
    EXPECT_EQ(cartLines().size(), 2);
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(AddLinePageE2eTest, TwoScansMakeOneLineAndLeavingEmptiesTheCart)
{
    openPage();
    const QJsonObject juice = product(QStringLiteral("prd_juice"));
    const int minimum = int(getInNumber(juice, u"public_shop_minimum", 1));
    eventBus().fire(ScanAddProduct{juice});
    eventBus().fire(ScanAddProduct{juice});
    ASSERT_TRUE(QTest::qWaitFor([] { return !cartLines().isEmpty(); }, 3000));
    testenv::processEvents();
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(cartLines().at(0)["quantity"].toInt(), 2 * minimum);
    EXPECT_TRUE(dialogs.opened.isEmpty());
    page.reset();
    EXPECT_TRUE(cartLines().isEmpty());
}
