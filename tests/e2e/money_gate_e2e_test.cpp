// Every act that charges an order decides from the order as the server holds it at that moment, never
// from what its screen last showed: the keypads (card, cheque, cash), the split tools' panels (a share,
// the lines), the card and cash tiles and the payment link, each against a server changed behind the
// page by another till (it paid the rest, paid a part, or started a card payment of the rest). Against
// the demo back-end, with the card terminal simulated (an A920).
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_road.h"
#include "domain/sending/sending.h"
#include "support/api_paths.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/other_till.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/shortcut_actions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},   {"reference", "credit-card"}, {"name", "Carte bancaire"},
                        {"color", "#3B82F6"}, {"pos_allowed", true},        {"pos_payment_gateway_opening", true}};
const QJsonObject kCheque{{"_id", "pm_cheque"}, {"reference", "cheque"}, {"name", "Chèque"}, {"pos_allowed", true}};
const QJsonObject kCash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};

class MoneyGateTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment", "removePayment"}}});
        configBox().put("posPaymentCustomerTicketEnabled", false);
        configBox().put("posPaymentMerchantTicketEnabled", false);
        paymentModesBox().put("list", QJsonArray{kCard, kCheque, kCash});
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
        createTeaOrder();
        if (HasFatalFailure())
            return;
        startTerminalTill("A920");
    }

    // The payments this till posted (the other till's carry its serial number).
    const QJsonArray ownPosts()
    {
        QJsonArray own;
        for (const QJsonValue& post : posts())
            if (post["body"]["pos_serial_number"] != OtherTill::kSerial)
                own.append(post);
        return own;
    }
    qint64 serverLeft() { return centsOf(other->order(orderId)["leftToPay"]); }

    // Validates a keypad panel as it opened (its pre-fill), or with `typed` cents digits.
    static void validateMode(PaymentMode& panel, const QString& typed = {})
    {
        if (!typed.isEmpty())
            press(&panel, "C " + QStringList(typed.split(QString(), Qt::SkipEmptyParts)).join(u' '));
        panel.findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<OtherTill> other;
};

// What a change behind the page does, and what the rest to charge then is.
struct Change
{
    const char* name;
    std::function<void(OtherTill&, const QString& orderId)> make;
    qint64 restAfter; // the rest a tile reading the server then charges; 0: nothing
};

const Change kChanges[] = {
    {"another till paid the rest", [](OtherTill& t, const QString& order) { t.pay(order, 3000); }, 0},
    {"another till paid a part", [](OtherTill& t, const QString& order) { t.pay(order, 1000); }, 2000},
    {"another till's card payment of the rest is pending",
     [](OtherTill& t, const QString& order) { t.pay(order, 3000, "credit-card", "pending"); }, 0},
};

} // namespace

// The keypads and the split tools' panels were opened on the order owing 30.00; another till then
// changed it. Validating charges nothing: the order is read again, the page takes it as it stands, and
// the cashier is told what changed. Validated again on the order as it now stands, the charge is made.
TEST_F(MoneyGateTest, AKeypadOpenedBeforeAnotherTillActedChargesNothing)
{
    struct Entry
    {
        const char* name;
        QJsonObject mode;
        QString prefill; // the split tools hand their amount as the pre-fill
        QJsonArray paidLines;
    };
    const Entry entries[] = {
        {"card keypad", kCard, {}, {}},
        {"cheque keypad", kCheque, {}, {}},
        {"a share of the shares tool, by card", kCard, "1500", {}},
        {"the lines tool, by cheque", kCheque, "600", QJsonArray{QJsonObject{{"line", "l1"}, {"quantity", 2}}}},
    };
    for (const Change& change : kChanges) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(entry.name) + ", " + change.name);
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            ui.banners.clear();
            PaymentMode panel(
                {.paymentModeSelected = entry.mode, .prefillAmount = entry.prefill, .paidLines = entry.paidLines});
            change.make(*other, orderId);
            const qint64 left = serverLeft();
            validateMode(panel);
            EXPECT_TRUE(ownPosts().isEmpty()) << "charged on the order as the page showed it";
            EXPECT_TRUE(transactions().isEmpty());
            EXPECT_EQ(centsOf(paymentBox().get("leftToPay")), left) << "the page takes the order as it stands";
            ASSERT_FALSE(ui.banners.isEmpty());
            EXPECT_TRUE(ui.banners.last().text.contains(formatCents(std::max<qint64>(0, left))))
                << ui.banners.last().text.toStdString();
            // The keypad's own pre-fill follows the order as it now stands; a tool's amount stays.
            EXPECT_EQ(panel.entry().cents(),
                      entry.prefill.isEmpty() ? shownOrderMoney().restToCharge() : entry.prefill.toLongLong());
        }
    }
}

// The cash keypad and the cash step of the split tools: the drawer is not opened and nothing is posted
// on an order another till changed since the panel opened.
TEST_F(MoneyGateTest, TheCashPanelOpenedBeforeAnotherTillActedTakesNothing)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        PaymentCash panel({.paymentModeSelected = kCash, .withAmountStep = true});
        auto* requestedStep = panel.findChild<QWidget*>("cashPaymentStep");
        requestedStep->findChild<QPushButton*>("validateKey")->click();
        change.make(*other, orderId);
        panel.findChild<QPushButton*>("cashKey_5000")->click();
        panel.findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return panel.findChild<QWidget*>("cashKeyboard")->isEnabled(); }, 10000));
        EXPECT_TRUE(ownPosts().isEmpty());
        EXPECT_TRUE(requests(api("/pos/payment-storage/locations/psl_main_register/cash-drawer"), "POST").isEmpty())
            << "the drawer stays shut";
        EXPECT_EQ(centsOf(paymentBox().get("leftToPay")), serverLeft());
    }
}

// The card and cash tiles read the rest at the tap: they charge what is left beside the card payments
// pending, and nothing when nothing is.
TEST_F(MoneyGateTest, TheTilesChargeTheRestAsItStandsAtTheTap)
{
    kit_test::MainWindow main;
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        change.make(*other, orderId);

        const int cardReads = logged("POS: Card tile rest");
        payLeftByCard(nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Card tile rest") == cardReads + 1; }, 10000));
        if (change.restAfter > 0) {
            ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 1; }, 10000));
            EXPECT_EQ(transactions()[0]["amount"], QString::number(change.restAfter));
            // The terminal's result is polled on the app clock.
            ASSERT_TRUE(testenv::waitFor([&] {
                store.clock().advance(2s);
                return !testenv::openDialog<SuperDialog>("cardPaymentDialog");
            }));
            EXPECT_EQ(serverLeft(), 0);
        } else {
            testenv::processEvents();
            EXPECT_TRUE(ownPosts().isEmpty());
            EXPECT_FALSE(testenv::openDialog<SuperDialog>("cardPaymentDialog"));
        }
    }
    for (const Change& change : kChanges) {
        SCOPED_TRACE(std::string("cash tile, ") + change.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        change.make(*other, orderId);
        const int cashReads = logged("POS: Cash tile rest");
        payLeftInCash(nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Cash tile rest") == cashReads + 1; }, 10000));
        SuperDialog* dialog = nullptr;
        if (change.restAfter > 0) {
            ASSERT_TRUE(testenv::waitFor(
                [&] { return (dialog = testenv::openDialog<SuperDialog>("cashPaymentDialog")) != nullptr; }));
        }
        testenv::processEvents();
        EXPECT_EQ(testenv::openDialog<SuperDialog>("cashPaymentDialog"), dialog);
        if (dialog) {
            auto* panel = dialog->findChild<PaymentCash*>();
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->entry().requested.amount, QString::number(change.restAfter));
            dialog->reject();
            ASSERT_TRUE(testenv::waitFor([] { return !testenv::openDialog<SuperDialog>("cashPaymentDialog"); }));
        }
        EXPECT_TRUE(ownPosts().isEmpty());
    }
}

// The payment link sent for an amount decided on the page as it was: not recorded once another till
// changed the order.
TEST_F(MoneyGateTest, APaymentLinkDecidedOnAStalePageIsNotRecorded)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        change.make(*other, orderId);
        testenv::run(sendPaymentLinkFor("30.00", "30"));
        EXPECT_TRUE(ownPosts().isEmpty());
    }
}

// The page shows a card payment of the whole rest still waiting for its terminal (another till's, or
// one of this till's left for later): the card keypad opens empty, and a rest typed by hand is not
// charged beside it; cash beside it neither. Once the pending payment is gone, the same amount goes.
TEST_F(MoneyGateTest, ATypedAmountBesideAPendingCardPaymentIsNotCharged)
{
    const QString pending = other->pay(orderId, 3000, "credit-card", "pending");
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    EXPECT_EQ(shownOrderMoney().restToCharge(), 0);

    PaymentMode card({.paymentModeSelected = kCard});
    EXPECT_TRUE(card.entry().amount.isEmpty()) << "nothing to pre-fill beside the pending payment";
    validateMode(card, "3000");
    EXPECT_TRUE(ownPosts().isEmpty());
    EXPECT_TRUE(transactions().isEmpty());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_TRUE(ui.banners.last().text.contains(formatCents(3000))) << ui.banners.last().text.toStdString();

    // Part of the rest may still be charged beside it only when the pending payment leaves it.
    PaymentMode cheque({.paymentModeSelected = kCheque});
    validateMode(cheque, "1000");
    EXPECT_TRUE(ownPosts().isEmpty());

    // The pending payment fails on its terminal: the same typed rest is charged.
    other->request("POST", api("/orders/" + orderId + "/payments/" + pending),
                   QJsonObject{{"status", "failed"}, {"balance", "credit"}});
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    PaymentMode again({.paymentModeSelected = kCheque});
    EXPECT_EQ(again.entry().amount, "3000");
    validateMode(again);
    ASSERT_EQ(ownPosts().size(), 1);
    EXPECT_EQ(ownPosts()[0]["body"]["amount"], "30.0");
}

// Two tills, one order of 30.00: this till's page was opened, another till then paid 10.00 in cash and
// the whole rest by card. The stale page's card keypad, pre-filled with 30.00, charges nothing; the
// page reads the order as it stands (paid), and only then is the cashier's next act decided.
TEST_F(MoneyGateTest, TheStalePageAfterAnotherTillsPaymentChargesNothing)
{
    PaymentMode card({.paymentModeSelected = kCard});
    EXPECT_EQ(card.entry().amount, "3000");
    other->pay(orderId, 1000);
    other->pay(orderId, 2000, "credit-card", "captured");
    validateMode(card);
    EXPECT_TRUE(ownPosts().isEmpty());
    EXPECT_TRUE(transactions().isEmpty());
    EXPECT_EQ(centsOf(paymentBox().get("leftToPay")), 0);
    EXPECT_EQ(shownOrderMoney().restToCharge(), 0);
}
