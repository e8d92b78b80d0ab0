// The cash register's grids: what a movement's cells say (the author, "SYSTEM" without one, the lines
// of a cash payment's received money or change), the close of day's status and customer type, and
// texts worked out again when a row changes.
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/cash_register/cash_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject obj(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

} // namespace

TEST(CashRegisterTables, MovementCellsNameTheAuthorAndExplainCashPayments)
{
    Sandbox sandbox;
    paymentModesBox().put(u"list"_s, QJsonArray{QJsonObject{{u"reference"_s, u"cash"_s}, {u"name"_s, u"Espèces"_s}}});
    const QString paymentOf = i18n(u"payment_location.payment_of"_s, {{u"amount"_s, formatCents(1200)}});
    const struct
    {
        const char* what;
        const char* movement;
        const char* author;
        QString description;
    } cases[] = {
        {"no account", R"({"amount": 500, "payment_mode": "cash"})", "SYSTEM", QString()},
        {"money received",
         R"({"amount": 2000, "payment": {"amount": 1200, "metadata": {"amount_received": "2000"}},
             "request_account": {"user": {"name": {"full": "Claire Martin"}}}})",
         "Claire Martin", i18n(u"payment_location.amount_received_for"_s) + u'\n' + paymentOf},
        {"change given", R"({"amount": -800, "payment": {"amount": 1200, "metadata": {"amount_returned": "800"}}})",
         "SYSTEM", i18n(u"payment_location.amount_given_for"_s) + u'\n' + paymentOf},
        {"received on a negative amount says only the payment",
         R"({"amount": -800, "description": "Erreur", "payment": {"amount": 1200, "metadata": {"amount_received": "2000"}}})",
         "SYSTEM", u"Erreur\n"_s + paymentOf},
    };
    for (const auto& c : cases) {
        const QStringList cells = PaymentStorageMovements::cells(obj(c.movement));
        EXPECT_TRUE(cells[PaymentStorageMovements::CreatedOn].endsWith(QString::fromUtf8(c.author))) << c.what;
        EXPECT_EQ(cells[PaymentStorageMovements::Description], c.description) << c.what;
    }
    EXPECT_EQ(PaymentStorageMovements::cells(obj(R"({"payment_mode": "cash"})"))[PaymentStorageMovements::PaymentMode],
              u"Espèces"_s);

    // A row whose record changes is written again.
    PaymentStorageMovements model;
    model.list()->setRecords(QJsonArray{obj(R"({"_id": "m1", "description": "Avant"})")});
    EXPECT_EQ(model.index(0, PaymentStorageMovements::Description).data().toString(), u"Avant"_s);
    model.list()->setRecords(QJsonArray{obj(R"({"_id": "m1", "description": "Après"})")});
    EXPECT_EQ(model.index(0, PaymentStorageMovements::Description).data().toString(), u"Après"_s);
}

TEST(CashRegisterTables, CloseDayStatusAndCustomerType)
{
    Sandbox sandbox;
    const QStringList refund =
        close_day::Payments::cells(obj(R"({"status": "captured", "balance": "debit", "amount": 700})"));
    EXPECT_EQ(refund[close_day::Payments::Status], i18n(u"payment.status.refunded"_s));
    EXPECT_EQ(refund[close_day::Payments::Amount], formatCents(700));
    const QStringList order = close_day::Orders::cells(
        obj(R"({"reference": "C1", "customer": {"is_company": true, "is_public_administration": true}})"));
    EXPECT_EQ(order[close_day::Orders::Type], i18n(u"customer.type.public_administration"_s));
    EXPECT_EQ(order[close_day::Orders::Reference], u"C1"_s);
}
