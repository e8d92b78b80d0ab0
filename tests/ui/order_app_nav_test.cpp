// The order's top bar on the real widgets: its buttons and menus per layout, rights, public cart,
// terminals and automatic cast (as tables); the receipt button's colour; the customer display's summary
// toggled; the QR codes; and against the demo back-end the order ticket (printer pool and printer
// channel), the invoice action and the removal.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/channels/display_manager.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/orders/html_entities.h"
#include "domain/orders/order_app_nav_actions.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/badge.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/order/order_app_nav.h"
#include "ui/sending/qrcode_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;

QStringList valuesOf(const QList<OrderAppNavMenuEntry>& entries)
{
    QStringList values;
    for (const OrderAppNavMenuEntry& e : entries)
        values.append(e.isDivider() ? u"-"_s : e.value);
    return values;
}

QStringList buttonsOf(const QWidget* bar)
{
    QStringList names;
    for (const QAbstractButton* b : bar->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (!b->property("deleted").toBool())
            names.append(b->objectName());
    return names;
}

bool dialogOpen(const QString& name) { return testenv::openDialog(name) != nullptr; }

void closeDialogs()
{
    while (QDialog* d = testenv::openDialog())
        d->reject();
    testenv::processEvents();
}

const QJsonObject kAllRights{{"pos", QJsonArray{"addOrder", "editOrder", "removeOrder", "addRefund", "addInvoice"}}};

class OrderAppNavTest : public ::testing::Test
{
protected:
    void SetUp() override { DisplayManagerHelper::instance().resetForTests(); }
    TempStore store;
    RecordingUiServices ui;
};

TEST_F(OrderAppNavTest, MenusFollowRightsPublicCartTerminalsAndCast)
{
    struct Case
    {
        const char* name;
        bool large;
        QJsonObject rights;
        OrderAppNavInputs inputs;
        bool terminals;
        bool automaticCast;
        QString expected;
    } cases[] = {
        {"phone, every right, removable",
         false,
         kAllRights,
         {.canRemoveOrder = true, .hasOrder = true},
         true,
         false,
         u"comment - coupon_refund - barcode_scan qrcode qrcode_kiosk - send_to_device - ticket proof - paymentLink "
         u"cart - notify - removeOrder"_s},
        {"phone without addRefund nor removeOrder, no terminals",
         false,
         QJsonObject{{"pos", QJsonArray{"editOrder"}}},
         {.canRemoveOrder = true, .hasOrder = true},
         false,
         false,
         u"comment - barcode_scan qrcode qrcode_kiosk - - ticket proof - paymentLink cart - notify -"_s},
        {"phone, order not removable",
         false,
         kAllRights,
         {.canRemoveOrder = false, .hasOrder = true},
         false,
         false,
         u"comment - coupon_refund - barcode_scan qrcode qrcode_kiosk - - ticket proof - paymentLink cart - notify -"_s},
        {"large, every right",
         true,
         kAllRights,
         {.canRemoveOrder = true, .hasOrder = true},
         true,
         false,
         u"barcode_scan - qrcode qrcode_kiosk - cast_order send_to_device - paymentLink cart - notify - removeOrder"_s},
        {"large public cart, automatic cast, no terminals",
         true,
         kAllRights,
         {.canRemoveOrder = false, .isPublicCart = true, .hasOrder = true},
         false,
         true,
         u"barcode_scan - qrcode qrcode_kiosk - - - -"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accountBox().put("permissions", c.rights);
        if (c.terminals)
            devicesBox().put("list", QJsonArray{QJsonObject{{"_id", "dev2"}, {"reference", "E800SERIAL01"}}});
        else
            devicesBox().remove("list");
        configBox().put("posOrderAutomaticalCast", c.automaticCast);
        std::unique_ptr<OrderAppNavBase> bar;
        if (c.large)
            bar = std::make_unique<large::OrderAppNav>(c.inputs);
        else
            bar = std::make_unique<phone::OrderAppNav>(c.inputs);
        EXPECT_EQ(valuesOf(bar->menuEntries()).join(u' '), c.expected);
    }
}

TEST_F(OrderAppNavTest, CommentMarkAndCastHighlight)
{
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"observations", "&nbsp;"}, {"has_comment", true}});
    phone::OrderAppNav phoneBar(OrderAppNavInputs{.hasOrder = true});
    EXPECT_TRUE(phoneBar.menuEntries().first().highlighted) << "a non-breaking space is a comment";
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"has_comment", true}});
    phone::OrderAppNav withoutText(OrderAppNavInputs{.hasOrder = true});
    EXPECT_FALSE(withoutText.menuEntries().first().highlighted) << "the phone reads the text only";
    large::OrderAppNav largeBar(OrderAppNavInputs{.hasOrder = true});
    auto* comment = largeBar.findChild<NavIconButton*>(u"commentButton"_s);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->iconColor(), app_colors::primary);
    EXPECT_EQ(comment->existingBadge()->text(), u"!"_s);

    auto cast = [&] {
        for (const OrderAppNavMenuEntry& e : largeBar.menuEntries())
            if (e.value == u"cast_order")
                return e.highlighted;
        return false;
    };
    EXPECT_FALSE(cast());
    DisplayManagerHelper::instance().showOrderResume(QJsonObject{});
    EXPECT_TRUE(cast());
}

TEST_F(OrderAppNavTest, CommentTextDecodesReferences)
{
    const struct
    {
        QJsonObject order;
        QString text;
    } cases[] = {
        {{{"observations", "Caf&eacute; &amp; th&#233; &#x2013; l&#39;&Eacute;t&eacute;"}}, u"Café & thé – l'Été"_s},
        {{{"observations", "&notit; &notin; &copy2026 &bogus; &#0; &#x110000;"}},
         u"¬it; ∉ ©2026 &bogus; \uFFFD \uFFFD"_s},
        {{{"observations", ""}, {"public_observations", "Bougies &lt;3"}}, u"Bougies <3"_s},
        {{{"public_observations", "<b>gras</b>"}}, u"<b>gras</b>"_s},
        {{}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderCommentText(c.order), c.text);
    EXPECT_EQ(decodeHtmlEntities(u"&#128512;&#150;"_s), u"😀–"_s);
}

TEST_F(OrderAppNavTest, ButtonsPerLayoutAndReceiptColour)
{
    accountBox().put("permissions", kAllRights);
    orderBox().put("order", QJsonObject{{"_id", "o1"}});
    struct Case
    {
        const char* name;
        bool large;
        OrderAppNavInputs inputs;
        QStringList trailing;
    } cases[] = {
        {"phone without order", false, {.hasOrder = false}, {}},
        {"large without order", true, {.hasOrder = false}, {}},
        {"phone order", false, {.hasOrder = true}, {"receiptButton", "orderMenuButton"}},
        {"phone public cart: no menu", false, {.isPublicCart = true, .hasOrder = true}, {"receiptButton"}},
        {"phone payment screen",
         false,
         {.pageName = u"order-payments"_s, .hasOrder = true},
         {"singleButton", "orderMenuButton"}},
        {"large order",
         true,
         {.hasOrder = true},
         {"commentButton", "invoicesButton", "ticketButton", "proofButton", "receiptButton", "orderMenuButton"}},
        {"large public cart", true, {.isPublicCart = true, .hasOrder = true}, {"receiptButton", "orderMenuButton"}},
    };
    const QStringList navigation{"avatarButton",   "homeButton",   "liveButton",
                                 "planningButton", "ordersButton", "addOrderButton"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OrderAppNavBase> bar;
        if (c.large)
            bar = std::make_unique<large::OrderAppNav>(c.inputs);
        else
            bar = std::make_unique<phone::OrderAppNav>(c.inputs);
        QStringList trailing;
        for (const QString& name : buttonsOf(bar.get()))
            if (!navigation.contains(name))
                trailing.append(name);
        EXPECT_EQ(trailing, c.trailing);
    }

    const struct
    {
        qint64 left;
        Argb color;
    } colours[] = {{0, tw_colors::green600}, {1, app_colors::primary}, {-250, tw_colors::green600}};
    phone::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    for (const auto& c : colours) {
        bar.setInputs(OrderAppNavInputs{.amountLeftToPay = c.left, .hasOrder = true});
        testenv::processEvents();
        auto* receipt = bar.findChild<QPushButton*>(u"receiptButton"_s);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->property("backgroundArgb").value<Argb>(), c.color) << c.left;
    }
    QTest::mouseClick(bar.findChild<QPushButton*>(u"receiptButton"_s), Qt::LeftButton);
    EXPECT_EQ(ui.routes, QStringList{u"/order-payments"_s});
}

// The screens hand the bar fresh inputs on every write of the order and payment boxes: the bar is made
// again only when something it shows changed (the invoices, the route); whether something is owed
// recolours the receipt button in place.
TEST_F(OrderAppNavTest, BarMadeAgainOnlyWhenWhatItShowsChanged)
{
    accountBox().put("permissions", kAllRights);
    large::OrderAppNav bar(OrderAppNavInputs{.amountLeftToPay = 1500, .hasOrder = true});
    QPointer<QPushButton> receipt = bar.findChild<QPushButton*>(u"receiptButton"_s);
    ASSERT_TRUE(receipt);
    EXPECT_FALSE(valuesOf(bar.menuEntries()).contains(u"removeOrder"_s));

    bar.setInputs(OrderAppNavInputs{.amountLeftToPay = 900, .canRemoveOrder = true, .hasOrder = true});
    testenv::processEvents();
    EXPECT_EQ(bar.findChild<QPushButton*>(u"receiptButton"_s), receipt.data()) << "nothing shown changed";
    EXPECT_TRUE(valuesOf(bar.menuEntries()).contains(u"removeOrder"_s)) << "the menu reads the new inputs";

    // Whether something is owed shows only in the receipt button's colour: the button is kept and
    // takes the new colour, both ways.
    const struct
    {
        qint64 left;
        Argb color;
    } owed[] = {{0, tw_colors::green600}, {700, app_colors::primary}, {0, tw_colors::green600}};
    for (const auto& o : owed) {
        const QString sheetBefore = receipt->styleSheet();
        bar.setInputs(OrderAppNavInputs{.amountLeftToPay = o.left, .canRemoveOrder = true, .hasOrder = true});
        testenv::processEvents();
        EXPECT_EQ(bar.findChild<QPushButton*>(u"receiptButton"_s), receipt.data()) << o.left;
        EXPECT_EQ(receipt->property("backgroundArgb").value<Argb>(), o.color) << o.left;
        EXPECT_NE(receipt->styleSheet(), sheetBefore) << o.left;
    }
    auto* kept = bar.findChild<QPushButton*>(u"receiptButton"_s);
    large::OrderAppNav fresh(OrderAppNavInputs{.amountLeftToPay = 0, .canRemoveOrder = true, .hasOrder = true});
    EXPECT_EQ(kept->styleSheet(), fresh.findChild<QPushButton*>(u"receiptButton"_s)->styleSheet())
        << "the kept button looks as a new bar's";

    const struct
    {
        const char* what;
        std::function<void()> change;
        OrderAppNavInputs inputs;
    } changes[] = {
        {"owed again, and an invoice",
         [] {
             orderBox().put("invoices", QJsonArray{QJsonObject{{"_id", "inv_0"}}});
         },
         {.amountLeftToPay = 300, .hasOrder = true}},
        {"nothing owed, and an invoice more",
         [] {
             orderBox().put("invoices", QJsonArray{QJsonObject{{"_id", "inv_0"}}, QJsonObject{{"_id", "inv_1"}}});
         },
         {.amountLeftToPay = 0, .hasOrder = true}},
        {"another route", [this] { ui.navigate(u"/order-payments"_s); }, {.amountLeftToPay = 0, .hasOrder = true}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        QPointer<QPushButton> before = bar.findChild<QPushButton*>(u"receiptButton"_s);
        c.change();
        bar.setInputs(c.inputs);
        testenv::processEvents();
        EXPECT_NE(bar.findChild<QPushButton*>(u"receiptButton"_s), before.data()) << "the bar was made again";
    }
    auto* receiptNow = bar.findChild<QPushButton*>(u"receiptButton"_s);
    ASSERT_TRUE(receiptNow);
    EXPECT_EQ(receiptNow->property("backgroundArgb").value<Argb>(), tw_colors::green600);
    auto* invoices = bar.findChild<QPushButton*>(u"invoicesButton"_s);
    ASSERT_TRUE(invoices);
    ASSERT_TRUE(invoices->findChild<Badge*>());
}

TEST_F(OrderAppNavTest, CastOrderTwiceShowsThenResetsTheCustomerDisplay)
{
    testenv::setDeviceModel("E800");
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = "E800"});
    simulator.install();
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"lines", QJsonArray{QJsonObject{{"_id", "l1"}}}}});
    large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    bar.choose(u"cast_order"_s);
    testenv::processEvents();
    bar.choose(u"cast_order"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return simulator.calls("display_manager").size() >= 2; }));
    const QList<TerminalSimulator::Call> calls = simulator.calls("display_manager");
    EXPECT_EQ(calls[0].method, u"order_resume"_s);
    EXPECT_EQ(calls[0].arguments["lines"].toArray().size(), 1);
    EXPECT_NE(calls[1].method, u"order_resume"_s);
    EXPECT_FALSE(calls[1].method.isEmpty());
    simulator.uninstall();
}

TEST_F(OrderAppNavTest, QrCodesOfTheOrderAndTheKiosk)
{
    configBox().put("publicKioskUrl", "https://kiosk.example.test/venue?lang=fr&x=1");
    orderBox().put("order", QJsonObject{{"_id", "ord_42"}, {"uuid", "u-42"}});
    struct Case
    {
        bool large;
        QString value;
        QString text;
        bool castable;
    } cases[] = {
        {false, u"qrcode"_s, u"order:ord_42"_s, false},
        {true, u"qrcode"_s, u"order:ord_42"_s, true},
        {false, u"qrcode_kiosk"_s, u"https://kiosk.example.test/venue?lang=fr&x=1?order=u-42"_s, true},
        {true, u"qrcode_kiosk"_s, u"https://kiosk.example.test/venue?lang=fr&x=1?order=u-42"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString() + (c.large ? " large" : " phone"));
        std::unique_ptr<OrderAppNavBase> bar;
        if (c.large)
            bar = std::make_unique<large::OrderAppNav>(OrderAppNavInputs{.hasOrder = true});
        else
            bar = std::make_unique<phone::OrderAppNav>(OrderAppNavInputs{.hasOrder = true});
        bar->choose(c.value);
        auto* dialog = openDialog<DialogQrcode>(u"dialogQrcode"_s);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->text(), c.text);
        EXPECT_EQ(dialog->findChild<QPushButton*>(u"qrcodeCastButton"_s) != nullptr, c.castable);
        closeDialogs();
    }
}

TEST_F(OrderAppNavTest, OtherEntriesOpenTheirDialogs)
{
    orderBox().put("order", QJsonObject{{"_id", "o1"}});
    devicesBox().put("list", QJsonArray{QJsonObject{{"_id", "d1"}}, QJsonObject{{"_id", "d2"}}});
    testenv::setDeviceModel("A920"); // the refund dialog opens in the device's layout
    phone::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    const struct
    {
        QString value;
        QString dialog;
    } cases[] = {{u"comment"_s, u"orderCommentDialog"_s},
                 {u"coupon_refund"_s, u"dialogRefund"_s},
                 {u"send_to_device"_s, u"dialogSendToDevice"_s},
                 {u"proof"_s, u"dialogPrintProof"_s},
                 {u"paymentLink"_s, u"dialogSendPayment"_s},
                 {u"cart"_s, u"dialogSendCart"_s},
                 {u"notify"_s, u"dialogNotify"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        bar.choose(c.value);
        QDialog* dialog = openDialog(c.dialog);
        ASSERT_NE(dialog, nullptr);
        if (c.value == u"send_to_device") {
            EXPECT_EQ(dialog->findChild<QListView*>(u"sendToDeviceList"_s)->model()->rowCount(), 2);
        }
        closeDialogs();
    }
    bar.choose(u"nothing"_s);
    testenv::processEvents();
    EXPECT_FALSE(dialogOpen(u"orderCommentDialog"_s));
}

TEST_F(OrderAppNavTest, MenuOpensWithTheKeyboard)
{
    orderBox().put("order", QJsonObject{{"_id", "o1"}});
    large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    bar.resize(1280, 70);
    bar.show();
    auto* menuButton = bar.findChild<NavIconButton*>(u"orderMenuButton"_s);
    menuButton->setFocus();
    QTest::keyClick(menuButton, Qt::Key_Space);
    ASSERT_TRUE(testenv::waitFor([&] { return bar.menu() && bar.menu()->isVisible(); }));
    EXPECT_EQ(bar.menu()->activeAction()->data().toString(), u"barcode_scan"_s);
    bar.menu()->close();
}

// Against the demo back-end, with a seeded order as the current order.
class OrderAppNavBackendTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DisplayManagerHelper::instance().resetForTests();
        ui.current = u"/order"_s;
    }
    void TearDown() override
    {
        closeDialogs();
        if (simulator)
            simulator->uninstall();
    }

    // A seeded order of `status` with lines, made the current order.
    QString useSeededOrder(const QString& status)
    {
        const QJsonValue listing = *testenv::run(baseApi().get(u"/pos/orders/listing"_s, {{"status", status}}));
        for (const QJsonValue& entry : listing["orders"].toArray())
            if (entry["lines_count"].toInt() > 0 && !entry["locked"].toBool()) {
                const QString id = entry["_id"].toString();
                EXPECT_TRUE(testenv::run(fetchOrder(id)).has_value());
                return id;
            }
        ADD_FAILURE() << "no seeded order " << status.toStdString();
        return {};
    }
    QString useEmptyOrder()
    {
        testenv::run(createOrder());
        return orderBox().get("id").toString();
    }
    void installTerminal()
    {
        testenv::setDeviceModel("E800");
        testenv::setDesktop(false);
        simulator = std::make_unique<TerminalSimulator>(TerminalSimulatorOptions{.model = "E800"});
        simulator->install();
    }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
};

TEST_F(OrderAppNavBackendTest, TicketThroughThePrinterPool)
{
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    configBox().put("posTicketStartText", "Bienvenue");
    configBox().put("posTicketEndText", "Merci");
    const QString id = useSeededOrder(u"pending"_s);
    large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    clearJournal();
    QTest::mouseClick(bar.findChild<QPushButton*>(u"ticketButton"_s), Qt::LeftButton);
    const QString path = u"/api/v2/pool-printers/PRN-ACCUEIL/print-order-ticket"_s;
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(path).isEmpty(); }));
    const QJsonObject body = requests(path).at(0)["body"].toObject();
    EXPECT_EQ(body["startText"], QJsonValue("Bienvenue"));
    EXPECT_EQ(body["endText"], QJsonValue("Merci"));
    EXPECT_EQ(body["order"], QJsonValue(id));
    EXPECT_EQ(body["lines"].toArray(), orderBox().get("order")["lines"].toArray());
    // The pool prints out of sight: a green banner says it took the ticket.
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners.last().text, i18n(u"general.print_in_progress"_s));
    EXPECT_EQ(ui.banners.last().color, banner_colors::green);

    // A pool that refuses says why, in red, and nothing claims it printed.
    configBox().put("printerReference", "PRN-NOPE");
    ui.banners.clear();
    QTest::mouseClick(bar.findChild<QPushButton*>(u"ticketButton"_s), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, u"Imprimante inconnue"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

TEST_F(OrderAppNavBackendTest, TicketThroughThePrinterWithAndWithoutLoyaltyCard)
{
    installTerminal();
    const QString id = useSeededOrder(u"pending"_s);
    large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    bar.choose(u"ticket"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("printer", "print").isEmpty(); }));
    QJsonObject printed = simulator->calls("printer", "print")[0].arguments.toObject();
    EXPECT_TRUE(printed["loyaltyCard"].isNull());
    EXPECT_TRUE(printed["loyaltyCardMovement"].isNull());
    EXPECT_EQ(printed.value("order")["_id"], QJsonValue(id));
    EXPECT_EQ(printed["selectedLines"].toArray().size(), orderBox().get("order")["lines"].toArray().size());
    EXPECT_FALSE(printed["orderCreatedOn"].toString().isEmpty());
    EXPECT_EQ(printed["deviceModel"], QJsonValue("E800"));
    EXPECT_TRUE(paths(journal()).filter(u"movements"_s).isEmpty()) << "no card, no loyalty request";
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners.last().text, i18n(u"general.print_in_progress"_s));
    EXPECT_EQ(ui.banners.last().color, banner_colors::green);

    const QString card = u"250100000001"_s;
    ASSERT_TRUE(testenv::run(baseApi().post(u"/orders/"_s + id + u"/loyalty-card"_s, QJsonObject{{"uuid", card}})));
    ASSERT_TRUE(testenv::run(fetchOrder(id)));
    simulator->clearCalls();
    large::OrderAppNav again(OrderAppNavInputs{.hasOrder = true});
    again.choose(u"ticket"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("printer", "print").isEmpty(); }));
    printed = simulator->calls("printer", "print")[0].arguments.toObject();
    EXPECT_EQ(printed.value("loyaltyCard")["uuid"], QJsonValue(card));
    EXPECT_EQ(printed["loyaltyCardMovement"].toArray().size(), 1);
    const QString uuid = orderBox().get("order")["uuid"].toString();
    EXPECT_EQ(requests(u"/api/v2/loyalty-cards/"_s + card + u"/movements/"_s + uuid).size(), 1);
}

TEST_F(OrderAppNavBackendTest, PrinterNotReadyOrNoLinesPrintsNothing)
{
    installTerminal();
    simulator->setPrinterStatuses({u"Paper out"_s});
    useSeededOrder(u"pending"_s);
    phone::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    bar.choose(u"ticket"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners[0].text, u"Paper out"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);

    simulator->setPrinterStatuses({u"Success"_s});
    const int asked = simulator->printerStatusRequests();
    useEmptyOrder();
    ui.banners.clear();
    phone::OrderAppNav empty(OrderAppNavInputs{.hasOrder = true});
    empty.choose(u"ticket"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->printerStatusRequests() > asked; }));
    testenv::processEvents();
    EXPECT_TRUE(simulator->calls("printer", "print").isEmpty());
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(OrderAppNavBackendTest, DesktopWithoutPrinterShowsABanner)
{
    useSeededOrder(u"pending"_s);
    phone::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    bar.choose(u"ticket"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

TEST_F(OrderAppNavBackendTest, InvoiceActionPerRightAndInvoices)
{
    const QString id = useSeededOrder(u"completed"_s);
    const QString invoicePath = u"/api/v2/orders/"_s + id + u"/invoice"_s;

    // Without the right: nothing at all.
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder"}}});
    {
        large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
        QTest::mouseClick(bar.findChild<QPushButton*>(u"invoicesButton"_s), Qt::LeftButton);
        testenv::waitFor([] { return false; }, 300);
        EXPECT_TRUE(requests(invoicePath).isEmpty());
        EXPECT_FALSE(dialogOpen(u"dialogOrderInvoice"_s));
    }

    // With it: the first invoice is made, the order fetched again, the dialog opens, the count shows.
    accountBox().put("permissions", kAllRights);
    large::OrderAppNav bar(OrderAppNavInputs{.hasOrder = true});
    QTest::mouseClick(bar.findChild<QPushButton*>(u"invoicesButton"_s), Qt::LeftButton);
    QDialog* dialog = openDialog(u"dialogOrderInvoice"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(requests(invoicePath).size(), 1);
    EXPECT_EQ(requests(invoicePath).at(0)["body"],
              QJsonValue(QJsonObject{{"amount_charged", orderBox().get("order")["amount_charged"]}}));
    EXPECT_EQ(orderBox().get("invoices").toArray().size(), 1);
    closeDialogs();
    testenv::processEvents();
    auto* button = bar.findChild<QPushButton*>(u"invoicesButton"_s);
    ASSERT_NE(button->findChild<Badge*>(), nullptr);
    EXPECT_EQ(button->findChild<Badge*>()->text(), u"1"_s);

    // With an invoice: the dialog at once, no request.
    clearJournal();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(openDialog(u"dialogOrderInvoice"_s), nullptr);
    EXPECT_TRUE(requests(invoicePath).isEmpty());
}

TEST_F(OrderAppNavBackendTest, RemovalRefusedFailedOrDone)
{
    struct Case
    {
        const char* name;
        bool empty;
        bool serverFails;
        QStringList routes;
        int banners;
    } cases[] = {
        {"an order with lines is refused", false, false, {}, 1},
        {"a forced 500 stays on the screen", true, true, {}, 1},
        {"an empty order is removed", true, false, {u"/dashboard"_s}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.routes.clear();
        ui.banners.clear();
        const QString id = c.empty ? useEmptyOrder() : useSeededOrder(u"pending"_s);
        const QString path = u"/api/v2/orders/"_s + id + u"/remove"_s;
        if (c.serverFails)
            failNext(u"POST"_s, path);
        phone::OrderAppNav bar(OrderAppNavInputs{.canRemoveOrder = true, .hasOrder = true});
        bar.choose(u"removeOrder"_s);
        auto* dialog = qobject_cast<SuperDialog*>(openDialog(u"confirmRemoveOrder"_s));
        ASSERT_NE(dialog, nullptr);
        dialog->validateButton()->click();
        ASSERT_TRUE(testenv::waitFor([&] { return requests(path).size() == 1; }));
        const bool settled = c.routes.isEmpty() ? testenv::waitFor([&] { return ui.banners.size() >= c.banners; })
                                                : testenv::waitFor([&] { return !ui.routes.isEmpty(); });
        EXPECT_TRUE(settled);
        testenv::processEvents();
        EXPECT_EQ(ui.routes, c.routes);
        EXPECT_EQ(ui.banners.size(), c.banners);
        if (c.banners) {
            EXPECT_EQ(ui.banners[0].color, banner_colors::red);
        }
    }
}

} // namespace

namespace {

// The bar of both layouts over an order with a comment, its menu open.
TEST_F(OrderAppNavTest, Pictures)
{
    const kit_test::ThemeApplied themed;
    accountBox().put("permissions", kAllRights);
    devicesBox().put("list", QJsonArray{QJsonObject{{"_id", "d1"}}});
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"observations", "Anniversaire de L&eacute;o"}});
    orderBox().put("invoices", QJsonArray{QJsonObject{{"_id", "inv_1"}}});
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "phone");
        QMainWindow window;
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        const OrderAppNavInputs inputs{.amountLeftToPay = 1250, .canRemoveOrder = true, .hasOrder = true};
        OrderAppNavBase* bar = large ? static_cast<OrderAppNavBase*>(new large::OrderAppNav(inputs))
                                     : static_cast<OrderAppNavBase*>(new phone::OrderAppNav(inputs));
        column->addWidget(bar);
        column->addStretch(1);
        page->setStyleSheet(u"background: %1;"_s.arg(theme::css(app_colors::midnight)));
        window.setCentralWidget(page);
        window.resize(large ? QSize(1280, 800) : QSize(720, 1280));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bar->openMenu();
        ASSERT_TRUE(testenv::waitFor([&] { return bar->menu()->isVisible(); }));
        QTest::qWait(50);
        const QImage image = grab::composeWindow(&window, {bar->menu()});
        EXPECT_EQ(bar->menu()->actions().first()->property("highlighted").toBool(), !large);
        grab::save(image, large ? u"order_app_nav_large"_s : u"order_app_nav_phone"_s);
        bar->menu()->close();
    }
}

} // namespace
