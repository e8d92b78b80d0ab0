// How an act whose answer never came is recognised on a read: only by what the server keeps of it,
// among the records the till did not hold before and no other act took. Each kind's table has the
// record that shows the act and the near misses that must not.
#include "domain/order/act_recognisers.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char* what;
    QJsonObject read;
    QSet<QString> claimed;
    QString found; // the claim of the record that shows it; empty: nothing does
};

void check(const ActPrint& act, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const std::optional<QJsonObject> found = recogniseAct(act, c.read, c.claimed);
        EXPECT_EQ(found ? found->value(u"_id"_s).toString() : QString(), c.found) << c.what;
    }
}

QJsonObject payments(const QJsonArray& list) { return QJsonObject{{u"payments"_s, list}}; }

QJsonObject payment(const char* id, const char* mode, QJsonValue cents, const char* chargedOn,
                    const char* balance = "credit")
{
    return QJsonObject{{u"_id"_s, id},          {u"mode"_s, mode},
                       {u"amount"_s, cents},    {u"status"_s, "captured"},
                       {u"balance"_s, balance}, {u"charged_on"_s, chargedOn}};
}

QJsonObject orderWith(const QJsonArray& lines) { return QJsonObject{{u"order"_s, QJsonObject{{u"lines"_s, lines}}}}; }

} // namespace

// The till sends its wall-clock time; the server answers an ISO instant (the test runs in Paris).
TEST(ActRecognisers, APaymentIsItsModeItsWholeCentsAndItsMomentAsOneInstantNotHeldBefore)
{
    const ActPrint act{ActKind::Payment,
                       QJsonObject{{u"mode"_s, "cash"},
                                   {u"amount"_s, "25.0"},
                                   {u"balance"_s, "credit"},
                                   {u"charged_on"_s, "2026-12-16 10:30:05"}},
                       QJsonObject{{u"ids"_s, QJsonArray{"p-held"}}}};
    check(
        act,
        {
            {"the same instant in UTC", payments({payment("p1", "cash", 2500, "2026-12-16T09:30:05.000Z")}), {}, "p1"},
            {"with its offset", payments({payment("p1", "cash", 2500, "2026-12-16T10:30:05+01:00")}), {}, "p1"},
            {"the text the till sent, kept as it was",
             payments({payment("p1", "cash", 2500, "2026-12-16 10:30:05")}),
             {},
             "p1"},
            {"another second", payments({payment("p1", "cash", 2500, "2026-12-16T09:30:06.000Z")}), {}, ""},
            {"the same wall clock read as UTC",
             payments({payment("p1", "cash", 2500, "2026-12-16T10:30:05.000Z")}),
             {},
             ""},
            {"another mode", payments({payment("p1", "check", 2500, "2026-12-16T09:30:05.000Z")}), {}, ""},
            {"another amount", payments({payment("p1", "cash", 2400, "2026-12-16T09:30:05.000Z")}), {}, ""},
            {"an amount as text", payments({payment("p1", "cash", "25.00", "2026-12-16T09:30:05.000Z")}), {}, ""},
            {"a refund of it", payments({payment("p1", "cash", 2500, "2026-12-16T09:30:05.000Z", "debit")}), {}, ""},
            {"no moment kept", payments({payment("p1", "cash", 2500, "")}), {}, ""},
            {"held before the act", payments({payment("p-held", "cash", 2500, "2026-12-16T09:30:05.000Z")}), {}, ""},
            {"taken by another act", payments({payment("p1", "cash", 2500, "2026-12-16T09:30:05.000Z")}), {"p1"}, ""},
            {"the second of two alike when the first is taken",
             payments({payment("p1", "cash", 2500, "2026-12-16T09:30:05.000Z"),
                       payment("p2", "cash", 2500, "2026-12-16T09:30:05.000Z")}),
             {"p1"},
             "p2"},
            {"no payments in the read", QJsonObject(), {}, ""},
        });
}

// The server reads the wall clock the till sent in the venue's zone: a device whose clock is set to
// another zone (the demo on a machine in UTC) still finds its payment, by the venue's clock.
TEST(ActRecognisers, APaymentIsFoundByTheVenuesClockWhateverTheDevicesZone)
{
    for (const QByteArray& zone : {QByteArray("UTC"), QByteArray("America/New_York"), QByteArray("Europe/Paris")}) {
        SCOPED_TRACE(zone.constData());
        const testenv::ProcessZone process(zone);
        EXPECT_TRUE(sameMoment(QJsonValue(u"2026-12-16T09:30:05.000Z"_s), QJsonValue(u"2026-12-16 10:30:05"_s)));
        EXPECT_TRUE(sameMoment(QJsonValue(u"2026-12-16T10:30:05+01:00"_s), QJsonValue(u"2026-12-16 10:30:05"_s)));
        EXPECT_FALSE(sameMoment(QJsonValue(u"2026-12-16T09:30:06.000Z"_s), QJsonValue(u"2026-12-16 10:30:05"_s)));
        EXPECT_FALSE(sameMoment(QJsonValue(u"2026-12-16T08:30:05.000Z"_s), QJsonValue(u"2026-12-16 10:30:05"_s)))
            << "an hour off is another moment";
    }
}

// On the night summer time ends, 02:30 happens twice: the wall clock the till sent names either.
TEST(ActRecognisers, AMomentInTheRepeatedHourIsTheWallClockSent)
{
    EXPECT_TRUE(sameMoment(QJsonValue(u"2027-10-31T00:30:00.000Z"_s), QJsonValue(u"2027-10-31 02:30:00"_s)));
    EXPECT_TRUE(sameMoment(QJsonValue(u"2027-10-31T01:30:00.000Z"_s), QJsonValue(u"2027-10-31 02:30:00"_s)));
    EXPECT_FALSE(sameMoment(QJsonValue(u"2027-10-31T02:30:00.000Z"_s), QJsonValue(u"2027-10-31 02:30:00"_s)));
    EXPECT_FALSE(sameMoment(QJsonValue(), QJsonValue(u"2027-10-31 02:30:00"_s)));
    EXPECT_FALSE(sameMoment(QJsonValue(u"demain"_s), QJsonValue(u"2027-10-31 02:30:00"_s)));
}

TEST(ActRecognisers, ACreditNoteIsItsKindAndWholeCentsAmongTheNewCoupons)
{
    const ActPrint act{ActKind::CreditNote, QJsonObject{{u"is_credit"_s, true}, {u"amount_off"_s, 12}},
                       QJsonObject{{u"ids"_s, QJsonArray{"c-held"}}}};
    const auto coupons = [](const QJsonArray& list) { return QJsonObject{{u"coupons"_s, list}}; };
    const auto coupon = [](const char* id, bool credit, QJsonValue cents) {
        return QJsonObject{{u"_id"_s, id}, {u"is_credit"_s, credit}, {u"amount_off"_s, cents}};
    };
    check(act, {
                   {"the credit note", coupons({coupon("c1", true, 1200)}), {}, "c1"},
                   {"a discount coupon of that amount", coupons({coupon("c1", false, 1200)}), {}, ""},
                   {"another amount", coupons({coupon("c1", true, 1100)}), {}, ""},
                   {"held before", coupons({coupon("c-held", true, 1200)}), {}, ""},
                   {"taken", coupons({coupon("c1", true, 1200)}), {"c1"}, ""},
               });
}

TEST(ActRecognisers, TheCartsLinesAreEveryGroupTheyPosted)
{
    const ActPrint act{ActKind::Lines,
                       QJsonObject{{u"lines"_s, QJsonArray{QJsonObject{{u"group_uuid"_s, "g2"}},
                                                           QJsonObject{{u"group_uuid"_s, "g1"}}}}},
                       {}};
    const auto line = [](const char* group) { return QJsonObject{{u"_id"_s, group}, {u"group_uuid"_s, group}}; };
    const QJsonObject subLine = QJsonObject{{u"_id"_s, "pkg"}, {u"sub_lines"_s, QJsonArray{line("g2")}}};
    check(act, {
                   {"both groups", orderWith({line("g1"), line("g2")}), {}, "groups:g1,g2"},
                   {"one in a package's sub-lines", orderWith({line("g1"), subLine}), {}, "groups:g1,g2"},
                   {"one of them only", orderWith({line("g1")}), {}, ""},
                   {"none", orderWith({}), {}, ""},
                   {"already taken", orderWith({line("g1"), line("g2")}), {"groups:g1,g2"}, ""},
               });
}

TEST(ActRecognisers, ASlotIsABookingOfThatSlotTheOrderDidNotHold)
{
    const ActPrint act{ActKind::Slot, QJsonObject{{u"slot"_s, "slot-9"}, {u"room"_s, "laser"}},
                       QJsonObject{{u"bookings"_s, QJsonArray{"b-held"}}}};
    const auto booked = [](const char* id, const char* slot) {
        return QJsonObject{{u"_id"_s, QString::fromLatin1(id) + u"-line"_s},
                           {u"booking"_s, QJsonObject{{u"_id"_s, id}, {u"slot"_s, slot}}}};
    };
    check(act, {
                   {"a new booking of the slot", orderWith({booked("b1", "slot-9")}), {}, "booking:b1"},
                   {"the team booked before on that slot", orderWith({booked("b-held", "slot-9")}), {}, ""},
                   {"another slot", orderWith({booked("b1", "slot-8")}), {}, ""},
                   {"taken", orderWith({booked("b1", "slot-9")}), {"booking:b1"}, ""},
               });
}

TEST(ActRecognisers, ADiscountIsALineOfThatKindAndValueOnWhatItNames)
{
    const auto discountLine = [](const char* id, QJsonObject discount, const char* onLine = nullptr) {
        QJsonObject line{{u"_id"_s, id}, {u"discount"_s, discount}};
        if (onLine)
            line.insert(u"discount_line"_s, onLine);
        return line;
    };
    const QJsonObject tenPercent{{u"name"_s, "Fidélité"}, {u"percent_off"_s, 10}, {u"amount_off"_s, QJsonValue()}};
    const ActPrint percent{ActKind::Discount, QJsonObject{{u"name"_s, "Fidélité"}, {u"percent_off"_s, "10"}},
                           QJsonObject{{u"ids"_s, QJsonArray{"d-held"}}}};
    check(percent,
          {
              {"the line", orderWith({discountLine("d1", tenPercent)}), {}, "d1"},
              {"held before", orderWith({discountLine("d-held", tenPercent)}), {}, ""},
              {"another percentage", orderWith({discountLine("d1", QJsonObject{{u"percent_off"_s, 20}})}), {}, ""},
              {"on a line, where the order was asked", orderWith({discountLine("d1", tenPercent, "l1")}), {}, ""},
              {"a plain line", orderWith({QJsonObject{{u"_id"_s, "l1"}, {u"quantity"_s, 1}}}), {}, ""},
          });
    const ActPrint amount{ActKind::Discount, QJsonObject{{u"amount_off"_s, "5.0"}, {u"discount_line"_s, "l1"}}, {}};
    check(amount,
          {
              {"kept in units", orderWith({discountLine("d1", QJsonObject{{u"amount_off"_s, 5}}, "l1")}), {}, "d1"},
              {"kept in cents", orderWith({discountLine("d1", QJsonObject{{u"amount_off"_s, 500}}, "l1")}), {}, "d1"},
              {"on another line", orderWith({discountLine("d1", QJsonObject{{u"amount_off"_s, 5}}, "l2")}), {}, ""},
          });
}

TEST(ActRecognisers, ACouponUsedIsACouponOrVoucherLineOfThatReference)
{
    const ActPrint act{ActKind::Voucher, QJsonObject{{u"voucher"_s, "welcome10"}},
                       QJsonObject{{u"ids"_s, QJsonArray{"v-held"}}}};
    const auto used = [](const char* id, const char* key, QJsonObject what) {
        return QJsonObject{{u"_id"_s, id}, {QString::fromLatin1(key), what}};
    };
    check(
        act,
        {
            {"the coupon, its reference in capitals",
             orderWith({used("v1", "coupon", QJsonObject{{u"reference"_s, "WELCOME10"}})}),
             {},
             "v1"},
            {"a line that names no reference",
             orderWith({used("v1", "coupon", QJsonObject{{u"name"_s, "-10 %"}})}),
             {},
             "v1"},
            {"a gift voucher of that reference",
             orderWith({used("v1", "gift_voucher", QJsonObject{{u"reference"_s, "welcome10"}})}),
             {},
             "v1"},
            {"another coupon", orderWith({used("v1", "coupon", QJsonObject{{u"reference"_s, "STUDENT5"}})}), {}, ""},
            {"held before", orderWith({used("v-held", "coupon", QJsonObject{{u"reference"_s, "WELCOME10"}})}), {}, ""},
        });
}

// "+1" on a line held at 2 asks for 3; another till's units do not hide it, a lower count does.
TEST(ActRecognisers, ALinesQuantityIsTheLineAtTheQuantityAsked)
{
    const auto lineOf = [](double quantity) {
        return orderWith({QJsonObject{{u"_id"_s, "l1"}, {u"quantity"_s, quantity}}});
    };
    check({ActKind::LineEdit, {}, lineTarget(u"l1"_s, u"add"_s, 1, 2)}, {
                                                                            {"at 3", lineOf(3), {}, "line:l1"},
                                                                            {"past it", lineOf(4), {}, "line:l1"},
                                                                            {"still 2", lineOf(2), {}, ""},
                                                                            {"gone", orderWith({}), {}, ""},
                                                                        });
    check({ActKind::LineEdit, {}, lineTarget(u"l1"_s, u"update"_s, 5, 2)}, {
                                                                               {"at 5", lineOf(5), {}, "line:l1"},
                                                                               {"at 6", lineOf(6), {}, ""},
                                                                           });
    check({ActKind::LineEdit, {}, lineTarget(u"l1"_s, u"remove"_s, 0, 2)},
          {
              {"gone", orderWith({}), {}, "line:l1"},
              {"still there", lineOf(2), {}, ""},
              {"no order in the read", QJsonObject(), {}, ""},
          });
}

TEST(ActRecognisers, ACashMovementIsItsModeItsAmountOutAndItsWords)
{
    const ActPrint act{ActKind::Movement,
                       QJsonObject{{u"payment_mode"_s, "cash"}, {u"amount"_s, "20.00"}, {u"description"_s, "Banque"}},
                       QJsonObject{{u"ids"_s, QJsonArray{"m-held"}}}};
    const auto movements = [](const char* id, QJsonValue cents, const char* words, const char* type = "out") {
        return QJsonObject{{u"movements"_s, QJsonArray{QJsonObject{{u"_id"_s, id},
                                                                   {u"payment_mode"_s, "cash"},
                                                                   {u"type"_s, type},
                                                                   {u"amount"_s, cents},
                                                                   {u"description"_s, words}}}}};
    };
    check(act, {
                   {"the movement", movements("m1", -2000, "Banque"), {}, "m1"},
                   {"money that came in", movements("m1", 2000, "Banque", "in"), {}, ""},
                   {"other words", movements("m1", -2000, "Coffre"), {}, ""},
                   {"held before", movements("m-held", -2000, "Banque"), {}, ""},
               });
}
