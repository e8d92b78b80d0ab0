// The calculation tools on the demo back-end's seeded orders: the shares of what is left, a share
// paid as an ordinary payment, the units of a line paid with their paid lines, the units then shown
// paid, and the server refusing more units than are left.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "domain/split/tool_payment.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

class SplitToolsTest : public LoggedInBackendFixture
{
protected:
    // Makes the seeded order with this note the current order.
    QString openSeeded(const QString& note)
    {
        QString id;
        for (const QJsonValue& order : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (order["pos_observations"].toString() == note)
                id = order["_id"].toString();
        EXPECT_FALSE(id.isEmpty()) << note.toStdString();
        EXPECT_TRUE(testenv::run(fetchOrder(id)));
        clearJournal();
        return id;
    }

    // The payment a panel would post for a tool's amount.
    static QJsonObject cashPayment(const ToolPayment& payment, const QString& status = "captured")
    {
        QJsonObject map{{"mode", "cash"},
                        {"amount", moneyText(payment.amount)},
                        {"status", status},
                        {"balance", "credit"}};
        attachPaidLines(map, payment.paidLines);
        return map;
    }

    QJsonObject lastPostedPayment(const QString& orderId)
    {
        const QJsonArray posted = requests("/api/v2/orders/" + orderId + "/payment-json", "POST");
        return posted.isEmpty() ? QJsonObject() : posted.last()["body"].toObject();
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(SplitToolsTest, SharesOfWhatIsLeftArePaidAsOrdinaryPayments)
{
    const QString id = openSeeded("Partage de l'addition en parts égales");
    SharesModel shares;
    EXPECT_EQ(shares.calculationMode(), "leftToPay");
    EXPECT_EQ(shares.buttonText(), "4 x " + formatCents(750));
    shares.setCalculationMode("total");
    EXPECT_EQ(shares.sharesAmount(), 1250);
    shares.setCalculationMode("leftToPay");

    SharesDrawerModel drawer(*shares.validate());
    drawer.setSelectedPayments(1);
    const std::optional<ToolPayment> handed = drawer.handOver();
    ASSERT_TRUE(handed);
    QJsonObject payment = cashPayment(*handed);
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(payment));
    ASSERT_TRUE(answer);
    ASSERT_EQ((*answer)["success"], QJsonValue(true));
    const QJsonObject posted = lastPostedPayment(id);
    EXPECT_EQ(posted["amount"], QJsonValue("15.0"));
    EXPECT_FALSE(posted.contains("origin_paid_lines"));

    drawer.complete((*answer)["payment"].toObject());
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});
    EXPECT_FALSE(drawer.isPaid(0) || drawer.isPaid(1));
    EXPECT_TRUE(drawer.isPaid(2) && drawer.isPaid(3));
    // The tool hears the payment and reads what is left now.
    ASSERT_TRUE(testenv::waitFor([&] { return shares.orderLeftToPay() == 1500; }));
    EXPECT_EQ(shares.sharesAmount(), 375);
}

TEST_F(SplitToolsTest, UnitsOfALinePaidWithTheirPaidLinesThenShownPaid)
{
    const QString id = openSeeded("Paiement par ligne");
    LinesModel model;
    EXPECT_EQ(model.paymentsWithoutPaidLines(), 2); // a cash payment and a failed card payment

    QList<int> ticketRows;
    QString ticketLine;
    int pizzaRow = -1;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QJsonObject row = model.rows()[i].toObject();
        if (row["product"]["_id"] == QJsonValue("prd_ticket_single")) {
            ticketRows << i;
            ticketLine = row["_id"].toString();
        }
        if (row["product"]["_id"] == QJsonValue("prd_pizza") && pizzaRow < 0)
            pizzaRow = i;
    }
    ASSERT_EQ(ticketRows.size(), 3);
    EXPECT_TRUE(model.isPaid(ticketRows[2])); // the unit paid at seeding, at the end
    ASSERT_GE(pizzaRow, 0);
    EXPECT_EQ(model.priceAt(pizzaRow), 1050); // 12.00 less 1.50 per unit

    model.toggle(ticketRows[0]);
    model.toggle(ticketRows[1]);
    const std::optional<ToolPayment> handed = model.validate();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->amount, 2000);
    QJsonObject payment = cashPayment(*handed);
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(payment));
    ASSERT_TRUE(answer && (*answer)["success"] == QJsonValue(true));
    const QJsonArray sent = lastPostedPayment(id)["origin_paid_lines"].toArray();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject entry = sent[0].toObject();
    EXPECT_EQ(entry["line"], QJsonValue(ticketLine));
    EXPECT_EQ(entry["price"], QJsonValue("prc_ticket_single"));
    EXPECT_EQ(entry["product"], QJsonValue("prd_ticket_single"));
    EXPECT_TRUE(entry.contains("booking"));
    EXPECT_EQ(entry["quantity"], QJsonValue(2));
    EXPECT_EQ(entry["amount"], QJsonValue(2000));

    model.complete((*answer)["payment"].toObject());
    int paidTickets = 0;
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.rows()[i]["_id"] == QJsonValue(ticketLine) && model.isPaid(i))
            ++paidTickets;
    EXPECT_EQ(paidTickets, 3);

    // A discounted unit adds its discounted price; its entry carries the undiscounted amount.
    for (int i = 0; i < model.rowCount(); ++i)
        if (model.rows()[i]["product"]["_id"] == QJsonValue("prd_pizza")) {
            model.toggle(i);
            break;
        }
    const std::optional<ToolPayment> pizza = model.validate();
    ASSERT_TRUE(pizza);
    EXPECT_EQ(pizza->amount, 1050);
    EXPECT_EQ(pizza->paidLines[0]["amount"], QJsonValue(1200));
}

TEST_F(SplitToolsTest, TheServerRefusesMoreUnitsThanAreLeft)
{
    const QString id = openSeeded("Paiement par ligne");
    LinesModel model;
    int ticketRow = -1;
    for (int i = 0; i < model.rowCount() && ticketRow < 0; ++i)
        if (model.rows()[i]["product"]["_id"] == QJsonValue("prd_ticket_single"))
            ticketRow = i;
    ASSERT_GE(ticketRow, 0);
    model.toggle(ticketRow);
    std::optional<ToolPayment> handed = model.validate();
    ASSERT_TRUE(handed);
    // Another till paid the two units left meanwhile: this tool's boxes do not know it yet.
    QJsonArray lines = handed->paidLines;
    QJsonObject two = lines[0].toObject();
    two["quantity"] = 2;
    QJsonObject other = cashPayment(ToolPayment{2000, QJsonArray{two}});
    ASSERT_EQ((*testenv::run(addPaymentToOrder(other)))["success"], QJsonValue(true));

    QJsonObject payment = cashPayment(*handed);
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(payment));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(false));
    testenv::run(fetchOrder(id));
    model.complete(QJsonObject());
    for (int i = 0; i < model.rowCount(); ++i) {
        if (model.rows()[i]["product"]["_id"] == QJsonValue("prd_ticket_single")) {
            EXPECT_TRUE(model.isPaid(i)) << i;
        }
    }
}
