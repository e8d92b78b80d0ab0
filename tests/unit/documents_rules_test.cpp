// Rules of the order documents: the proof's units, totals, tax table, print map and pool body; the
// tickets of a line, their redemption rules and row texts; the invoice dialog's tab, selection,
// buttons and customer map.
#include "core/channels/channel_errors.h"
#include "core/channels/method_channel.h"
#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "domain/documents/invoice_state.h"
#include "domain/documents/line_tickets.h"
#include "domain/documents/order_proof.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QStringList idsOf(const QJsonArray& records)
{
    QStringList ids;
    for (const QJsonValue& r : records)
        ids.append(r["_id"].toString());
    return ids;
}

QJsonObject taxEntry(qint64 amount, qint64 tax, double percent)
{
    return QJsonObject{{"amount", amount}, {"amount_tax", tax}, {"tax_percent", percent}};
}

QString compact(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(ProofUnits, EveryUnitOfTheSplitLinesWithItsOwnAmount)
{
    const QJsonObject order{
        {"lines",
         QJsonArray{
             QJsonObject{{"_id", "soda"},
                         {"quantity", 3},
                         {"price", QJsonObject{{"amount_charged", 250}}},
                         {"amount_charged", 750}},
             QJsonObject{{"_id", "pack"},
                         {"is_package", true},
                         {"quantity", 2},
                         {"unit_amount_charged", 4000},
                         {"amount_charged", 8000}},
             QJsonObject{{"_id", "menu"}, {"is_master_product", true}, {"amount_charged", 1500}},
             // A booking group stands as its sub-lines, each split by its own quantity.
             QJsonObject{
                 {"_id", "group"},
                 {"quantity", 6},
                 {"sub_lines",
                  QJsonArray{
                      QJsonObject{{"_id", "adult"}, {"quantity", 2}, {"price", QJsonObject{{"amount_charged", 2500}}}},
                      QJsonObject{{"_id", "child"}, {"price", QJsonObject{{"amount_charged", 1800}}}}}}},
             QJsonObject{{"_id", "free"}, {"quantity", 1}},
         }},
    };
    const QJsonArray units = proof::units(order);
    EXPECT_EQ(idsOf(units),
              (QStringList{"soda", "soda", "soda", "pack", "pack", "menu", "adult", "adult", "child", "free"}));
    QList<double> amounts;
    for (const QJsonValue& u : units) {
        amounts.append(u["amount_charged"].toDouble());
        EXPECT_EQ(u["quantity"].toInt(), 1);
        EXPECT_FALSE(u["selected"].toBool());
        EXPECT_FALSE(u["is_paid"].toBool());
    }
    EXPECT_EQ(amounts, (QList<double>{250, 250, 250, 4000, 4000, 1500, 2500, 2500, 1800, 0}));
}

TEST(ProofFigures, TotalAndTaxesOfTheTickedUnits)
{
    // Two items of the discount lines name the burger: both come off its total and its tax entry.
    const QJsonArray discounts{
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "burger"},
                                                     {"unit_amount_charged", -200},
                                                     {"unit_amount", 200},
                                                     {"unit_amount_tax", 18}}}}},
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "burger"},
                                                     {"unit_amount_charged", 100},
                                                     {"unit_amount", 100},
                                                     {"unit_amount_tax", 9}},
                                         QJsonObject{{"line", "other"}, {"unit_amount_charged", 999}}}}},
    };
    const QJsonObject burger{{"_id", "burger"},
                             {"unit_amount_charged", 1250},
                             {"unit_taxes", QJsonArray{taxEntry(1250, 114, 10)}}};
    const QJsonObject beer{{"_id", "beer"},
                           {"unit_amount_charged", 600},
                           {"unit_taxes", QJsonArray{taxEntry(600, 100, 20)}}};
    const QJsonObject cake{{"_id", "cake"},
                           {"unit_amount_charged", 500},
                           {"unit_taxes", QJsonArray{taxEntry(500, 45, 10)}}};
    const struct
    {
        const char* name;
        QJsonArray ticked;
        qint64 total;
        QJsonArray taxes;
    } cases[] = {
        {"one discounted unit, two matching items", {burger}, 950, {taxEntry(950, 87, 10)}},
        {"two units of one tax_percent", {cake, cake}, 1000, {taxEntry(1000, 90, 10)}},
        {"order of first appearance", {beer, burger, cake}, 2050, {taxEntry(600, 100, 20), taxEntry(1450, 132, 10)}},
        {"a unit without taxes", {QJsonObject{{"_id", "x"}, {"unit_amount_charged", 300}}}, 300, {}},
        {"nothing ticked", {}, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proof::total(c.ticked, discounts), c.total) << c.name;
        EXPECT_EQ(compact(proof::taxes(c.ticked, discounts)), compact(c.taxes)) << c.name;
    }
}

TEST(ProofPrint, MapAndPoolBodyByKindOfProof)
{
    const QJsonObject order{{"_id", "o1"},
                            {"amount_charged", 9999},
                            {"amount_charged_formatted", "99,99 €"},
                            {"taxes", QJsonArray{taxEntry(9999, 909, 10)}},
                            {"lines", QJsonArray{QJsonObject{{"_id", "cake"}}}},
                            {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Zoé D"}}}}}}},
                            {"created_on", "2026-12-15T09:30:00.000Z"}};
    const QJsonObject cake{{"_id", "cake"},
                           {"unit_amount_charged", 500},
                           {"unit_taxes", QJsonArray{taxEntry(500, 45, 10)}}};
    const QDateTime now(QDate(2026, 12, 15), QTime(11, 0), QTimeZone::utc());

    proof::Request custom{order, false, QJsonArray{cake}, "Merci"};
    const QJsonObject customMap =
        proof::channelMap(custom, QJsonObject{{"name", "Org"}}, "Début", QJsonValue(), "E800", QJsonArray(), now);
    EXPECT_EQ(customMap["selectedLines"].toArray(), QJsonArray());
    EXPECT_EQ(customMap["order"].toObject(), order) << "a custom proof prints the order as it is";
    EXPECT_EQ(customMap["orderText"].toString(), "Merci");
    EXPECT_FALSE(customMap["lineDetails"].toBool());
    EXPECT_TRUE(customMap["isProof"].toBool());
    EXPECT_TRUE(customMap["payment"].isNull());
    EXPECT_TRUE(customMap["endText"].isNull());
    EXPECT_EQ(customMap["customerName"].toString(), "Zoé D");
    EXPECT_FALSE(customMap["orderCreatedOn"].toString().isEmpty());
    EXPECT_EQ(customMap["orderPlayDate"].toString(), "") << "no play date: an empty text, not a throw";
    EXPECT_FALSE(customMap.contains("loyaltyCard"));
    const QJsonObject customBody = proof::poolBody(custom, QJsonValue(), "Fin");
    EXPECT_EQ(
        QJsonDocument(customBody).toJson(QJsonDocument::Compact),
        R"({"endText":"Fin","lineDetails":false,"lines":null,"observations":"Merci","order":"o1","startText":null})");

    proof::Request detailed{order, true, QJsonArray{cake}, "kept from the custom step"};
    const QJsonObject map =
        proof::channelMap(detailed, QJsonValue(), QJsonValue(), QJsonValue(), "A920", QJsonArray(), now);
    EXPECT_EQ(map["order"]["amount_charged"].toInteger(), 500);
    EXPECT_EQ(compact(map["order"]["taxes"]), compact(QJsonArray{taxEntry(500, 45, 10)}));
    EXPECT_EQ(idsOf(map["selectedLines"].toArray()), QStringList{"cake"});
    EXPECT_EQ(map["orderText"].toString(), "kept from the custom step");
    EXPECT_EQ(idsOf(proof::poolBody(detailed, {}, {})["lines"].toArray()), QStringList{"cake"});

    // Nothing ticked: every display line, the order's own figures.
    proof::Request none{order, true, {}, {}};
    EXPECT_EQ(proof::printedOrder(none), order);
    EXPECT_EQ(proof::selection(none), order["lines"].toArray());
}

class DocumentsBoxTest : public ::testing::Test
{
protected:
    TempStore store;
};

TEST_F(DocumentsBoxTest, TicketsOfALineAndItsSubLinesOnceEach)
{
    const auto event = [](const char* line, const char* id) {
        return QJsonObject{{"line", line}, {"event", "ticket_add"}, {"event_result_id", id}};
    };
    orderBox().put("tickets",
                   QJsonArray{QJsonObject{{"_id", "t1"}}, QJsonObject{{"_id", "t2"}}, QJsonObject{{"_id", "t3"}},
                              QJsonObject{{"_id", "t4"}}, QJsonObject{{"_id", "t5"}}});
    const QJsonObject order{
        {"events", QJsonArray{event("adult", "t1"), event("adult", "t2"), event("child", "t3"), event("student", "t4"),
                              event("student", "t5"), event("other", "t9")}}};
    // The display line of a booking group: itself first among its sub-lines.
    const QJsonObject line{{"_id", "adult"},
                           {"sub_lines", QJsonArray{QJsonObject{{"_id", "adult"}}, QJsonObject{{"_id", "child"}},
                                                    QJsonObject{{"_id", "student"}}}}};
    EXPECT_EQ(idsOf(line_tickets::gather(order, line)), (QStringList{"t1", "t2", "t3", "t4", "t5"}));
    EXPECT_EQ(idsOf(line_tickets::gather(order, QJsonObject{{"_id", "child"}})), QStringList{"t3"});
}

TEST(TicketRules, RedemptionsLeftAndRows)
{
    const struct
    {
        QJsonObject ticket;
        bool left;
        bool used;
        QString count; // the "(n / m)" part of the row
    } cases[] = {
        {QJsonObject{{"times_redeemed", 0}, {"max_redemptions", 1}}, true, false, ""},
        {QJsonObject{{"times_redeemed", 1}, {"max_redemptions", 2}}, true, true, "(1 / 2)"},
        {QJsonObject{{"times_redeemed", 2}, {"max_redemptions", 2}}, false, true, "(2 / 2)"},
        {QJsonObject{{"max_redemptions", 1}}, true, false, ""},       // no "times_redeemed": never used
        {QJsonObject{{"times_redeemed", 0}}, false, false, ""},       // no maximum: fully validated
        {QJsonObject{{"times_redeemed", 1}}, false, true, "(1 / 1)"}, // the row shows 1 for no maximum
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(QJsonDocument(c.ticket).toJson(QJsonDocument::Compact));
        EXPECT_EQ(line_tickets::hasRedemptionsLeft(c.ticket), c.left) << qPrintable(name);
        const line_tickets::RowText row = line_tickets::rowText(c.ticket);
        EXPECT_EQ(row.used, c.used) << qPrintable(name);
        if (c.used) {
            EXPECT_TRUE(row.state.endsWith(c.count)) << qPrintable(row.state);
        }
    }
    const QJsonArray mixed{QJsonObject{{"_id", "a"}, {"times_redeemed", 1}, {"max_redemptions", 1}},
                           QJsonObject{{"_id", "b"}, {"times_redeemed", 0}, {"max_redemptions", 1}},
                           QJsonObject{{"_id", "c"}}};
    EXPECT_FALSE(line_tickets::allValidated(mixed));
    EXPECT_TRUE(line_tickets::allValidated(QJsonArray{mixed[0], mixed[2]}));
    EXPECT_TRUE(line_tickets::allValidated(QJsonArray()));
    EXPECT_EQ(line_tickets::idsLeft(mixed), QJsonArray{"b"});
    const QJsonObject body = line_tickets::datesBody(QDate(2026, 7, 1), QDate(2026, 7, 3), mixed);
    EXPECT_EQ(QJsonDocument(body).toJson(QJsonDocument::Compact),
              R"({"end":"2026-07-03","start":"2026-07-01","ticketIds":["a","b","c"]})");
    // The amount is shown without its sign.
    EXPECT_EQ(line_tickets::rowText(QJsonObject{{"amount_charged", -1250}}).amount,
              line_tickets::rowText(QJsonObject{{"amount_charged", 1250}}).amount);
}

TEST(InvoiceRules, ButtonsByStateAndRights)
{
    const QJsonObject draft{{"_id", "i1"}, {"reference", QJsonValue()}};
    const QJsonObject validated{{"_id", "i2"}, {"reference", "F00001"}};
    const invoices::Rights all{true, true, true};
    const invoices::Rights cashier{true, false, false};
    const invoices::Rights waiter{false, false, false};
    using B = invoices::Buttons;
    const struct
    {
        const char* name;
        QJsonObject selected;
        invoices::Rights rights;
        B expected;
    } cases[] = {
        {"draft, every right", draft, all, {.add = true, .save = true, .validate = true, .remove = true, .cast = true}},
        {"validated, every right",
         validated,
         all,
         {.add = true, .save = true, .print = true, .email = true, .cast = true}},
        {"draft without edit or remove", draft, cashier, {.add = true, .cast = true}},
        {"validated without edit: printed and e-mailed",
         validated,
         cashier,
         {.add = true, .print = true, .email = true, .cast = true}},
        {"validated without any right: printed and e-mailed",
         validated,
         waiter,
         {.print = true, .email = true, .cast = true}},
        {"draft without add", draft, waiter, {.cast = true}},
        {"nothing selected", {}, all, {.add = true, .save = true}},
    };
    for (const auto& c : cases) {
        const B b = invoices::buttons(c.selected, c.rights);
        const auto flags = [](const B& x) {
            return QList<bool>{x.add, x.save, x.validate, x.print, x.email, x.remove, x.cast};
        };
        EXPECT_EQ(flags(b), flags(c.expected)) << c.name;
    }
}

TEST(InvoiceRules, TabSelectionAndCustomerMap)
{
    EXPECT_EQ(invoices::tabFor(QJsonArray{QJsonObject{}}), 0);
    EXPECT_EQ(invoices::tabFor(QJsonArray{QJsonObject{}, QJsonObject{}}), 1);
    EXPECT_EQ(invoices::tabFor(QJsonArray()), 0);

    const QJsonObject withId{{"success", true}, {"invoice", QJsonObject{{"_id", "new"}}}};
    EXPECT_EQ(invoices::selectionAfterAdd(withId, "old"), "new");
    EXPECT_EQ(invoices::selectionAfterAdd(QJsonObject{{"success", true}}, "old"), "old");
    EXPECT_EQ(invoices::selectionAfterAdd(QJsonObject{{"success", true}, {"invoice", QJsonObject{{"_id", ""}}}}, "old"),
              "old");

    const QJsonArray list{QJsonObject{{"_id", "a"}, {"n", 1}}, QJsonObject{{"_id", "b"}},
                          QJsonObject{{"_id", "a"}, {"n", 2}}};
    EXPECT_EQ(invoices::find(list, "a")["n"].toInt(), 2) << "the last match";
    EXPECT_TRUE(invoices::find(list, "").isEmpty());

    const QJsonObject order{
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Durand"}}},
                                                      {"address", QJsonObject{{"postal_code", "69001"}}}}},
                                 {"company", QJsonObject{{"vat_number", "FR1"}}}}}};
    invoices::Form form = invoices::formFromOrder(order);
    EXPECT_EQ(form[invoices::FamilyName], "Durand");
    EXPECT_EQ(form[invoices::PostalCode], "69001");
    EXPECT_EQ(form[invoices::VatNumber], "FR1");
    EXPECT_EQ(form[invoices::Email], "");
    form[invoices::Email] = "a+b@example.com";
    EXPECT_EQ(QJsonDocument(invoices::customerMap(form)).toJson(QJsonDocument::Compact),
              R"({"company":{"name":"","national_identification_number":"","service":"","vat_number":"FR1"},)"
              R"("user":{"address":{"locality":"","postal_code":"69001","street":""},"email":"a+b@example.com",)"
              R"("name":{"family_name":"Durand","given_name":""},"phone_mobile":"","postal_code":"69001"}})");
}

TEST_F(DocumentsBoxTest, APrintThatThrowsIsNotLostSilently)
{
    RecordingUiServices ui;
    MethodChannel printer(channels::kPrinter, MethodChannel::Side::Host);
    QStringList heard;
    printer.setMethodCallHandler([&heard](const MethodCall& call) -> QCoro::Task<QVariant> {
        heard.append(call.method);
        if (call.method == u"print")
            throw PlatformError(QStringLiteral("PRINTER_JAM"), QStringLiteral("paper jam"));
        co_return QVariant(QStringLiteral("Success"));
    });
    const QJsonObject order{{"_id", "o1"}, {"lines", QJsonArray{QJsonObject{{"_id", "l1"}}}}};
    testenv::run(proof::printOrderProof(proof::Request{order, false, {}, "Merci"}));
    printer.setMethodCallHandler({});
    EXPECT_EQ(heard, (QStringList{"getPrinterStatus", "print"}));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains("paper jam")) << qPrintable(ui.banners[0].text);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}
