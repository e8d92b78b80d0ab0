// The invoice dialog against the demo back-end: the bar's draft, validation, e-mail, a second
// invoice, deletion, rights, the customer save and the cast on the customer display.
#include "documents_e2e.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "domain/documents/document_cast.h"
#include "domain/documents/invoice_state.h"
#include "domain/orders/order_app_nav_actions.h"
#include "support/api_paths.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/document_parts.h"

#include <QLineEdit>
#include <QTabBar>

using namespace documents_e2e;
using namespace std::chrono_literals;

namespace {

// Sends the selected invoice to `to` through the envelope's dialog: true once the server says it went.
bool mailSelected(DialogOrderInvoice& dialog, const QString& to)
{
    click(dialog, "invoiceEmail");
    auto* mail = openDialog<SuperDialog>("invoiceEmailDialog");
    if (!mail)
        return false;
    mail->findChild<QLineEdit*>("invoiceEmailField")->setText(to);
    mail->validateButton()->click();
    return testenv::waitFor([&] { return !dialog.state()->selected()["sent_on"].toString().isEmpty(); });
}

// Where the demo back-end's mails went, in order, from its test state.
QStringList outboxRecipients(const QJsonValue& state)
{
    QStringList to;
    for (const QJsonValue& mail : state["data"]["outbox"].toArray())
        to << mail["to"].toString();
    return to;
}

} // namespace

TEST_F(DocumentsE2eTest, InvoicesFromTheBarsDraftToAValidatedMailedInvoice)
{
    const QString orderId = openSeededOrder(plainPaidOrder);
    clearJournal();
    // The bar's invoice button makes the first draft.
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    EXPECT_EQ(paths(journal(), true).first(), "POST " + api("/orders/" + orderId + "/invoice"));
    const QJsonArray invoices = orderBox().get("invoices").toArray();
    ASSERT_EQ(invoices.size(), 1);
    const QString draftId = invoices[0]["_id"].toString();

    DialogOrderInvoice dialog;
    ASSERT_TRUE(shown(dialog.pane()));
    EXPECT_TRUE(dialog.pane()->bytes().startsWith("%PDF"));
    EXPECT_EQ(pdfRequests(), QStringList{api("/invoices/" + draftId + "/pdf")});
    EXPECT_EQ(dialog.findChild<QTabBar*>("documentTabs")->currentIndex(), 0) << "one invoice: the customer form";
    EXPECT_EQ(valueOf(dialog, "invoiceNumber"), i18n("invoice.status.pending"));
    EXPECT_FALSE(offered(dialog, "invoicePrint"));
    EXPECT_FALSE(offered(dialog, "invoiceEmail"));

    click(dialog, "invoiceValidate");
    confirm("confirmInvoiceValidation");
    ASSERT_TRUE(testenv::waitFor([&] { return valueOf(dialog, "invoiceNumber") == "F00001"; }));
    ASSERT_TRUE(shown(dialog.pane()));
    EXPECT_EQ(pdfRequests().size(), 2) << "the validated document is loaded again";
    EXPECT_FALSE(offered(dialog, "invoiceValidate"));
    EXPECT_FALSE(offered(dialog, "invoiceRemove"));

    ASSERT_TRUE(mailSelected(dialog, "a+b@example.com"));
    EXPECT_EQ(outboxRecipients(backend().getJson("/__test/state")), QStringList{"a+b@example.com"});
    auto* list = dialog.findChild<documents_ui::DocumentList*>("invoiceList");
    EXPECT_FALSE(list->textsAt(0).sub.isEmpty()) << "the row shows when it was sent";

    // A second invoice: the list tab, the new draft selected.
    click(dialog, "invoiceAdd");
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.state()->invoices().size() == 2; }));
    EXPECT_EQ(dialog.findChild<QTabBar*>("documentTabs")->currentIndex(), 1);
    EXPECT_NE(dialog.state()->selectedId(), draftId);
    EXPECT_TRUE(invoices::isDraft(dialog.state()->selected()));
}

TEST_F(DocumentsE2eTest, DeletingTheLastInvoiceRequestsNoDocument)
{
    openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    DialogOrderInvoice dialog;
    ASSERT_TRUE(shown(dialog.pane()));
    clearJournal();
    click(dialog, "invoiceRemove");
    confirm("confirmInvoiceRemoval");
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.state()->invoices().isEmpty(); }));
    testenv::waitFor([] { return false; }, 200);
    EXPECT_TRUE(pdfRequests().isEmpty()) << pdfRequests().join(", ").toStdString();
    EXPECT_EQ(dialog.pane()->state(), ServerPdfPane::State::Empty);
    EXPECT_EQ(valueOf(dialog, "invoiceNumber"), i18n("invoice.status.pending"));
    EXPECT_FALSE(offered(dialog, "invoiceCast"));
}

TEST_F(DocumentsE2eTest, RightsDecideTheInvoiceButtons)
{
    openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    const struct
    {
        const char* user;
        const char* code;
        bool add, save, validate, remove;
    } cases[] = {
        {"lea", "345678", true, false, false, false},
        {"hugo", "234567", false, false, false, false},
        {"claire", "123456", true, true, true, true},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(logInAs(c.user, c.code).isEmpty()) << c.user;
        // The rights of the user's profile, as the log-in stores them.
        QJsonArray rights;
        for (const auto& [right, held] :
             {std::pair{"addInvoice", c.add}, std::pair{"editInvoice", c.save}, std::pair{"removeInvoice", c.remove}})
            if (held)
                rights.append(right);
        accountBox().put("permissions", QJsonObject{{"pos", rights}});
        DialogOrderInvoice dialog;
        EXPECT_EQ(offered(dialog, "invoiceAdd"), c.add) << c.user;
        EXPECT_EQ(offered(dialog, "invoiceSave"), c.save) << c.user;
        ASSERT_TRUE(shown(dialog.pane())) << c.user;
        EXPECT_EQ(offered(dialog, "invoiceValidate"), c.validate) << c.user;
        EXPECT_EQ(offered(dialog, "invoiceRemove"), c.remove) << c.user;
    }
}

TEST_F(DocumentsE2eTest, AValidatedInvoiceIsMailedByAUserWithoutInvoiceRights)
{
    openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    {
        DialogOrderInvoice dialog;
        ASSERT_TRUE(shown(dialog.pane()));
        click(dialog, "invoiceValidate");
        confirm("confirmInvoiceValidation");
        ASSERT_TRUE(testenv::waitFor([&] { return valueOf(dialog, "invoiceNumber") == "F00001"; }));
    }
    // Hugo holds none of the invoice rights: he changes nothing, but he may send the customer a copy.
    ASSERT_FALSE(logInAs("hugo", "234567").isEmpty());
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{}}});
    DialogOrderInvoice dialog;
    ASSERT_TRUE(shown(dialog.pane()));
    EXPECT_FALSE(offered(dialog, "invoiceSave"));
    EXPECT_FALSE(offered(dialog, "invoiceAdd"));
    ASSERT_TRUE(offered(dialog, "invoiceEmail"));
    ASSERT_TRUE(mailSelected(dialog, "zoe@example.com"));
    EXPECT_EQ(outboxRecipients(backend().getJson("/__test/state")), QStringList{"zoe@example.com"});
}

TEST_F(DocumentsE2eTest, AddingGoesOnOnlyAfterAnAcceptedAnswer)
{
    const QString orderId = openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    InvoiceDialogState state;
    const QString first = state.selectedId();
    const QString path = api("/orders/" + orderId + "/invoice");
    // No answer, and an answer without "success": nothing moves, nothing is fetched.
    for (const FailRule& rule :
         {FailRule{.path = path, .status = 500},
          FailRule{.path = path, .status = 200, .body = QJsonObject{{"invoice", QJsonObject{}}}}}) {
        failNext(rule);
        clearJournal();
        EXPECT_FALSE(testenv::run(state.add()));
        EXPECT_EQ(state.selectedId(), first);
        EXPECT_TRUE(requests(api("/pos/orders/" + orderId + "/fetch")).isEmpty());
    }
    // A refusal: its error alone in a red-accent banner.
    failNext(FailRule{.path = path, .status = 200, .body = QJsonObject{{"success", false}, {"error", "Non"}}});
    EXPECT_FALSE(testenv::run(state.add()));
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, "Non");
    EXPECT_EQ(ui.banners.last().color, banner_colors::redAccent);
    // Accepted: the new invoice is selected.
    EXPECT_TRUE(testenv::run(state.add()));
    EXPECT_NE(state.selectedId(), first);
    EXPECT_EQ(state.selected()["_id"].toString(), state.selectedId());
}

TEST_F(DocumentsE2eTest, SavingTheCustomerSendsTheFormAndTheFetchShowsIt)
{
    const QString orderId = openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    DialogOrderInvoice dialog;
    const std::pair<const char*, const char*> typed[] = {
        {"invoiceFamilyName", "Durand"}, {"invoiceGivenName", "Zoé"},         {"invoiceEmail", "zoe@example.com"},
        {"invoiceStreet", "1 rue A"},    {"invoicePostalCode", "69001"},      {"invoiceLocality", "Lyon"},
        {"invoiceCompanyName", "ACME"},  {"invoiceCompanyService", "Compta"}, {"invoiceCompanyNin", "123"},
        {"invoiceCompanyVat", "FR1"},    {"invoiceMobile", "0600"},
    };
    for (const auto& [name, text] : typed)
        dialog.findChild<QLineEdit*>(name)->setText(QString::fromUtf8(text));
    clearJournal();
    click(dialog, "invoiceSave");
    const QString savePath = api("/pos/orders/" + orderId + "/update-customer-pos");
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(savePath).isEmpty(); }));
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog.state()->busy(); }));
    EXPECT_EQ(requests(savePath).at(0)["body"].toObject(), invoices::customerMap(dialog.state()->form()));
    const QJsonObject customer = orderBox().get("order")["customer"].toObject();
    EXPECT_EQ(customer["company"]["service"].toString(), "Compta");
    EXPECT_EQ(customer["user"]["address"]["locality"].toString(), "Lyon");
    EXPECT_EQ(customer["user"]["name"]["given_name"].toString(), "Zoé");
}

TEST_F(DocumentsE2eTest, CastOnTheTerminalAndItsFailureOnTheDesktop)
{
    useSimulator("E800");
    openSeededOrder(plainPaidOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    DialogOrderInvoice dialog;
    ASSERT_TRUE(shown(dialog.pane()));
    click(dialog, "invoiceAdd");
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.state()->invoices().size() == 2; }));
    ASSERT_TRUE(shown(dialog.pane()));
    simulator->clearCalls();
    click(dialog, "invoiceCast");
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("display_manager", "pdf_screen").isEmpty(); }));
    EXPECT_TRUE(dialog.state()->cast().active());
    EXPECT_TRUE(dialog.pane()->bytes().startsWith("%PDF"));
    EXPECT_NE(simulator->calls("display_manager", "pdf_screen")[0].arguments.toObject().value("bytes").toString(),
              "<0 bytes>");
    // Another invoice: the display goes back to its screen.
    const QString other = dialog.state()->invoices()[0]["_id"].toString();
    ASSERT_TRUE(dialog.state()->select(other));
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("display_manager", "first_screen").isEmpty(); }));
    EXPECT_FALSE(dialog.state()->cast().active());

    // A desktop has no customer display: the cast is refused with a banner and stays off.
    simulator.reset();
    ASSERT_TRUE(shown(dialog.pane()));
    ui.banners.clear();
    click(dialog, "invoiceCast");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
    EXPECT_FALSE(dialog.state()->cast().active());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("invoiceCast")->property("castActive").toBool());
}
