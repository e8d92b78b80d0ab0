// The line tickets dialog against the demo back-end: the tickets of a session line, validations and
// their cancellation, dates, the merged print, the newest document only; and the sending buttons of
// both document dialogs, off while their request is out.
#include "documents_e2e.h"

#include "core/json_path.h"
#include "domain/documents/invoice_state.h"
#include "domain/documents/line_tickets.h"
#include "domain/order/order_requests.h"
#include "domain/orders/order_app_nav_actions.h"
#include "support/api_paths.h"
#include "ui/common/pdf_print.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/dialog_order_ticket.h"
#include "ui/documents/document_parts.h"

#include <QLineEdit>
#include <QPdfDocument>

using namespace documents_e2e;
using namespace std::chrono_literals;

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

// Whether a POST whose path ends with `suffix` has reached the back-end since the journal was cleared.
bool posted(const QJsonArray& journal, const QString& suffix)
{
    return std::any_of(journal.begin(), journal.end(), [&](const QJsonValue& entry) {
        return entry["method"] == "POST" && entry["path"].toString().endsWith(suffix);
    });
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
