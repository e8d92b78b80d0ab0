// The typed records over the server's JSON, the one rule for amounts in cents, for flags, for numbers
// and counts and for instants, fed the odd forms the server and older configurations send: amounts as
// numbers, as texts, with a half cent, absent; flags as booleans, texts and numbers, absent; dates with
// and without an offset, unreadable, of another type.
#include "core/dates.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_record.h"
#include "domain/payment/payment_record.h"
#include "domain/planning/booking_record.h"
#include "domain/settings.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

const QJsonValue kAbsent(QJsonValue::Undefined);

} // namespace

TEST(CentsRule, RoundsNumbersAndTextsNeverTruncates)
{
    const struct
    {
        QJsonValue value;
        qint64 cents;
    } cases[] = {
        {1250, 1250},
        {u"1250"_s, 1250},
        {12.5, 13}, // half a cent goes away from zero
        {u"12.5"_s, 13},
        {-12.5, -13},
        {u"-12.5"_s, -13},
        {1249.6, 1250}, // a quotient the server did not round: truncating lost the cent
        {u"1249.6"_s, 1250},
        {12.49, 12},
        {0.1 + 0.2, 0},
        {u" 7 "_s, 7},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centsOf(c.value), c.cents) << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
}

TEST(CentsRule, AbsentAndUnreadableGiveTheFallback)
{
    for (const QJsonValue& value :
         {kAbsent, QJsonValue(), QJsonValue(u""_s), QJsonValue(u"twelve"_s), QJsonValue(u"12,5"_s), QJsonValue(true),
          QJsonValue(QJsonObject{}), QJsonValue(QJsonArray{1}), QJsonValue(u"inf"_s), QJsonValue(u"nan"_s),
          QJsonValue(u"1e999"_s), QJsonValue(std::numeric_limits<double>::infinity())}) {
        EXPECT_EQ(centsOf(value), 0);
        EXPECT_EQ(centsOf(value, -1), -1);
    }
}

// The one number rule: what a text or a JSON number says, when it is a finite number; anything else is
// the call site's fallback, never shown (a fill rate read "inf" or "nan" before).
TEST(NumberRule, FiniteNumbersAndNumericTextsElseTheFallback)
{
    const double nothing = -7; // the fallback, to tell it from a 0 read
    const struct
    {
        QJsonValue value;
        std::optional<double> number;
    } cases[] = {
        {u"inf"_s, std::nullopt},
        {u"-inf"_s, std::nullopt},
        {u"INF"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
        {u"Infinity"_s, std::nullopt},
        {u"1e999"_s, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {u"12,5"_s, std::nullopt}, // never 125, never 12
        {u"1,000"_s, std::nullopt},
        {u"twelve"_s, std::nullopt},
        {u""_s, std::nullopt},
        {true, std::nullopt},
        {false, std::nullopt},
        {QJsonValue(), std::nullopt},
        {kAbsent, std::nullopt},
        {QJsonObject{{"n", 1}}, std::nullopt},
        {QJsonArray{1}, std::nullopt},
        {u"12.5"_s, 12.5},
        {12.5, 12.5},
        {u" 7 "_s, 7},
        {u"-3"_s, -3},
        {u"1e3"_s, 1000},
        {0, 0},
        {1e300, 1e300}, // large but finite
    };
    for (const auto& c : cases) {
        const std::string shown = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(numberOf(c.value), c.number) << shown;
        EXPECT_EQ(numberOf(c.value, nothing), c.number.value_or(nothing)) << shown;
        EXPECT_EQ(getInNumber(QJsonObject{{"n", c.value}}, u"n", nothing), c.number.value_or(nothing)) << shown;
    }
}

TEST(NumberRule, CountsRoundOnceHalfAwayFromZero)
{
    const struct
    {
        QJsonValue value;
        std::optional<qint64> count;
    } cases[] = {
        {4, 4},
        {u"4"_s, 4},
        {2.5, 3},
        {u"2.5"_s, 3},
        {-2.5, -3},
        {2.4, 2},
        {2.6, 3},
        {u" 12 "_s, 12},
        {1e300, std::nullopt}, // past any count
        {u"inf"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
        {u"12,5"_s, std::nullopt},
        {true, std::nullopt},
        {QJsonValue(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string shown = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(countOf(c.value), c.count) << shown;
        EXPECT_EQ(countOf(c.value, -1), c.count.value_or(-1)) << shown;
    }
}

// The one instant rule: an ISO date-time text is the instant it names, shown in Paris; anything else is
// nothing for the call site to replace, never an exception (parseToUTC throws exactly there).
TEST(InstantRule, DateTimeTextsElseNothing)
{
    const struct
    {
        QJsonValue value;
        QString parisTime; // "" for nothing
    } cases[] = {
        {u"2026-12-15T18:00:00.000Z"_s, u"2026-12-15 19:00:00"_s}, // winter: UTC+1
        {u"2026-07-01T10:30:00.000Z"_s, u"2026-07-01 12:30:00"_s}, // summer: UTC+2
        {u"2026-07-01T10:30:00+02:00"_s, u"2026-07-01 10:30:00"_s},
        {u"2026-12-15T18:00:00Z"_s, u"2026-12-15 19:00:00"_s},    // without milliseconds
        {u"  2026-12-15T23:30:00Z "_s, u"2026-12-16 00:30:00"_s}, // blanks around; the Paris day, not UTC's
        {u"tomorrow"_s, QString()},
        {u"2026-13-45T00:00:00Z"_s, QString()},
        {u"15/12/2026 18:00"_s, QString()},
        {u""_s, QString()},
        {u" "_s, QString()},
        {1765821600000.0, QString()}, // a number is not a date here
        {true, QString()},
        {QJsonValue(), QString()},
        {kAbsent, QString()},
        {QJsonObject{{"start", "2026-12-15T18:00:00Z"}}, QString()},
        {QJsonArray{u"2026-12-15T18:00:00Z"_s}, QString()},
    };
    for (const auto& c : cases) {
        const std::string shown = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        const std::optional<QDateTime> when = instantOf(c.value);
        ASSERT_EQ(when.has_value(), !c.parisTime.isEmpty()) << shown;
        if (!when) {
            if (c.value.isString()) {
                EXPECT_THROW(parseToUTC(c.value.toString()), std::invalid_argument) << shown;
            }
            continue;
        }
        EXPECT_EQ(when->timeZone().id(), QByteArray("Europe/Paris")) << shown;
        EXPECT_EQ(when->toString(u"yyyy-MM-dd HH:mm:ss"_s), c.parisTime) << shown;
        EXPECT_EQ(instantOf(c.value.toString()), when) << "the text form reads the same: " << shown;
        EXPECT_EQ(parseToUTC(c.value.toString()), *when) << shown;
    }
}

TEST(InstantRule, TheOrganisationsZoneWhenAsked)
{
    TempStore store;
    const QJsonValue text(u"2026-12-15T18:00:00.000Z"_s);
    // A zone the device does not know: nothing in that zone (parseToUTC throws), Paris still reads.
    configBox().put(u"timezone"_s, u"Mars/Olympus"_s);
    EXPECT_FALSE(instantOf(text, true).has_value());
    EXPECT_THROW(parseToUTC(text.toString(), true), std::invalid_argument);
    EXPECT_TRUE(instantOf(text).has_value());

    configBox().put(u"timezone"_s, u"America/New_York"_s);
    const std::optional<QDateTime> when = instantOf(text, true);
    ASSERT_TRUE(when.has_value());
    EXPECT_EQ(when->timeZone().id(), QByteArray("America/New_York"));
    EXPECT_EQ(when->toString(u"HH:mm"_s), u"13:00"_s);
    EXPECT_EQ(*when, *instantOf(text)) << "the same instant, another wall clock";

    // The zone follows every change of the organisation's setting, also back to one it had before.
    configBox().put(u"timezone"_s, u"Mars/Olympus"_s);
    EXPECT_FALSE(instantOf(text, true).has_value());
    configBox().put(u"timezone"_s, u"Asia/Tokyo"_s);
    ASSERT_TRUE(instantOf(text, true).has_value());
    EXPECT_EQ(instantOf(text, true)->timeZone().id(), QByteArray("Asia/Tokyo"));
}

TEST(FlagRule, ReadsEveryFormTheServerWrites)
{
    const struct
    {
        QJsonValue value;
        bool whenOffByDefault;
        bool whenOnByDefault;
    } cases[] = {
        {kAbsent, false, true},
        {QJsonValue(), false, true},
        {u""_s, false, true},
        {true, true, true},
        {false, false, false},
        {u"true"_s, true, true},
        {u"false"_s, false, false},
        {1, true, true},
        {0, false, false},
        {u"1"_s, true, true},
        {u"0"_s, false, false},
        // Anything else is no answer: the call site's default.
        {u"yes"_s, false, true},
        {u"TRUE"_s, false, true},
        {2, false, true},
        {QJsonObject{}, false, true},
    };
    for (const auto& c : cases) {
        const std::string shown = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        EXPECT_EQ(flagOf(c.value, false), c.whenOffByDefault) << shown;
        EXPECT_EQ(flagOf(c.value, true), c.whenOnByDefault) << shown;
        // getInBool reads its flag by the same rule.
        EXPECT_EQ(getInBool(QJsonObject{{u"a"_s, c.value}}, u"a", true), c.whenOnByDefault) << shown;
    }
}

TEST(OrderLineRecord, ReadsKindIdsGroupQuantityAndCents)
{
    const struct
    {
        const char* json;
        LineKind kind;
        QJsonArray lineIds;
        QString group;
        bool subLine;
        double quantity;
        qint64 cents;
        qint64 unitCents;
    } cases[] = {
        {R"({"_id":"l1","group_uuid":"g","quantity":2,"amount_charged":1000,"unit_amount_charged":500})",
         LineKind::Line,
         {u"l1"_s},
         u"g"_s,
         false,
         2,
         1000,
         500},
        // Amounts and quantities as texts; a unit amount the server divided without rounding.
        {R"({"_id":7,"quantity":"3","amount_charged":"1000","unit_amount_charged":333.3333})",
         LineKind::Line,
         {7},
         QString(),
         false,
         3,
         1000,
         333},
        {R"({"_id":"s","origin_uuid":"m","amount_charged":"12.5","unit_amount_charged":"12.5"})",
         LineKind::Line,
         {u"s"_s},
         QString(),
         true,
         0,
         13,
         13},
        // Absent amounts are 0; an empty origin is no origin.
        {R"({"_id":"a","origin_uuid":"","amount_charged":null})", LineKind::Line, {u"a"_s}, QString(), false, 0, 0, 0},
        {R"({"_id":"p","is_master_product":true,"line_ids":["x","y"],"amount_charged":1300})",
         LineKind::ProductGroup,
         {u"x"_s, u"y"_s},
         QString(),
         false,
         0,
         1300,
         0},
        {R"({"_id":"b","booking":{"_id":"bk"},"line_ids":["b","c"]})",
         LineKind::BookingGroup,
         {u"b"_s, u"c"_s},
         QString(),
         false,
         0,
         0,
         0},
        // A line with a booking but no group of its own is passed on as it is.
        {R"({"_id":"b2","booking":{"_id":"bk"}})", LineKind::Line, {u"b2"_s}, QString(), false, 0, 0, 0},
        {R"({"_id":"k","is_package":"true","line_ids":["k"],"booking":{"_id":"bk"}})",
         LineKind::Package,
         {u"k"_s},
         QString(),
         false,
         0,
         0,
         0},
        {R"({"_id":"d","discount_line":"l1","amount_charged":-200})",
         LineKind::Discount,
         {u"d"_s},
         QString(),
         false,
         0,
         -200,
         0},
        {R"({})", LineKind::Line, {}, QString(), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const OrderLine line(parse(c.json));
        EXPECT_EQ(line.kind, c.kind) << c.json;
        EXPECT_EQ(line.lineIds, c.lineIds) << c.json;
        EXPECT_EQ(line.group, c.group) << c.json;
        EXPECT_EQ(line.subLine, c.subLine) << c.json;
        EXPECT_EQ(line.quantity, c.quantity) << c.json;
        EXPECT_EQ(line.cents, c.cents) << c.json;
        EXPECT_EQ(line.unitCents, c.unitCents) << c.json;
        EXPECT_EQ(line.json, parse(c.json)) << "the record keeps its JSON";
    }
    // Ids keep their type: "1" and 1 are different lines.
    EXPECT_NE(OrderLine(parse(R"({"_id":"1"})")).id, OrderLine(parse(R"({"_id":1})")).id);
    EXPECT_TRUE(OrderLine(parse(R"({"_id":""})")).id.isNull());
}

TEST(OrderLineRecord, FlagsAbsentFalseAndText)
{
    const struct
    {
        const char* json;
        bool printed;
        bool waiting;
    } cases[] = {
        {R"({})", false, false},
        {R"({"pos_is_printed":false,"pos_waiting_preparation":null})", false, false},
        {R"({"pos_is_printed":"true","pos_waiting_preparation":1})", true, true},
        {R"({"pos_is_printed":true,"pos_waiting_preparation":"false"})", true, false},
    };
    for (const auto& c : cases) {
        const OrderLine line(parse(c.json));
        EXPECT_EQ(line.printed, c.printed) << c.json;
        EXPECT_EQ(line.waiting, c.waiting) << c.json;
    }
}

TEST(OrderRecord, ReadsTheOrderAndItsTotals)
{
    const struct
    {
        const char* order;
        const char* totals;
        QString id;
        qsizetype lines;
        QString status;
        bool locked;
        qint64 leftToPay;
        qint64 alreadyPaid;
    } cases[] = {
        {R"({"_id":"o1","lines":[{},{}],"status":"on-hold","locked":false})", R"({"leftToPay":1500,"alreadyPaid":0})",
         u"o1"_s, 2, u"on-hold"_s, false, 1500, 0},
        // Totals as texts, with a fraction; a locked flag as text.
        {R"({"_id":"o2","locked":"true"})", R"({"leftToPay":"-250.5","alreadyPaid":"3000"})", u"o2"_s, 0, QString(),
         true, -251, 3000},
        // Everything absent.
        {R"({})", R"({})", QString(), 0, QString(), false, 0, 0},
        {R"({"_id":null,"lines":null,"locked":null})", R"({"leftToPay":null,"alreadyPaid":""})", QString(), 0,
         QString(), false, 0, 0},
    };
    for (const auto& c : cases) {
        const Order order(parse(c.order), parse(c.totals));
        EXPECT_EQ(order.id, c.id) << c.order;
        EXPECT_EQ(order.lines.size(), c.lines) << c.order;
        EXPECT_EQ(order.status, c.status) << c.order;
        EXPECT_EQ(order.locked, c.locked) << c.order;
        EXPECT_EQ(order.leftToPay, c.leftToPay) << c.totals;
        EXPECT_EQ(order.alreadyPaid, c.alreadyPaid) << c.totals;
    }
}

TEST(OrderRecord, CurrentReadsTheBoxes)
{
    TempStore store;
    EXPECT_EQ(Order::current().leftToPay, 0);
    orderBox().put(u"order"_s, parse(R"({"_id":"o9","status":"completed","lines":[{"_id":"l"}]})"));
    // A total the box holds with a fraction rounds: truncating it showed a cent less to pay.
    paymentBox().put(u"leftToPay"_s, 1249.6);
    paymentBox().put(u"alreadyPaid"_s, u"700"_s);
    const Order order = Order::current();
    EXPECT_EQ(order.id, u"o9"_s);
    EXPECT_EQ(order.status, u"completed"_s);
    EXPECT_EQ(order.lines.size(), 1);
    EXPECT_EQ(order.leftToPay, 1250);
    EXPECT_EQ(order.alreadyPaid, 700);
}

TEST(PaymentRecord, ReadsTheKeysThePaymentScreensUse)
{
    const struct
    {
        const char* json;
        QString id;
        QString mode;
        qint64 cents;
        QString status;
        QString provider;
        bool imprint;
        bool cashback;
        bool debit;
        bool locked;
    } cases[] = {
        {R"({"_id":"p1","mode":"credit-card","amount":2000,"status":"pending","provider":"nepting",)"
         R"("is_cardprint":true,"is_cashback":false,"balance":"credit","locked":false})",
         u"p1"_s, u"credit-card"_s, 2000, u"pending"_s, u"nepting"_s, true, false, false, false},
        // The amount as text and with a half cent; flags as texts.
        {R"({"_id":"p2","mode":"cash","amount":"1999.5","status":"captured","is_cashback":"true",)"
         R"("balance":"debit","locked":"1"})",
         u"p2"_s, u"cash"_s, 2000, u"captured"_s, QString(), false, true, true, true},
        {R"({"amount":"12.5"})", QString(), QString(), 13, QString(), QString(), false, false, false, false},
        // Nothing: no amount is 0 cents, no balance is a credit.
        {R"({})", QString(), QString(), 0, QString(), QString(), false, false, false, false},
        {R"({"amount":null,"is_cardprint":"false","balance":null})", QString(), QString(), 0, QString(), QString(),
         false, false, false, false},
    };
    for (const auto& c : cases) {
        const Payment payment(parse(c.json));
        EXPECT_EQ(payment.id, c.id) << c.json;
        EXPECT_EQ(payment.mode, c.mode) << c.json;
        EXPECT_EQ(payment.cents, c.cents) << c.json;
        EXPECT_EQ(payment.status, c.status) << c.json;
        EXPECT_EQ(payment.provider, c.provider) << c.json;
        EXPECT_EQ(payment.imprint, c.imprint) << c.json;
        EXPECT_EQ(payment.cashback, c.cashback) << c.json;
        EXPECT_EQ(payment.debit, c.debit) << c.json;
        EXPECT_EQ(payment.balance, c.debit ? u"debit"_s : u"credit"_s) << c.json;
        EXPECT_EQ(payment.locked, c.locked) << c.json;
    }
}

TEST(BookingRecord, StartIsAParisInstant)
{
    const struct
    {
        const char* json;
        QString parisTime; // "" for no start
        QString parisEnd;  // "" for no end
        QString roomId;
        qint64 players;
        QJsonValue slot;
    } cases[] = {
        // Winter: Paris is UTC+1.
        {R"({"_id":"b1","start":"2026-12-15T18:00:00.000Z","end":"2026-12-15T19:00:00.000Z","room":"r1",)"
         R"("room_players":4,"slot":"s1"})",
         u"2026-12-15 19:00"_s, u"2026-12-15 20:00"_s, u"r1"_s, 4, u"s1"_s},
        // Summer: UTC+2; an offset of its own; the room as a map; players as text.
        {R"({"start":"2026-07-01T10:30:00+02:00","room":{"_id":"r2","name":"Salle"},"room_players":"6"})",
         u"2026-07-01 10:30"_s, QString(), u"r2"_s, 6, QJsonValue()},
        // Unreadable and absent values.
        {R"({"start":"tomorrow","end":12,"room":null,"room_players":"many","slot":""})", QString(), QString(),
         QString(), 0, QJsonValue()},
        {R"({})", QString(), QString(), QString(), 0, QJsonValue()},
    };
    for (const auto& c : cases) {
        const Booking booking(parse(c.json));
        EXPECT_EQ(booking.start.isValid(), !c.parisTime.isEmpty()) << c.json;
        if (booking.start.isValid()) {
            EXPECT_EQ(booking.start.timeZone().id(), QByteArray("Europe/Paris")) << c.json;
            EXPECT_EQ(booking.start.toString(u"yyyy-MM-dd HH:mm"_s), c.parisTime) << c.json;
        }
        EXPECT_EQ(booking.end.isValid(), !c.parisEnd.isEmpty()) << c.json;
        if (booking.end.isValid()) {
            EXPECT_EQ(booking.end.toString(u"yyyy-MM-dd HH:mm"_s), c.parisEnd) << c.json;
        }
        EXPECT_EQ(booking.roomId(), c.roomId) << c.json;
        EXPECT_EQ(booking.players, c.players) << c.json;
        EXPECT_EQ(booking.slot, c.slot) << c.json;
    }
}

TEST(ServerAnswerRecord, AcceptedRefusedAndError)
{
    const struct
    {
        std::optional<QJsonValue> answer;
        bool arrived;
        bool accepted;
        bool refused;
        QString error;
    } cases[] = {
        {std::nullopt, false, false, false, QString()},
        {QJsonValue(parse(R"({"success":true})")), true, true, false, QString()},
        {QJsonValue(parse(R"({"success":"true"})")), true, true, false, QString()},
        {QJsonValue(parse(R"({"success":false,"error":"Commande verrouillée"})")), true, false, true,
         u"Commande verrouillée"_s},
        {QJsonValue(parse(R"({"success":"false","error":404})")), true, false, true, u"404"_s},
        // No "success": neither taken nor refused; an absent or null error is no text (never "null").
        {QJsonValue(parse(R"({"order":{}})")), true, false, false, QString()},
        {QJsonValue(parse(R"({"success":false,"error":null})")), true, false, true, QString()},
        {QJsonValue(u"<html>"_s), true, false, false, QString()},
    };
    for (const auto& c : cases) {
        const ServerAnswer answer(c.answer);
        const std::string shown =
            c.answer ? QJsonDocument(QJsonArray{*c.answer}).toJson(QJsonDocument::Compact).toStdString() : "none";
        EXPECT_EQ(answer.arrived(), c.arrived) << shown;
        EXPECT_EQ(answer.accepted(), c.accepted) << shown;
        EXPECT_EQ(answer.refused(), c.refused) << shown;
        EXPECT_EQ(answer.error(), c.error) << shown;
    }
}

TEST(SettingsAccessors, OneDefaultPerKey)
{
    TempStore store;
    // Nothing written: each key's default.
    EXPECT_TRUE(settings::liveEnabled());
    EXPECT_TRUE(settings::displayProductStock());
    EXPECT_TRUE(settings::shortcutsEnabled());
    EXPECT_TRUE(settings::staysAfterCartValidation());
    EXPECT_FALSE(settings::livePreparationEnabled());
    EXPECT_FALSE(settings::showResourceAfterOrderCreated());
    EXPECT_FALSE(settings::orderAutomaticCast());
    EXPECT_FALSE(settings::cardPrintEnabled());
    // The dashboard's day orders read this one as false where the order list read it as true.
    EXPECT_TRUE(settings::filterOwnOrder());
    EXPECT_TRUE(settings::orderNoCustomerExitAllowed());
    EXPECT_FALSE(settings::orderOnHoldExitAllowed());
    EXPECT_EQ(settings::cashDefaultReturnsMode(), u"detail"_s);
    // An absent list of sources offers none (it used to read as the one source "null").
    EXPECT_EQ(settings::customerAskSourceList(), QString());
    EXPECT_EQ(settings::version(), QString());
    EXPECT_FALSE(settings::isCompactTerminal());
    EXPECT_FALSE(settings::centralPrinterEnabled());
    EXPECT_EQ(settings::actionAfterLoggedIn(), QString());
    EXPECT_EQ(settings::ticketStartText(), QString());
    EXPECT_EQ(settings::secondDisplayChoice(), u"first_screen"_s);
    EXPECT_EQ(settings::publicKioskUrl(), QString());
    EXPECT_TRUE(settings::members().isEmpty());
    EXPECT_TRUE(settings::paymentStorageLocations().isEmpty());

    // The loader writes null for "no value": still the default.
    for (const QString& key : {u"posLiveEnabled"_s, u"posOrderAutomaticalCast"_s, u"customerAskSourceList"_s})
        configBox().put(key, QJsonValue());
    EXPECT_TRUE(settings::liveEnabled());
    EXPECT_FALSE(settings::orderAutomaticCast());
    EXPECT_EQ(settings::customerAskSourceList(), QString());

    // Flags as the configurations write them.
    configBox().put(u"posLiveEnabled"_s, u"false"_s);
    configBox().put(u"posOrderAutomaticalCast"_s, u"true"_s);
    configBox().put(u"posLivePreparationEnabled"_s, 1);
    configBox().put(u"posActionAfterCardValidated"_s, u"goto_dashboard"_s);
    configBox().put(u"posCashDefaultReturnsMode"_s, u"total"_s);
    configBox().put(u"customerAskSourceList"_s, u"Web;Phone"_s);
    configBox().put(u"version"_s, 12);
    testenv::setDeviceModel(u"A920Pro"_s);
    devicesBox().put(u"current_device"_s, QJsonObject{{u"pos_shortcut_enabled"_s, false}});
    configBox().put(u"posCentralPrinterEnabled"_s, u"true"_s);
    configBox().put(u"second_display_choice"_s, QString());
    configBox().put(u"publicKioskUrl"_s, u"  "_s);
    configBox().put(u"posTicketEndText"_s, u"See you soon"_s);
    EXPECT_FALSE(settings::liveEnabled());
    EXPECT_TRUE(settings::orderAutomaticCast());
    EXPECT_TRUE(settings::livePreparationEnabled());
    EXPECT_FALSE(settings::staysAfterCartValidation());
    EXPECT_EQ(settings::cashDefaultReturnsMode(), u"total"_s);
    EXPECT_EQ(settings::customerAskSourceList(), u"Web;Phone"_s);
    EXPECT_EQ(settings::version(), u"12"_s);
    EXPECT_TRUE(settings::isCompactTerminal());
    EXPECT_FALSE(settings::shortcutsEnabled());
    EXPECT_TRUE(settings::centralPrinterEnabled());
    EXPECT_EQ(settings::secondDisplayChoice(), u"first_screen"_s) << "an empty choice is the first screen";
    EXPECT_EQ(settings::publicKioskUrl(), QString()) << "a blank address is none";
    EXPECT_EQ(settings::ticketEndText(), u"See you soon"_s);
}
