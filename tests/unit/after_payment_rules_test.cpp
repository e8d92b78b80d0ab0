// The rules under the after-payment road, on small fixtures: payment-mode look-ups (the last match
// wins, system labels come from the catalogue), the decisions taken from the payment and the order's
// settings, and which display lines are due for the pick-up-later ticket.
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_print.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_status.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

QJsonObject mode(const char* id, const char* reference, const char* name, bool system, QJsonObject more = {})
{
    QJsonObject m{{"_id", id}, {"reference", reference}, {"name", name}, {"system", system}};
    for (auto it = more.begin(); it != more.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

class PaymentModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        paymentModesBox().put("list", QJsonArray{
                                          mode("pm_cash", "cash", "Espèces", true),
                                          mode("pm_card_old", "credit-card", "Old card", false),
                                          mode("pm_card", "credit-card", "Carte", true),
                                          mode("pm_meal", "meal-voucher", "Titre-restaurant", false),
                                          QJsonValue("not a mode"),
                                      });
    }
    TempStore store;
};

} // namespace

TEST_F(PaymentModesTest, LookUpsKeepTheLastMatch)
{
    ASSERT_TRUE(getPaymentMode("credit-card"));
    EXPECT_EQ(getPaymentMode("credit-card")->value("_id").toString(), "pm_card");
    EXPECT_FALSE(getPaymentMode("bitcoin"));
    EXPECT_FALSE(getPaymentMode("pm_cash")) << "the record is found by its reference only";

    const struct
    {
        const char* value;
        QString name;
    } names[] = {
        {"credit-card", "Carte"},
        {"pm_card_old", "Old card"},
        {"pm_meal", "Titre-restaurant"},
        {"meal-voucher", "Titre-restaurant"},
        {"unknown", ""},
        {"", ""},
    };
    for (const auto& c : names)
        EXPECT_EQ(getPaymentModeName(c.value), c.name) << c.value;
}

TEST_F(PaymentModesTest, SystemModesAreTranslatedFromTheirReference)
{
    const QString card = i18n("payment_mode.mode.credit_card");
    ASSERT_NE(card, "payment_mode.mode.credit_card") << "the catalogue has the key";
    const struct
    {
        const char* reference;
        QString label;
    } cases[] = {
        {"credit-card", card},                    // "-" becomes "_"
        {"cash", i18n("payment_mode.mode.cash")}, //
        {"meal-voucher", "meal-voucher"},         // not a system mode: its reference, not its name
        {"bitcoin", "bitcoin"},                   // unknown: itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(getPaymentModeTranslated(c.reference), c.label) << c.reference;

    // No list at all counts as empty.
    paymentModesBox().clear();
    EXPECT_EQ(getPaymentModeTranslated("credit-card"), "credit-card");
    EXPECT_EQ(getPaymentModeName("pm_card"), "");
}

TEST(PaymentStatus, TheStatusIsTranslatedFromItsKey)
{
    for (const char* status : {"refunded", "captured", "pending", "failed"}) {
        const QString key = QStringLiteral("payment.status.") + status;
        EXPECT_EQ(getPaymentStatusTranslated(status), i18n(key));
        EXPECT_NE(getPaymentStatusTranslated(status), key) << status;
    }
}

TEST(AfterPaymentPlan, WhatFollowsAPayment)
{
    using Ending = AfterPaymentPlan::Ending;
    const QJsonValue card = mode("pm_card", "credit-card", "Carte", true);
    const QJsonValue gateway = mode("pm_link", "payment-link", "Lien", false, {{"pos_payment_gateway_opening", true}});
    const QJsonValue cash = mode("pm_cash", "cash", "Espèces", true);
    const QJsonValue unknown;

    struct Case
    {
        const char* name;
        const char* mode;
        const char* status;
        QJsonValue record;
        qint64 left;
        const char* action;
        bool qr;
        // expected
        bool dialog;
        bool success;
        bool printQr;
        Ending ending;
        // What of an excess may still go back; unset: all of it (nothing credited nor on its way back).
        std::optional<qint64> excess = std::nullopt;
    };
    const Case cases[] = {
        {"cash pays the order", "cash", "captured", cash, 0, "goto_dashboard", true, false, true, false,
         Ending::Finish},
        {"cash with action none", "cash", "captured", cash, 0, "none", true, false, true, false, Ending::Callback},
        {"card on the terminal", "credit-card", "captured", card, 0, "none", true, false, true, true, Ending::Callback},
        {"unknown mode, failed", "credit-card", "failed", unknown, 0, "none", true, true, false, true,
         Ending::Callback},
        {"gateway captured", "payment-link", "captured", gateway, 0, "goto_planning", true, true, true, true,
         Ending::Finish},
        {"gateway pending", "payment-link", "pending", gateway, 0, "goto_planning", true, false, false, false,
         Ending::Finish},
        {"QR ticket off", "payment-link", "captured", gateway, 0, "none", false, true, true, false, Ending::Callback},
        {"something left", "payment-link", "captured", gateway, 500, "goto_dashboard", true, true, true, false,
         Ending::Callback},
        {"overpaid, action none", "cash", "captured", cash, -250, "none", true, false, true, false, Ending::Refund},
        {"overpaid, with an action", "cash", "captured", cash, -250, "goto_dashboard", true, false, true, false,
         Ending::Refund},
        {"overpaid, the excess on its way back (a refund waiting for its terminal)", "credit-card", "pending", card,
         -250, "none", true, false, true, false, Ending::Callback, 0},
        {"overpaid, the excess given back as a credit note", "cash", "captured", cash, -250, "goto_dashboard", true,
         false, true, false, Ending::Callback, 0},
        {"overpaid, part of the excess still to give back", "cash", "captured", cash, -250, "none", true, false, true,
         false, Ending::Refund, 100},
        {"empty action counts as another", "cash", "captured", cash, 0, "", false, false, true, false, Ending::Finish},
    };
    for (const Case& c : cases) {
        AfterPaymentInputs inputs;
        inputs.payment = QJsonObject{{"mode", c.mode}, {"status", c.status}};
        inputs.paymentMode = c.record;
        inputs.leftToPay = c.left;
        inputs.excessLeft = c.excess.value_or(std::max<qint64>(0, -c.left));
        inputs.action = QString::fromLatin1(c.action);
        inputs.qrTicketEnabled = c.qr;
        const AfterPaymentPlan plan = planAfterPayment(inputs);
        EXPECT_EQ(plan.statusDialog, c.dialog) << c.name;
        if (plan.statusDialog) {
            EXPECT_EQ(plan.statusMessageKey, c.success ? "payment.payment_added" : "payment.payment_failed") << c.name;
        }
        EXPECT_EQ(plan.printQrTicket, c.printQr) << c.name;
        EXPECT_EQ(plan.paid, c.left == 0) << c.name;
        EXPECT_EQ(plan.ending, c.ending) << c.name;
    }
}

TEST(AfterPaymentPlan, SettingsAreReadWithTheirDefaults)
{
    TempStore store;
    paymentModesBox().put("list", QJsonArray{mode("pm_card", "credit-card", "Carte", true)});
    const QJsonObject payment{{"mode", "credit-card"}, {"status", "captured"}};

    AfterPaymentInputs inputs = readAfterPaymentInputs(payment);
    EXPECT_EQ(inputs.action, "none");
    EXPECT_FALSE(inputs.qrTicketEnabled);
    EXPECT_EQ(inputs.leftToPay, 0);
    EXPECT_EQ(inputs.paymentMode["_id"].toString(), "pm_card");

    configBox().put("posActionAfterOrderPaid", QJsonValue());
    configBox().put("posOrderQrCodeTicketEnabled", "yes"); // not a flag's form: the default
    paymentBox().put("leftToPay", -250);
    inputs = readAfterPaymentInputs(QJsonObject{{"mode", "bitcoin"}});
    EXPECT_EQ(inputs.action, "none");
    EXPECT_FALSE(inputs.qrTicketEnabled);
    EXPECT_EQ(inputs.leftToPay, -250);
    EXPECT_EQ(inputs.excessLeft, 250);
    EXPECT_TRUE(inputs.paymentMode.isNull());
    // What of the excess may still go back: less a refund waiting for its terminal and a credit note.
    paymentBox().put("list", QJsonArray{QJsonObject{{"amount", 100}, {"balance", "debit"}, {"status", "pending"}}});
    orderBox().put("coupons", QJsonArray{QJsonObject{{"is_credit", true}, {"amount_off", 120}}});
    EXPECT_EQ(readAfterPaymentInputs(payment).excessLeft, 30);

    configBox().put("posActionAfterOrderPaid", "goto_planning");
    configBox().put("posOrderQrCodeTicketEnabled", "true"); // a flag reads the same everywhere (flagOf)
    inputs = readAfterPaymentInputs(payment);
    EXPECT_EQ(inputs.action, "goto_planning");
    EXPECT_TRUE(inputs.qrTicketEnabled);
}

TEST(PickUpLaterLines, OnlyLinesDueAndNotYetPrinted)
{
    const auto line = [](const char* id, QJsonObject more = {}) {
        QJsonObject l{{"_id", id}};
        for (auto it = more.begin(); it != more.end(); ++it)
            l.insert(it.key(), it.value());
        return l;
    };
    const QJsonObject later{{"pos_picked_up_later", true}};
    const QJsonObject printed{{"pos_picked_up_later", true}, {"pos_is_printed", true}};

    const QJsonArray display{
        line("plain_due", later),
        line("plain_printed", printed),
        line("plain_now"),
        // A package: only its sub-lines count, never the package line itself.
        line("package", {{"is_package", true},
                         {"pos_picked_up_later", true},
                         {"sub_lines", QJsonArray{line("pkg_sub_due", later), line("pkg_sub_printed", printed),
                                                  line("pkg_sub_now")}}}),
        // A product group is sent whole; its own sub-lines are not looked at.
        line("group_due", {{"is_master_product", true},
                           {"pos_picked_up_later", true},
                           {"sub_lines", QJsonArray{line("group_sub", later)}}}),
        line("group_now", {{"is_master_product", true}, {"sub_lines", QJsonArray{line("group_now_sub", later)}}}),
        line("flag_as_text", {{"pos_picked_up_later", "true"}}),
    };
    QStringList ids;
    for (const QJsonValue& l : linesToPrintLater(display))
        ids << l["_id"].toString();
    EXPECT_EQ(ids, (QStringList{"plain_due", "pkg_sub_due", "group_due"}));

    EXPECT_TRUE(linesToPrintLater(QJsonValue()).isEmpty());
}
