// The screens that decide where to send the cashier decide on the order read from the server, not on
// the page as this till last fetched it: the leave guard (on an A920), the cash tile, and whether a
// refund gave the money back. Against the demo back-end, another till changing the order behind the
// page.
#include "core/i18n.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/payment/order_payments_read.h"
#include "support/api_paths.h"
#include "support/find_dialog.h"
#include "support/other_till.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/nav/nav_leave.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/shortcut_actions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QJsonObject kCash{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}};

class ReadBeforeDecidingTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment", "removePayment", "addRefund"}}});
        paymentModesBox().put("list", QJsonArray{kCash});
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
        startTerminalTill("A920");
    }

    qint64 serverLeft() { return centsOf(other->order(orderId)["leftToPay"], -1); }
    // The page shows the order paid in full by a cash payment another till then removes: the boxes say
    // nothing is left, the server that 30.00 is.
    void paidThenRemovedBehindThePage()
    {
        const QString paid = other->pay(orderId, 3000);
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
        other->request("POST", api("/orders/" + orderId + "/payments/" + paid + "/remove"));
        ASSERT_EQ(serverLeft(), 3000);
    }

    RecordingUiServices ui;
    std::unique_ptr<OtherTill> other;
};

} // namespace

// Leaving the payment page with the on-hold alert on: the warning, or none, is that of the order as
// the server holds it at the tap, and the page takes that order.
TEST_F(ReadBeforeDecidingTest, TheLeaveGuardWarnsOfTheOrderAsItStands)
{
    configBox().put("posOrderOnHoldAlert", true);
    configBox().put("posOrderOnHoldExitAllowed", true);
    configBox().put("posOrderOverpaymentExitAllowed", true);
    const struct
    {
        const char* name;
        std::function<void()> behind;
        QString warning; // the message key; empty: no warning, the bar leaves
        qint64 left;     // what the boxes then say is left
    } cases[] = {
        {"another till paid the rest", [this] { other->pay(orderId, 3000); }, {}, 0},
        {"another till paid too much", [this] { other->pay(orderId, 3500); }, u"order.warning_too_much_paid"_s, -500},
        {"another till removed the payment that settled it", [this] { paidThenRemovedBehindThePage(); },
         u"order.warning_not_paid"_s, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        c.behind();
        ASSERT_FALSE(HasFatalFailure());
        ui.routes.clear();
        ui.current = routes::orderPayments;
        auto task = bindingNavbarButton(routes::dashboard);
        SuperDialog* warning = nullptr;
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                warning = testenv::openDialog<SuperDialog>(u"orderNotSettledDialog"_s);
                return warning || !ui.routes.isEmpty();
            },
            10000));
        if (c.warning.isEmpty()) {
            EXPECT_FALSE(warning) << warning->findChild<QLabel*>(u"leaveWarningMessage"_s)->text().toStdString();
        } else {
            ASSERT_TRUE(warning);
            EXPECT_EQ(warning->findChild<QLabel*>(u"leaveWarningMessage"_s)->text(), i18n(c.warning));
        }
        if (warning)
            warning->closeButton()->click(); // leave
        testenv::run(std::move(task));
        EXPECT_EQ(ui.routes, QStringList{routes::dashboard});
        EXPECT_EQ(centsOf(paymentBox().get("leftToPay"), -1), c.left) << "the page takes the order as it stands";
    }
}

// The cash tile on a page that says nothing is left, the server owing 30.00: the tap reads the server
// and offers the 30.00 in cash.
TEST_F(ReadBeforeDecidingTest, TheCashTileOnAStalePageReadsTheServer)
{
    createTeaOrder();
    ASSERT_FALSE(HasFatalFailure());
    paidThenRemovedBehindThePage();
    ASSERT_FALSE(HasFatalFailure());
    const int reads = logged("POS: Cash tile rest");
    // The other till's own payment and removal went through the same path: only this till's count.
    const qsizetype before = posts().size();
    payLeftInCash(nullptr);
    ASSERT_TRUE(testenv::waitFor([&] { return logged("POS: Cash tile rest") == reads + 1; }, 10000));
    SuperDialog* dialog = openDialog<SuperDialog>(u"cashPaymentDialog"_s);
    ASSERT_TRUE(dialog);
    auto* panel = dialog->findChild<PaymentCash*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->entry().requested.amount, u"3000"_s);
    dialog->reject();
    ASSERT_TRUE(testenv::waitFor([] { return !testenv::openDialog<SuperDialog>(u"cashPaymentDialog"_s); }));
    EXPECT_EQ(posts().size(), before);
}

// Whether a refund gave the money back is what the server records of it now, not what the page last
// fetched: a refund shown pending and since made says made; since refused, or unread, says not.
TEST_F(ReadBeforeDecidingTest, ARefundWentBackAsTheServerRecordsIt)
{
    const struct
    {
        const char* name;
        const char* statusBehind; // what the refund becomes behind the page; null: stays pending
        bool unread;
        bool made;
    } cases[] = {
        {"made since", "captured", false, true},
        {"refused since", "failed", false, false},
        {"still pending", nullptr, false, false},
        {"made since, the order unread", "captured", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createTeaOrder();
        ASSERT_FALSE(HasFatalFailure());
        const QString paid = other->pay(orderId, 3500);
        const QString refund = other->refund(orderId, paid, 500, u"credit-card"_s, u"pending"_s);
        ASSERT_FALSE(refund.isEmpty());
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        if (c.statusBehind) {
            const QJsonObject answer = other->request("POST", api("/orders/" + orderId + "/payments/" + refund),
                                                      {{"status", QString::fromLatin1(c.statusBehind)}});
            ASSERT_EQ(answer["success"], QJsonValue(true));
        }
        if (c.unread)
            failNext("GET", api("/pos/orders/" + orderId + "/fetch"), 500);
        EXPECT_EQ(testenv::run(refundMadeOnRecord(refund)), c.made);
    }
}
