// The payment proof against the demo back-end and the terminal simulator: what each layout prints
// through the printer channel or the printer pool, which tiles a payment shows, and the e-mailed
// customer ticket (the address intact, one request however often the tile is tapped).
#include "core/channels/method_channel.h"
#include "core/inbound/inbound_handlers.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/dialog_print_payment_proof.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

class PaymentProofE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        testenv::setDeviceModel("E800");
        configBox().put("posTicketStartText", "Bienvenue");
        configBox().put("posTicketEndText", "A bientôt");
        paymentModesBox().put("list", QJsonArray{QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}},
                                                 QJsonObject{{"reference", "cash"}, {"name", "Espèces"}}});
        neptingBox().put("token", "nepting-token");
        TerminalSimulatorOptions options;
        options.model = "E800";
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();

        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        card = addPayment(QJsonObject{{"mode", "credit-card"},
                                      {"amount", "20.0"},
                                      {"status", "captured"},
                                      {"metadata", QJsonObject{{"HOLDER_TICKET", "TICKET CLIENT 20,00"},
                                                               {"MERCHANT_TICKET", "TICKET COMMERCANT 20,00"},
                                                               {"customerReceipt", "RECU CLIENT SERVEUR"},
                                                               {"cashierReceipt", "RECU CAISSE SERVEUR"}}}});
        cash = addPayment(QJsonObject{{"mode", "cash"}, {"amount", "10.0"}, {"status", "captured"}});
        simulator->clearCalls();
        clearJournal();
    }

    void TearDown() override
    {
        simulator.reset();
        LoggedInBackendFixture::TearDown();
    }

    QJsonObject addPayment(QJsonObject map)
    {
        const std::optional<QJsonValue> added = testenv::run(addPaymentToOrder(map));
        EXPECT_TRUE(added && (*added)["success"].toBool());
        return added ? (*added)["payment"].toObject() : QJsonObject();
    }

    QJsonObject lastPrinted()
    {
        EXPECT_TRUE(testenv::waitFor([&] { return !simulator->calls("printer", "print").isEmpty(); }));
        const auto calls = simulator->calls("printer", "print");
        return calls.isEmpty() ? QJsonObject() : calls.last().arguments.toObject();
    }

    static void tap(QWidget& content, const char* tile)
    {
        auto* button = content.findChild<ProofTile*>(tile);
        ASSERT_TRUE(button) << tile;
        button->click();
    }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
    QString orderId;
    QJsonObject card;
    QJsonObject cash;
};

} // namespace

TEST_F(PaymentProofE2eTest, PhoneLayoutPrintsTheProofAndTheTicketsThroughThePrinterChannel)
{
    PaymentProofContent content(card, Layout::Phone);
    content.findChild<QPlainTextEdit*>("proofText")->setPlainText("Acompte anniversaire");
    tap(content, "proofPrintProof");
    QJsonObject printed = lastPrinted();
    EXPECT_EQ(printed["paymentText"], QJsonValue("Acompte anniversaire"));
    EXPECT_EQ(printed["isProof"], QJsonValue(true));
    EXPECT_EQ(printed["lineDetails"], QJsonValue(false));
    EXPECT_EQ(printed["paymentMode"], QJsonValue("Carte bancaire"));
    EXPECT_EQ(printed["startText"], QJsonValue("Bienvenue"));
    EXPECT_EQ(printed["endText"], QJsonValue("A bientôt"));
    EXPECT_EQ(printed.value("payment")["_id"], card["_id"]);
    EXPECT_EQ(printed.value("order")["_id"], QJsonValue(orderId));
    EXPECT_EQ(printed["orderPayments"].toArray().size(), 2);
    EXPECT_TRUE(printed["ticketData"].isNull());
    EXPECT_FALSE(printed.contains("varivaraveriDodido"));
    EXPECT_FALSE(printed["paymentCreatedOn"].toString().isEmpty());

    simulator->clearCalls();
    tap(content, "proofPrintMerchant");
    printed = lastPrinted();
    EXPECT_EQ(printed["ticketData"], QJsonValue("TICKET COMMERCANT 20,00"));
    EXPECT_EQ(printed["paymentText"], QJsonValue(""));
    EXPECT_TRUE(requests(api("/pool-printers/PRN-ACCUEIL/print-payment-proof")).isEmpty());
}

TEST_F(PaymentProofE2eTest, LargeLayoutOnAPoolPrinterPostsTheProofAndTheTicket)
{
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    PaymentProofContent content(card, Layout::Large);
    content.findChild<QPlainTextEdit*>("proofText")->setPlainText("Acompte anniversaire");
    tap(content, "proofPrintProof");
    const QString proofPath = api("/pool-printers/PRN-ACCUEIL/print-payment-proof");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(proofPath).size() == 1; }));
    EXPECT_EQ(requests(proofPath).at(0)["body"].toObject(), (QJsonObject{{"startText", "Bienvenue"},
                                                                         {"endText", "A bientôt"},
                                                                         {"order", orderId},
                                                                         {"observations", "Acompte anniversaire"},
                                                                         {"payment", card["_id"]}}));
    tap(content, "proofPrintCustomer");
    const QString ticketPath = api("/pool-printers/PRN-ACCUEIL/print-receipt-ticket");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(ticketPath).size() == 1; }));
    EXPECT_EQ(requests(ticketPath).at(0)["body"].toObject(), (QJsonObject{{"ticket", "TICKET CLIENT 20,00"}}));
    EXPECT_TRUE(simulator->calls("printer", "print").isEmpty());
}

TEST_F(PaymentProofE2eTest, LargeLayoutWithAServerTerminalPrintsItsReceiptsOutsideTheTicketData)
{
    neptingBox().put("token", QJsonValue());
    devicesBox().put("current_device", QJsonObject{{"terminal", "term_accueil"}});
    PaymentProofContent content(card, Layout::Large);
    tap(content, "proofPrintCustomer");
    QJsonObject printed = lastPrinted();
    EXPECT_EQ(printed["varivaraveriDodido"], QJsonValue("RECU CLIENT SERVEUR"));
    EXPECT_TRUE(printed["ticketData"].isNull());

    // With the terminal logged in the same tile prints the terminal's own ticket as "ticketData".
    neptingBox().put("token", "nepting-token");
    PaymentProofContent loggedIn(card, Layout::Large);
    simulator->clearCalls();
    tap(loggedIn, "proofPrintMerchant");
    printed = lastPrinted();
    EXPECT_EQ(printed["ticketData"], QJsonValue("TICKET COMMERCANT 20,00"));
    EXPECT_TRUE(printed["varivaraveriDodido"].isNull());
}

TEST_F(PaymentProofE2eTest, TilesFollowTheTicketsThePaymentCarries)
{
    const QJsonObject customerOnly =
        addPayment(QJsonObject{{"mode", "credit-card"},
                               {"amount", "1.0"},
                               {"status", "captured"},
                               {"metadata", QJsonObject{{"HOLDER_TICKET", "TICKET CLIENT 1,00"}}}});
    struct Case
    {
        const char* name;
        QJsonObject payment;
        Layout layout;
        bool merchant, customer, email;
    };
    const QList<Case> cases{
        {"cash, phone", cash, Layout::Phone, false, false, false},
        {"cash, large", cash, Layout::Large, false, false, false},
        {"card, phone", card, Layout::Phone, true, true, true},
        {"card, large", card, Layout::Large, true, true, true},
        {"customer ticket only, phone", customerOnly, Layout::Phone, false, false, false},
        {"customer ticket only, large", customerOnly, Layout::Large, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentProofContent content(c.payment, c.layout);
        EXPECT_FALSE(content.findChild<QWidget*>("proofPart")->isHidden());
        EXPECT_EQ(!content.findChild<QWidget*>("proofPrintMerchant")->isHidden(), c.merchant);
        EXPECT_EQ(!content.findChild<QWidget*>("proofPrintCustomer")->isHidden(), c.customer);
        EXPECT_EQ(!content.findChild<QWidget*>("proofEmailPart")->isHidden(), c.email);
    }
}

TEST_F(PaymentProofE2eTest, TheEmailArrivesIntactAndASecondTapSendsNothing)
{
    latency(std::chrono::milliseconds(300));
    PaymentProofContent content(card, Layout::Phone);
    content.findChild<QLineEdit*>("proofEmail")->setText("a+b@example.com");
    tap(content, "proofSendEmail");
    EXPECT_TRUE(content.sendInProgress());
    tap(content, "proofSendEmail");
    ASSERT_TRUE(testenv::waitFor([&] { return !content.sendInProgress(); }));
    const QString path = api("/payments/" + card["_id"].toString() + "/email");
    ASSERT_EQ(requests(path).size(), 1);
    EXPECT_EQ(requests(path).at(0)["query"].toObject(), (QJsonObject{{"to", "a+b@example.com"}}));
    const QJsonArray mails = backend().getJson("/__test/state")["data"]["paymentMails"].toArray();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["to"], QJsonValue("a+b@example.com"));
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().color, banner_colors::green);

    latency(std::chrono::milliseconds(0));
    content.findChild<QLineEdit*>("proofEmail")->setText("pas-une-adresse");
    tap(content, "proofSendEmail");
    ASSERT_TRUE(testenv::waitFor([&] { return requests(path).size() == 2 && !content.sendInProgress(); }));
    EXPECT_EQ(ui.banners.last().text, "Adresse e-mail invalide");
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
}
