// The order proof against the demo back-end: printed on the terminal simulator on both layouts, a
// custom text, a printer not ready, and the printer pool.
#include "documents_e2e.h"

#include "core/hardware/printer_status.h"
#include "domain/documents/order_proof.h"
#include "support/api_paths.h"

using namespace documents_e2e;
using namespace std::chrono_literals;

namespace {

bool burgerOrder(const QJsonObject& o)
{
    return o["origin"] != "sub"
           && std::any_of(o["lines"].toArray().begin(), o["lines"].toArray().end(),
                          [](const QJsonValue& l) { return l["product"]["_id"] == "prd_burger"; });
}

} // namespace

TEST_F(DocumentsE2eTest, OneTickedBurgerPrintsTheSameFiguresOnBothLayouts)
{
    QList<QJsonObject> printed;
    for (const char* model : {"A920", "E800"}) {
        useSimulator(model);
        openSeededOrder(burgerOrder);
        OrderProofState state;
        state.chooseLines();
        int burger = -1;
        for (int i = 0; i < state.rowCount() && burger < 0; ++i)
            if (state.rows()[i].toObject().value("product").toObject().value("_id") == "prd_burger")
                burger = i;
        ASSERT_GE(burger, 0);
        state.toggle(burger);
        testenv::run(proof::printOrderProof(state.request()));
        ASSERT_EQ(simulator->calls("printer", "print").size(), 1) << model;
        printed.append(simulator->calls("printer", "print")[0].arguments.toObject());
        simulator.reset();
    }
    for (const QJsonObject& map : std::as_const(printed)) {
        EXPECT_EQ(map.value("selectedLines").toArray().size(), 1);
        EXPECT_TRUE(map.value("isProof").toBool());
        EXPECT_TRUE(map.value("lineDetails").toBool());
    }
    const QJsonObject a920 = printed[0].value("order").toObject();
    const QJsonObject e800 = printed[1].value("order").toObject();
    EXPECT_EQ(a920["amount_charged"], e800["amount_charged"]);
    EXPECT_EQ(a920["taxes"], e800["taxes"]);
    // The group discount comes off the burger's unit price (a burger with its supplement is a master
    // product: it carries no unit taxes of its own).
    const qint64 unit = printed[0].value("selectedLines").toArray().at(0)["unit_amount_charged"].toInteger();
    EXPECT_GT(unit, 0);
    EXPECT_LT(a920["amount_charged"].toInteger(), unit);
    EXPECT_GT(a920["amount_charged"].toInteger(), 0);
}

TEST_F(DocumentsE2eTest, CustomProofPoolPrinterAndAPrinterNotReady)
{
    useSimulator("E800");
    const QString orderId = openSeededOrder(plainPaidOrder);
    OrderProofState state;
    state.chooseCustom();
    state.setText("Merci de votre visite");
    testenv::run(proof::printOrderProof(state.request()));
    ASSERT_EQ(simulator->calls("printer", "print").size(), 1);
    const QJsonObject map = simulator->calls("printer", "print")[0].arguments.toObject();
    EXPECT_EQ(map["selectedLines"].toArray(), QJsonArray());
    EXPECT_EQ(map["orderText"].toString(), "Merci de votre visite");
    EXPECT_FALSE(map["lineDetails"].toBool());

    // Paper out at every request: its banner, no print.
    simulator->clearCalls();
    simulator->setPrinterStatuses({"Paper out"});
    ui.banners.clear();
    testenv::run(proof::printOrderProof(state.request()));
    EXPECT_EQ(simulator->printerStatusRequests(), kPrinterStatusAttempts);
    EXPECT_TRUE(simulator->calls("printer", "print").isEmpty());
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Paper out");

    // The pool printer: no status asked, the body to the pool.
    simulator->clearCalls();
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    testenv::run(proof::printOrderProof(state.request()));
    EXPECT_EQ(simulator->printerStatusRequests(), 0) << "a pool printer is always ready";
    const QJsonArray jobs = backend().getJson("/__test/state")["printJobs"].toArray();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0]["printer"].toString(), "PRN-ACCUEIL");
    EXPECT_EQ(jobs[0]["document"].toString(), "print-order-proof");
    EXPECT_EQ(jobs[0]["body"]["order"].toString(), orderId);
    EXPECT_TRUE(jobs[0]["body"]["lines"].isNull());
    EXPECT_EQ(jobs[0]["body"]["observations"].toString(), "Merci de votre visite");

    // A pool that refuses: the proof is not lost silently.
    ui.banners.clear();
    failNext(FailRule{.path = api("/pool-printers/PRN-ACCUEIL/print-order-proof"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Imprimante hors ligne"}}});
    testenv::run(proof::printOrderProof(state.request()));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains("Imprimante hors ligne"));
}
