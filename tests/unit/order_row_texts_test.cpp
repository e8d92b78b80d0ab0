// What an order's rows read, from raw lines as the back-end sends them through the line parsing to
// the row texts: a slot of several categories, a package whose drink is taken several times with a
// typed cake message, and a one-player slot. Ticket counts cover every line a row stands for.
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_lines.h"
#include "support/sample_orders.h"
#include "support/test_env.h"
#include "ui/order/order_row_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString money(double cents) { return formatCurrency(cents / 100.0); }
QString tickets(int count) { return "(" + i18nPlural("ticket.number_ticket", count) + ")"; }

class OrderRowTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { sample_orders::seedCatalogue(); }

    TempStore store;
};

} // namespace

TEST_F(OrderRowTextsTest, SlotPackageAndOneTicket)
{
    QJsonObject order{{"_id", "o1"}, {"events", sample_orders::ticketEvents()}};
    order = parseOrderLines(order, sample_orders::slotPackageAndTicketLines());
    const QJsonArray lines = order["lines"].toArray();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1]["line_ids"].toArray(), (QJsonArray{"pa", "pc", "cake", "soda"}))
        << "a package stands for the lines it does not list";

    const QString room = "Pirates - ";
    struct Case
    {
        const char* what;
        QString title;
        QString bottom;
        QString tickets;
        QStringList subRows; // a row given as its start ends in " …"
        QString price;
    } cases[] = {
        {"slot of 3 + 1",
         "Pirates",
         "",
         tickets(4),
         {"3 Adulte (" + money(2800) + ") " + tickets(3), "1 Enfant (" + money(2200) + ") " + tickets(1)},
         money(10600)},
        {"package of 2 + 2 with five sodas",
         "Formule anniversaire",
         "",
         tickets(4),
         {room + " …", "1 × Gâteau ( Message : Bravo Zoe ) ( " + money(0) + " )", "5 × Soda ( " + money(1000) + " )"},
         money(16000)},
        {"one ticket", "Pirates", "1 Adulte (" + money(2800) + ")", tickets(1), {}, money(2800)},
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const OrderRowText text = orderRowText(order, lines[i].toObject(), true, false);
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.bottom, c.bottom);
        EXPECT_EQ(text.tickets, c.tickets) << text.tickets.toStdString();
        ASSERT_EQ(text.subRows.size(), c.subRows.size()) << text.subRows.join(" | ").toStdString();
        for (qsizetype r = 0; r < c.subRows.size(); ++r) {
            if (c.subRows[r].endsWith(" …"))
                EXPECT_TRUE(text.subRows[r].startsWith(c.subRows[r].chopped(2))) << text.subRows[r].toStdString();
            else
                EXPECT_EQ(text.subRows[r], c.subRows[r]) << text.subRows[r].toStdString();
        }
        EXPECT_EQ(text.price, c.price);
    }
}

// Rows built from the forms the server sends besides plain numbers: amounts as texts and with a half
// cent are rounded (never truncated), and a booking whose start cannot be read leaves its date out
// instead of stopping the row.
TEST_F(OrderRowTextsTest, OddAmountsAndAnUnreadableStart)
{
    const QJsonObject order{{"_id", "o1"}};
    const struct
    {
        const char* what;
        QJsonObject line;
        QString price;
    } cases[] = {
        {"amount as text", QJsonObject{{"_id", "l1"}, {"amount_charged", "1250"}}, money(1250)},
        {"a half cent", QJsonObject{{"_id", "l2"}, {"amount_charged", 1249.5}}, money(1250)},
        {"a quotient the server did not round", QJsonObject{{"_id", "l3"}, {"amount_charged", "12.6"}}, money(13)},
        {"absent", QJsonObject{{"_id", "l4"}}, money(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(getPriceText(order, c.line), c.price);
        EXPECT_EQ(orderRowText(order, c.line, true, false).price, c.price);
    }

    // A package whose slot line has a start the server wrote wrong.
    const QJsonObject sub{{"_id", "s1"},
                          {"product_type", "ticket"},
                          {"room", QJsonObject{{"name", "Pirates"}}},
                          {"booking", QJsonObject{{"start", "soon"}, {"room_players", "4"}}}};
    const QJsonObject package{{"_id", "k"},
                              {"is_package", true},
                              {"packageData", QJsonObject{{"name", "Formule"}}},
                              {"amount_charged", 5000},
                              {"sub_lines", QJsonArray{sub}}};
    OrderRowText text;
    EXPECT_NO_THROW(text = orderRowText(order, package, true, false));
    EXPECT_EQ(text.title, "Formule");
    EXPECT_EQ(text.subRows, QStringList{"Pirates - "});
}
