// The gift-voucher dialog's rules: the vouchers a line's events leave, the save body, the e-mail
// dialog's first address and the send modes' texts.
#include "domain/gift_vouchers/dialog_voucher_customize_state.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

QStringList references(const QJsonArray& vouchers)
{
    QStringList out;
    for (const QJsonValue& v : vouchers)
        out.append(v[u"reference"].toString());
    return out;
}

TEST(GiftVoucherRules, EventsReplayedForTheLine)
{
    const QJsonObject line = json(R"({"_id":"l1"})");
    struct Case
    {
        const char* events;
        QStringList refs;
    };
    const Case cases[] = {
        // A and B added, A removed: B only.
        {R"([{"line":"l1","type":"giftVoucher","event":"giftVoucher_add","event_result_data":{"_id":"a","reference":"A"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_add","event_result_data":{"_id":"b","reference":"B"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_remove","event_result_data":{"_id":"a","reference":"A"}}])",
         {u"B"_s}},
        // Other lines, other types and unknown removals change nothing; a removal takes one voucher.
        {R"([{"line":"l2","type":"giftVoucher","event":"giftVoucher_add","event_result_data":{"reference":"X"}},
             {"line":"l1","type":"ticket","event":"giftVoucher_add","event_result_data":{"reference":"T"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_add","event_result_data":{"reference":"C"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_add","event_result_data":{"reference":"C"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_remove","event_result_data":{"reference":"Z"}},
             {"line":"l1","type":"giftVoucher","event":"giftVoucher_remove","event_result_data":{"reference":"C"}}])",
         {u"C"_s}},
        {R"([])", {}},
    };
    for (const Case& c : cases) {
        QJsonObject order;
        order.insert(u"events"_s, QJsonDocument::fromJson(c.events).array());
        EXPECT_EQ(references(DialogVoucherCustomizeState::vouchersFromEvents(order, line)), c.refs) << c.events;
    }
    // A line id given as a number matches the event's text.
    const QJsonObject numbered = json(R"({"events":[{"line":"7","type":"giftVoucher","event":"giftVoucher_add",
        "event_result_data":{"reference":"N"}}]})");
    EXPECT_EQ(references(DialogVoucherCustomizeState::vouchersFromEvents(numbered, json(R"({"_id":7})"))),
              QStringList{u"N"_s});
    EXPECT_TRUE(DialogVoucherCustomizeState::vouchersFromEvents(QJsonObject(), line).isEmpty());
}

TEST(GiftVoucherRules, SaveBodyHoldsEveryTextAndAnEmptyPhone)
{
    std::array<QString, DialogVoucherCustomizeState::FieldCount> values;
    values[DialogVoucherCustomizeState::By] = u"Léa"_s;
    values[DialogVoucherCustomizeState::Message] = u"Bon\nanniversaire"_s;
    values[DialogVoucherCustomizeState::Street] = u"1 rue A"_s;
    values[DialogVoucherCustomizeState::Locality] = u" Lyon "_s;
    const QJsonObject body = DialogVoucherCustomizeState::saveBody(u"l1"_s, u"email:me"_s, values);
    EXPECT_EQ(body, json(R"({"line_id":"l1","method":"email:me","by":"Léa","to":"",
        "name":{"family_name":"","given_name":""},"message":"Bon\nanniversaire","email":"","phone_mobile":"",
        "address":{"locality":" Lyon ","postal_code":"","street":"1 rue A"}})"));
}

TEST(GiftVoucherRules, EmailDialogProposesTheOfferedAddressElseTheCustomers)
{
    const QJsonObject withCustomer = json(R"({"customer":{"user":{"email":"buyer@x.invalid"}}})");
    EXPECT_EQ(DialogVoucherCustomizeState::emailProposal(u"to@x.invalid"_s, withCustomer), u"to@x.invalid");
    EXPECT_EQ(DialogVoucherCustomizeState::emailProposal(QString(), withCustomer), u"buyer@x.invalid");
    EXPECT_EQ(DialogVoucherCustomizeState::emailProposal(QString(), json(R"({"customer":null})")), QString());
}

TEST(GiftVoucherRules, SendModeTexts)
{
    EXPECT_EQ(DialogVoucherCustomizeState::methodKey(u"email:me"_s), u"voucher.email_me");
    EXPECT_EQ(DialogVoucherCustomizeState::methodKey(u"email:to"_s), u"voucher.email_to");
    EXPECT_EQ(DialogVoucherCustomizeState::methodKey(u"post:to"_s), u"voucher.post_to");
    EXPECT_EQ(DialogVoucherCustomizeState::methodKey(u"fax"_s), QString());
}

} // namespace
