// An act whose answer never came, beside the retry the lost-answer table drives: the read before the
// retry failing, the till started again in between, the request landing after another till paid, a
// second real act of the same content, "+" on a line after a lost "+", and two tills taking the same
// rest at one instant. Against the demo back-end, which answers date-times as ISO texts and keeps
// request keys as a key store does.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/after_payment.h"
#include "domain/order/lost_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/other_till.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/order_payment_page.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

class ActsInDoubtTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A new current order with one 12.00 pizza.
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}};
        const std::optional<QJsonValue> added = testenv::run(addLines(lines));
        ASSERT_TRUE(added);
        pizzaLine = (*added)["lines"][0]["_id"].toString();
        clearJournal();
    }

    void TearDown() override
    {
        setRequestTimeout(kDefaultRequestTimeout);
        if (!IsSkipped())
            latency(0ms);
        LoggedInBackendFixture::TearDown();
    }

    QString paymentPath() const { return api("/orders/" + orderId + "/payment-json"); }
    QString fetchPath() const { return api("/pos/orders/" + orderId + "/fetch"); }

    // The till gives up at 1 s; the server acts on `path` at `held`.
    void loseTheAnswerOf(const QString& path, std::chrono::milliseconds held = 1500ms)
    {
        setRequestTimeout(1000ms);
        latency(held, path);
    }
    // The start's clearing of the store, and the cashier logged in again.
    void startAgain()
    {
        startActsInDoubtRun();
        HiveHelper().clearBoxes(false);
        ASSERT_FALSE(logInAs(u"claire"_s, u"123456"_s).isEmpty());
    }
    void answersAgain()
    {
        latency(0ms);
        setRequestTimeout(kDefaultRequestTimeout);
    }

    QJsonArray serverPayments(const char* mode)
    {
        QJsonArray found;
        for (const QJsonValue& p : backend().getJson("/__test/state")["orders"]["payments"].toArray())
            if (p["order"] == orderId && p["mode"] == mode)
                found.append(p);
        return found;
    }
    double pizzaQuantity()
    {
        for (const QJsonValue& o : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (o["_id"] == orderId)
                for (const QJsonValue& line : o["lines"].toArray())
                    if (line["_id"] == pizzaLine)
                        return line["quantity"].toDouble();
        return 0;
    }
    int bannersSaying(const QString& text) const
    {
        int n = 0;
        for (const RecordedBanner& banner : ui.banners)
            n += banner.text == text ? 1 : 0;
        return n;
    }
    // The banners telling that `words` landed late (the only ones that begin with the act's words).
    int landings(const QString& words) const
    {
        const QString start = words.left(1).toUpper() + words.mid(1);
        int n = 0;
        for (const RecordedBanner& banner : ui.banners)
            n += banner.text.startsWith(start) ? 1 : 0;
        return n;
    }
    bool bannerHolds(const QString& part) const
    {
        for (const RecordedBanner& banner : ui.banners)
            if (banner.text.contains(part))
                return true;
        return false;
    }

    static QJsonObject payment(const char* mode, qint64 cents, int second)
    {
        return QJsonObject{{"mode", mode},
                           {"amount", moneyText(cents)},
                           {"status", "captured"},
                           {"balance", "credit"},
                           {"charged_on", u"2026-12-16 10:30:%1"_s.arg(second, 2, 10, QLatin1Char('0'))}};
    }
    static QCoro::Task<bool> pay(QJsonObject map)
    {
        const std::optional<QJsonValue> answer = co_await addPaymentToOrder(map, false);
        co_return answer && (*answer)[u"success"_s] == QJsonValue(true);
    }
    static QString paymentWords(qint64 cents)
    {
        return i18n(u"lost_answer.what.payment"_s, {{u"amount"_s, formatCents(cents)}});
    }

    RecordingUiServices ui;
    QString orderId;
    QString pizzaLine;
};

} // namespace

// A failed read is no knowledge: the retry sends nothing and says so; the act stays in doubt, and the
// next retry, whose read comes, sends it under its first key.
TEST_F(ActsInDoubtTest, AFailedReadBeforeTheRetrySendsNothing)
{
    failNext(u"POST"_s, paymentPath(), 502);
    EXPECT_FALSE(testenv::run(pay(payment("cash", 500, 1))));
    ASSERT_EQ(ActsInDoubt::instance().on(orderId).size(), 1);

    ui.banners.clear();
    failNext(u"GET"_s, fetchPath(), 503);
    EXPECT_FALSE(testenv::run(pay(payment("cash", 500, 2)))) << "nothing sent";
    EXPECT_EQ(requests(paymentPath(), u"POST"_s).size(), 1);
    EXPECT_EQ(bannersSaying(lostAnswerText(FoundAct::Unread, paymentWords(500))), 1);
    EXPECT_EQ(ActsInDoubt::instance().on(orderId).size(), 1) << "still in doubt";

    EXPECT_TRUE(testenv::run(pay(payment("cash", 500, 3))));
    const QJsonArray posts = requests(paymentPath(), u"POST"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1]["headers"]["idempotency-key"], posts[0]["headers"]["idempotency-key"]);
    EXPECT_EQ(serverPayments("cash").size(), 1);
}

// The start empties the order's boxes, not the acts in doubt: after it, the same payment again is the
// same act (its first body, its first key), and a read of the order settles one that landed meanwhile.
TEST_F(ActsInDoubtTest, AnActInDoubtOutlivesARestart)
{
    failNext(u"POST"_s, paymentPath(), 502);
    EXPECT_FALSE(testenv::run(pay(payment("cash", 500, 1))));
    startAgain();
    ASSERT_EQ(ActsInDoubt::instance().on(orderId).size(), 1);
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    EXPECT_TRUE(testenv::run(pay(payment("cash", 500, 40))));
    const QJsonArray posts = requests(paymentPath(), u"POST"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1]["headers"]["idempotency-key"], posts[0]["headers"]["idempotency-key"]);
    EXPECT_EQ(posts[1]["body"]["charged_on"], posts[0]["body"]["charged_on"]) << "its first body";

    // A cheque that lands while the till is down: the first read after the start tells it, once.
    ui.banners.clear();
    loseTheAnswerOf(paymentPath());
    EXPECT_FALSE(testenv::run(pay(payment("check", 300, 5))));
    ASSERT_TRUE(testenv::waitFor([&] { return serverPayments("check").size() == 1; }, 10000));
    answersAgain();
    startAgain();
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    EXPECT_TRUE(testenv::waitFor([&] { return landings(paymentWords(300)) > 0; }, 2000));
    EXPECT_EQ(landings(paymentWords(300)), 1) << "told once";
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty());
}

// The request lands after another till paid the rest: this till tells its cashier, and the payment
// landed is the one that pays the order too much (recorded after the other till's).
// Whichever read finds it: the order's fetch, or the money gate's own read, which writes no box (the
// after-payment road decides from the boxes, so they show the order as it stands before it runs).
TEST_F(ActsInDoubtTest, APaymentLandingAfterAnotherTillPaidIsToldAndHoldsTheExcess)
{
    for (const bool gateRead : {false, true}) {
        SCOPED_TRACE(gateRead ? "found by the money gate's read" : "found by the order's fetch");
        if (gateRead) {
            const std::optional<QJsonValue> created = testenv::run(createOrder());
            orderId = created ? (*created)["order"]["_id"].toString() : QString();
            ASSERT_FALSE(orderId.isEmpty());
            const QJsonArray lines{
                QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}};
            ASSERT_TRUE(testenv::run(addLines(lines)));
            ui.banners.clear();
        }
        QJsonObject landedPayment;
        std::optional<qint64> leftWhenHeard;
        Subscription heard = eventBus().subscribe<PaymentAdd>([&](const PaymentAdd& e) {
            landedPayment = e.payment;
            leftWhenHeard = centsOf(paymentBox().get(u"leftToPay"_s));
        });
        loseTheAnswerOf(paymentPath(), 3000ms);
        EXPECT_FALSE(testenv::run(pay(payment("cash", 1200, 1))));
        answersAgain();
        OtherTill other(backend());
        ASSERT_FALSE(other.pay(orderId, 1200).isEmpty()) << "another till paid the rest meanwhile";
        ASSERT_TRUE(testenv::waitFor([&] { return serverPayments("cash").size() == 2; }, 10000));

        if (gateRead) {
            ASSERT_TRUE(testenv::run(readOrderMoney(orderId)));
        } else {
            ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        }
        ASSERT_TRUE(testenv::waitFor([&] { return !landedPayment.isEmpty(); }, 5000)) << "the after-payment road";
        EXPECT_EQ(leftWhenHeard, -1200) << "the road reads the order as it stands: paid too much";
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        EXPECT_EQ(landings(paymentWords(1200)), 1) << "told once";
        const std::optional<PaymentExcess> share =
            testenv::run(readPaymentExcess(orderId, landedPayment["_id"].toString()));
        ASSERT_TRUE(share);
        EXPECT_EQ(share->own, 1200) << "the one to give back";
    }
}

// A till stopped while its request was on its way (killed, switched off) finds the act in doubt at its
// next start; a push of the order then reads it, and its landing is told.
TEST_F(ActsInDoubtTest, AnActOnItsWayWhenTheTillStoppedIsInDoubtAtTheNextStart)
{
    loseTheAnswerOf(paymentPath(), 3000ms);
    QCoro::Task<bool> onItsWay = pay(payment("cash", 500, 1));
    ASSERT_TRUE(testenv::waitFor([&] { return requests(paymentPath(), u"POST"_s).size() == 1; }, 10000));
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty()) << "on its way: no doubt yet";
    startAgain();
    ASSERT_EQ(ActsInDoubt::instance().on(orderId).size(), 1) << "the start before the answer: in doubt";
    EXPECT_TRUE(actsInDoubtNotice(orderId).contains(paymentWords(500)));
    ASSERT_TRUE(testenv::run(fetchOrder(orderId))) << "the cashier opens the order again";
    // The run before's request ends with no answer, before the server acts.
    EXPECT_FALSE(testenv::run(std::move(onItsWay)));

    ASSERT_TRUE(testenv::waitFor([&] { return serverPayments("cash").size() == 1; }, 10000));
    answersAgain();
    testenv::run(readOrderOnScreenInDoubt());
    EXPECT_TRUE(testenv::waitFor([&] { return landings(paymentWords(500)) == 1; }, 2000)) << "told once";
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty());
    EXPECT_EQ(serverPayments("cash").size(), 1);
}

// A cheque share whose answer was lost and landed late is settled by the first read that shows it,
// whatever road reads (the shares drawer reads the order's money): the next share of the same mode and
// amount is another real cheque, sent.
TEST_F(ActsInDoubtTest, ASecondRealActOfTheSameContentIsSent)
{
    loseTheAnswerOf(paymentPath());
    EXPECT_FALSE(testenv::run(pay(payment("check", 400, 1))));
    ASSERT_TRUE(testenv::waitFor([&] { return serverPayments("check").size() == 1; }, 10000));
    answersAgain();
    ASSERT_TRUE(testenv::run(readOrderMoney(orderId)));
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty()) << "settled by the drawer's read";

    EXPECT_TRUE(testenv::run(pay(payment("check", 400, 9))));
    EXPECT_EQ(serverPayments("check").size(), 2) << "the second cheque is recorded";
}

// With no read between, a share's payment is told from another share's by the part it pays (the same
// share validated again is its retry): the next share is a cheque of its own, sent after the read a new
// payment beside one in doubt makes, which tells the first landed.
TEST_F(ActsInDoubtTest, ASecondShareOfTheSameContentIsSentWhileTheFirstIsInDoubt)
{
    {
        const PaymentPart first(orderId, u"shares:0"_s);
        loseTheAnswerOf(paymentPath());
        EXPECT_FALSE(testenv::run(pay(payment("check", 400, 1))));
        ASSERT_TRUE(testenv::waitFor([&] { return serverPayments("check").size() == 1; }, 10000));
        answersAgain();
    }
    {
        const PaymentPart second(orderId, u"shares:1"_s);
        EXPECT_TRUE(testenv::run(pay(payment("check", 400, 9))));
        EXPECT_EQ(serverPayments("check").size(), 2) << "the second share's cheque is recorded";
        EXPECT_EQ(requests(paymentPath(), u"POST"_s).size(), 2);
    }
    EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty()) << "the first share settled by the read before";
    EXPECT_EQ(landings(paymentWords(400)), 1);
}

// "+" pressed again on a line after a "+" whose answer was lost adds its own unit, whether the first
// landed before or after it.
TEST_F(ActsInDoubtTest, PlusOnALineAfterALostPlusAddsItsOwnUnit)
{
    const QString path = api("/orders/" + orderId + "/lines-product-update");
    const auto plus = [this] {
        const std::optional<QJsonValue> answer =
            testenv::run(editLineQty(pizzaLine, QJsonObject{{"quantity", 1}}, u"add"_s));
        return answer && (*answer)[u"success"_s] == QJsonValue(true);
    };
    for (const bool landedFirst : {true, false}) {
        SCOPED_TRACE(landedFirst ? "the first landed before the second" : "the first lands after the second");
        const double start = pizzaQuantity();
        loseTheAnswerOf(path, landedFirst ? 1500ms : 2500ms);
        EXPECT_FALSE(plus());
        if (landedFirst) {
            ASSERT_TRUE(testenv::waitFor([&] { return pizzaQuantity() == start + 1; }, 10000));
        }
        answersAgain();
        EXPECT_TRUE(plus());
        ASSERT_TRUE(testenv::waitFor([&] { return pizzaQuantity() == start + 2; }, 10000)) << "two units";
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        EXPECT_TRUE(ActsInDoubt::instance().on(orderId).isEmpty());
    }
}

// Two tills take the same rest at one instant: both passed their gate on the order as it stood, the
// other till's payment was recorded first. This till says its payment is the one to give back, and the
// other till, whose payment came first, offers nothing back after it.
TEST_F(ActsInDoubtTest, TwoTillsPayingTheSameRestAtOnceAgreeOnTheOneToGiveBack)
{
    RecordingDomainDialogs dialogs;
    OtherTill other(backend());
    const std::optional<OrderMoney> basis = testenv::run(readOrderMoney(orderId));
    ASSERT_TRUE(basis);
    ASSERT_EQ(basis->left, 1200);
    QJsonObject cash = payment("cash", 1200, 1);
    cash.insert("metadata", QJsonObject{{"amount_received", "1200"}, {"amount_returned", "0"}});

    // This till's post is held at the server while the other till's goes through.
    latency(800ms, paymentPath());
    std::optional<std::optional<QJsonObject>> ours;
    const std::function<void(OrderMoney)> stopped;
    const auto task = [&]() -> QCoro::Task<void> { ours = co_await recordCashPayment(cash, *basis, stopped); };
    QCoro::Task<void> running = task();
    ASSERT_TRUE(testenv::waitFor([&] { return requests(paymentPath(), u"POST"_s).size() == 1; }, 10000));
    latency(0ms);
    const QString first = other.pay(orderId, 1200);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(testenv::waitFor([&] { return ours.has_value(); }, 10000));
    ASSERT_TRUE(*ours) << "recorded";
    EXPECT_TRUE(bannerHolds(i18n(u"payment.card_rest.excess_taken_before"_s, {{u"amount"_s, formatCents(1200)}})))
        << "this till's payment is the one to give back";

    // The other till's view: its payment came first, the excess is this one's.
    const std::optional<PaymentExcess> theirs = testenv::run(readPaymentExcess(orderId, first));
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->own, 0);
    EXPECT_EQ(theirs->later, 1200);
    // Were this till the first, its after-payment road would offer nothing back.
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    ui.banners.clear();
    QJsonObject earlier = other.order(orderId)["payments"].toArray().first().toObject();
    for (const QJsonValue& p : other.order(orderId)["payments"].toArray())
        if (p["_id"] == first)
            earlier = p.toObject();
    bool done = false;
    std::function<void()> callback = [&done] { done = true; };
    testenv::run(processActionAfterOrderPaid(earlier, callback));
    ASSERT_TRUE(testenv::waitFor([&] { return done; }, 10000));
    EXPECT_FALSE(dialogs.kinds().contains(u"refund"_s)) << "nothing offered back here";
    EXPECT_TRUE(bannerHolds(i18n(u"payment.card_rest.excess_held_after"_s, {{u"amount"_s, formatCents(1200)}})));
}

// The order's payment page says what is in doubt, on both layouts, until a read shows it or the cashier,
// having checked, gives it up (a confirmation first); giving up sends nothing.
TEST_F(ActsInDoubtTest, ThePaymentPageTellsAnActInDoubtUntilTheCashierGivesItUp)
{
    const kit_test::ThemeApplied themed;
    const testenv::InFrench french;
    kit_test::MainWindow main;
    failNext(u"POST"_s, paymentPath(), 502);
    EXPECT_FALSE(testenv::run(pay(payment("cash", 500, 1))));
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    const QString notice = actsInDoubtNotice(orderId);
    ASSERT_TRUE(notice.contains(paymentWords(500))) << notice.toStdString();

    QList<QImage> pictures;
    for (const auto& [model, size] : {std::tuple{"A920", grab::kPhone}, std::tuple{"E800", grab::kLarge}}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        pictures.append(grab::page(page.get(), size));
        auto* shown = page->findChild<QLabel*>("actsInDoubtNotice");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text(), notice);
        ASSERT_TRUE(page->findChild<QPushButton*>("giveUpActsInDoubt"));
    }
    const QImage picture = grab::sideBySide(pictures);
    grab::save(picture, u"payment_page_act_in_doubt"_s);

    // "No" keeps it; "Yes" settles it, and the page shows nothing more of it.
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    main.window.setCentralWidget(page.release());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        auto* giveUp = main.window.findChild<QPushButton*>("giveUpActsInDoubt");
        ASSERT_TRUE(giveUp);
        giveUp->click();
        SuperDialog* confirm = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] { return (confirm = testenv::openDialog<SuperDialog>("confirmDialog")); }));
        (yes ? confirm->validateButton() : confirm->closeButton())->click();
        ASSERT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        EXPECT_EQ(ActsInDoubt::instance().on(orderId).isEmpty(), yes);
    }
    EXPECT_TRUE(testenv::waitFor([&] { return !main.window.findChild<QLabel*>("actsInDoubtNotice"); }));
    EXPECT_EQ(requests(paymentPath(), u"POST"_s).size(), 1) << "giving up sends nothing";
}
