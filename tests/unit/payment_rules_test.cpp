// Pure rules of the payments and loyalty functions: the pauses between payment update attempts, and
// the customer update made from a loyalty card (only the card's non-empty details).
#include "domain/order/order_payments.h"
#include "domain/payment/loyalty.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST(PaymentUpdatePause, OneAndAHalfSecondsPerAttemptRoundedDown)
{
    const std::chrono::seconds expected[] = {1s, 3s, 4s, 6s, 7s, 9s, 10s, 12s, 13s, 15s, 16s, 18s, 19s, 21s};
    std::chrono::seconds total{0};
    for (int attempt = 0; attempt < 14; ++attempt) {
        EXPECT_EQ(paymentUpdatePause(attempt), expected[attempt]) << attempt;
        total += paymentUpdatePause(attempt);
    }
    EXPECT_EQ(total, 154s);
}

TEST(CustomerFromLoyaltyCard, SendsOnlyTheCardsDetails)
{
    const QJsonObject full{{"family_name", "Roux"},
                           {"given_name", "Emma"},
                           {"email", "emma@example.invalid"},
                           {"phone", "+33 6 00 00 00 11"},
                           {"postal_code", "69003"}};
    const struct
    {
        const char* what;
        QJsonValue answer;
        std::optional<QJsonObject> expected;
    } cases[] = {
        {"every detail", QJsonObject{{"loyaltyCard", full}},
         QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Roux"}, {"given_name", "Emma"}}},
                                          {"email", "emma@example.invalid"},
                                          {"phone_mobile", "+33 6 00 00 00 11"},
                                          {"postal_code", "69003"}}}}},
        {"no e-mail, an empty postal code, a blank given name",
         QJsonObject{{"loyaltyCard", QJsonObject{{"family_name", "Girard"},
                                                 {"given_name", "  "},
                                                 {"email", QJsonValue()},
                                                 {"phone", "+33 6 00 00 00 12"},
                                                 {"postal_code", ""}}}},
         QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Girard"}}},
                                          {"phone_mobile", "+33 6 00 00 00 12"}}}}},
        {"only an e-mail: no name map", QJsonObject{{"loyaltyCard", QJsonObject{{"email", "x@example.invalid"}}}},
         QJsonObject{{"user", QJsonObject{{"email", "x@example.invalid"}}}}},
        {"numbers are not texts", QJsonObject{{"loyaltyCard", QJsonObject{{"phone", 612345678}}}}, std::nullopt},
        {"a card with nothing", QJsonObject{{"loyaltyCard", QJsonObject()}}, std::nullopt},
        {"a refusal", QJsonObject{{"success", false}, {"error", "Loyalty card not found"}}, std::nullopt},
        {"not a map", QJsonValue("card"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(customerFromLoyaltyCard(c.answer), c.expected) << c.what;
}
