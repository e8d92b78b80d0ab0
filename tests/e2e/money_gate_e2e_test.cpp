// Every act that charges an order decides from the order as the server holds it at that moment, against
// the order its amount was decided from, never what its screen shows at validation: the keypads (card,
// cheque, cash), the split tools' panels (a share, the lines), the card and cash tiles and the payment
// link, each against a server changed behind the page by another till (it paid the rest, paid a part,
// or started a card payment of the rest), before the screen showed the order, after the amount was
// decided, or after this till's own screens took the change while the amount stayed. The order is read
// strictly to move money, and every charge that goes to a terminal or a link is read again once
// recorded. Against the demo back-end, with the card terminal simulated (an A920).
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_road.h"
#include "domain/sending/sending.h"
#include "domain/split/calculator_model.h"
#include "domain/split/lines_model.h"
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
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/shortcut_actions.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},   {"reference", "credit-card"}, {"name", "Carte bancaire"},
                        {"color", "#3B82F6"}, {"pos_allowed", true},        {"pos_payment_gateway_opening", true}};
// The back-end's own cheque mode: a payment in a mode it does not know is refused.
const QJsonObject kCheque{{"_id", "pm_check"}, {"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};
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

    // Validates a card or cheque keypad and waits for the attempt's end, the terminal's result polled
    // on the app clock.
    void validateToTheEnd(PaymentMode& panel)
    {
        panel.findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                store.clock().advance(2s);
                return !panel.addInProgress();
            },
            20000));
    }

    // The path this till's payments are posted to.
    QString paymentPath() const { return api("/orders/" + orderId + "/payment-json"); }

    // `act` starts this till's charge; its post is held at the back-end until another till has
    // recorded its own payment (`otherPays`) first, as when both tills validate at the same moment.
    void otherTillRecordsFirst(const std::function<void()>& act, const std::function<void()>& otherPays)
    {
        const qsizetype before = requests(paymentPath(), "POST").size();
        latency(3000ms, paymentPath());
        act();
        ASSERT_TRUE(testenv::waitFor([&] { return requests(paymentPath(), "POST").size() > before; }, 10000));
        latency(0ms, paymentPath());
        otherPays();
    }

    // How many times the screens were told the order was fetched again (each act that charged nothing
    // ends so): a negative check waits for it, as long as the charge would have taken to start.
    int orderShown() const { return m_orderShown; }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<OtherTill> other;

private:
    int m_orderShown = 0;
    Subscription m_shown = eventBus().subscribe<PaymentSended>([this](const PaymentSended&) { ++m_orderShown; });
};

// What a change behind the page does, and what the rest to charge then is.
struct Change
{
    const char* name;
    std::function<void(OtherTill&, const QString& orderId)> make;
    qint64 restAfter; // the rest a tile reading the server then charges; 0: nothing
    bool cardPending; // a card payment of the rest is then pending
};

const Change kChanges[] = {
    {"another till paid the rest", [](OtherTill& t, const QString& order) { t.pay(order, 3000); }, 0, false},
    {"another till paid a part", [](OtherTill& t, const QString& order) { t.pay(order, 1000); }, 2000, false},
    {"another till's card payment of the rest is pending",
     [](OtherTill& t, const QString& order) { t.pay(order, 3000, "credit-card", "pending"); }, 0, true},
};

// When another till changed the order, against this till's panel.
enum class When {
    BeforeShown,  // before the panel opened, this till's screens already holding the change
    AfterDecided, // after the panel took its amount, this till's screens still showing the order before
    AfterRefresh, // after the panel took its amount, this till's screens then fetching the order again
};
struct Moment
{
    const char* name;
    When when;
};
const Moment kMoments[] = {
    {"before the screen showed it", When::BeforeShown},
    {"after the amount was decided, before this till refreshed", When::AfterDecided},
    {"after this till refreshed, the amount kept", When::AfterRefresh},
};

} // namespace

// The keypads and the split tools' panels, against an order another till changed. Opened on the order
// as it stands, the panel charges its rest. Opened before the change, it charges nothing when validated,
// even when this till's screens took the change meanwhile (a realtime fetch while the keypad stayed
// open): the order is read again, the page takes it as it stands, and the cashier is told what changed.
// Validated again, an untouched keypad charges the rest as the gate read it; the panel keeps a tool's
// amount (the tool itself then brings it down to the rest: see AToolsAmountTheGateStoppedFollowsTheRest).
TEST_F(MoneyGateTest, AKeypadDecidedBeforeAnotherTillActedChargesNothing)
{
    kit_test::MainWindow main;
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
    for (const Moment& moment : kMoments) {
        for (const Change& change : kChanges) {
            for (const Entry& entry : entries) {
                SCOPED_TRACE(std::string(entry.name) + ", " + change.name + ", " + moment.name);
                createTeaOrder();
                ASSERT_FALSE(HasFatalFailure());
                ui.banners.clear();
                if (moment.when == When::BeforeShown) {
                    change.make(*other, orderId);
                    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
                }
                PaymentMode panel(
                    {.paymentModeSelected = entry.mode, .prefillAmount = entry.prefill, .paidLines = entry.paidLines});
                if (moment.when != When::BeforeShown)
                    change.make(*other, orderId);
                if (moment.when == When::AfterRefresh) {
                    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
                }
                const qint64 left = serverLeft();
                const bool keypad = entry.prefill.isEmpty();

                if (moment.when == When::BeforeShown) {
                    // Decided on the order as it stands: a keypad charges its rest, when there is one.
                    EXPECT_EQ(panel.entry().cents(), keypad ? change.restAfter : entry.prefill.toLongLong());
                    if (keypad) {
                        validateToTheEnd(panel);
                        ASSERT_EQ(ownPosts().size(), change.restAfter > 0 ? 1 : 0);
                        if (change.restAfter > 0) {
                            EXPECT_EQ(centsFromJson(ownPosts()[0]["body"]["amount"]), change.restAfter);
                        }
                    }
                    continue;
                }
                // The terminal's calls run over the whole test (the orders before charged on it).
                const qsizetype terminalCalls = transactions().size();
                validateMode(panel);
                EXPECT_TRUE(ownPosts().isEmpty()) << "charged on the order as the amount was decided";
                EXPECT_EQ(transactions().size(), terminalCalls);
                EXPECT_EQ(centsOf(paymentBox().get("leftToPay")), left) << "the page takes the order as it stands";
                ASSERT_FALSE(ui.banners.isEmpty());
                EXPECT_TRUE(ui.banners.last().text.contains(formatCents(std::max<qint64>(0, left))))
                    << ui.banners.last().text.toStdString();
                // The next validation is decided from the order as the gate read it; the keypad's own
                // pre-fill follows it, a tool's amount stays in the panel.
                EXPECT_EQ(panel.basis().left, left);
                EXPECT_EQ(panel.entry().cents(), keypad ? change.restAfter : entry.prefill.toLongLong());
                if (!keypad)
                    continue;
                // Validated again: the rest as it stands is charged, or nothing when none is left.
                validateToTheEnd(panel);
                ASSERT_EQ(ownPosts().size(), change.restAfter > 0 ? 1 : 0);
                if (change.restAfter > 0) {
                    EXPECT_EQ(centsFromJson(ownPosts()[0]["body"]["amount"]), change.restAfter);
                }
            }
        }
    }
}

// The cash step (the payment page's "Espèces", and the cash tile's dialog, whose amount is the rest
// read at the tap), against an order another till changed after the amount was decided, refreshed on
// this till or not: the drawer is not opened and nothing is posted. An untouched step then takes the
// rest as the gate read it, its header too, and the next validation records that; a step the cashier
// typed on keeps the typed amount, decided from the order as the gate read it.
TEST_F(MoneyGateTest, TheCashStepDecidedBeforeAnotherTillActedTakesNothingThenFollowsTheRest)
{
    kit_test::MainWindow main;
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");
    enum class Step { Page, PageTyped, Tile };
    struct Entry
    {
        const char* name;
        Step step;
    };
    const Entry entries[] = {
        {"the payment page's cash step", Step::Page},
        {"the payment page's cash step, 10.00 typed", Step::PageTyped},
        {"the cash tile's dialog", Step::Tile},
    };
    for (const Moment& moment : kMoments) {
        if (moment.when == When::BeforeShown)
            continue; // the keypads' test: the step then decides on the order as it stands
        for (const Change& change : kChanges) {
            for (const Entry& entry : entries) {
                SCOPED_TRACE(std::string(entry.name) + ", " + change.name + ", " + moment.name);
                createTeaOrder();
                ASSERT_FALSE(HasFatalFailure());
                ui.banners.clear();
                std::unique_ptr<PaymentCash> own;
                PaymentCash* panel = nullptr;
                SuperDialog* dialog = nullptr;
                if (entry.step == Step::Tile) {
                    payLeftInCash(nullptr);
                    ASSERT_TRUE(testenv::waitFor(
                        [&] { return (dialog = testenv::openDialog<SuperDialog>("cashPaymentDialog")) != nullptr; }));
                    panel = dialog->findChild<PaymentCash*>();
                } else {
                    own = std::make_unique<PaymentCash>(
                        PaymentCashOptions{.paymentModeSelected = kCash, .withAmountStep = true});
                    panel = own.get();
                    auto* requestedStep = panel->findChild<QWidget*>("cashPaymentStep");
                    if (entry.step == Step::PageTyped)
                        press(requestedStep, "C 1 0 0 0");
                    requestedStep->findChild<QPushButton*>("validateKey")->click();
                }
                ASSERT_TRUE(panel);
                const qint64 requested = entry.step == Step::PageTyped ? 1000 : 3000;
                EXPECT_EQ(panel->entry().requested.cents(), requested);
                change.make(*other, orderId);
                if (moment.when == When::AfterRefresh) {
                    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
                }
                const qint64 left = serverLeft();
                auto* cashKeys = panel->findChild<QWidget*>("cashKeyboard");
                panel->findChild<QPushButton*>("cashKey_5000")->click();
                cashKeys->findChild<QPushButton*>("validateKey")->click();
                ASSERT_TRUE(testenv::waitFor([&] { return !panel->addInProgress(); }, 10000));
                EXPECT_TRUE(ownPosts().isEmpty());
                EXPECT_TRUE(requests(drawer, "POST").isEmpty()) << "the drawer stays shut";
                EXPECT_EQ(centsOf(paymentBox().get("leftToPay")), left);
                ASSERT_FALSE(ui.banners.isEmpty());

                // The step follows the order as the gate read it, or keeps what was typed.
                const qint64 follows = entry.step == Step::PageTyped ? 1000 : change.restAfter;
                EXPECT_EQ(panel->basis().left, left);
                EXPECT_EQ(panel->entry().requested.cents(), follows);
                auto* title = panel->findChild<QWidget*>("cashReturnsStep")->findChild<QLabel*>("paymentModeTitle");
                ASSERT_TRUE(title);
                // (The header reads an amount even when nothing is left: "0,00 €".)
                EXPECT_EQ(title->text(), "Espèces (" + formatCents(std::max<qint64>(0, follows)) + ")");
                // Validated again (the 50.00 received stays): what the step shows is recorded, when there
                // is something to record and no card payment pending takes it (past the rest, a typed
                // amount stays the cashier's call).
                const bool records = follows > 0 && !change.cardPending;
                cashKeys->findChild<QPushButton*>("validateKey")->click();
                if (records) {
                    ASSERT_TRUE(testenv::waitFor([&] { return ownPosts().size() == 1; }, 10000));
                    EXPECT_EQ(centsFromJson(ownPosts()[0]["body"]["amount"]), follows);
                    ASSERT_TRUE(testenv::waitFor([&] { return testenv::openDialog<SuperDialog>("cashChangeDialog"); }));
                    testenv::openDialog<SuperDialog>("cashChangeDialog")->accept();
                } else {
                    ASSERT_TRUE(testenv::waitFor([&] { return !panel->addInProgress(); }, 10000));
                    EXPECT_TRUE(ownPosts().isEmpty());
                }
                if (dialog)
                    dialog->reject();
                ASSERT_TRUE(testenv::waitFor([] {
                    return !testenv::openDialog<SuperDialog>("cashPaymentDialog")
                           && !testenv::openDialog<SuperDialog>("cashChangeDialog");
                }));
            }
        }
    }
}

// A split tool's payment step, its amount computed on the order of 30,00 € and its cheque panel open,
// against an order another till changed before this till saw it: the validation charges nothing (the
// gate stops it and tells what changed). The step then follows the order as the gate read it, its panel
// open on its mode: the amount stays while the rest holds it, is brought down to the rest when it
// passes it (the step says so), and goes back to the tool, the cashier told why, when nothing is left
// to charge. Validated again, the amount the step now shows is charged.
TEST_F(MoneyGateTest, AToolsAmountTheGateStoppedFollowsTheRest)
{
    struct Entry
    {
        const char* name;
        bool lines;       // every unit ticked on the lines tool, else this calculator result
        const char* keys; // the calculator's keys
        qint64 computed;
    };
    const Entry entries[] = {
        {"the calculator's 25,00 €", false, "calcKey_2 calcKey_5 calcKey_equals", 2500},
        {"the calculator's 15,00 €", false, "calcKey_1 calcKey_5 calcKey_equals", 1500},
        {"every unit on the lines tool", true, "", 3000},
    };
    for (const Change& change : kChanges) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(entry.name) + ", " + change.name);
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            ui.banners.clear();
            std::unique_ptr<QWidget> tool;
            if (entry.lines) {
                auto* lines = new Lines;
                tool.reset(lines);
                for (int row = 0; row < lines->model()->rowCount(); ++row)
                    lines->model()->toggle(row);
            } else {
                tool = std::make_unique<Calculator>();
                for (const QString& key : QString(entry.keys).split(' '))
                    tool->findChild<QPushButton*>(key)->click();
            }
            tool->resize(500, 900);
            tool->show();
            tool->findChild<ButtonValidateAmount*>()->click();
            auto shownPanel = [&]() -> PaymentMode* {
                for (PaymentMode* panel : tool->findChildren<PaymentMode*>())
                    if (panel->isVisibleTo(tool.get()))
                        return panel;
                return nullptr;
            };
            QPushButton* chequeTile = nullptr;
            for (QPushButton* tile : tool->findChildren<QPushButton*>("modeTile_check"))
                if (tile->isVisibleTo(tool.get()))
                    chequeTile = tile;
            ASSERT_TRUE(chequeTile);
            chequeTile->click();
            QPointer<PaymentMode> panel;
            ASSERT_TRUE(testenv::waitFor([&] { return (panel = shownPanel()) != nullptr; }));
            EXPECT_EQ(panel->entry().cents(), entry.computed);

            change.make(*other, orderId);
            validateMode(*panel);
            EXPECT_TRUE(ownPosts().isEmpty()) << "charged on the order the amount was computed on";
            ASSERT_FALSE(ui.banners.isEmpty()) << "the cashier is told the order changed";

            if (change.restAfter <= 0) {
                // Nothing left to charge: back to the tool, the cashier told why after what changed.
                ASSERT_TRUE(testenv::waitFor([&] { return !shownPanel(); }));
                EXPECT_EQ(ui.banners.size(), 2);
                const QString why = change.cardPending ? formatCents(3000) : i18n("payment.nothing_left_to_charge");
                EXPECT_TRUE(ui.banners.last().text.contains(why)) << ui.banners.last().text.toStdString();
                EXPECT_TRUE(ownPosts().isEmpty());
                continue;
            }
            const qint64 follows = std::min(entry.computed, change.restAfter);
            ASSERT_TRUE(testenv::waitFor([&] { return panel && panel->entry().cents() == follows; }))
                << "the step's panel, open on its mode, follows the order as it stands";
            EXPECT_EQ(panel->basis().left, change.restAfter);
            auto* notice = tool->findChild<QLabel*>("toolNotice");
            ASSERT_TRUE(notice);
            EXPECT_EQ(notice->isVisibleTo(tool.get()), follows < entry.computed) << "said when brought down";
            validateMode(*panel);
            ASSERT_EQ(ownPosts().size(), 1);
            EXPECT_EQ(centsFromJson(ownPosts()[0]["body"]["amount"]), follows);
            if (entry.lines) {
                EXPECT_EQ(ownPosts()[0]["body"]["origin_paid_lines"][0]["quantity"], QJsonValue(10));
            }
            EXPECT_EQ(serverLeft(), change.restAfter - follows);
        }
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
        const int shown = orderShown();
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
            // The tile's road ends with the order shown as it stands: until then a charge could start.
            ASSERT_TRUE(testenv::waitFor([&] { return orderShown() > shown; }, 10000));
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
        const int shown = orderShown();
        payLeftInCash(nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Cash tile rest") == cashReads + 1; }, 10000));
        SuperDialog* dialog = nullptr;
        if (change.restAfter > 0) {
            ASSERT_TRUE(testenv::waitFor(
                [&] { return (dialog = testenv::openDialog<SuperDialog>("cashPaymentDialog")) != nullptr; }));
        } else {
            // The tile's road ends with the order shown as it stands: until then its dialog could open.
            ASSERT_TRUE(testenv::waitFor([&] { return orderShown() > shown; }, 10000));
        }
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

// The payment link sent for an amount decided on the page as it was (the dialog's opening): not
// recorded once another till changed the order, even when this till's screens took the change while
// the dialog stayed open; decided on the order as it stands, it is.
TEST_F(MoneyGateTest, APaymentLinkDecidedOnAStalePageIsNotRecorded)
{
    for (const Moment& moment : kMoments) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.name) + ", " + moment.name);
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            if (moment.when == When::BeforeShown) {
                change.make(*other, orderId);
                ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
            }
            const OrderMoney decided = shownOrderMoney();
            if (moment.when != When::BeforeShown)
                change.make(*other, orderId);
            if (moment.when == When::AfterRefresh) {
                ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
            }
            const qint64 cents = moment.when == When::BeforeShown ? change.restAfter : 3000;
            if (cents == 0)
                continue; // the dialog refuses an amount of nothing
            testenv::run(sendPaymentLinkFor(moneyTextTwoDecimals(cents), "30", decided));
            if (moment.when == When::BeforeShown) {
                ASSERT_EQ(ownPosts().size(), 1);
                EXPECT_EQ(centsFromJson(ownPosts()[0]["body"]["amount"]), cents);
            } else {
                EXPECT_TRUE(ownPosts().isEmpty());
            }
        }
    }
}

// Two tills charge the same rest at the same moment: this till's keypad (card) or payment link, and
// another till's card payment of the rest recorded just before this till's own. Once recorded pending,
// this till's charge is read again and withdrawn before its terminal is asked or its link sent: it
// fails on record, and the cashier is told what holds the rest.
TEST_F(MoneyGateTest, AChargeRecordedAfterAnotherOfTheSameRestIsWithdrawnBeforeTheTerminal)
{
    kit_test::MainWindow main;
    const auto otherStartsTheRest = [this] { other->pay(orderId, 3000, "credit-card", "pending"); };
    {
        SCOPED_TRACE("card keypad");
        ui.banners.clear();
        PaymentMode card({.paymentModeSelected = kCard});
        otherTillRecordsFirst([&] { card.findChild<QPushButton*>("validateKey")->click(); }, otherStartsTheRest);
        ASSERT_TRUE(testenv::waitFor([&] { return !card.addInProgress(); }, 10000));
        ASSERT_EQ(ownPosts().size(), 1);
        EXPECT_TRUE(transactions().isEmpty()) << "the terminal was asked beside the other till's charge";
        const QJsonObject record = [&] {
            for (const QJsonValue& p : other->order(orderId)["payments"].toArray())
                if (p["pos_serial_number"] != OtherTill::kSerial)
                    return p.toObject();
            return QJsonObject();
        }();
        EXPECT_EQ(record["status"], "failed");
        ASSERT_FALSE(ui.banners.isEmpty());
        EXPECT_TRUE(ui.banners.last().text.contains(formatCents(3000))) << ui.banners.last().text.toStdString();
    }
    {
        SCOPED_TRACE("payment link");
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        QObject context;
        std::optional<bool> done;
        otherTillRecordsFirst(
            [&] {
                runFor(
                    &context, sendPaymentLinkFor("30.00", "30", shownOrderMoney()), [&] { done = true; }, "link",
                    [&] { done = false; });
            },
            otherStartsTheRest);
        ASSERT_TRUE(testenv::waitFor([&] { return done.has_value(); }, 10000));
        ASSERT_EQ(ownPosts().size(), 1);
        QJsonObject record;
        for (const QJsonValue& p : other->order(orderId)["payments"].toArray())
            if (p["pos_serial_number"] != OtherTill::kSerial)
                record = p.toObject();
        EXPECT_EQ(record["status"], "failed") << "the link still holds the rest";
        for (const QJsonValue& entry : journal())
            EXPECT_FALSE(entry["path"].toString().endsWith("/link")) << "the link was sent to the customer";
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

// The order as the server answers it moves money only when its amounts are whole cents and every
// payment has its amount and status. A rest sent as a text ("30.00"), a pending card payment listed
// without its amount or status, an error answer without a rest: nothing is charged, by a tile or a
// keypad or the cash panel, and the cashier is told the order could not be read.
TEST_F(MoneyGateTest, AnOrderAnsweredWithoutWholeCentsMovesNothing)
{
    kit_test::MainWindow main;
    const QJsonObject pendingWithout{{"_id", "pay_unlisted"},
                                     {"mode", "credit-card"},
                                     {"status", "pending"},
                                     {"balance", "credit"}};
    struct Answer
    {
        const char* name;
        std::function<QJsonObject(QJsonObject)> make;
    };
    const Answer answers[] = {
        {"the rest as a text",
         [](QJsonObject order) {
             order["leftToPay"] = "30.00";
             return order;
         }},
        {"a pending card payment without its amount",
         [&](QJsonObject order) {
             QJsonArray payments = order["payments"].toArray();
             payments.append(pendingWithout);
             order["payments"] = payments;
             return order;
         }},
        {"a payment without its status",
         [&](QJsonObject order) {
             QJsonObject payment = pendingWithout;
             payment.remove("status");
             payment["amount"] = 1650;
             order["payments"] = QJsonArray{payment};
             return order;
         }},
        {"an error answer without a rest",
         [](QJsonObject) {
             return QJsonObject{{"success", false}, {"error", "Commande momentanément indisponible"}};
         }},
    };
    enum class Act { CardTile, CashTile, ChequeKeypad, CashPanel };
    const std::pair<const char*, Act> acts[] = {{"card tile", Act::CardTile},
                                                {"cash tile", Act::CashTile},
                                                {"cheque keypad", Act::ChequeKeypad},
                                                {"cash panel", Act::CashPanel}};
    for (const Answer& answer : answers) {
        for (const auto& [actName, act] : acts) {
            SCOPED_TRACE(std::string(actName) + ", " + answer.name);
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            ui.banners.clear();
            std::unique_ptr<PaymentMode> keypad;
            std::unique_ptr<PaymentCash> cash;
            if (act == Act::ChequeKeypad)
                keypad = std::make_unique<PaymentMode>(PaymentModeOptions{.paymentModeSelected = kCheque});
            if (act == Act::CashPanel) {
                cash = std::make_unique<PaymentCash>(
                    PaymentCashOptions{.paymentModeSelected = kCash, .withAmountStep = true});
                cash->findChild<QWidget*>("cashPaymentStep")->findChild<QPushButton*>("validateKey")->click();
                cash->findChild<QPushButton*>("cashKey_5000")->click();
            }
            failNext(FailRule{.method = "GET",
                              .path = api("/pos/orders/" + orderId + "/fetch"),
                              .status = 200,
                              .body = answer.make(other->order(orderId))});
            switch (act) {
            case Act::CardTile:
                payLeftByCard(nullptr);
                break;
            case Act::CashTile:
                payLeftInCash(nullptr);
                break;
            case Act::ChequeKeypad:
                keypad->findChild<QPushButton*>("validateKey")->click();
                break;
            case Act::CashPanel:
                cash->findChild<QWidget*>("cashKeyboard")->findChild<QPushButton*>("validateKey")->click();
                break;
            }
            // The read ends every road that charges nothing with the cashier told.
            ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }, 10000));
            EXPECT_EQ(ui.banners.last().text, i18n("order_money.unreadable"));
            if (keypad) {
                ASSERT_TRUE(testenv::waitFor([&] { return !keypad->addInProgress(); }, 10000));
            }
            if (cash) {
                ASSERT_TRUE(testenv::waitFor([&] { return !cash->addInProgress(); }, 10000));
            }
            EXPECT_TRUE(ownPosts().isEmpty());
            EXPECT_TRUE(transactions().isEmpty());
            EXPECT_FALSE(testenv::openDialog<SuperDialog>("cashPaymentDialog"));
            EXPECT_FALSE(testenv::openDialog<SuperDialog>("cardPaymentDialog"));
        }
    }
}

// A tile tapped on an order with nothing left says so: paid exactly, or paid too much (a negative rest).
TEST_F(MoneyGateTest, ATileOnAnOrderWithNothingLeftSaysThereIsNothingToCharge)
{
    kit_test::MainWindow main;
    struct Case
    {
        const char* name;
        qint64 otherPays;
        QString words;
    };
    const Case cases[] = {
        {"paid exactly", 3000, i18n("order_money.nothing_to_charge")},
        {"paid too much", 4000, i18n("order_money.nothing_to_charge_overpaid", {{"amount", formatCents(1000)}})},
    };
    for (const Case& c : cases) {
        for (const bool card : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (card ? ", card tile" : ", cash tile"));
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            ui.banners.clear();
            other->pay(orderId, c.otherPays);
            const int shown = orderShown();
            if (card)
                payLeftByCard(nullptr);
            else
                payLeftInCash(nullptr);
            // Tapped on a page still showing the rest: the cash tile reads as the card tile does.
            ASSERT_TRUE(testenv::waitFor([&] { return orderShown() > shown; }, 10000));
            ASSERT_FALSE(ui.banners.isEmpty());
            EXPECT_EQ(ui.banners.last().text, c.words);
            EXPECT_TRUE(ownPosts().isEmpty());
        }
    }
}

// The phone's payment sheet: its header states the rest the keypad below charges, also once the gate
// stopped a validation and moved the keypad to the order as it stands.
TEST_F(MoneyGateTest, ThePhoneSheetsHeaderFollowsTheKeypadTheGateMoved)
{
    BuildBottomSheetContentAddPayment sheet([] {});
    sheet.selectMode(kCheque);
    testenv::processEvents(); // the modes' grid goes
    auto* header = sheet.findChild<QLabel*>("sheetLeftToPay");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), formatCents(3000));
    auto* keypad = sheet.findChild<PaymentMode*>();
    ASSERT_TRUE(keypad);
    // Another till paid a part behind the sheet: the validation charges nothing, and the keypad and
    // the header take the order as the gate read it.
    other->pay(orderId, 1000);
    validateMode(*keypad);
    EXPECT_TRUE(ownPosts().isEmpty());
    EXPECT_EQ(keypad->entry().cents(), 2000);
    EXPECT_EQ(header->text(), formatCents(2000));
}
