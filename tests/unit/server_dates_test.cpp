// A date the server wrote wrong ("soon", a number, the empty text) reaches the screens that show it:
// the payment list, the cart rows, an order's shipping state, a package's chosen booking, a day's
// slots, the scanned loyalty card. Each shows what it can and goes on; none throws out of a view.
#include "core/date_format.h"
#include "core/i18n.h"
#include "domain/packages/package_selection_model.h"
#include "domain/slots/slot_days.h"
#include "support/test_env.h"
#include "ui/cart/cart_line.h"
#include "ui/loyalty/loyalty_card_dialogs.h"
#include "ui/order/order_row_text.h"
#include "ui/payment/payment_resume.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QJsonValue kUnreadable[] = {QJsonValue(u"soon"_s), QJsonValue(u"2026-13-45T99:00:00Z"_s), QJsonValue(42),
                                  QJsonValue(u""_s)};

class ServerDatesTest : public ::testing::Test
{
protected:
    TempStore store;
};

} // namespace

TEST_F(ServerDatesTest, AnUnreadableDateLeavesItsTextEmptyAndTheRestShown)
{
    for (const QJsonValue& bad : kUnreadable) {
        SCOPED_TRACE(bad.toVariant().toString().toStdString());

        QStringList payment;
        ASSERT_NO_THROW(payment = paymentRowTexts({{"date", bad}, {"balance", "credit"}, {"mode", "cash"}}));
        EXPECT_EQ(payment.at(0), QString()) << "day";
        EXPECT_EQ(payment.at(1), QString()) << "time";
        EXPECT_EQ(payment.at(2), i18n(u"payment.credit"_s)) << "the row is still there";

        CartLineText slot;
        ASSERT_NO_THROW(slot = cartLineText({{"line_type", "slot"},
                                             {"slot_data", QJsonObject{{"start", bad}}},
                                             {"players", QJsonArray{QJsonObject{{"value", 3}}}}}));
        ASSERT_FALSE(slot.details.isEmpty());
        EXPECT_EQ(slot.details.first(), u" - "_s + i18nPlural(u"booking.number_person"_s, 3));
        CartLineText package;
        ASSERT_NO_THROW(package = cartLineText(
                            {{"line_type", "package"},
                             {"slotLines", QJsonArray{QJsonObject{{"slot_data", QJsonObject{{"start", bad}}}}}}}));
        EXPECT_EQ(package.details.size(), 1);

        OrderRowText row;
        ASSERT_NO_THROW(row = orderRowText({{"_id", "o1"}},
                                           {{"_id", "l1"},
                                            {"product_type", "product"},
                                            {"product", QJsonObject{{"name", "Mug"}, {"is_shippable", true}}},
                                            {"shipped_on", bad}},
                                           true, false));
        // The line is shipped: only when is unknown (the empty text is "not shipped").
        EXPECT_EQ(row.shipping, bad == QJsonValue(u""_s) ? i18n(u"order.not_shipped"_s)
                                                         : i18n(u"order.shipped_on"_s, {{u"date"_s, QString()}}));

        QString choice;
        ASSERT_NO_THROW(choice = PackageSelectionModel::choiceDescription({{"booking", QJsonObject{{"start", bad}}}}));
        EXPECT_EQ(choice, QString());

        const QJsonArray offered{QJsonObject{{"start", bad}}, QJsonObject{{"start", "2026-07-14T10:00:00+02:00"}}};
        QJsonArray day;
        ASSERT_NO_THROW(day = slotsOfDay(offered, QDate(2026, 7, 14)));
        EXPECT_EQ(day, QJsonArray{offered.at(1)}) << "the readable slot kept, the other left out";

        const QJsonObject card{{"uuid", "1"}, {"full_name", "Hugo Petit"}, {"birthday", bad}};
        std::unique_ptr<DialogLoyaltyCardScan> dialog;
        ASSERT_NO_THROW(dialog = std::make_unique<DialogLoyaltyCardScan>(card, false, false));
        EXPECT_EQ(dialog->findChild<QLabel*>(u"loyaltyBirthday"_s), nullptr) << "no birthday row";
        EXPECT_EQ(dayAndTimeText(bad.toString()), QString());
    }
}

TEST_F(ServerDatesTest, AReadableDateIsWrittenInTheVenuesZone)
{
    const QString when = u"2026-07-14T08:30:00Z"_s; // 10:30 in Paris
    EXPECT_TRUE(dayAndTimeText(when).contains(u"10:30"_s)) << dayAndTimeText(when).toStdString();

    const QJsonObject card{{"uuid", "1"}, {"full_name", "Hugo Petit"}, {"birthday", "1985-11-02T00:00:00.000Z"}};
    const DialogLoyaltyCardScan dialog(card, false, false);
    EXPECT_NE(dialog.findChild<QLabel*>(u"loyaltyBirthday"_s), nullptr);
}
