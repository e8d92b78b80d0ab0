// A credit note whose post meets trouble is made once, through the overpayment dialog's coupon step
// against the demo back-end: the post goes once (its request key, the same while the same note has not
// been made, is only a second guard); a closed connection is settled from the order read again (not
// made: validate again), and the cashier validating again after a lost answer is told the note was
// made: the order is read before anything goes back.
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/domain_dialogs.h"
#include "domain/order/lost_answer.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/keypad.h"
#include "support/test_env.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/register_dialogs.h"

#include "refunds_e2e.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kConnection = QStringLiteral("Veuillez vérifier votre connexion internet");

class CreditNoteRetryTest : public RefundsFixture
{
protected:
    void SetUp() override
    {
        RefundsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerDomainDialogs();
    }
    void TearDown() override
    {
        setRequestTimeout(kDefaultRequestTimeout);
        if (!IsSkipped())
            latency(0ms);
        RefundsFixture::TearDown();
    }

    // The credit notes the server holds for `orderId`.
    QJsonArray notesOf(const QString& orderId)
    {
        QJsonArray notes;
        for (const QJsonValue& c : backend().getJson("/__test/state")["data"]["coupons"].toArray())
            if (c["is_credit"].toBool() && c["order"] == orderId)
                notes.append(c);
        return notes;
    }
    // The credit-note e-mails the server sent for `orderId`.
    int mailsOf(const QString& orderId)
    {
        int sent = 0;
        for (const QJsonValue& m : backend().getJson("/__test/state")["data"]["outbox"].toArray())
            sent += m["kind"] == "credit_note" && m["order"] == orderId ? 1 : 0;
        return sent;
    }
    bool connectionReported() const
    {
        for (const RecordedBanner& banner : ui.banners)
            if (banner.text.contains(kConnection))
                return true;
        return false;
    }
};

} // namespace

// 36.00 paid in cash for 30.00: 6.00 too much, and a note of 3.00, so that a second note would still fit
// the excess and only the key keeps it from being made.
TEST_F(CreditNoteRetryTest, ACreditNoteWhosePostMeetsTroubleIsMadeOnce)
{
    const struct
    {
        const char* what;
        bool answerLost; // else the connection closes as the post arrives, before the server reads it
    } cases[] = {{"the connection closed before the post was read: told not made, validated again", false},
                 {"the answer lost while the server made the note: the cashier validates again", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString orderId = paidOrder("cash", "36.0");
        ui.banners.clear();
        QCoro::Task<QJsonValue> asked = openRefundDialog("coupon");
        QPointer<large::DialogRefund> dialog;
        ASSERT_TRUE(testenv::waitFor([&] { return (dialog = openDialog<large::DialogRefund>("dialogRefund")); }));
        OrderDialogGenerateFreeCoupon* step = dialog->couponStep();
        ASSERT_TRUE(step);
        step->findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
        press(step, "C 3 0 0");
        auto* validate = step->findChild<QPushButton*>("validateButton");
        const QString path = api("/coupons/add");

        if (c.answerLost) {
            // The till gives up at 1 s; the server makes the note at 1.5 s. (Only the note's post is
            // held back: the order is read at once before it.)
            setRequestTimeout(1000ms);
            latency(1500ms, path);
            validate->click();
            ASSERT_TRUE(testenv::waitFor([&] { return requests(path, "POST").size() == 1; }));
            latency(0ms);
            ASSERT_TRUE(testenv::waitFor([&] { return connectionReported(); }, 10000)) << "the answer never came";
            ASSERT_TRUE(testenv::waitFor([&] { return notesOf(orderId).size() == 1; }, 10000))
                << "the server made the note all the same";
            EXPECT_TRUE(dialog && dialog->isVisible()) << "the step stays for another try";
            setRequestTimeout(kDefaultRequestTimeout);
            validate->click();
        } else {
            FailRule drop;
            drop.mode = FailMode::Drop;
            drop.method = "POST";
            drop.path = path;
            failNext(drop);
            validate->click();
            // Not sent again by the client, key or not: the order read does not show the note (yet).
            const QString notYet =
                lostAnswerText(FoundAct::NotYet, i18n("lost_answer.what.credit_note", {{"amount", formatCents(300)}}));
            ASSERT_TRUE(
                testenv::waitFor([&] { return !ui.banners.isEmpty() && ui.banners.last().text == notYet; }, 10000))
                << (ui.banners.isEmpty() ? std::string() : ui.banners.last().text.toStdString());
            EXPECT_EQ(requests(path, "POST").size(), 1);
            EXPECT_EQ(notesOf(orderId).size(), 0);
            ASSERT_TRUE(dialog && dialog->isVisible()) << "the step stays for another try";
            validate->click();
        }

        if (c.answerLost) {
            // The order read again shows the note the server made: nothing is posted a second time,
            // and the step shows the order as it stands.
            ASSERT_TRUE(testenv::waitFor(
                [&] { return !ui.banners.isEmpty() && ui.banners.last().text.contains(formatCents(300)); }, 10000))
                << (ui.banners.isEmpty() ? std::string() : ui.banners.last().text.toStdString());
            testenv::processEvents();
            EXPECT_EQ(requests(path, "POST").size(), 1);
            EXPECT_EQ(notesOf(orderId).size(), 1);
            EXPECT_EQ(mailsOf(orderId), 1);
            ASSERT_TRUE(dialog && dialog->isVisible()) << "the step shown again on the order as it stands";
            dialog->reject();
            EXPECT_NE(testenv::run(std::move(asked)), QJsonValue(true)) << "closed without the excess going back";
            continue;
        }
        ASSERT_TRUE(testenv::waitFor([&] { return !dialog || !dialog->isVisible(); }, 10000))
            << "the note made, the dialog ends";
        EXPECT_EQ(testenv::run(std::move(asked)), QJsonValue(true));
        const QJsonArray posts = requests(path, "POST");
        ASSERT_EQ(posts.size(), 2);
        EXPECT_EQ(posts[1]["body"], posts[0]["body"]) << "the body posted unchanged";
        EXPECT_FALSE(posts[0]["headers"]["idempotency-key"].toString().isEmpty());
        EXPECT_EQ(posts[1]["headers"]["idempotency-key"], posts[0]["headers"]["idempotency-key"]);
        const QJsonArray notes = notesOf(orderId);
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0]["amount_off"], 300);
        EXPECT_EQ(mailsOf(orderId), 1);
        EXPECT_EQ(ui.banners.last().text, i18n("order.generate_coupon_success"));
    }
}
