// The order documents against the demo back-end: the invoice dialog (the bar's draft, validation,
// e-mail, a second invoice, deletion, rights, the customer save, the cast), the line tickets dialog
// (the tickets of a session line, validations and their cancellation, dates, the merged print, the
// newest document only) and the order proof on the terminal simulator and the printer pool.
#include "core/colors.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/documents/document_cast.h"
#include "domain/documents/invoice_state.h"
#include "domain/documents/line_tickets.h"
#include "domain/documents/order_proof.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/orders/order_app_nav_actions.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/pdf_print.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/dialog_order_ticket.h"
#include "ui/documents/document_parts.h"
#include "ui/documents/server_pdf_pane.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

void click(QWidget& root, const char* name)
{
    auto* button = root.findChild<QPushButton*>(name);
    ASSERT_TRUE(button) << name;
    ASSERT_FALSE(button->isHidden()) << name; // offered (its tab may be the other one)
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

bool offered(QWidget& root, const char* name)
{
    auto* button = root.findChild<QPushButton*>(name);
    return button && !button->isHidden();
}

// Answers the confirmation named `name` with "general.yes".
void confirm(const char* name)
{
    auto* dialog = openDialog<SuperDialog>(name);
    ASSERT_TRUE(dialog) << name;
    dialog->validateButton()->click();
}

bool shown(ServerPdfPane* pane)
{
    return testenv::waitFor([pane] { return pane->state() == ServerPdfPane::State::Shown; });
}

QString valueOf(QWidget& root, const char* name)
{
    auto* label = root.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

class DocumentsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        configBox().put("MODEL", "E800");
        loadSeedLists({"products", "rooms", "attributes", "attributeValues", "customerCategories"});
    }

    void TearDown() override
    {
        simulator.reset();
        LoggedInBackendFixture::TearDown();
    }

    void useSimulator(const QString& model)
    {
        configBox().put("MODEL", model);
        TerminalSimulatorOptions options;
        options.model = model;
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
    }

    // The first seeded order with a total, fetched into the boxes.
    QString openSeededOrder(const std::function<bool(const QJsonObject&)>& pick)
    {
        QJsonObject order;
        for (const QJsonValue& o : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (order.isEmpty() && pick(o.toObject()))
                order = o.toObject();
        const QString id = order["_id"].toString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(testenv::run(fetchOrder(id)));
        return id;
    }

    QStringList pdfRequests()
    {
        QStringList out;
        for (const QString& p : paths(journal()))
            if (p.endsWith("/pdf"))
                out.append(p);
        return out;
    }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
};

bool plainPaidOrder(const QJsonObject& o)
{
    return o["status"] != "cancelled" && o["origin"] != "sub" && o["amount_charged"].toInteger() > 0;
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

    click(dialog, "invoiceEmail");
    auto* mail = openDialog<SuperDialog>("invoiceEmailDialog");
    ASSERT_TRUE(mail);
    mail->findChild<QLineEdit*>("invoiceEmailField")->setText("a+b@example.com");
    mail->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !dialog.state()->selected()["sent_on"].toString().isEmpty(); }));
    const QJsonArray outbox = backend().getJson("/__test/state")["data"]["outbox"].toArray();
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_EQ(outbox[0]["to"].toString(), "a+b@example.com");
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

namespace {

// The display line of the seeded session order whose tickets are bookings', from the order box.
QJsonObject sessionLine()
{
    for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
        if (!line["sub_lines"].toArray().isEmpty())
            return line.toObject();
    return {};
}

bool sessionOrder(const QJsonObject& o)
{
    return o["status"] == "completed" && o["origin"] != "sub"
           && std::any_of(o["lines"].toArray().begin(), o["lines"].toArray().end(),
                          [](const QJsonValue& l) { return l["product_type"] == "ticket" && l["booking"].isObject(); });
}

} // namespace

TEST_F(DocumentsE2eTest, TicketsOfASessionLineValidatedCancelledAndDated)
{
    configBox().put("posMultipleTicketsValidationEnabled", true);
    openSeededOrder(sessionOrder);
    const QJsonObject line = sessionLine();
    ASSERT_FALSE(line.isEmpty());
    const QJsonObject order = orderBox().get("order").toObject();
    DialogOrderTicket dialog(order, line, "list");
    const QJsonArray tickets = dialog.state()->tickets();
    ASSERT_GE(tickets.size(), 2);
    QStringList ids;
    for (const QJsonValue& t : tickets)
        ids.append(t["_id"].toString());
    EXPECT_EQ(ids.removeDuplicates(), 0) << "each ticket once";
    int expected = 0;
    for (const QJsonValue& sub : line["sub_lines"].toArray())
        expected += sub["quantity"].toInt();
    EXPECT_EQ(tickets.size(), expected) << "the tickets of every line of the group";
    EXPECT_EQ(dialog.tabs()->current(), 1);
    ASSERT_TRUE(shown(dialog.pane()));

    clearJournal();
    click(dialog, "ticketValidateOne");
    confirm("confirmTicketValidation");
    ASSERT_TRUE(testenv::waitFor([&] { return offered(dialog, "ticketRedeemOne"); }));
    EXPECT_EQ(paths(journal(), true).first(), "POST " + api("/tickets/" + ids[0] + "/redeemed"));
    EXPECT_EQ(dialog.state()->tickets().size(), tickets.size());

    // Validate many: only the tickets left.
    clearJournal();
    click(dialog, "ticketValidateMany");
    confirm("confirmTicketsValidation");
    ASSERT_TRUE(testenv::waitFor([&] { return !offered(dialog, "ticketValidateMany"); }));
    const QJsonArray sent = requests(api("/tickets/redeemed")).at(0)["body"]["ticketIds"].toArray();
    EXPECT_EQ(sent.size(), tickets.size() - 1);
    EXPECT_FALSE(sent.contains(ids[0]));

    // Undo the first.
    clearJournal();
    click(dialog, "ticketRedeemOne");
    confirm("confirmTicketRedeem");
    ASSERT_TRUE(testenv::waitFor([&] { return offered(dialog, "ticketValidateOne"); }));
    EXPECT_EQ(requests(api("/tickets/" + ids[0] + "/unredeemed")).size(), 1);

    // Dates: one whole day, every ticket; an end before the start sends nothing.
    clearJournal();
    dialog.state()->setFormStart(QDate(2026, 7, 1));
    dialog.state()->setFormEnd(QDate(2026, 6, 30));
    click(dialog, "ticketSaveDates");
    testenv::waitFor([] { return false; }, 150);
    EXPECT_TRUE(requests(api("/tickets/update-date")).isEmpty());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
    dialog.state()->setFormEnd(QDate(2026, 7, 1));
    click(dialog, "ticketSaveDates");
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/tickets/update-date")).isEmpty(); }));
    const QJsonObject body = requests(api("/tickets/update-date")).at(0)["body"].toObject();
    EXPECT_EQ(body["start"].toString(), "2026-07-01");
    EXPECT_EQ(body["end"].toString(), "2026-07-01");
    EXPECT_EQ(body["ticketIds"].toArray().size(), tickets.size());
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.state()->endedOn() == "2026-07-01T21:59:59.000Z"; }));
}

TEST_F(DocumentsE2eTest, ValidateManyIsHiddenWithoutTheSettingAndTheMergedPrintComesBack)
{
    openSeededOrder(sessionOrder);
    DialogOrderTicket dialog(orderBox().get("order").toObject(), sessionLine(), "customize");
    EXPECT_EQ(dialog.tabs()->current(), 0);
    EXPECT_FALSE(offered(dialog, "ticketValidateMany"));

    QList<QByteArray> printed;
    ui::setPdfPrintSeam([&](const QByteArray& bytes, const QString&) {
        printed.append(bytes);
        return ui::PdfPrint::Printed;
    });
    click(dialog, "ticketPrintAll");
    ASSERT_TRUE(testenv::waitFor([&] { return printed.size() == 1; }));
    EXPECT_TRUE(printed[0].startsWith("%PDF"));
    EXPECT_EQ(requests(api("/tickets/merged-pdf")).at(0)["body"]["tickets"].toArray().size(),
              dialog.state()->tickets().size());
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.findChild<QPushButton*>("ticketPrintAll")->isEnabled(); }));

    // A failed download: the button comes back.
    failNext("POST", api("/tickets/merged-pdf"));
    click(dialog, "ticketPrintAll");
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.findChild<QPushButton*>("ticketPrintAll")->isEnabled(); }));
    EXPECT_EQ(printed.size(), 1);
}

TEST_F(DocumentsE2eTest, OnlyTheNewestTicketShowsAndAFailedOneOffersARetry)
{
    openSeededOrder(sessionOrder);
    DialogOrderTicket dialog(orderBox().get("order").toObject(), sessionLine(), "list");
    ASSERT_TRUE(shown(dialog.pane()));
    const QJsonArray tickets = dialog.state()->tickets();
    ASSERT_GE(tickets.size(), 3);
    latency(300ms);
    dialog.state()->select(tickets[1]["_id"].toString());
    testenv::waitFor([] { return false; }, 100);
    latency(0ms);
    dialog.state()->select(tickets[2]["_id"].toString());
    ASSERT_TRUE(shown(dialog.pane()));
    testenv::waitFor([] { return false; }, 400); // the older answer arrives meanwhile
    EXPECT_EQ(dialog.pane()->id(), tickets[2]["_id"].toString());
    EXPECT_EQ(dialog.pane()->state(), ServerPdfPane::State::Shown);
    EXPECT_TRUE(dialog.pane()
                    ->document()
                    ->metaData(QPdfDocument::MetaDataField::Title)
                    .toString()
                    .contains(tickets[2]["reference"].toString()));

    failNext("GET", api("/tickets/" + tickets[0]["_id"].toString() + "/pdf"));
    dialog.state()->select(tickets[0]["_id"].toString());
    ASSERT_TRUE(testenv::waitFor([&] { return dialog.pane()->state() == ServerPdfPane::State::Failed; }));
    click(*dialog.pane(), "pdfPaneRetry");
    ASSERT_TRUE(shown(dialog.pane()));
}

TEST_F(DocumentsE2eTest, TicketsOfALineOfThreeCategoriesAreListedAndValidatedOnceEach)
{
    configBox().put("posMultipleTicketsValidationEnabled", true);
    // A session of the VR room for three categories, booked in the test on a new order.
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QString orderId = (*created)["order"]["_id"].toString();
    auto players = [](const char* category, int count) { return QJsonObject{{"_id", category}, {"value", count}}; };
    const QJsonObject slot{
        {"room", "room_vr"},
        {"order", orderId},
        {"slot", "vr-20300110-1400"},
        {"players", QJsonArray{players("cc_adult", 2), players("cc_child", 1), players("cc_student", 1)}}};
    ASSERT_TRUE(testenv::run(addSlotToOrder(slot)));
    QStringList booked; // the back-end's tickets of that order
    for (const QJsonValue& t : backend().getJson("/__test/state")["orders"]["tickets"].toArray())
        if (t["order"].toString() == orderId)
            booked.append(t["_id"].toString());
    ASSERT_EQ(booked.size(), 4);

    const QJsonObject line = sessionLine();
    ASSERT_EQ(line["sub_lines"].toArray().size(), 3) << "one order line per category";
    DialogOrderTicket dialog(orderBox().get("order").toObject(), line, "list");
    QStringList listed;
    for (const QJsonValue& t : dialog.state()->tickets())
        listed.append(t["_id"].toString());
    EXPECT_EQ(listed.size(), 4);
    listed.sort();
    booked.sort();
    EXPECT_EQ(listed, booked) << "each ticket of the three lines once";
    ASSERT_TRUE(shown(dialog.pane()));

    // Validating them all sends each once: a ticket sent twice would pass its one entry.
    clearJournal();
    click(dialog, "ticketValidateMany");
    confirm("confirmTicketsValidation");
    ASSERT_TRUE(testenv::waitFor([&] { return !offered(dialog, "ticketValidateMany"); }));
    EXPECT_EQ(requests(api("/tickets/redeemed")).at(0)["body"]["ticketIds"].toArray().size(), 4);
    for (const QJsonValue& t : backend().getJson("/__test/state")["orders"]["tickets"].toArray())
        if (t["order"].toString() == orderId) {
            EXPECT_EQ(t["times_redeemed"].toInt(), 1) << t["reference"].toString().toStdString();
        }
    EXPECT_TRUE(line_tickets::allValidated(dialog.state()->tickets()));
}

namespace {

// Whether a POST whose path ends with `suffix` has reached the back-end since the journal was cleared.
bool posted(const QJsonArray& journal, const QString& suffix)
{
    return std::any_of(journal.begin(), journal.end(), [&](const QJsonValue& entry) {
        return entry["method"] == "POST" && entry["path"].toString().endsWith(suffix);
    });
}

} // namespace

TEST_F(DocumentsE2eTest, TheSendingButtonsAreOffWhileTheirRequestIsOut)
{
    configBox().put("posMultipleTicketsValidationEnabled", true);
    openSeededOrder(sessionOrder);
    ASSERT_TRUE(testenv::run(ensureOrderInvoice()));
    DialogOrderInvoice invoice;
    ASSERT_TRUE(shown(invoice.pane()));
    DialogOrderTicket tickets(orderBox().get("order").toObject(), sessionLine(), "list");
    ASSERT_TRUE(shown(tickets.pane()));
    tickets.state()->setFormStart(QDate(2026, 7, 1));
    tickets.state()->setFormEnd(QDate(2026, 7, 1));
    const QStringList invoiceButtons{"invoiceSave", "invoiceAdd", "invoiceValidate", "invoiceEmail", "invoiceRemove"};
    const QStringList ticketButtons{"ticketSaveDates", "ticketValidateMany", "ticketValidateOne", "ticketRedeemOne"};
    auto mail = [] {
        auto* dialog = openDialog<SuperDialog>("invoiceEmailDialog");
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>("invoiceEmailField")->setText("a@example.com");
        dialog->validateButton()->click();
    };
    const struct
    {
        QWidget* dialog;
        const char* button;
        std::function<void()> answer; // the confirmation or the form the button opens
        const char* path;             // how the request's path ends
        std::function<bool()> done;   // its answer has been taken in
    } cases[] = {
        {&invoice, "invoiceSave", {}, "/update-customer-pos", [&] { return !invoice.state()->busy(); }},
        {&invoice, "invoiceAdd", {}, "/invoice", [&] { return invoice.state()->invoices().size() == 2; }},
        {&invoice, "invoiceRemove", [] { confirm("confirmInvoiceRemoval"); }, "/remove",
         [&] { return invoice.state()->invoices().size() == 1; }},
        {&invoice, "invoiceValidate", [] { confirm("confirmInvoiceValidation"); }, "/validate",
         [&] { return valueOf(invoice, "invoiceNumber") == "F00001"; }},
        {&invoice, "invoiceEmail", mail, "/email",
         [&] { return !invoice.state()->selected()["sent_on"].toString().isEmpty(); }},
        {&tickets, "ticketValidateOne", [] { confirm("confirmTicketValidation"); }, "/redeemed",
         [&] { return offered(tickets, "ticketRedeemOne"); }},
        {&tickets, "ticketValidateMany", [] { confirm("confirmTicketsValidation"); }, "/tickets/redeemed",
         [&] { return !offered(tickets, "ticketValidateMany"); }},
        {&tickets, "ticketRedeemOne", [] { confirm("confirmTicketRedeem"); }, "/unredeemed",
         [&] { return offered(tickets, "ticketValidateOne"); }},
        {&tickets, "ticketSaveDates", {}, "/tickets/update-date", [&] { return !tickets.state()->busy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QStringList& buttons = c.dialog == &invoice ? invoiceButtons : ticketButtons;
        ASSERT_TRUE(shown(c.dialog == &invoice ? invoice.pane() : tickets.pane())) << "its buttons show";
        clearJournal();
        latency(800ms);
        click(*c.dialog, c.button);
        if (c.answer)
            c.answer();
        // The request has reached the back-end, which holds its answer back: every sending button is off.
        ASSERT_TRUE(testenv::waitFor([&] { return posted(journal(), QString::fromLatin1(c.path)); }));
        for (const QString& name : buttons)
            EXPECT_FALSE(c.dialog->findChild<QPushButton*>(name)->isEnabled()) << name.toStdString();
        latency(0ms);
        ASSERT_TRUE(testenv::waitFor(c.done));
        ASSERT_TRUE(testenv::waitFor([&] {
            return std::all_of(buttons.begin(), buttons.end(), [&](const QString& name) {
                return c.dialog->findChild<QPushButton*>(name)->isEnabled();
            });
        })) << "on again once the answer came";
    }
}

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
