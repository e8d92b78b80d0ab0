// A payment row's removal against the demo back-end, with another till changing the order behind this
// till's page: the row's payment approved, failed, removed or changed in amount meanwhile is not
// removed (nothing posted, the page takes the order as it stands, the cashier told why); the row as it
// was shown is removed. And the words of the confirmation of a card payment still on its terminal.
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/payment_removal.h"
#include "support/api_paths.h"
#include "support/find_dialog.h"
#include "support/other_till.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/order_payment_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<bool> confirmed(QJsonObject) { co_return true; }

class PaymentRemovalTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment", "removePayment"}}});
        other = std::make_unique<OtherTill>(backend());
        ASSERT_FALSE(other->token().isEmpty());
    }

    // The order's payment `paymentId` as this till's page shows it (its payments box).
    static QJsonObject shownPayment(const QString& paymentId)
    {
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["_id"] == paymentId)
                return p.toObject();
        return {};
    }
    QJsonObject serverPayment(const QString& paymentId)
    {
        for (const QJsonValue& p : other->order(orderId)["payments"].toArray())
            if (p["_id"] == paymentId)
                return p.toObject();
        return {};
    }
    QJsonArray removals(const QString& paymentId)
    {
        return requests(api("/orders/" + orderId + "/payments/" + paymentId + "/remove"), "POST");
    }

    RecordingUiServices ui;
    std::unique_ptr<OtherTill> other;
};

// What another till does to the row's payment after this till's page showed it.
struct Meanwhile
{
    const char* name;
    std::function<void(OtherTill&, const QString& orderId, const QString& paymentId)> make;
    RowPayment found; // how the removal finds the payment
};

void update(OtherTill& till, const QString& orderId, const QString& paymentId, const QJsonObject& body)
{
    const QJsonObject answer = till.request("POST", api("/orders/" + orderId + "/payments/" + paymentId), body);
    ASSERT_EQ(answer["success"], QJsonValue(true)) << paymentId.toStdString();
}

} // namespace

// A card payment of 12.00 on its terminal, and a cash payment of 5.00, shown on the page; another till
// then acts on it. Only the row as shown is removed; otherwise nothing is posted, the boxes take the
// order as the server holds it, and the banner says what became of the payment.
TEST_F(PaymentRemovalTest, ARowIsRemovedOnlyAsItWasShown)
{
    const Meanwhile cases[] = {
        {"nothing", [](OtherTill&, const QString&, const QString&) {}, RowPayment::AsShown},
        {"its terminal approved it",
         [](OtherTill& t, const QString& o, const QString& p) {
             update(t, o, p, {{"status", "captured"}});
         },
         RowPayment::Captured},
        {"its terminal refused it",
         [](OtherTill& t, const QString& o, const QString& p) {
             update(t, o, p, {{"status", "failed"}});
         },
         RowPayment::Failed},
        {"another till removed it",
         [](OtherTill& t, const QString& o, const QString& p) {
             t.request("POST", api("/orders/" + o + "/payments/" + p + "/remove"));
         },
         RowPayment::Gone},
        {"its amount changed",
         [](OtherTill& t, const QString& o, const QString& p) {
             update(t, o, p, {{"amount", "9.0"}});
         },
         RowPayment::Changed},
    };
    struct Row
    {
        const char* name;
        qint64 cents;
        const char* mode;
        const char* status;
    };
    const Row rows[] = {{"a card payment on its terminal", 1200, "credit-card", "pending"},
                        {"a cash payment", 500, "cash", "captured"}};
    for (const Row& row : rows) {
        for (const Meanwhile& meanwhile : cases) {
            // A cash payment is not approved or refused by a terminal.
            if (QString::fromLatin1(row.mode) == u"cash"
                && (meanwhile.found == RowPayment::Captured || meanwhile.found == RowPayment::Failed))
                continue;
            SCOPED_TRACE(std::string(row.name) + ", " + meanwhile.name);
            createTeaOrder();
            ASSERT_FALSE(HasFatalFailure());
            const QString paymentId = other->pay(orderId, row.cents, row.mode, row.status);
            ASSERT_FALSE(paymentId.isEmpty());
            ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
            OrderPaymentPageModel page(Layout::Phone);
            const QJsonObject shown = shownPayment(paymentId);
            ASSERT_FALSE(shown.isEmpty());
            meanwhile.make(*other, orderId, paymentId);
            ASSERT_FALSE(HasFatalFailure());
            const QJsonObject before = serverPayment(paymentId);
            clearJournal();
            ui.banners.clear();

            page.dialogs.confirmRemovePayment = confirmed;
            testenv::run(page.paymentAction(shown, payment_actions::remove));

            const bool asShown = meanwhile.found == RowPayment::AsShown;
            EXPECT_EQ(removals(paymentId).size(), asShown ? 1 : 0);
            EXPECT_EQ(serverPayment(paymentId).isEmpty(), asShown || meanwhile.found == RowPayment::Gone);
            if (asShown) {
                EXPECT_TRUE(ui.banners.isEmpty());
            } else {
                ASSERT_EQ(ui.banners.size(), 1);
                EXPECT_EQ(ui.banners[0].text, removalRefusalText(meanwhile.found, shown, before));
                // The page shows the order as the server holds it: the payment as it now is, or gone.
                const QJsonObject now = shownPayment(paymentId);
                EXPECT_EQ(now.isEmpty(), before.isEmpty());
                EXPECT_EQ(now["status"], before["status"]);
                EXPECT_EQ(centsOf(now["amount"], -1), centsOf(before["amount"], -1));
                EXPECT_EQ(paymentBox().get("leftToPay"), other->order(orderId)["leftToPay"]);
            }
        }
    }
}

// What the banner says of each state a row's payment may be found in.
TEST_F(PaymentRemovalTest, TheRefusalNamesWhatBecameOfThePayment)
{
    const QJsonObject shown{{"_id", "p1"}, {"amount", 1200}, {"status", "pending"}};
    const QJsonObject captured{{"_id", "p1"}, {"amount", 1200}, {"status", "captured"}};
    const QJsonObject failed{{"_id", "p1"}, {"amount", 1200}, {"status", "failed"}};
    const QJsonObject less{{"_id", "p1"}, {"amount", 900}, {"status", "pending"}};
    const QJsonObject charged{{"_id", "p1"}, {"amount", 1200}, {"status", "charged"}};
    const struct
    {
        QJsonArray now;
        RowPayment found;
    } cases[] = {
        {{shown}, RowPayment::AsShown},
        {{}, RowPayment::Gone},
        {{QJsonObject{{"_id", "p2"}, {"amount", 1200}, {"status", "pending"}}}, RowPayment::Gone},
        {{captured}, RowPayment::Captured},
        {{failed}, RowPayment::Failed},
        {{less}, RowPayment::Changed},
        {{charged}, RowPayment::Changed},
        // Not to be told from another amount or state: unreadable, nothing removed.
        {{QJsonObject{{"_id", "p1"}, {"amount", "12.00"}, {"status", "pending"}}}, RowPayment::Unreadable},
        {{QJsonObject{{"_id", "p1"}, {"amount", 1200.5}, {"status", "pending"}}}, RowPayment::Unreadable},
        {{QJsonObject{{"_id", "p1"}, {"status", "pending"}}}, RowPayment::Unreadable},
        {{QJsonObject{{"_id", "p1"}, {"amount", 1200}}}, RowPayment::Unreadable},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowPaymentNow(shown, c.now), c.found) << QJsonDocument(c.now).toJson().toStdString();
    EXPECT_TRUE(removalRefusalText(RowPayment::AsShown, shown, shown).isEmpty());
    EXPECT_TRUE(removalRefusalText(RowPayment::Captured, shown, captured).contains(formatCents(1200)));
    const QString changed = removalRefusalText(RowPayment::Changed, shown, less);
    EXPECT_TRUE(changed.contains(formatCents(1200)) && changed.contains(formatCents(900))) << changed.toStdString();
}

// Two tills remove the same waiting row at once: both read the order before either removed, so this
// till finds the row as it showed it and posts its removal after the other's. The server refuses it
// ("Paiement introuvable"): the cashier reads the server's word in a red banner and the page shows the
// order as it now stands, never the row still waiting.
TEST_F(PaymentRemovalTest, ARemovalRefusedAfterItsReadIsToldAndTheOrderShownAgain)
{
    createTeaOrder();
    ASSERT_FALSE(HasFatalFailure());
    const QString paymentId = other->pay(orderId, 2000, "credit-card", "pending");
    ASSERT_FALSE(paymentId.isEmpty());
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    OrderPaymentPageModel page(Layout::Phone);
    const QJsonObject shown = shownPayment(paymentId);
    ASSERT_FALSE(shown.isEmpty());
    int pageShown = 0;
    const Subscription shownAgain =
        eventBus().subscribe<PaymentSended>([&pageShown](const PaymentSended&) { ++pageShown; });

    // The other till removes the row between this till's read of the order and its own removal: the
    // read is logged before the removal is posted.
    bool otherRemoved = false;
    QObject context;
    QObject::connect(&logBox(), &Box::changed, &context, [&] {
        if (otherRemoved)
            return;
        for (const QJsonValue& entry : logBox().values())
            if (entry["message"] == u"POS: Payment removal read"_s) {
                otherRemoved = true;
                const QJsonObject removed =
                    other->request("POST", api("/orders/" + orderId + "/payments/" + paymentId + "/remove"));
                EXPECT_EQ(removed["success"], QJsonValue(true));
                return;
            }
    });
    clearJournal();
    ui.banners.clear();
    page.dialogs.confirmRemovePayment = confirmed;
    testenv::run(page.paymentAction(shown, payment_actions::remove));

    ASSERT_TRUE(otherRemoved);
    EXPECT_EQ(removals(paymentId).size(), 2) << "the other till's removal, then this till's";
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains(u"Paiement introuvable"_s)) << ui.banners[0].text.toStdString();
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    // The order read again: the row is gone from the boxes and from the page's list.
    EXPECT_TRUE(shownPayment(paymentId).isEmpty());
    const QJsonArray listed = page.payments();
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
                             [&paymentId](const QJsonValue& p) { return p["_id"] == paymentId; }));
    EXPECT_EQ(paymentBox().get("leftToPay"), other->order(orderId)["leftToPay"]);
    EXPECT_TRUE(testenv::waitFor([&pageShown] { return pageShown > 0; })) << "the screens are told";
}

// An order that cannot be read posts no removal.
TEST_F(PaymentRemovalTest, AnUnreadOrderRemovesNothing)
{
    createTeaOrder();
    ASSERT_FALSE(HasFatalFailure());
    const QString paymentId = other->pay(orderId, 1200, "credit-card", "pending");
    ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
    const QJsonObject shown = shownPayment(paymentId);
    clearJournal();
    failNext("GET", api("/pos/orders/" + orderId + "/fetch"), 500);
    EXPECT_FALSE(testenv::run(removePaymentAsShown(shown)));
    EXPECT_EQ(requests(api("/pos/orders/" + orderId + "/fetch"), "GET").size(), 1);
    EXPECT_TRUE(removals(paymentId).isEmpty());
    EXPECT_FALSE(serverPayment(paymentId).isEmpty());
}

// The confirmation of a card payment still waiting for its terminal sends the cashier to the terminal's
// end and slip first; any other row keeps the plain question.
TEST_F(PaymentRemovalTest, ThePendingCardRowsConfirmationSaysToCheckTheTerminalFirst)
{
    const PaymentPageDialogs dialogs = paymentPageDialogs();
    const struct
    {
        QJsonObject row;
        QString message;
    } cases[] = {
        {QJsonObject{{"_id", "p1"},
                     {"mode", "credit-card"},
                     {"amount", 1200},
                     {"status", "pending"},
                     {"provider", "nepting"}},
         i18n(u"payment.warning_remove_pending_card"_s, {{u"amount"_s, formatCents(1200)}})},
        {QJsonObject{{"_id", "p2"}, {"mode", "cash"}, {"amount", 500}, {"status", "captured"}},
         i18n(u"payment.warning_remove"_s)},
        {QJsonObject{{"_id", "p3"}, {"mode", "credit-card"}, {"amount", 1200}, {"status", "failed"}},
         i18n(u"payment.warning_remove"_s)},
    };
    for (const auto& c : cases) {
        auto task = dialogs.confirmRemovePayment(c.row);
        auto* confirm = openDialog<SuperDialog>("confirmDialog");
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->findChild<QLabel*>("confirmMessage")->text(), c.message);
        confirm->reject();
        EXPECT_FALSE(testenv::run(std::move(task)));
    }
}
