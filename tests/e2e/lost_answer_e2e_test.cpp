// Acts on the order whose answer never came, against the demo back-end (which answers date-times as ISO
// texts, as the server does): the till reads the order and tells the cashier what it found, never "not
// recorded" while the request may still land; the act stays one record in doubt until a read shows it,
// and the natural retry (the same act again) reads first. Two ways to lose an answer: a slow server that
// acts after the till stopped waiting (the read right after finds nothing yet; the retry reads first,
// finds it, and sends nothing), and a gateway's 502 before the server acted (nothing found; the retry
// sends it again under its first key, and it is made once).
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/cart_save.h"
#include "support/test_env.h"
#include "ui/payment/payment_mode_panel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

QCoro::Task<bool> accepted(QCoro::Task<std::optional<QJsonValue>> task)
{
    const std::optional<QJsonValue> answer = co_await std::move(task);
    co_return answer && (*answer)[u"success"_s] == QJsonValue(true);
}

QCoro::Task<bool> handedOver() { co_return (co_await handOverCart(cartSaveOf(cartLines()))).ok(); }

// A free slot of a room far from the seeded bookings, one a day: a room of its kind takes one team.
QString freeSlot(bool slow) { return slow ? u"pirates-20300102-1400"_s : u"pirates-20300103-1400"_s; }

QJsonObject freeSlotLine(const QString& slot)
{
    return {{"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", slot},
            {"mode", "validate"},
            {"quantity", 1},
            {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 3}}}}};
}

class LostAnswerTest : public LoggedInBackendFixture
{
protected:
    void TearDown() override
    {
        setRequestTimeout(kDefaultRequestTimeout);
        if (!IsSkipped())
            latency(0ms);
        LoggedInBackendFixture::TearDown();
    }

    // A new current order with one 12.00 pizza; gives the pizza line's id.
    QString newOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        const QJsonArray lines{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}};
        const std::optional<QJsonValue> added = testenv::run(addLines(lines));
        EXPECT_TRUE(added);
        return added ? (*added)["lines"][0]["_id"].toString() : QString();
    }

    QJsonObject serverOrder()
    {
        for (const QJsonValue& o : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (o["_id"] == orderId)
                return o.toObject();
        return {};
    }
    int linesWith(const char* key)
    {
        int n = 0;
        for (const QJsonValue& line : serverOrder()["lines"].toArray())
            n += line.toObject().contains(QLatin1StringView(key)) && !line[QLatin1StringView(key)].isNull() ? 1 : 0;
        return n;
    }
    int linesOf(const char* product)
    {
        int n = 0;
        for (const QJsonValue& line : serverOrder()["lines"].toArray())
            n += line["product"]["_id"] == QLatin1StringView(product) ? line["quantity"].toInt() : 0;
        return n;
    }
    int paymentsOf(const char* mode, qint64 cents)
    {
        int n = 0;
        for (const QJsonValue& p : backend().getJson("/__test/state")["orders"]["payments"].toArray())
            n += p["order"] == orderId && p["mode"] == mode && centsOf(p["amount"]) == cents ? 1 : 0;
        return n;
    }
    int cashPayments(qint64 cents) { return paymentsOf("cash", cents); }
    int bookingsOf(const QString& slot)
    {
        QSet<QString> bookings;
        for (const QJsonValue& line : serverOrder()["lines"].toArray())
            if (line["booking"]["slot"] == slot)
                bookings.insert(line["booking"]["_id"].toString());
        return int(bookings.size());
    }
    bool told(FoundAct found, const QString& what) const
    {
        const QString text = lostAnswerText(found, what);
        for (const RecordedBanner& banner : ui.banners)
            if (banner.text == text)
                return true;
        return false;
    }

    RecordingUiServices ui;
    QString orderId;
};

struct LostAct
{
    const char* what;
    QString words;                          // the act in the cashier's words
    std::function<QString()> path;          // the post that acts
    std::function<QCoro::Task<bool>()> run; // true when done
    std::function<int()> onServer;          // how many times the server holds it
};

} // namespace

TEST_F(LostAnswerTest, AnActWhoseAnswerNeverCameIsSettledFromTheOrderAndDoneOnceOnTheRetry)
{
    int tries = 0;
    QString pizzaLine;
    QString slot;
    const auto cashPayment = [&tries] {
        // Built again at each validation, with its own moment, as the cash panel does.
        QJsonObject cash{{"mode", "cash"},
                         {"amount", moneyText(250)},
                         {"status", "captured"},
                         {"balance", "credit"},
                         {"charged_on", u"2026-12-16 10:00:0%1"_s.arg(tries++)}};
        return accepted(addPaymentToOrder(cash, false));
    };
    const LostAct acts[] = {
        {"a cash payment", i18n(u"lost_answer.what.payment"_s, {{u"amount"_s, formatCents(250)}}),
         [this] { return api("/orders/" + orderId + "/payment-json"); }, cashPayment,
         [this] { return cashPayments(250); }},
        {"the cart's lines", i18n(u"lost_answer.what.lines"_s), [this] { return api("/orders/" + orderId + "/lines"); },
         handedOver, [this] { return linesOf("prd_soda") / 2; }},
        {"a discount", i18n(u"lost_answer.what.discount_percent"_s, {{u"percent"_s, u"10"_s}}),
         [this] { return api("/orders/" + orderId + "/discount"); },
         [] {
             return accepted(addDiscountToOrder(QJsonObject{{"percent_off", 10}, {"name", "Fidélité"}}));
         },
         [this] { return linesWith("discount"); }},
        {"a coupon", i18n(u"lost_answer.what.voucher"_s, {{u"code"_s, u"STUDENT5"_s}}),
         [this] { return api("/orders/" + orderId + "/voucher"); },
         [] { return accepted(addCouponToOrder(u"STUDENT5"_s)); }, [this] { return linesWith("coupon"); }},
        {"a line's quantity", i18n(u"lost_answer.what.line_quantity"_s),
         [this] { return api("/orders/" + orderId + "/lines-product-update"); },
         [&pizzaLine] {
             return accepted(editLineQty(pizzaLine, QJsonObject{{"quantity", 2}}, u"update"_s));
         },
         [this] { return linesOf("prd_pizza") - 1; }},
        {"a slot", i18n(u"lost_answer.what.slot"_s), [] { return api("/bookings/save"); }, handedOver,
         [this, &slot] { return bookingsOf(slot); }},
    };
    for (const bool slow : {true, false}) {
        for (const LostAct& act : acts) {
            SCOPED_TRACE(std::string(act.what) + (slow ? ", the server slow" : ", a 502 before it acted"));
            pizzaLine = newOrder();
            ASSERT_FALSE(pizzaLine.isEmpty());
            resetCart();
            if (std::string(act.what) == "the cart's lines") {
                cartAddLine(QJsonObject{{"line_type", "product"},
                                        {"product", "prd_soda"},
                                        {"price", "prc_soda"},
                                        {"quantity", 2},
                                        {"amount_charged", 600}});
            } else if (std::string(act.what) == "a slot") {
                slot = freeSlot(slow);
                cartAddLine(freeSlotLine(slot));
            }
            clearJournal();
            ui.banners.clear();
            const QString path = act.path();
            if (slow) {
                // The till gives up at 1 s; the server acts at 1.5 s (only the act is held back: the
                // order is read at once).
                setRequestTimeout(1000ms);
                latency(1500ms, path);
            } else {
                failNext(u"POST"_s, path, 502);
            }
            EXPECT_FALSE(testenv::run(act.run())) << "no answer: not told done";
            EXPECT_TRUE(told(FoundAct::NotYet, act.words)) << "read after: not there yet, to check";
            EXPECT_EQ(ActsInDoubt::instance().on(orderId).size(), 1) << "one act in doubt";
            if (slow) {
                ASSERT_TRUE(testenv::waitFor([&] { return act.onServer() == 1; }, 10000))
                    << "the server acted all the same";
                latency(0ms);
                setRequestTimeout(kDefaultRequestTimeout);
            } else {
                EXPECT_EQ(act.onServer(), 0);
            }
            ui.banners.clear();

            // The cashier validates the same act again.
            EXPECT_TRUE(testenv::run(act.run())) << "done, once";
            EXPECT_EQ(act.onServer(), 1);
            const QJsonArray posts = requests(path, u"POST"_s);
            EXPECT_EQ(posts.size(), slow ? 1 : 2) << "sent again only when not on the order";
            if (slow) {
                EXPECT_TRUE(told(FoundAct::Recorded, act.words)) << "the retry found it on the order";
            } else if (posts.size() == 2) {
                const QJsonValue key = posts[0]["headers"]["idempotency-key"];
                EXPECT_TRUE(key.isString() && !key.toString().isEmpty());
                EXPECT_EQ(posts[1]["headers"]["idempotency-key"], key) << "the same act under its first key";
                EXPECT_EQ(posts[1]["body"], posts[0]["body"]) << "as first posted";
            }
            EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty()) << "settled";
            if (std::string(act.what) == "the cart's lines") {
                EXPECT_TRUE(cartLines().isEmpty()) << "the lines the order holds leave the cart";
            }
        }
    }
}

// The cash panel validates again what it validated before, from the order it read before: the payment the
// server recorded after the till stopped waiting is what moved the order since, so it is found and told
// recorded (the change given as the panel showed it), not refused as a change of the order with nothing
// recorded, nor sent a second time.
TEST_F(LostAnswerTest, TheCashPanelsRetryFindsItsOwnLatePaymentThoughTheOrderMovedSince)
{
    ASSERT_FALSE(newOrder().isEmpty());
    const std::optional<OrderMoney> basis = testenv::run(readOrderMoney(orderId));
    ASSERT_TRUE(basis);
    ASSERT_EQ(basis->left, 1200);
    int tries = 0;
    const auto validate = [&] {
        // Built again at each validation, with its own moment, as the cash panel does.
        QJsonObject cash{{"mode", "cash"},
                         {"amount", moneyText(1200)},
                         {"status", "captured"},
                         {"balance", "credit"},
                         {"metadata", QJsonObject{{"amount_received", "2000"}, {"amount_returned", "800"}}},
                         {"charged_on", u"2026-12-16 10:00:0%1"_s.arg(tries++)}};
        return testenv::run(recordCashPayment(cash, *basis, nullptr));
    };
    const QString path = api("/orders/" + orderId + "/payment-json");
    const QString words = i18n(u"lost_answer.what.payment"_s, {{u"amount"_s, formatCents(1200)}});
    clearJournal();
    ui.banners.clear();
    // The till gives up at 1 s; the server records it at 1.5 s.
    setRequestTimeout(1000ms);
    latency(1500ms, path);
    EXPECT_FALSE(validate()) << "no answer: not told done";
    ASSERT_TRUE(testenv::waitFor([&] { return cashPayments(1200) == 1; }, 10000)) << "the server recorded it";
    latency(0ms);
    setRequestTimeout(kDefaultRequestTimeout);
    ui.banners.clear();

    const std::optional<QJsonObject> again = validate();
    EXPECT_TRUE(again) << "the panel hears it paid";
    EXPECT_TRUE(told(FoundAct::Recorded, words)) << "the retry found it on the order";
    EXPECT_EQ(cashPayments(1200), 1);
    EXPECT_EQ(requests(path, u"POST"_s).size(), 1) << "never sent again";
}

// The cheque keypad's retry, as the cash panel's: its first validation got no answer and the server
// recorded the cheque after the till stopped waiting; the same validation again finds it on the order
// and tells it recorded, and nothing is sent a second time.
TEST_F(LostAnswerTest, TheChequeKeypadsRetryFindsItsOwnLatePaymentThoughTheOrderMovedSince)
{
    ASSERT_FALSE(newOrder().isEmpty());
    const QJsonObject cheque{{"_id", "pm_check"}, {"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};
    paymentModesBox().put("list", QJsonArray{cheque});
    PaymentMode keypad({.paymentModeSelected = cheque});
    ASSERT_EQ(keypad.entry().cents(), 1200);
    const QString path = api("/orders/" + orderId + "/payment-json");
    const auto validate = [&] {
        keypad.findChild<QPushButton*>("validateKey")->click();
        EXPECT_TRUE(testenv::waitFor([&] { return !keypad.addInProgress(); }, 10000));
    };
    clearJournal();
    ui.banners.clear();
    setRequestTimeout(1000ms);
    latency(1500ms, path);
    validate();
    ASSERT_TRUE(testenv::waitFor([&] { return paymentsOf("check", 1200) == 1; }, 10000)) << "the server recorded it";
    latency(0ms);
    setRequestTimeout(kDefaultRequestTimeout);
    ui.banners.clear();

    validate();
    EXPECT_TRUE(told(FoundAct::Recorded, i18n(u"lost_answer.what.payment"_s, {{u"amount"_s, formatCents(1200)}})))
        << "the retry found it on the order";
    EXPECT_EQ(paymentsOf("check", 1200), 1);
    EXPECT_EQ(requests(path, u"POST"_s).size(), 1) << "never sent again";
}

// "+" on a cart line kept while its batch was in doubt: once the batch shows on the order it is the
// order's, and the unit added goes on its own, once.
TEST_F(LostAnswerTest, AUnitAddedToALineKeptInDoubtIsSentOnItsOwn)
{
    ASSERT_FALSE(newOrder().isEmpty());
    resetCart();
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_soda"},
                            {"price", "prc_soda"},
                            {"quantity", 1},
                            {"amount_charged", 300}});
    clearJournal();
    const QString path = api("/orders/" + orderId + "/lines");
    setRequestTimeout(1000ms);
    latency(1500ms, path);
    EXPECT_FALSE(testenv::run(handedOver()));
    ASSERT_TRUE(testenv::waitFor([&] { return linesOf("prd_soda") == 1; }, 10000)) << "the server acted";
    latency(0ms);
    setRequestTimeout(kDefaultRequestTimeout);
    ASSERT_EQ(cartLines().size(), 1) << "kept for the retry";

    cartIncreaseLineQuantity(cartLines().first().toObject());
    EXPECT_TRUE(testenv::run(handedOver()));
    EXPECT_EQ(linesOf("prd_soda"), 2) << "the unit added, once";
    const QJsonArray posts = requests(path, u"POST"_s);
    ASSERT_EQ(posts.size(), 2);
    const QJsonArray added = posts[1]["body"]["lines"].toArray();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0]["quantity"].toDouble(), 1);
    EXPECT_NE(added[0]["group_uuid"], posts[0]["body"]["lines"][0]["group_uuid"]) << "a group of its own";
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty());
}

// "+" on a cart line while its batch is still on its way: the read that finds the batch landed (a push's,
// not a validation) takes out of the cart what the order holds, keeps the unit added as a line not
// handed over yet, and the order on screen shows the batch.
TEST_F(LostAnswerTest, AUnitAddedWhileItsBatchIsInDoubtStaysInTheCartWhenTheBatchLands)
{
    ASSERT_FALSE(newOrder().isEmpty());
    const qsizetype linesShown = orderBox().get("order")["lines"].toArray().size();
    resetCart();
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_soda"},
                            {"price", "prc_soda"},
                            {"quantity", 1},
                            {"unit_amount_charged", 300},
                            {"amount_charged", 300}});
    clearJournal();
    const QString path = api("/orders/" + orderId + "/lines");
    setRequestTimeout(1000ms);
    latency(2500ms, path);
    EXPECT_FALSE(testenv::run(handedOver()));
    ASSERT_EQ(cartLines().size(), 1) << "kept while in doubt";
    cartIncreaseLineQuantity(cartLines().first().toObject());
    ASSERT_TRUE(testenv::waitFor([&] { return linesOf("prd_soda") == 1; }, 10000)) << "the batch landed";
    latency(0ms);
    setRequestTimeout(kDefaultRequestTimeout);

    testenv::run(readOrderOnScreenInDoubt());
    ASSERT_TRUE(testenv::waitFor([] { return cartLines().size() == 1 && cartLines().at(0)["quantity"].toInt() == 1; }))
        << "the unit added stays";
    EXPECT_FALSE(cartLines().at(0).toObject().contains("__group_uuid")) << "not handed over yet";
    EXPECT_EQ(cartLines().at(0)["amount_charged"].toInt(), 300);
    EXPECT_TRUE(
        testenv::waitFor([&] { return orderBox().get("order")["lines"].toArray().size() == linesShown + 1; }, 5000))
        << "the order on screen shows the batch";

    EXPECT_TRUE(testenv::run(handedOver()));
    EXPECT_EQ(linesOf("prd_soda"), 2) << "the unit added, once";
    EXPECT_TRUE(cartLines().isEmpty());
}
