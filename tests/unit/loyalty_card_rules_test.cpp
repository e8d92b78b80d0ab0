// The loyalty-card dialogs' rules: the number a scanned text carries, a search line, the complete
// cards of an answer, the create request (switch × number, birthday), the grouped title and the
// scanned card's buttons.
#include "domain/loyalty/loyalty_cards.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

TEST(LoyaltyCardRules, ScannedTextGivesTheCardNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"loyalty:123456789", "123456789"},
        // A link: its last path segment.
        {"https://example.invalid/loyalty/987654", "987654"},
        {"https://example.invalid/c/555", "555"},
        // "loyalty" once without a slash: what follows it.
        {"loyalty42", "42"},
        // "loyalty:" wins over the link rule even when the number holds a slash.
        {"loyalty:12/34", "12/34"},
        // A bare number empties the field (the dispatcher takes it as a product barcode).
        {"123456", ""},
        {"", ""},
        // "loyalty" twice and no slash: nothing.
        {"loyaltyloyalty", ""},
        // Three colons: not the "loyalty:" form; no slash, "loyalty" once.
        {"loyalty:1:2", ":1:2"},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(loyalty::cardNumberFromScan(QString::fromUtf8(text)), QString::fromUtf8(number)) << text;
}

TEST(LoyaltyCardRules, SearchLineJoinsTheFilledPartsAndTheAddress)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"full_name":"Emma Roux","email":"e@x.invalid","phone":"06","address":{"street":"1 rue A","postal_code":"69003","locality":"Lyon"}})",
         "Emma Roux / e@x.invalid / 06 / 1 rue A 69003 Lyon"},
        // No e-mail, a phone, only a locality: two blanks before the locality.
        {R"({"full_name":"Louis Girard","email":null,"phone":"07","address":{"locality":"Villeurbanne"}})",
         "Louis Girard / 07 /   Villeurbanne"},
        {R"({"full_name":"Zoé","address":{"street":"","postal_code":"","locality":""}})", "Zoé"},
        {R"({})", ""},
    };
    for (const auto& [card, line] : cases)
        EXPECT_EQ(loyalty::cardLine(json(card)), QString::fromUtf8(line)) << card;
}

TEST(LoyaltyCardRules, OnlyCompleteCardsOfAnAcceptedAnswerAreListed)
{
    const QJsonValue three = json(R"({"success":true,"loyaltyCards":[{"uuid":"1","is_complet":true},
        {"uuid":"2","is_complet":false},{"uuid":"3","is_complet":true},{"uuid":"4"}]})");
    const QJsonArray listed = loyalty::completeCards(three);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(1)[u"uuid"].toString(), u"3");
    EXPECT_TRUE(loyalty::completeCards(QJsonValue(json(R"({"success":false,"loyaltyCards":[{"is_complet":true}]})")))
                    .isEmpty());
    EXPECT_TRUE(loyalty::completeCards(QJsonValue(json(R"({"success":true})"))).isEmpty());
    EXPECT_TRUE(loyalty::completeCards(std::nullopt).isEmpty());
}

TEST(LoyaltyCardRules, CreateRequestBySwitchNumberAndBirthday)
{
    struct Case
    {
        bool on;
        const char* number;
        const char* birthday;
        const char* path;
        const char* uuid;      // nullptr: no "uuid" key
        const char* sentBirth; // nullptr: no "birthday" key
    };
    const Case cases[] = {
        {false, "", "", "/loyalty-cards/add", nullptr, nullptr},
        {false, "123456", "17/05/1990", "/loyalty-cards/add", nullptr, "1990-05-17 00:00:00.000"},
        {true, "", "", "/loyalty-cards/add", nullptr, nullptr},
        {true, "   ", "", "/loyalty-cards/add", nullptr, nullptr},
        {true, "123 456", "", "/loyalty-cards/assign", "123456", nullptr},
        {true, " 12 34\t56 ", "31/02/1990", "/loyalty-cards/assign", "123456", nullptr},
        {true, "987654321", "1990-05-17", "/loyalty-cards/assign", "987654321", nullptr},
    };
    for (const Case& c : cases) {
        loyalty::CardForm form{.addExistCard = c.on,
                               .reference = QString::fromUtf8(c.number),
                               .familyName = u"Noir"_s,
                               .givenName = u"Lou"_s,
                               .email = u"lou@x.invalid"_s,
                               .birthday = QString::fromUtf8(c.birthday),
                               .street = u"2 rue B"_s,
                               .locality = u"Lyon"_s};
        const loyalty::CreateRequest request = loyalty::createRequest(form);
        const std::string label = std::string(c.on ? "on/" : "off/") + c.number + "/" + c.birthday;
        EXPECT_EQ(request.path, QString::fromUtf8(c.path)) << label;
        // An absent key reads as undefined, never as an empty text.
        const QJsonValue noKey(QJsonValue::Undefined);
        EXPECT_EQ(request.body.value(u"uuid"), c.uuid ? QJsonValue(QString::fromUtf8(c.uuid)) : noKey) << label;
        EXPECT_EQ(request.body.value(u"birthday"), c.sentBirth ? QJsonValue(QString::fromUtf8(c.sentBirth)) : noKey)
            << label;
        // The address travels under literal dotted keys, empty texts included.
        EXPECT_EQ(request.body[u"address.street"].toString(), u"2 rue B") << label;
        EXPECT_EQ(request.body[u"address.locality"].toString(), u"Lyon") << label;
        EXPECT_TRUE(request.body[u"address.postal_code"].isString()) << label;
        EXPECT_FALSE(request.body.contains(u"address")) << label;
        EXPECT_TRUE(request.body[u"phone"].isString()) << label;
    }
}

TEST(LoyaltyCardRules, CreateNeedsNamesAndEmailOnly)
{
    const loyalty::CardForm full{.familyName = u"A"_s, .givenName = u"B"_s, .email = u"not an address"_s};
    EXPECT_TRUE(loyalty::createFormComplete(full));
    for (QString loyalty::CardForm::*field :
         {&loyalty::CardForm::familyName, &loyalty::CardForm::givenName, &loyalty::CardForm::email}) {
        loyalty::CardForm missing = full;
        missing.*field = QString();
        EXPECT_FALSE(loyalty::createFormComplete(missing));
    }
}

TEST(LoyaltyCardRules, TitleGroupsRunsOfThreeDigits)
{
    const std::pair<QJsonValue, const char*> cases[] = {
        {QJsonValue(u"123456789"_s), "123 456 789 "},
        {QJsonValue(u"1234567"_s), "123 456 7"},
        {QJsonValue(u"12a345b6"_s), "12a345 b6"},
        {QJsonValue(123456), "123 456 "},
        {QJsonValue(), "0"},
    };
    for (const auto& [uuid, title] : cases)
        EXPECT_EQ(loyalty::groupedNumber(uuid), QString::fromUtf8(title)) << title;
}

TEST(LoyaltyCardRules, ScannedCardButtons)
{
    struct Case
    {
        bool canAdd, canRemove;
        qint64 points;
        const char* mode;
        loyalty::CardButtons buttons;
    };
    const Case cases[] = {
        // From a scan: apply only, whatever the points.
        {true, false, 120, "total", {.apply = true}},
        {true, false, 0, "", {.apply = true}},
        // From the order screen: convert only with points and the "total" mode.
        {false, true, 120, "total", {.convert = true, .remove = true}},
        {false, true, 0, "total", {.remove = true}},
        {false, true, 120, "partial", {.remove = true}},
        {false, true, 120, "", {.remove = true}},
        {true, true, 1, "total", {.apply = true, .convert = true, .remove = true}},
        {false, false, 120, "total", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loyalty::cardButtons(c.canAdd, c.canRemove, c.points, QString::fromUtf8(c.mode)), c.buttons)
            << c.canAdd << c.canRemove << c.points << c.mode;
}

} // namespace
