// The cash register's rules: typing and counting an amount, the check's entries in the location's
// order, the cash float adjustment, the movement amount, the day the movements start on, the business
// day of the close, the X ticket's groups, the customer type, the day's tiles and its card payments
// still pending.
#include "core/clock.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/cash_register/cash_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject obj(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }
QJsonArray arr(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

} // namespace

TEST(CashRegisterTyping, KeysMakeCentsWithinNineDigits)
{
    const struct
    {
        const char* keys;
        const char* amount;
        qint64 cents;
    } cases[] = {
        {"1 2 5 0", "1250", 1250},
        {"00 5", "005", 5},
        {"0 7", "7", 7},
        {"1 2 C", "", 0},
        {"C 3", "3", 3},
        {"9 9 9 9 9 9 9 9 9", "999999999", 999999999},
        {"9 9 9 9 9 9 9 9 9 1", "999999999", 999999999}, // a tenth digit is refused
        {"9 9 9 9 9 9 9 9 00", "99999999", 99999999},    // so is a double zero past the bound
        {"x 4", "4", 4},
    };
    for (const auto& c : cases) {
        cash::ModeAmount entry;
        for (const QString& key : QString::fromLatin1(c.keys).split(u' ', Qt::SkipEmptyParts))
            entry.type(key);
        EXPECT_EQ(entry.amount, QString::fromLatin1(c.amount)) << c.keys;
        EXPECT_EQ(cash::amountTextCents(entry.amount), c.cents) << c.keys;
    }
    EXPECT_EQ(cash::ModeAmount{}.validatedAmount(), "0");
}

TEST(CashRegisterTyping, CountingAddsDenominationsAndSwitchingClears)
{
    QJsonObject counts;
    for (int i = 0; i < 2; ++i)
        counts = cash::stepCount(counts, u"5000"_s, +1);
    for (int i = 0; i < 3; ++i)
        counts = cash::stepCount(counts, u"200"_s, +1);
    for (int i = 0; i < 4; ++i)
        counts = cash::stepCount(counts, u"5"_s, +1);
    cash::ModeAmount entry;
    entry.count(counts);
    EXPECT_EQ(entry.amount, "10620");

    // A minus at 0 changes nothing; a count back to 0 stays in the map and adds nothing.
    bool changed = true;
    EXPECT_EQ(cash::stepCount({}, u"100"_s, -1, &changed), QJsonObject());
    EXPECT_FALSE(changed);
    counts = cash::stepCount(counts, u"5"_s, -1, &changed);
    EXPECT_TRUE(changed);
    entry.count(cash::stepCount(cash::stepCount(counts, u"50"_s, +1), u"50"_s, -1));
    EXPECT_EQ(entry.amount, "10615");
    EXPECT_TRUE(entry.counts.contains(u"50"_s));
    // Twelve pieces of 50 ct typed at once.
    EXPECT_EQ(cash::countedCents(QJsonObject{{u"50"_s, 12}}), 600);

    entry.switchMode();
    EXPECT_EQ(entry.mode, cash::ModeAmount::Mode::Manual);
    EXPECT_EQ(entry.amount, "");
    EXPECT_TRUE(entry.counts.isEmpty());
    entry.type(u"5"_s);
    entry.switchMode();
    EXPECT_EQ(entry.mode, cash::ModeAmount::Mode::Detail);
    EXPECT_EQ(entry.validatedAmount(), "0");

    // Twelve denominations, three columns of four, no note above 50 €.
    EXPECT_EQ(cash::denominations().size(), 12u);
    EXPECT_EQ(cash::denominations().front().key, "5000");
}

TEST(CashRegisterCheck, EntriesKeepTheLocationOrderAndAutoValidatedModesCountAsEntered)
{
    const QJsonArray modes = arr(R"([
        {"reference": "cash", "name": "Espèces", "pos_closing_cash_has_float": true, "pos_closing_cash_float": 150,
         "pos_closing_cash_float_payment_storage_location_to": "psl_safe"},
        {"reference": "credit-card", "name": "Carte", "pos_closing_auto_validation": true, "pos_closing_reset_amount": true},
        {"reference": "ancv", "name": "ANCV", "pos_closing_auto_validation": "true"},
        {"reference": "check", "name": "Chèque"}])");
    // Keys in an order a sorted map would change; a repeated mode replaces its entry in place; an
    // auto-validated mode without amount counts as 0.
    const QJsonObject location = obj(R"({"amount_details": [
        {"mode": "credit-card", "amount": 4800}, {"mode": "cash", "amount": 12000}, {"mode": "ancv"},
        {"mode": "check", "amount": 3000}, {"mode": "cash", "amount": 12500}]})");
    const std::vector<cash::VerificationEntry> entries = cash::buildVerification(location, modes);
    ASSERT_EQ(entries.size(), 4u);
    const QStringList order{entries[0].mode, entries[1].mode, entries[2].mode, entries[3].mode};
    EXPECT_EQ(order, QStringList({u"credit-card"_s, u"cash"_s, u"ancv"_s, u"check"_s}));
    EXPECT_EQ(entries[1].amount, 12500);
    EXPECT_EQ(entries[0].newAmount, 4800);
    EXPECT_EQ(entries[2].newAmount, 0);
    EXPECT_FALSE(entries[1].newAmount.has_value());
    EXPECT_FALSE(cash::allEntered(entries));

    const QJsonObject cardJson = entries[0].toJson();
    EXPECT_EQ(cardJson.value(u"validated"_s), true);
    EXPECT_EQ(cardJson.value(u"reset_amount"_s), true);
    EXPECT_EQ(entries[1].toJson().value(u"new_amount"_s), false);
    EXPECT_EQ(entries[1].toJson().value(u"cash_float_payment_storage_location_to"_s), "psl_safe");
    EXPECT_TRUE(entries[3].toJson().value(u"cash_float_payment_storage_location_to"_s).isNull());
    EXPECT_EQ(cash::buildVerification(QJsonObject(), modes).size(), 0u);
}

TEST(CashRegisterCheck, FloatAdjustmentInCentsForTheLastModeWithAFloat)
{
    auto entry = [](QString mode, std::optional<qint64> counted, bool hasFloat, double floatUnits, QString to) {
        cash::VerificationEntry e;
        e.mode = mode;
        e.newAmount = counted;
        e.cashHasFloat = hasFloat;
        e.cashFloat = floatUnits;
        e.floatLocation = to.isEmpty() ? QJsonValue() : QJsonValue(to);
        return e;
    };
    const struct
    {
        const char* what;
        std::vector<cash::VerificationEntry> entries;
        bool hasCash, hasFloat;
        qint64 difference;
        QJsonValue other;
    } cases[] = {
        {"182.40 counted, float 150",
         {entry(u"cash"_s, 18240, true, 150, u"psl_safe"_s)},
         true,
         true,
         -3240,
         u"psl_safe"_s},
        {"120 counted: 30 to add",
         {entry(u"cash"_s, 12000, true, 150, u"psl_safe"_s)},
         true,
         true,
         3000,
         u"psl_safe"_s},
        {"count equal to the float", {entry(u"cash"_s, 15000, true, 150, {})}, true, true, 0, QJsonValue()},
        {"a float of 0.1 in units", {entry(u"cash"_s, 0, true, 0.1, {})}, true, true, 10, QJsonValue()},
        {"cash without float", {entry(u"cash"_s, 100, false, 0, {})}, true, false, 0, QJsonValue()},
        {"no cash", {entry(u"check"_s, 100, false, 0, {})}, false, false, 0, QJsonValue()},
        {"the last mode with a float wins",
         {entry(u"cash"_s, 100, true, 150, u"psl_a"_s), entry(u"check"_s, 5000, true, 20, u"psl_b"_s)},
         true,
         true,
         -3000,
         u"psl_b"_s},
    };
    for (const auto& c : cases) {
        const cash::FloatAdjustment a = cash::floatAdjustment(c.entries);
        EXPECT_EQ(a.hasCash, c.hasCash) << c.what;
        EXPECT_EQ(a.hasFloat, c.hasFloat) << c.what;
        EXPECT_EQ(a.difference, c.difference) << c.what;
        EXPECT_EQ(a.otherLocation, c.other) << c.what;
    }
}

TEST(CashRegisterMovements, AmountsAndTheirBodyText)
{
    const struct
    {
        const char* typed;
        std::optional<qint64> cents;
        const char* body;
    } cases[] = {
        {"12,5", 1250, "12.5"},
        {"12.5", 1250, "12.5"},
        {"0,01", 1, "0.01"},
        {"7", 700, "7"},
        {"0", std::nullopt, "0"},
        {"0,00", std::nullopt, "0.00"},
        {"1,234", std::nullopt, "1.234"},
        {"-3", std::nullopt, "-3"},
        {"abc", std::nullopt, "abc"},
        {"", std::nullopt, ""},
        {"1.2.3", std::nullopt, "1.2.3"},
        {"1234567890", std::nullopt, "1234567890"},
        {"12,", std::nullopt, "12."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cash::movementAmountCents(QString::fromUtf8(c.typed)), c.cents) << c.typed;
        EXPECT_EQ(cash::movementAmountText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.body)) << c.typed;
    }
}

TEST(CashRegisterDays, MovementsStartOnTheChecksUtcDateAndTheCloseCutsAtFour)
{
    const QDateTime now = QDateTime::fromString(u"2026-12-15T10:00:00Z"_s, Qt::ISODate);
    const struct
    {
        const char* history;
        QDate day;
    } starts[] = {
        // 00:30 in Paris: still the 14th, the UTC date, not the venue's.
        {R"({"created_on": "2026-12-14T23:30:00.000Z"})", QDate(2026, 12, 14)},
        {R"({"created_on": "2026-12-14T22:30:00.000Z"})", QDate(2026, 12, 14)},
        // A zone other than UTC: the instant is 23:30 UTC on the 14th.
        {R"({"created_on": "2026-12-15T00:30:00.000+01:00"})", QDate(2026, 12, 14)},
        {R"({"created_on": "2026-12-14T23:30:00.000-02:00"})", QDate(2026, 12, 15)},
        {R"({"created_on": "2026-07-01T00:10:00+02:00"})", QDate(2026, 6, 30)},
        // No zone: the date as written.
        {R"({"created_on": "2026-12-14T23:30:00.000"})", QDate(2026, 12, 14)},
        {R"({"created_on": "2026-12-14T00:10:00"})", QDate(2026, 12, 14)},
        // No check, or one whose date cannot be read: the device's own date.
        {"null", now.toLocalTime().date()},
        {"{}", now.toLocalTime().date()},
        {R"({"created_on": "hier"})", now.toLocalTime().date()},
        {R"({"created_on": 1765755000000})", now.toLocalTime().date()},
    };
    for (const auto& c : starts) {
        const QJsonValue history = QJsonDocument::fromJson(QByteArray("[") + c.history + "]").array().at(0);
        EXPECT_EQ(cash::movementsStartDay(history, now), c.day) << c.history;
    }
    // Late in the evening in UTC, the device's date is its own, whatever the venue's.
    const QDateTime late = QDateTime::fromString(u"2026-12-14T23:30:00Z"_s, Qt::ISODate);
    EXPECT_EQ(cash::movementsStartDay(QJsonValue(), late), late.toLocalTime().date());

    const struct
    {
        const char* utc;
        QDate day;
    } cases[] = {
        {"2026-12-15T01:30:00Z", QDate(2026, 12, 14)}, // 02:30 in Paris
        {"2026-12-15T02:59:00Z", QDate(2026, 12, 14)}, // 03:59
        {"2026-12-15T03:00:00Z", QDate(2026, 12, 15)}, // 04:00
        {"2026-12-14T23:10:00Z", QDate(2026, 12, 14)}, // 00:10
        {"2026-07-01T01:30:00Z", QDate(2026, 6, 30)},  // 03:30 in summer
        {"2026-07-01T02:00:00Z", QDate(2026, 7, 1)},   // 04:00 in summer
        // The night summer time starts (02:00 becomes 03:00) and the night it ends (03:00 is 02:00 again).
        {"2027-03-28T01:30:00Z", QDate(2027, 3, 27)},  // 03:30 summer time
        {"2027-03-28T02:00:00Z", QDate(2027, 3, 28)},  // 04:00 summer time, three hours after midnight
        {"2027-03-28T02:30:00Z", QDate(2027, 3, 28)},  // 04:30
        {"2027-10-31T01:30:00Z", QDate(2027, 10, 30)}, // 02:30 winter time, the second time
        {"2027-10-31T02:30:00Z", QDate(2027, 10, 30)}, // 03:30 winter time, five hours after midnight
        {"2027-10-31T03:00:00Z", QDate(2027, 10, 31)}, // 04:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(cash::businessDay(QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate)), c.day) << c.utc;
}

TEST(CashRegisterXTicket, GroupsKeepANullProviderApartFromAnEmptyOne)
{
    const QJsonArray payments = arr(R"([
        {"_id": "1", "mode": "cash"},
        {"_id": "2", "mode": "credit-card", "provider": "nepting"},
        {"_id": "3", "mode": "check", "provider": ""},
        {"_id": "4", "mode": "cash", "provider": null},
        {"_id": "5", "mode": "credit-card", "provider": "nepting"}])");
    const cash::PaymentGroups groups = cash::groupPayments(payments);
    ASSERT_EQ(groups.byMode.size(), 2u);
    EXPECT_EQ(groups.byMode[0].first, "cash");
    EXPECT_EQ(groups.byMode[0].second.size(), 2);
    EXPECT_EQ(groups.byMode[1].first, "check");
    ASSERT_EQ(groups.byProvider.size(), 3u);
    EXPECT_FALSE(groups.byProvider[0].provider.has_value());
    EXPECT_EQ(groups.byProvider[0].payments.size(), 2); // no key and null: the null group
    EXPECT_EQ(groups.byProvider[1].provider, u"nepting"_s);
    EXPECT_EQ(groups.byProvider[1].payments.size(), 2);
    EXPECT_EQ(groups.byProvider[2].provider, u""_s);

    const QJsonObject listing{{u"payments"_s, payments}, {u"amountByMode"_s, QJsonObject{{u"cash"_s, 300}}}};
    const QJsonObject payload = cash::xTicketPayload(listing, QJsonObject{{u"name"_s, u"Org"_s}}, u"E800"_s,
                                                     u"Claire"_s, appclock::now().toUTC());
    EXPECT_EQ(payload.value(u"amountByMode"_s), QJsonObject({{u"cash"_s, 300}}));
    EXPECT_EQ(payload.value(u"deviceModel"_s), "E800");
    EXPECT_EQ(payload.value(u"accountName"_s), "Claire");
    EXPECT_EQ(payload.value(u"groupByProviders"_s).toObject().keys(), QStringList({u""_s, u"nepting"_s, u"null"_s}));
    // An empty listing prints empty groups and the server's amounts.
    const QJsonObject empty = cash::xTicketPayload({}, {}, {}, {}, appclock::now().toUTC());
    EXPECT_TRUE(empty.value(u"groupByMode"_s).toObject().isEmpty());
}

TEST(CashRegisterCloseDay, CustomerTypeTilesAndStatus)
{
    const struct
    {
        const char* order;
        const char* key;
    } types[] = {
        {R"({"customer": {"is_company": true, "is_public_administration": true}})",
         "customer.type.public_administration"},
        {R"({"customer": {"is_company": true}})", "customer.type.company"},
        {R"({"customer": {"is_company": false, "is_public_administration": true}})", "customer.type.private"},
        {R"({})", "customer.type.private"},
    };
    for (const auto& c : types)
        EXPECT_EQ(cash::customerTypeKey(obj(c.order)), QString::fromLatin1(c.key)) << c.order;

    const std::vector<cash::DayTile> tiles = cash::dayTiles(arr(R"([
        {"mode": "cash", "amount": 1000}, {"mode": "cash", "amount": 300, "balance": "debit"},
        {"mode": "credit-card", "amount": 2500}, {"mode": "check"}, {"mode": "meal-voucher", "amount": 700}])"));
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0].key, "credit-card");
    EXPECT_EQ(tiles[0].cents, 2500);
    EXPECT_EQ(tiles[1].cents, 700); // a refund subtracts
    EXPECT_EQ(tiles[2].cents, 0);   // no amount adds 0
    EXPECT_EQ(tiles[5].title, "Autres");
    EXPECT_EQ(tiles[5].cents, 700);
    EXPECT_EQ(cash::dayTiles(arr(R"([{"mode": "cash", "amount": 1}])")).size(), 5u); // no "Autres" at 0

    EXPECT_EQ(cash::dayPaymentStatus(obj(R"({"status": "captured", "balance": "debit"})")), "refunded");
    EXPECT_EQ(cash::dayPaymentStatus(obj(R"({"status": "captured", "balance": "credit"})")), "captured");
    EXPECT_EQ(cash::dayPaymentStatus(obj(R"({"status": "pending", "balance": "debit"})")), "pending");
}

TEST(CashRegisterMovements, FormNeedsModeDayAndAReadableAmountThenGivesTheBody)
{
    const QJsonArray locations = arr(R"([{"_id": "a", "name": "A"}, {"_id": "b", "name": "B", "enabled": false},
                                         {"_id": "c", "name": "C"}])");
    const QJsonArray modes = arr(R"([{"reference": "cash"}, {"reference": "check"}])");
    cash::MovementForm form(obj(R"({"_id": "a"})"), locations, modes);
    EXPECT_EQ(form.destinationIds, QStringList({u"b"_s, u"c"_s}));
    EXPECT_EQ(form.destination, "b");
    EXPECT_EQ(form.modeReferences, QStringList({u""_s, u"cash"_s, u"check"_s}));
    EXPECT_EQ(form.destinationText(u"b"_s, u"Désactivée"_s), "B (Désactivée)");
    EXPECT_EQ(form.destinationText(u"c"_s, u"Désactivée"_s), "C");

    const struct
    {
        const char* what;
        const char* mode;
        const char* amount;
        bool day;
        bool valid;
    } cases[] = {
        {"complete", "cash", "12,5", true, true},         {"no mode", "", "12,5", true, false},
        {"no day", "cash", "12,5", false, false},         {"no amount", "cash", "", true, false},
        {"three decimals", "cash", "1,234", true, false}, {"zero", "cash", "0", true, false},
        {"not a number", "cash", "douze", true, false},
    };
    for (const auto& c : cases) {
        cash::MovementForm f = form;
        f.mode = QString::fromUtf8(c.mode);
        f.amount = QString::fromUtf8(c.amount);
        if (c.day)
            f.day = QDate(2026, 12, 15);
        EXPECT_EQ(f.canValidate(), c.valid) << c.what;
        EXPECT_EQ(f.next(), c.valid) << c.what;
        EXPECT_EQ(f.step == cash::MovementForm::Step::Last, c.valid) << c.what;
    }

    form.mode = u"cash"_s;
    form.amount = u"12,5"_s;
    form.day = QDate(2026, 12, 15);
    form.description = u"Dépôt"_s;
    form.destination = u"c"_s;
    EXPECT_EQ(form.body(), obj(R"({"date": "2026-12-15", "amount": "12.5", "payment_mode": "cash", "type": "out",
        "payment_storage_location_from": "a", "payment_storage_location_to": "c", "description": "Dépôt"})"));
    // Exactly two locations: the other one is chosen.
    EXPECT_EQ(cash::MovementForm(obj(R"({"_id": "b"})"), arr(R"([{"_id": "a"}, {"_id": "b"}])"), {}).destination, "a");
}
