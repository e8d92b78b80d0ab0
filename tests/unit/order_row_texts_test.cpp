// What an order's rows read, from raw lines as the back-end sends them through the line parsing to
// the row texts: a slot of several categories, a package whose drink is taken several times with a
// typed cake message, and a one-player slot. Ticket counts cover every line a row stands for; the
// sub-rows mark their amounts and ticket counts, which are drawn in colours of their own.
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

// The parts of a sub-row drawn in their own colour, each as "amount …" or "tickets …".
QStringList accented(const OrderRowText& text, qsizetype row)
{
    QStringList parts;
    for (const SubRowAccent& accent : text.subRowAccents.value(row))
        parts.append((accent.kind == SubRowAccent::Kind::Tickets ? "tickets " : "amount ")
                     + text.subRows[row].mid(accent.from, accent.length));
    return parts;
}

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
        QList<QStringList> accents; // per sub-row: its amounts half-white, its ticket counts in the primary colour
    } cases[] = {
        {"slot of 3 + 1",
         "Pirates",
         "",
         tickets(4),
         {"3 Adulte (" + money(2800) + ") " + tickets(3), "1 Enfant (" + money(2200) + ") " + tickets(1)},
         money(10600),
         {{"amount (" + money(2800) + ")", "tickets " + tickets(3)},
          {"amount (" + money(2200) + ")", "tickets " + tickets(1)}}},
        {"package of 2 + 2 with five sodas",
         "Formule anniversaire",
         "",
         tickets(4),
         {room + " …", "1 × Gâteau ( Message : Bravo Zoe ) ( " + money(0) + " )", "5 × Soda ( " + money(1000) + " )"},
         money(16000),
         {{"amount ( " + money(15000) + " )"}, {"amount ( " + money(0) + " )"}, {"amount ( " + money(1000) + " )"}}},
        {"one ticket", "Pirates", "1 Adulte (" + money(2800) + ")", tickets(1), {}, money(2800), {}},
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
            EXPECT_EQ(accented(text, r), c.accents.value(r)) << text.subRows[r].toStdString();
        }
        EXPECT_EQ(text.subRowAccents.size(), text.subRows.size());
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
    EXPECT_EQ(text.quantity, "") << "a line without a quantity has an empty badge";
    EXPECT_EQ(orderRowText(order, QJsonObject{{"_id", "q"}, {"quantity", QJsonValue()}}, true, false).quantity, "");
    EXPECT_EQ(orderRowText(order, QJsonObject{{"_id", "q"}, {"quantity", 3}}, true, false).quantity, "3");
}

TEST_F(OrderRowTextsTest, APricedSupplementReadsOnceOnItsOwnSubRow)
{
    QJsonArray products = productsBox().get("list").toArray();
    products.append(QJsonObject{{"_id", "prd_burger"}, {"name", "Burger"}});
    productsBox().put("list", products);
    attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "attr_cooking"}, {"name", "Cuisson"}},
                                           QJsonObject{{"_id", "attr_toppings"}, {"name", "Suppléments"}}});
    attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "av_medium"}, {"name", "À point"}},
                                                QJsonObject{{"_id", "av_cheese"}, {"name", "Fromage"}},
                                                QJsonObject{{"_id", "av_bacon"}, {"name", "Bacon"}},
                                                QJsonObject{{"_id", "av_onion"}, {"name", "Oignons"}}});
    auto choice = [](const char* attribute, const char* value) {
        return QJsonObject{{"attribute", attribute}, {"value", value}};
    };
    // The server's lines: every choice on the product's line, one priced line per paid supplement
    // (onions are free: no line of their own).
    auto burger = [](const char* id, QJsonArray choices) {
        return QJsonObject{{"_id", id},
                           {"uuid", QString("u_") + id},
                           {"group_uuid", QString("g_") + id},
                           {"origin", "main"},
                           {"product", QJsonObject{{"_id", "prd_burger"}, {"name", "Burger"}}},
                           {"product_type", "product"},
                           {"price", QJsonObject{{"_id", "prc_burger"}, {"mode", "sales"}, {"amount_charged", 1450}}},
                           {"quantity", 1},
                           {"amount_charged", 1450},
                           {"product_attributes", choices}};
    };
    auto supplement = [](const char* id, const char* of, const char* value, int cents) {
        return QJsonObject{{"_id", id},
                           {"group_uuid", QString("g_") + of},
                           {"origin", "sub"},
                           {"origin_uuid", QString("u_") + of},
                           {"product", QJsonObject{{"_id", "prd_burger"}, {"name", "Burger"}}},
                           {"product_type", "attributes"},
                           {"attribute", "attr_toppings"},
                           {"attribute_value", value},
                           {"price", QJsonObject{{"mode", "additional"},
                                                 {"amount_charged", cents},
                                                 {"attribute", "attr_toppings"},
                                                 {"attribute_value", value}}},
                           {"quantity", 1},
                           {"amount_charged", cents}};
    };
    const QJsonArray raw{
        burger("b1", {choice("attr_cooking", "av_medium"), choice("attr_toppings", "av_cheese"),
                      choice("attr_toppings", "av_bacon"), choice("attr_toppings", "av_onion")}),
        supplement("s1", "b1", "av_cheese", 100),
        supplement("s2", "b1", "av_bacon", 150),
        burger("b2", {choice("attr_toppings", "av_bacon")}),
        supplement("s3", "b2", "av_bacon", 150),
        burger("b3", {choice("attr_cooking", "av_medium"), choice("attr_toppings", "av_onion")}),
    };
    const QJsonObject order = parseOrderLines(QJsonObject{{"_id", "o1"}}, raw);
    const QJsonArray lines = order["lines"].toArray();
    ASSERT_EQ(lines.size(), 3);
    const QString cheese = " Suppléments : Fromage ( " + money(100) + " )";
    const QString bacon = " Suppléments : Bacon ( " + money(150) + " )";
    const QList<QStringList> expected{
        {"Cuisson : À point,  Suppléments : Oignons", cheese, bacon},
        {bacon},
        {"Cuisson : À point,  Suppléments : Oignons"},
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(orderRowText(order, lines[i].toObject(), true, false).subRows, expected[i]);
    }
    // The line keeps every choice for its ticket and its editor.
    EXPECT_EQ(lines[1]["product_attributes_title"].toString(), "Suppléments : Bacon");
}

// A voucher line is titled by its kind and its name, the kind written once when the name (the product
// that sold it) already starts with it.
TEST_F(OrderRowTextsTest, AGiftVoucherLineSaysItsKindOnce)
{
    const QString kind = i18n("gift_voucher.single");
    const struct
    {
        const char* what;
        QString name;
        QString title;
    } cases[] = {
        {"a name of its own", "Pirates", kind + " Pirates"},
        {"named after the product", kind + " 20 €", kind + " 20 €"},
        {"in other capitals", kind.toUpper() + " 20 €", kind.toUpper() + " 20 €"},
        {"the kind inside the name only", "Le " + kind, kind + " Le " + kind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject line{
            {"_id", "gv"},
            {"gift_voucher", QJsonObject{{"name", c.name}, {"reference", "GV-1"}, {"amount_off", 2000}}}};
        const OrderRowText text = orderRowText(QJsonObject{{"_id", "o1"}}, line, true, false);
        EXPECT_EQ(text.title, c.title);
        EXPECT_EQ(text.reference, "GV-1");
        EXPECT_EQ(text.detail, money(2000));
    }
}
