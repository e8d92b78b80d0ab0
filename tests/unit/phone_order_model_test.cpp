// The order screen model of the phone kind, without a server: the events it hears and what each
// changes, the scanned product that leads to the add-line page with the cart kept, the customer
// display left alone, and the swipe actions that ask first or do nothing.
#include "core/channels/display_manager.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_screen_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

void allRights()
{
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder", "addOrder", "addDiscount",
                                                                   "removeDiscount", "removeBooking"}}});
}

QJsonObject order()
{
    return {{"_id", "o1"},
            {"source", "manual"},
            {"lines", QJsonArray{QJsonObject{{"_id", "l1"}, {"group_uuid", "g1"}, {"quantity", 1}}}}};
}

QJsonObject scannedProduct(bool withPrice)
{
    QJsonObject product{{"_id", "prd_juice"}, {"type", "product"}, {"public_shop_minimum", 2}};
    product.insert("prices",
                   withPrice ? QJsonArray{QJsonObject{{"_id", "prc_juice"}, {"amount_charged", 400}}} : QJsonArray());
    return product;
}

} // namespace

TEST(PhoneOrderModel, EventsAndWhatTheyChange)
{
    TempStore store;
    allRights();
    orderBox().put("order", order());
    orderBox().put("coupons", QJsonArray{QJsonObject{{"_id", "c1"}, {"is_credit", true}}});
    OrderScreenModel model(OrderScreenModel::Kind::Phone);
    ASSERT_EQ(model.orderCoupons().size(), 1);
    QSignalSpy changed(&model, &OrderScreenModel::orderChanged);

    struct Case
    {
        const char* what;
        std::function<void()> fire;
        qsizetype coupons;
    };
    const Case cases[] = {
        {"a refund rebuilds", [] { eventBus().fire(PaymentRefundAdd{}); }, 1},
        {"a payment rebuilds", [] { eventBus().fire(PaymentSended{}); }, 1},
        {"a new coupon reads the coupons again",
         [] {
             orderBox().put("coupons", QJsonArray{QJsonObject{{"_id", "c1"}, {"is_credit", true}},
                                                  QJsonObject{{"_id", "c2"}, {"is_credit", true}}});
             eventBus().fire(CouponAdd{});
         },
         2},
        {"coupons gone: an empty list",
         [] {
             orderBox().put("coupons", QJsonValue());
             eventBus().fire(CouponAdd{});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changed.clear();
        c.fire();
        ASSERT_TRUE(testenv::waitFor([&] { return changed.size() == 1; }));
        EXPECT_EQ(model.orderCoupons().size(), c.coupons);
        EXPECT_EQ(model.currentOrder(), order()) << "the order is not read again";
    }

    // The large screen's own events are not the phone's.
    changed.clear();
    eventBus().fire(CartAddLine{});
    eventBus().fire(DialogOrderInvoiceClose{});
    testenv::processEvents();
    EXPECT_FALSE(model.cartIsDisplayed());
    EXPECT_TRUE(changed.isEmpty());
}

TEST(PhoneOrderModel, AScannedProductGoesToTheAddLinePageAndTheCartStays)
{
    TempStore store;
    RecordingUiServices ui;
    allRights();
    orderBox().put("order", order());
    {
        OrderScreenModel model(OrderScreenModel::Kind::Phone);
        eventBus().fire(ScanAddProduct{scannedProduct(false)});
        testenv::processEvents();
        EXPECT_TRUE(cartLines().isEmpty());
        EXPECT_TRUE(ui.routes.isEmpty()) << "a product without a price does nothing";

        eventBus().fire(ScanAddProduct{scannedProduct(true)});
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        EXPECT_EQ(ui.routes, QStringList{routes::orderAddLines});
        ASSERT_EQ(cartLines().size(), 1);
        EXPECT_EQ(cartLines().at(0)["quantity"].toInt(), 2);
        EXPECT_EQ(cartLines().at(0)["amount_charged"].toInt(), 800);
    }
    EXPECT_EQ(cartLines().size(), 1) << "leaving for the add-line page keeps the cart";

    // Leaving any other way empties it, as on the large screen.
    {
        OrderScreenModel model(OrderScreenModel::Kind::Phone);
        EXPECT_EQ(cartLines().size(), 1);
    }
    EXPECT_TRUE(cartLines().isEmpty());
}

TEST(PhoneOrderModel, TheCustomerDisplayIsLeftAlone)
{
    TempStore store;
    allRights();
    orderBox().put("order", order());
    configBox().put("posOrderAutomaticalCast", true);
    {
        OrderScreenModel model(OrderScreenModel::Kind::Phone);
        testenv::run(model.refetchOrderData(true));
        EXPECT_NE(DisplayManagerHelper::instance().lastMethod(), QStringLiteral("order_resume"));
    }
    OrderScreenModel large(OrderScreenModel::Kind::Order);
    testenv::run(large.refetchOrderData(true));
    EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), QStringLiteral("order_resume"))
        << "the large screen casts with the same setting";
}

TEST(PhoneOrderModel, SwipeActionsThatAskOrDoNothing)
{
    TempStore store;
    RecordingUiServices ui;
    allRights();
    orderBox().put("order", order());
    OrderScreenModel model(OrderScreenModel::Kind::Phone);
    QStringList calls;
    model.dialogs.confirmRemoveLine = [&]() -> QCoro::Task<bool> {
        calls << "confirm remove";
        return ready(false);
    };
    model.dialogs.editLine = [&](QJsonObject line, bool calendar) -> QCoro::Task<bool> {
        calls << "edit " + line["_id"].toString() + (calendar ? " calendar" : "");
        return ready(true);
    };
    model.dialogs.discount = [&](QString) -> QCoro::Task<std::optional<QJsonObject>> {
        calls << "discount dialog";
        return ready(std::optional<QJsonObject>());
    };
    const QJsonObject line = order()["lines"][0].toObject();
    QSignalSpy changed(&model, &OrderScreenModel::orderChanged);

    testenv::run(model.lineActions().swipeLineAction(line, "remove"));
    testenv::run(model.lineActions().swipeLineAction(line, "discount"));
    testenv::run(model.lineActions().swipeLineAction(line, "unknown"));
    EXPECT_EQ(calls, (QStringList{"confirm remove", "discount dialog"})) << "declined and closed: nothing else";
    EXPECT_TRUE(changed.isEmpty());

    // The editor is the line's sheet; the order is re-read when it closes.
    testenv::run(model.lineActions().swipeLineAction(line, "edit"));
    EXPECT_EQ(calls.last(), "edit l1");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(ui.banners.isEmpty());
}
