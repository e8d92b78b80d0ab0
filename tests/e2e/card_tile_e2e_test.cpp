// The card tiles that charge an order's whole rest in one tap (the phone's choice sheet and payment
// page, the large order screens' column), against the demo back-end and the terminal simulator: the
// rest is read when the tile is tapped, never when it was made; a card payment still waiting for its
// terminal (or a payment link waiting for the customer) takes its part of the rest, whichever till made
// it; of two tills charging the rest at the same moment only the one the server recorded first reaches
// its terminal.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/other_till.h"
#include "support/payment_rows.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/json_list_model.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/shortcut_actions.h"

#include "core/task.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},   {"reference", "credit-card"}, {"name", "Carte bancaire"},
                        {"color", "#3B82F6"}, {"pos_allowed", true},        {"pos_payment_gateway_opening", true}};

class CardTileTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment", "removePayment"}}});
        configBox().put("MERCHANT_CODE", "7654321");
        configBox().put("posPaymentCustomerTicketEnabled", true);
        configBox().put("posPaymentMerchantTicketEnabled", false);
        paymentModesBox().put("list", QJsonArray{kCard});
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
        createTeaOrder();
    }

    void startTerminal(const QString& model) { startTerminalTill(model); }

    // This till's payment on record (the other till's carries its own serial number); empty when none.
    QJsonObject ownPayment()
    {
        for (const QJsonValue& p : serverPayments())
            if (p["pos_serial_number"] != OtherTill::kSerial)
                return p.toObject();
        return {};
    }
    // The server's record of the order: its fetch, as another till reads it.
    QJsonObject serverOrder() { return other->order(orderId); }
    const QJsonArray serverPayments() { return serverOrder()["payments"].toArray(); }

    // Another till on the same order: a card payment of `cents` it recorded pending for its terminal.
    QString otherTillPending(qint64 cents) { return other->pay(orderId, cents, "credit-card", "pending"); }
    // A request of the other till (its own user session), answered before it returns.
    QJsonObject otherTill(const QByteArray& verb, const QString& path, const QJsonObject& body = {})
    {
        return other->request(verb, path, body);
    }

    // Runs `action` once, at the moment this till writes the log entry `message`.
    void atLogEntry(const QString& message, std::function<void()> action)
    {
        auto done = std::make_shared<bool>(false);
        QObject::connect(&logBox(), &Box::changed, &guard, [message, action, done] {
            if (*done)
                return;
            const QList<QJsonValue> entries = logBox().values();
            if (entries.isEmpty() || entries.last()["message"].toString() != message)
                return;
            *done = true;
            action();
        });
    }

    // Answers the terminal's time limit with "finish later".
    void finishLater()
    {
        SuperDialog* limit = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] {
            store.clock().advance(2s);
            return (limit = testenv::openDialog<SuperDialog>("terminalTimeLimitDialog")) != nullptr;
        }));
        limit->closeButton()->click();
    }

    void TearDown() override
    {
        // An entry awaited by atLogEntry that never came: its action must not run once the test is over.
        QObject::disconnect(&logBox(), nullptr, &guard, nullptr);
        SimulatedTerminalFixture::TearDown();
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<OtherTill> other;
    QObject guard;
};

} // namespace

// A920: "Total CB" in the choice sheet pays the order; the sheet stays open as it should, its tile goes,
// and a tap that still reaches it charges nothing: the rest is read when it is tapped.
TEST_F(CardTileTest, ThePhoneSheetTileChargesAPaidOrderNothing)
{
    startTerminal("A920");
    kit_test::MainWindow main;
    fireAndForget(processPaymentChoice(), "payment choice");
    PaymentChoiceSheet* sheet = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (sheet = main.window.findChild<PaymentChoiceSheet*>()) != nullptr; }));
    auto* tile = sheet->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isVisibleTo(sheet));

    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 1; }, 10000));
    ASSERT_TRUE(testenv::waitFor([&] {
        store.clock().advance(2s);
        return paymentBox().get("leftToPay") == QJsonValue(0);
    }));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts()[0]["body"]["amount"], "30.0");
    ASSERT_TRUE(testenv::waitFor([] { return !testenv::openDialog<SuperDialog>("cardPaymentDialog"); }));
    EXPECT_EQ(main.window.findChild<PaymentChoiceSheet*>(), sheet) << "the tile does not close the sheet";
    EXPECT_FALSE(tile->isVisibleTo(sheet)) << "nothing is left to pay";

    // A tap that still reaches the tile (a tap made as the order was being paid) asks the server and
    // charges nothing.
    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Card tile rest") == 2 || posts().size() > 1; }, 10000));
    testenv::processEvents();
    EXPECT_EQ(posts().size(), 1);
    EXPECT_EQ(transactions().size(), 1);
    EXPECT_FALSE(testenv::openDialog<SuperDialog>("cardPaymentDialog"));
    EXPECT_EQ(serverPayments().size(), 1);
    EXPECT_EQ(serverOrder()["leftToPay"], QJsonValue(0));
}

// A920: a card payment left for later stays on the page as "pending", and the page's tile then charges
// nothing beside it, saying why; once that payment is removed, the tile charges the rest again.
TEST_F(CardTileTest, APendingCardPaymentShowsOnThePageAndTheTileChargesNothingBesideIt)
{
    startTerminal("A920");
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    terminalTimings().resultLimit = 4s;
    kit_test::MainWindow main;
    auto* page = OrderPaymentPageController::render();
    main.window.setCentralWidget(page);
    testenv::processEvents();
    PaymentResume* list = testenv::paymentList(page);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->payments()->rowCount(), 0);

    auto* tile = page->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 1; }, 10000));
    const QString pendingId = ownPayment()["_id"].toString();
    ASSERT_FALSE(pendingId.isEmpty());
    finishLater();
    ASSERT_TRUE(testenv::waitFor([] { return !testenv::openDialog<SuperDialog>("cardPaymentDialog"); }));
    EXPECT_TRUE(updates(pendingId).isEmpty()) << "the payment stays pending";
    EXPECT_EQ(list->rowOf(pendingId), 0) << "the page shows the payment waiting for its terminal";
    EXPECT_EQ(list->payments()->record(0)["status"], "pending");

    // The tile is still there for the rest (nothing is paid on record), but the rest is on a terminal.
    tile = page->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    ui.banners.clear();
    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Card tile rest") == 2 || posts().size() > 1; }, 10000));
    testenv::processEvents();
    EXPECT_EQ(posts().size(), 1);
    EXPECT_EQ(transactions().size(), 1);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains(formatCents(3000))) << ui.banners[0].text.toStdString();

    // The pending payment removed (it will not complete): the tile charges the whole rest again.
    ASSERT_TRUE(testenv::run(removeOrderPayment(list->payments()->record(0))));
    simulator->setOutcome(TerminalSimulator::Outcome::Approved);
    tile = page->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 2; }, 10000));
    EXPECT_EQ(posts().size(), 2);
    EXPECT_EQ(posts()[1]["body"]["amount"], "30.0");
}

// A payment link sent for the whole rest waits for the customer as a terminal payment does: the tile
// charges nothing beside it and its banner names the link, not a terminal.
TEST_F(CardTileTest, APaymentLinkSentForTheRestHoldsItAndItsBannerNamesTheLink)
{
    startTerminal("E800");
    const QJsonObject link{{"mode", "credit-card"},
                           {"amount", "30.0"},
                           {"status", "pending"},
                           {"balance", "credit"},
                           {"expires_time", "30"},
                           {"is_sharepay", false},
                           {"pos_serial_number", "OTHER-TILL"}};
    ASSERT_EQ(otherTill("POST", api("/orders/" + orderId + "/payment-json"), link)["success"], QJsonValue(true));
    std::unique_ptr<QWidget> column(
        createShortcutColumn([] { return ShortcutActionsOptions{.leftToPay = Order::currentLeftToPay()}; }));
    auto* tile = column->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    ui.banners.clear();
    tile->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty() || posts().size() > 1; }, 10000));
    testenv::processEvents();
    EXPECT_EQ(posts().size(), 1) << "the other till's link only";
    EXPECT_TRUE(transactions().isEmpty());
    ASSERT_EQ(ui.banners.size(), 1);
    const QString banner = ui.banners[0].text;
    EXPECT_TRUE(banner.contains("payment link")) << banner.toStdString();
    EXPECT_FALSE(banner.contains("terminal")) << banner.toStdString();
    EXPECT_TRUE(banner.contains(formatCents(3000))) << banner.toStdString();
}

// Two tills on one order owing 30.00 both tap "Total CB" at the same moment: only the charge the server
// recorded first reaches a terminal. The other till is played by requests; this till (an E800, its
// order screen's column) is on each side in turn.
namespace {

struct TwoTillsCase
{
    const char* name;        // the case's part of the test's name
    const char* otherTillAt; // the log entry of this till at which the other till records its payment
    bool thisTillCharges;
};

// A failure names its case by that name rather than by the struct's bytes.
void PrintTo(const TwoTillsCase& c, std::ostream* out) { *out << c.name; }

const TwoTillsCase kTwoTillsCases[] = {
    // The other till's payment recorded before this till's tap.
    {"OtherRecordedBeforeTheTap", nullptr, false},
    // Recorded after this till read the rest, before its own payment.
    {"OtherRecordedBeforeThisTillsPayment", "DEBUG-POS: PROCESS ADD PAYMENT", false},
    // Recorded after this till's own payment.
    {"OtherRecordedAfterThisTillsPayment", "POS: Ajout paiement", true},
};

class TwoTillsTest : public CardTileTest, public ::testing::WithParamInterface<TwoTillsCase>
{};

} // namespace

TEST_P(TwoTillsTest, ChargingTheRestChargesOnce)
{
    const TwoTillsCase& c = GetParam();
    startTerminal("E800");
    QString other;
    if (!c.otherTillAt)
        other = otherTillPending(3000);
    else
        atLogEntry(c.otherTillAt, [&] { other = otherTillPending(3000); });
    ui.banners.clear();
    std::unique_ptr<QWidget> column(
        createShortcutColumn([] { return ShortcutActionsOptions{.leftToPay = Order::currentLeftToPay()}; }));
    auto* tile = column->findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(tile);
    const int withdrawals = logged("POS: Card payment of the rest withdrawn");
    tile->click();
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !other.isEmpty() && (transactions().size() == 1 || !ui.banners.isEmpty()); }, 10000));
    if (transactions().size() == 1) {
        ASSERT_TRUE(testenv::waitFor([&] {
            store.clock().advance(2s);
            return ownPayment()["status"] == "captured";
        }));
    }
    ASSERT_TRUE(testenv::waitFor([] { return !testenv::openDialog<SuperDialog>("cardPaymentDialog"); }));

    const QJsonArray payments = serverPayments();
    qint64 charged = 0;
    int pendingOthers = 0;
    for (const QJsonValue& p : payments) {
        if (p["status"] == "captured")
            charged += p["amount"].toInteger();
        pendingOthers += p["_id"] == other && p["status"] == "pending";
    }
    EXPECT_EQ(pendingOthers, 1) << "the other till's payment is its terminal's business";
    EXPECT_EQ(transactions().size(), c.thisTillCharges ? 1 : 0);
    EXPECT_EQ(charged, c.thisTillCharges ? 3000 : 0);
    // This till's own payment: none when the rest was already taken at the tap; withdrawn before its
    // terminal was asked when the other payment was recorded first.
    const QString ownId = ownPayment()["_id"].toString();
    if (!c.otherTillAt) {
        EXPECT_TRUE(ownId.isEmpty());
        // The screens showed the rest unpaid: they take the order as the server holds it.
        EXPECT_TRUE(testenv::waitFor([&] {
            for (const QJsonValue& p : paymentBox().get("list").toArray())
                if (p["_id"] == other)
                    return true;
            return false;
        }));
    } else if (!c.thisTillCharges) {
        ASSERT_FALSE(ownId.isEmpty());
        ASSERT_TRUE(testenv::waitFor([&] { return !updates(ownId).isEmpty(); }));
        EXPECT_EQ(updates(ownId)[0]["body"]["status"], "failed");
        EXPECT_EQ(logged("POS: Card payment of the rest withdrawn"), withdrawals + 1);
    }
    EXPECT_EQ(ui.banners.size(), c.thisTillCharges ? 0 : 1);
    if (!c.thisTillCharges && !ui.banners.isEmpty()) {
        EXPECT_TRUE(ui.banners[0].text.contains(formatCents(3000))) << ui.banners[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(CardTileTest, TwoTillsTest, ::testing::ValuesIn(kTwoTillsCases),
                         [](const ::testing::TestParamInfo<TwoTillsCase>& info) {
                             return std::string(info.param.name);
                         });
