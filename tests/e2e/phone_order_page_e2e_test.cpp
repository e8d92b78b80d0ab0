// The phone order screen on its real widgets (phone profile, 720×1280) against the demo back-end:
// a cart validated while it is shown is handed over and the screen stays; the swipe actions send
// what the server expects (removal, a package by its first line, discounts per right with their
// banners); a scanned product goes to the add-line page with its cart line; a locked order offers no
// swipe actions but still the way to add products; a new coupon updates the warning.
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/cart/cart_validation.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/order/order_page_controller.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/phone/order_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

class PhoneOrderPageE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"products", "rooms"});
        testenv::setDeviceModel("A920");
    }

    QString newOrderWith(const QList<std::pair<const char*, const char*>>& products)
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        QJsonArray lines;
        for (const auto& [product, price] : products)
            lines.append(QJsonObject{{"product", product}, {"price", price}, {"quantity", 2}});
        if (!lines.isEmpty()) {
            EXPECT_TRUE(testenv::run(addLines(lines)));
        }
        return id;
    }

    // The lines are sent to preparation: the foot shows the amounts.
    static void markPrinted()
    {
        QJsonObject order = orderBox().get("order").toObject();
        order.insert("atLeastOneNotPrint", false);
        orderBox().put("order", order);
    }

    phone::OrderPage* openPage()
    {
        page.reset();
        std::unique_ptr<QWidget> built(OrderPageController::render());
        auto* phonePage = qobject_cast<phone::OrderPage*>(built.get());
        EXPECT_NE(phonePage, nullptr) << "the phone profile builds the phone screen";
        if (!phonePage)
            return nullptr;
        page.reset(static_cast<phone::OrderPage*>(built.release()));
        page->resize(720, 1280);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        testenv::processEvents();
        return page.get();
    }

    // The display row of the line whose product is `product`.
    int rowOf(const QString& product) const
    {
        const QJsonArray lines = page->model()->currentOrder()["lines"].toArray();
        for (int i = 0; i < lines.size(); ++i)
            if (getInString(lines[i], u"product._id") == product)
                return i;
        return -1;
    }

    // Opens the row's actions with a tap, then taps the action, as a user does.
    void swipeAction(int row, const QString& action)
    {
        OrderResumeDetails* list = page->lines();
        QListView* view = list->view();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // Beside the quantity badge, which takes no press.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(60, rect.center().y()));
        ASSERT_EQ(list->openRow(), row);
        const QStringList actions = list->rowActions(row);
        const int index = int(actions.indexOf(action));
        ASSERT_GE(index, 0) << action.toStdString();
        const int half = rect.width() / 2;
        const int slot = (rect.width() - half) / int(actions.size());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(half + slot * index + slot / 2, rect.center().y()));
    }

    QJsonObject lastLineUpdate(const QString& orderId)
    {
        const QJsonArray sent = requests(api("/orders/" + orderId + "/lines-product-update"));
        return sent.isEmpty() ? QJsonObject() : sent.last()["body"].toObject();
    }

    RecordingUiServices ui;
    std::unique_ptr<phone::OrderPage> page;
};

} // namespace

TEST_F(PhoneOrderPageE2eTest, AValidatedCartIsHandedOverAndTheScreenStays)
{
    configBox().put("posActionAfterCardValidated", "none");
    const QString id = newOrderWith({{"prd_soda", "prc_soda"}});
    openPage();
    const int before = int(page->model()->currentOrder()["lines"].toArray().size());
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_juice"},
                            {"type", "product"},
                            {"price", "prc_juice"},
                            {"quantity", 1},
                            {"amount_charged", 400}});
    clearJournal();
    ASSERT_TRUE(testenv::run(validateCart(cartLines())));
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !isCartHandOverRunning() && page->model()->currentOrder()["lines"].toArray().size() > before; },
        15000));
    const QJsonArray posted = requests(api("/orders/" + id + "/lines"), "POST");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0]["body"]["lines"][0]["product"].toString(), "prd_juice");
    EXPECT_EQ(posted[0]["body"]["notify"], QJsonValue(false));
    EXPECT_TRUE(ui.routes.isEmpty()) << "with \"none\" the screen stays";
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_EQ(page->lines()->view()->model()->rowCount(), page->model()->currentOrder()["lines"].toArray().size())
        << "the list shows the refreshed order";
}

TEST_F(PhoneOrderPageE2eTest, SwipeRemoveAsksThenRemovesAndAPackageGoesByItsFirstLine)
{
    const QString id = newOrderWith({{"prd_soda", "prc_soda"}, {"prd_juice", "prc_juice"}});
    openPage();
    QList<bool> answers{false, true, true};
    int asked = 0;
    page->model()->dialogs.confirmRemoveLine = [&]() -> QCoro::Task<bool> { return ready(answers.value(asked++)); };
    const int row = rowOf("prd_soda");
    ASSERT_GE(row, 0);
    const QString lineId = page->model()->currentOrder()["lines"][row]["_id"].toString();
    clearJournal();

    // "No": nothing sent.
    swipeAction(row, "remove");
    ASSERT_TRUE(testenv::waitFor([&] { return asked == 1; }));
    testenv::processEvents();
    EXPECT_TRUE(journal().isEmpty());

    // "Yes": the line's removal, then the list without it.
    swipeAction(row, "remove");
    ASSERT_TRUE(testenv::waitFor([&] { return rowOf("prd_soda") < 0; }, 10000));
    EXPECT_EQ(lastLineUpdate(id), (QJsonObject{{"line_id", lineId}, {"update_line_mode", "remove"}}));
    EXPECT_EQ(page->lines()->view()->model()->rowCount(), 1);

    // A package line is removed through its first line.
    const QJsonObject juice = page->model()->currentOrder()["lines"][0].toObject();
    const QJsonObject package{{"_id", "package_row"}, {"is_package", true}, {"first_line_id", juice["_id"]}};
    testenv::run(page->model()->lineActions().swipeLineAction(package, "remove"));
    EXPECT_EQ(lastLineUpdate(id)["line_id"], juice["_id"]);
}

TEST_F(PhoneOrderPageE2eTest, DiscountPerRightWithItsBanners)
{
    const QString id = newOrderWith({{"prd_soda", "prc_soda"}});
    openPage();
    QJsonObject chosen{{"percent_off", 10}, {"name", "Remise"}};
    int dialogs = 0;
    int confirmations = 0;
    page->model()->dialogs.discount = [&](QString title) -> QCoro::Task<std::optional<QJsonObject>> {
        ++dialogs;
        EXPECT_EQ(title, i18n("discount.on_line"));
        return ready(std::optional<QJsonObject>(chosen));
    };
    page->model()->dialogs.confirmRemoveDiscount = [&]() -> QCoro::Task<bool> {
        ++confirmations;
        return ready(true);
    };
    const int row = rowOf("prd_soda");
    const QJsonObject line = page->model()->currentOrder()["lines"][row].toObject();

    // Added: the line's group in the body, the green banner, the order re-read.
    swipeAction(row, "discount");
    ASSERT_TRUE(
        testenv::waitFor([&] { return !page->model()->currentOrder()["lines_discount"].toArray().isEmpty(); }, 10000));
    const QJsonArray posted = requests(api("/orders/" + id + "/discount"));
    ASSERT_EQ(posted.size(), 1);
    // A line of a group is discounted as its group, a line alone by its id.
    if (getInString(line, u"group_uuid").isEmpty()) {
        EXPECT_EQ(posted[0]["body"]["discount_line"], line["_id"]);
    } else {
        EXPECT_EQ(posted[0]["body"]["discount_group_uuid"], line["group_uuid"]);
    }
    EXPECT_EQ(posted[0]["body"]["percent_off"].toInt(), 10);
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n("order.discount_applied"));
    EXPECT_EQ(ui.banners.last().color, banner_colors::green600);

    // Removed with the right: asked, then the discount line's removal.
    const QString discountId = page->model()->currentOrder()["lines_discount"][0]["_id"].toString();
    clearJournal();
    swipeAction(rowOf("prd_soda"), "discount");
    ASSERT_TRUE(
        testenv::waitFor([&] { return page->model()->currentOrder()["lines_discount"].toArray().isEmpty(); }, 10000));
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lastLineUpdate(id)["line_id"].toString(), discountId);

    // A refused discount: the server's text in red, the order re-read all the same.
    chosen = QJsonObject{{"percent_off", 0}};
    ui.banners.clear();
    clearJournal();
    swipeAction(rowOf("prd_soda"), "discount");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }, 10000));
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
    EXPECT_TRUE(ui.banners.last().text.startsWith(i18n("general.error_occurred")));
    EXPECT_TRUE(ui.banners.last().text.contains("remise")) << ui.banners.last().text.toStdString();
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/pos/orders/" + id + "/fetch")).isEmpty(); }, 10000));

    // With a discount but without "removeDiscount", "addDiscount" opens the dialog instead.
    chosen = QJsonObject{{"percent_off", 10}};
    swipeAction(rowOf("prd_soda"), "discount");
    ASSERT_TRUE(
        testenv::waitFor([&] { return !page->model()->currentOrder()["lines_discount"].toArray().isEmpty(); }, 10000));
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder", "addDiscount"}}});
    dialogs = 0;
    confirmations = 0;
    chosen = QJsonObject{{"percent_off", 5}};
    clearJournal();
    swipeAction(rowOf("prd_soda"), "discount");
    ASSERT_TRUE(testenv::waitFor([&] { return dialogs == 1; }));
    ASSERT_TRUE(
        testenv::waitFor([&] { return page->model()->currentOrder()["lines_discount"].toArray().size() == 2; }, 10000));
    EXPECT_EQ(confirmations, 0);

    // With neither right nothing is asked or sent.
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder"}}});
    dialogs = 0;
    clearJournal();
    testenv::run(
        page->model()->lineActions().swipeLineAction(page->model()->currentOrder()["lines"][0].toObject(), "discount"));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(confirmations, 0);
    EXPECT_TRUE(requests(api("/orders/" + id + "/discount")).isEmpty());
}

TEST_F(PhoneOrderPageE2eTest, AScannedProductGoesToTheAddLinePageWithItsLine)
{
    newOrderWith({});
    openPage();
    const QJsonObject juice = product(QStringLiteral("prd_juice"));
    ASSERT_FALSE(juice.isEmpty());

    // Without a price: nothing.
    QJsonObject priceless = juice;
    priceless.insert("prices", QJsonArray());
    eventBus().fire(ScanAddProduct{priceless});
    testenv::processEvents();
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty());

    eventBus().fire(ScanAddProduct{juice});
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes.last(), routes::orderAddLines);
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(cartLines().at(0)["product"].toString(), "prd_juice");
    // The screen goes; the line stays for the add-line page.
    page.reset();
    EXPECT_EQ(cartLines().size(), 1);
}

TEST_F(PhoneOrderPageE2eTest, LockedOrderHasNoSwipeActionsButTheAddButton)
{
    const QString id = newOrderWith({{"prd_soda", "prc_soda"}});
    QJsonObject order = orderBox().get("order").toObject();
    order.insert("locked", true);
    orderBox().put("order", order);
    openPage();
    auto* add = page->findChild<QPushButton*>("addProductButton");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(page->lines()->swipeForm());
    QListView* view = page->lines()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(page->lines()->openRow(), -1);

    // The summary card's resources do nothing on a locked order.
    int resources = 0;
    page->model()->dialogs.resources = [&]() -> QCoro::Task<void> {
        ++resources;
        co_return;
    };
    testenv::run(page->model()->taps().resourcesTap());
    EXPECT_EQ(resources, 0);

    add->click();
    ASSERT_FALSE(ui.routes.isEmpty());
    EXPECT_EQ(ui.routes.last(), routes::orderAddLines);
    Q_UNUSED(id);
}

TEST_F(PhoneOrderPageE2eTest, ANewCouponUpdatesTheWarningWithoutReadingTheOrder)
{
    newOrderWith({{"prd_soda", "prc_soda"}});
    markPrinted();
    openPage();
    EXPECT_EQ(page->findChild<QPushButton*>("couponWarning"), nullptr);
    // The order box changes behind the screen; only the coupons are read again.
    QJsonObject changed = orderBox().get("order").toObject();
    changed.insert("reference", "CHANGED");
    orderBox().put("order", changed);
    orderBox().put("coupons", QJsonArray{QJsonObject{{"_id", "cpn_1"}, {"is_credit", true}},
                                         QJsonObject{{"_id", "cpn_2"}, {"is_credit", true}}});
    eventBus().fire(CouponAdd{});
    ASSERT_TRUE(testenv::waitFor([&] { return page->findChild<QPushButton*>("couponWarning") != nullptr; }));
    EXPECT_EQ(page->findChild<QPushButton*>("couponWarning")->text(), i18nPlural("order.warning_already_coupon", 2));
    EXPECT_NE(page->model()->currentOrder()["reference"].toString(), "CHANGED");
}

TEST_F(PhoneOrderPageE2eTest, AmountButtonsFollowWhatIsLeftToPay)
{
    newOrderWith({{"prd_soda", "prc_soda"}});
    markPrinted();
    openPage();
    auto* left = page->findChild<QAbstractButton*>("leftToPayButton");
    ASSERT_NE(left, nullptr);
    // Something left: the payment screen.
    left->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes.last(), routes::orderPayments);

    // Overpaid: the credit coupon instead.
    int coupons = 0;
    page->model()->dialogs.generateCoupon = [&]() -> QCoro::Task<void> {
        ++coupons;
        co_return;
    };
    paymentBox().put("leftToPay", -150);
    testenv::processEvents();
    ui.routes.clear();
    page->findChild<QAbstractButton*>("leftToPayButton")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return coupons == 1; }));
    EXPECT_TRUE(ui.routes.isEmpty());
}
