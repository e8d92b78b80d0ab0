// What the roads that send the cart's lines, a slot or a coupon say when the act got no answer, against
// the demo back-end: the to-check words only, never a failure over them (the act may still land), the
// cart kept as validated for the retry that reads first; and a refusal still told as a failure, with
// the server's words.
#include "core/i18n.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/catalogue/add_line_page.h"
#include "domain/flows/cart_to_new_order.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/scan/scanned_offers.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/cart_save.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

QJsonObject sodaLine()
{
    return {{"line_type", "product"},
            {"product", "prd_soda"},
            {"price", "prc_soda"},
            {"quantity", 2},
            {"amount_charged", 600}};
}

// A free slot far from the seeded bookings (no case below books it).
QJsonObject freeSlotLine()
{
    return {{"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", "pirates-20300104-1400"},
            {"mode", "validate"},
            {"quantity", 1},
            {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 3}}}}};
}

const char* const kCoupon = "STUDENT5";

QStringList uuidsOf(const QJsonArray& lines)
{
    QStringList uuids;
    for (const QJsonValue& line : lines)
        uuids << line[u"__uuid"].toString();
    return uuids;
}

QJsonObject couponTile() { return {{"reference", kCoupon}}; }
void notAdded() { ADD_FAILURE() << "told added"; }

class ActInDoubtCallersTest : public LoggedInBackendFixture
{
protected:
    void TearDown() override
    {
        setRequestTimeout(kDefaultRequestTimeout);
        if (!IsSkipped())
            latency(0ms);
        LoggedInBackendFixture::TearDown();
    }

    void newOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        ASSERT_FALSE(currentOrderId().isEmpty());
    }

    // The banners since `from` that begin with the generic failure.
    int failuresFrom(qsizetype from) const
    {
        const QString failure = i18n(u"general.error_occurred"_s);
        int n = 0;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < ui.banners.size(); ++i)
            n += ui.banners[i].text.startsWith(failure) ? 1 : 0;
        return n;
    }
    qsizetype bannerAt(const QString& text) const
    {
        for (qsizetype i = 0; i < ui.banners.size(); ++i)
            if (ui.banners[i].text == text)
                return i;
        return -1;
    }
    QStringList bannerTexts() const
    {
        QStringList texts;
        for (const RecordedBanner& banner : ui.banners)
            texts << banner.text;
        return texts;
    }

    RecordingUiServices ui;
    std::unique_ptr<OrderScreenModel> screen;
};

// A road that sends an act, and how the cashier reads its outcome.
struct Road
{
    const char* what;
    QString words;                 // the act in the cashier's words
    bool cart;                     // the act hands the cart over (else a coupon)
    std::function<void()> prepare; // the order and the cart before it
    std::function<QString()> path; // the post that acts
    std::function<QCoro::Task<void>()> run;
};

struct Ending
{
    const char* what;
    std::optional<FailRule> rule; // its path is the road's; none: the server acts after the till gave up
    bool lost;                    // no answer that says what was done; else a refusal
};

} // namespace

TEST_F(ActInDoubtCallersTest, AnActWithoutAnswerIsToldToCheckNeverFailedAndARefusalIsAFailure)
{
    const auto linesPath = [] { return api("/orders/" + currentOrderId() + "/lines"); };
    const auto couponPath = [] { return api("/orders/" + currentOrderId() + "/voucher"); };
    const auto orderWithSoda = [this] {
        newOrder();
        cartAddLine(sodaLine());
    };
    const auto orderOnly = [this] { newOrder(); };
    const QString lines = i18n(u"lost_answer.what.lines"_s);
    const QString coupon = i18n(u"lost_answer.what.voucher"_s, {{u"code"_s, QString::fromLatin1(kCoupon)}});
    const Road roads[] = {
        {"the order screen's hand-over", lines, true, orderWithSoda, linesPath,
         [this]() -> QCoro::Task<void> {
             screen = std::make_unique<OrderScreenModel>(OrderScreenModel::Kind::Order);
             co_await screen->handOver(cartSaveOf(cartLines()));
         }},
        {"the add-line page's hand-over", lines, true, orderWithSoda, linesPath,
         []() -> QCoro::Task<void> {
             const bool saved = co_await add_line::saveCart(cartSaveOf(cartLines()));
             EXPECT_FALSE(saved);
         }},
        {"a new order from the cart (its slot)", i18n(u"lost_answer.what.slot"_s), true,
         [] {
             testenv::run(clearOrderData());
             cartAddLine(freeSlotLine());
         },
         [] { return api("/bookings/save"); },
         []() -> QCoro::Task<void> {
             const std::function<QCoro::Task<std::optional<QString>>()> noResource;
             const CartToNewOrderResult made = co_await cartToNewOrder(noResource);
             EXPECT_FALSE(made.ok);
         }},
        {"a coupon tile", coupon, false, orderOnly, couponPath,
         []() -> QCoro::Task<void> {
             const QJsonObject tile = couponTile();
             const std::function<void()> added = notAdded;
             co_await processAddCoupon(tile, added);
         }},
        {"a typed coupon", coupon, false, orderOnly, couponPath,
         []() -> QCoro::Task<void> {
             const std::function<void()> added = notAdded;
             co_await addTypedCoupon(QString::fromLatin1(kCoupon), added);
         }},
        {"the add-line page's coupon", coupon, false, orderOnly, couponPath,
         []() -> QCoro::Task<void> { co_await add_line::applyCoupon(QString::fromLatin1(kCoupon)); }},
    };
    const QJsonObject refusal{{"success", false}, {"error", "Refusé par le serveur"}};
    const Ending endings[] = {
        {"a gateway's 502", FailRule{"POST", {}, 502}, true},
        {"the server slow", std::nullopt, true},
        {"a refusal", FailRule{"POST", {}, 200, 1, FailMode::Status, refusal}, false},
        {"a refusal by its status", FailRule{"POST", {}, 422, 1, FailMode::Status, refusal}, false},
    };
    for (const Road& road : roads) {
        for (const Ending& ending : endings) {
            SCOPED_TRACE(std::string(road.what) + ", " + ending.what);
            resetCart();
            road.prepare();
            ASSERT_FALSE(HasFatalFailure());
            const QStringList validated = uuidsOf(cartLines());
            ui.banners.clear();
            ui.routes.clear();
            clearJournal();
            const QString path = road.path();
            if (ending.rule) {
                FailRule rule = *ending.rule;
                rule.path = path;
                failNext(rule);
            } else {
                // The till gives up at 1 s; the server acts at 1.5 s (on an order no later case reads).
                setRequestTimeout(1000ms);
                latency(1500ms, path);
            }

            testenv::run(road.run());
            setRequestTimeout(kDefaultRequestTimeout);
            latency(0ms);
            const QString orderId = currentOrderId();
            ASSERT_FALSE(orderId.isEmpty());
            EXPECT_TRUE(testenv::waitFor([&] { return requests(path, u"POST"_s).size() == 1; }, 10000));
            const QString toCheck = lostAnswerText(FoundAct::NotYet, road.words);
            if (ending.lost) {
                const qsizetype told = bannerAt(toCheck);
                EXPECT_GE(told, 0) << "told to check: " << bannerTexts().join(u" | ").toStdString();
                EXPECT_EQ(failuresFrom(told + 1), 0)
                    << "no failure over the to-check words: " << bannerTexts().join(u" | ").toStdString();
                EXPECT_EQ(ActsInDoubt::instance().on(orderId).size(), 1) << "kept in doubt";
            } else {
                EXPECT_EQ(bannerAt(toCheck), -1);
                bool failureTold = false;
                for (const RecordedBanner& banner : ui.banners)
                    failureTold = failureTold
                                  || (banner.text.startsWith(i18n(u"general.error_occurred"_s))
                                      && banner.text.contains(u"Refusé par le serveur"_s));
                EXPECT_TRUE(failureTold) << "a failure, in the server's words: "
                                         << bannerTexts().join(u" | ").toStdString();
                EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty()) << "nothing in doubt";
            }
            if (road.cart) {
                // What the order did not get waits in the cart, for the retry.
                EXPECT_EQ(uuidsOf(cartLines()), validated);
                EXPECT_TRUE(ui.routes.isEmpty()) << "the screen stays";
            }
            if (screen) {
                EXPECT_TRUE(screen->cartIsDisplayed()) << "the lines put back are shown";
                EXPECT_FALSE(screen->actionInProgress());
                screen.reset();
            }
        }
    }
}
