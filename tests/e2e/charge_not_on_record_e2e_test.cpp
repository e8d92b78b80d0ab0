// A card the terminal took for a payment removed meanwhile, on an E800 whose terminal answers late,
// against the demo back-end and the terminal simulator with the app's own dialogs: the card tile's
// payment is left pending ("finish later"), another till removes its row, then the terminal's approval
// comes. The warning's update of that stored result is answered that the payment is not found: staff
// read that the card was charged and the payment is no longer on record, to check, with the amount and
// the order; the failure dialog closes cleanly; the result stays stored, and the order's payment page and
// order screen say so, across a start of the app too, until the cashier drops it.
#include "core/clock.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/other_till.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/register_dialogs.h"
#include "ui/payment/shortcut_actions.h"
#include "ui/shell/init_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}};

const QString kToldNotOnRecord = QStringLiteral("POS: Terminal charged a payment no longer on record");

class ChargeNotOnRecordTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startTill();
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
        createTeaOrder();
        if (HasFatalFailure())
            return;
        reference = orderBox().get("order")["reference"].toString();
        ASSERT_FALSE(reference.isEmpty());
    }

    // The E800 as it starts: its card terminal logged in and slow to answer, the app's own dialogs.
    void startTill()
    {
        startTerminalTill("E800");
        simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
        configBox().put("posActionAfterOrderPaid", "none");
        configBox().put("posPaymentCustomerTicketEnabled", false);
        configBox().put("posPaymentMerchantTicketEnabled", false);
        paymentModesBox().put("list", QJsonArray{kCard});
        registerDomainDialogs();
    }

    // The app ends and starts again over the same store: what the process held is gone, the start
    // keeps what awaits the terminal's answers and empties the other boxes; claire logs in again and
    // opens the order.
    void restartTill()
    {
        for (QWidget* open : testenv::openDialogs())
            if (auto* dialog = qobject_cast<QDialog*>(open))
                dialog->reject();
        ASSERT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        // The same store again: the fixture opened it where a desktop keeps it.
        testenv::setDesktop(true);
        store.restart();
        store.clock().dropTimers();
        resetSeams();
        appclock::setClock(&store.clock());
        setUiServices(&ui);
        HiveHelper().clearBoxes(false);
        resumeAwaitedTerminalAnswers();
        provisionDesktop();
        ASSERT_FALSE(logInAs("claire", "123456").isEmpty());
        startTill();
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    }

    // "Total CB": the card tile charges the order's rest; the terminal takes it and says nothing, and
    // the cashier finishes later once its time limit passed. Gives the pending payment's id.
    QString chargeAndFinishLater()
    {
        payLeftByCard(nullptr);
        if (!testenv::waitFor([&] { return transactions().size() == 1; }, 10000)) {
            ADD_FAILURE() << "the card payment did not reach the terminal";
            return {};
        }
        QDialog* limit = nullptr;
        if (!testenv::waitFor([&] {
                store.clock().advance(10s);
                return (limit = testenv::openDialog("terminalTimeLimitDialog"));
            })) {
            ADD_FAILURE() << "the terminal's time limit was not asked";
            return {};
        }
        static_cast<SuperDialog*>(limit)->closeButton()->click(); // "finish later"
        EXPECT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        const QJsonArray payments = other->order(orderId)["payments"].toArray();
        EXPECT_EQ(payments.size(), 1);
        EXPECT_EQ(payments.last()["status"], "pending");
        return payments.last()["_id"].toString();
    }

    // The terminal's approval of the card payment: 30.00 taken.
    void approve(const QString& paymentId)
    {
        testenv::run(
            simulator->sendNeptingCall("result_nepting_transaction", QVariantMap{{"MERCHANT_TRANS_ID", paymentId},
                                                                                 {"MERCHANT_TRS_ID", paymentId},
                                                                                 {"MERCHANT_PRIVATE_DATA", paymentId},
                                                                                 {"GLOBAL_STATUS", "1"},
                                                                                 {"SCHEME", "VISA"},
                                                                                 {"POS_FINAL_AMOUNT", "3000"}}));
    }

    // "Total CB" again, with a result stored: the warning over it opens.
    SuperDialog* openWarning()
    {
        payLeftByCard(nullptr);
        SuperDialog* warning = nullptr;
        EXPECT_TRUE(testenv::waitFor([&] {
            return (warning = testenv::openDialog<SuperDialog>("gatewayWarningDialog"));
        })) << "the card tile did not offer the stored result";
        return warning;
    }

    // What the order's payment page says above its payments (empty when nothing).
    static QString pageNotice()
    {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        auto* notice = page->findChild<QLabel*>("refundWaitingNotice");
        return notice ? notice->text() : QString();
    }

    static QString notOnRecordNotice()
    {
        return i18n("followed_payments.card_charged_not_on_record", {{"amount", formatCents(3000)}});
    }
    static QString notOnRecordWord()
    {
        return i18n("followed_payments.order_word_charged_not_on_record", {{"amount", formatCents(3000)}});
    }

    RecordingUiServices ui;
    kit_test::MainWindow main;
    std::unique_ptr<OtherTill> other;
    QString reference;
};

} // namespace

// The road that aborted the app: the update of the stored result answered "404", then "Fermer" on the
// failure dialog. The approval came before the app started again or after; either way the words say
// what was charged on which order, the dialogs close, and the result waits, told as to check, until the
// cashier drops it.
TEST_F(ChargeNotOnRecordTest, AnApprovalForARemovedPaymentIsToCheckUntilItIsDropped)
{
    for (const bool restartedBeforeTheUpdate : {false, true}) {
        SCOPED_TRACE(restartedBeforeTheUpdate ? "the app started again before the update" : "in the same run");
        if (restartedBeforeTheUpdate) {
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            reference = orderBox().get("order")["reference"].toString();
            simulator->clearCalls();
        }
        const QString paymentId = chargeAndFinishLater();
        ASSERT_FALSE(paymentId.isEmpty());
        ASSERT_TRUE(other->request("POST", api("/orders/" + orderId + "/payments/" + paymentId + "/remove"))["success"]
                        .toBool());
        approve(paymentId);
        ASSERT_TRUE(testenv::waitFor([] { return hasStoredTerminalResult(); }));
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        EXPECT_EQ(pageNotice(), "") << "nothing is known of the payment yet";
        if (restartedBeforeTheUpdate) {
            restartTill();
            ASSERT_FALSE(HasFatalFailure());
        }
        clearJournal();
        logBox().clear();

        SuperDialog* warning = openWarning();
        ASSERT_TRUE(warning);
        warning->findChild<QPushButton*>("gatewayUpdate")->click();
        SuperDialog* status = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] { return (status = testenv::openDialog<SuperDialog>("dialogPaymentStatus")); },
                                     10000));
        EXPECT_EQ(status->findChild<QLabel*>("paymentStatusMessage")->text(),
                  chargedNotOnRecordMessage(3000, reference));
        EXPECT_TRUE(status->findChild<QWidget*>("paymentStatusFailure"));
        status->closeButton()->click(); // "Fermer"
        ASSERT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        testenv::processEvents();

        EXPECT_EQ(updates(paymentId).size(), 1) << "a payment not found is not tried again";
        EXPECT_EQ(logged(kToldNotOnRecord), 1);
        EXPECT_TRUE(hasStoredTerminalResult()) << "the result stays stored";
        EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId);
        EXPECT_TRUE(posts().isEmpty()) << "nothing charged again";
        EXPECT_EQ(transactions().size(), restartedBeforeTheUpdate ? 0 : 1) << "the terminal is not asked again";

        // The order's payment page and its order screen say so; another order's do not.
        const std::optional<ChargeNotOnRecord> charge = storedChargeNotOnRecord();
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->paymentId, paymentId);
        EXPECT_EQ(charge->orderId, orderId);
        EXPECT_EQ(charge->cents, 3000);
        EXPECT_EQ(pageNotice(), notOnRecordNotice());
        EXPECT_EQ(paymentsToCheckWord(), notOnRecordWord());
        const QString charged = orderId;
        ASSERT_TRUE(testenv::run(createOrder()));
        EXPECT_EQ(pageNotice(), "");
        EXPECT_EQ(paymentsToCheckWord(), "");
        ASSERT_TRUE(testenv::run(fetchOrder(charged)));

        // After a start of the app, the same.
        restartTill();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(pageNotice(), notOnRecordNotice());
        if (restartedBeforeTheUpdate) {
            const kit_test::ThemeApplied themed;
            std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
            grab::save(grab::page(page.get(), grab::kLarge), QStringLiteral("payment_page_charge_not_on_record_large"));
        }
        EXPECT_EQ(paymentsToCheckWord(), notOnRecordWord());

        // The cashier drops the result from the warning: nothing is told as to check any more, and
        // nothing is sent.
        clearJournal();
        warning = openWarning();
        ASSERT_TRUE(warning);
        warning->findChild<QPushButton*>("gatewayCancel")->click();
        ASSERT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        EXPECT_TRUE(journal().isEmpty());
        EXPECT_FALSE(hasStoredTerminalResult());
        EXPECT_FALSE(storedChargeNotOnRecord());
        EXPECT_EQ(pageNotice(), "");
        EXPECT_EQ(paymentsToCheckWord(), "");
    }
}

// The warning's update refused for another reason than a payment not found, or never answered: the
// failure dialog says the server's error (nothing without an answer), closes cleanly, and the result
// stays stored for the next card payment, not told as a charge off the record.
TEST_F(ChargeNotOnRecordTest, AStoredResultsUpdateRefusedTellsTheServersErrorAndClosesCleanly)
{
    const struct
    {
        const char* what;
        FailRule rule;
        const char* told;
    } cases[] = {
        {"refused, with the server's error",
         FailRule{.status = 200, .times = -1, .body = QJsonObject{{"success", false}, {"error", "Verrouillé"}}},
         "Verrouillé"},
        {"never answered", FailRule{.times = -1, .mode = FailMode::Drop}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString paymentId = other->pay(orderId, 1000, "credit-card", "pending");
        ASSERT_FALSE(paymentId.isEmpty());
        neptingBox().put("last_transaction", QJsonObject{{"MERCHANT_TRANS_ID", paymentId},
                                                         {"MERCHANT_PRIVATE_DATA", paymentId},
                                                         {"GLOBAL_STATUS", "1"},
                                                         {"POS_FINAL_AMOUNT", "1000"}});
        neptingBox().put("last_transaction_data",
                         QJsonObject{{"_id", paymentId}, {"amount", "10.0"}, {"order", orderBox().get("order")}});
        FailRule rule = c.rule;
        rule.method = "POST";
        rule.path = api("/orders/" + orderId + "/payments/" + paymentId);
        failNext(rule);

        SuperDialog* warning = openWarning();
        ASSERT_TRUE(warning);
        warning->findChild<QPushButton*>("gatewayUpdate")->click();
        SuperDialog* status = nullptr;
        // The update is tried again on the app clock.
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                store.clock().advance(2s);
                return (status = testenv::openDialog<SuperDialog>("dialogPaymentStatus"));
            },
            60000));
        EXPECT_EQ(status->findChild<QLabel*>("paymentStatusMessage")->text(), QString::fromUtf8(c.told));
        status->closeButton()->click(); // "Fermer"
        ASSERT_TRUE(testenv::waitFor([] { return !testenv::anyDialogOpen(); }));
        testenv::processEvents();
        EXPECT_TRUE(hasStoredTerminalResult());
        EXPECT_FALSE(storedChargeNotOnRecord());
        EXPECT_EQ(logged(kToldNotOnRecord), 0);
        backend().deleteJson("/__test/fail");
        neptingBox().remove("last_transaction");
        neptingBox().remove("last_transaction_data");
    }
}
