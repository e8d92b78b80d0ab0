// What new staff read on the demo's screens, in French and against the demo back-end, written to docs/
// with POS_WRITE_SCREENSHOTS=1 (demo_<what>.png): the burger's supplement and the gift voucher on the order
// screen (both layouts), the scanned loyalty card's title, the invoice dialog's amounts, the payment link's
// amount, the dashboard's figures, the time of a session not played yet, and the banners that say the
// order ticket and a terminal report went to the printer. Each also checks the text it shows.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/inbound/inbound_handlers.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booking_detail_model.h"
#include "domain/dashboard/dashboard_state.h"
#include "domain/loyalty/loyalty_cards.h"
#include "domain/order/order_fetch.h"
#include "domain/sending/sending_rules.h"
#include "domain/settings_screen/terminal_reports.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/booking_detail/booking_detail_blocks.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/booking_detail/event_booked_dialog_controller.h"
#include "ui/common/banner_host.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/dashboard/dashboard_stats_card.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/loyalty/loyalty_card_dialogs.h"
#include "ui/order/large/order_page.h"
#include "ui/order/order_app_nav.h"
#include "ui/order/order_row_text.h"
#include "ui/order/phone/order_page.h"
#include "ui/sending/link_dialogs.h"
#include "ui/settings/settings_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class DemoTextsScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        french = std::make_unique<kit_test::LanguageApplied>(u"fr"_s);
        loadSeedLists({u"products"_s, u"rooms"_s, u"attributes"_s, u"attributeValues"_s, u"customerCategories"_s,
                       u"productCategories"_s, u"tags"_s});
        testenv::setDeviceModel(u"E800"_s);
        configBox().put(u"printerInitType"_s, u"api"_s);
        configBox().put(u"printerReference"_s, u"PRN-ACCUEIL"_s);
    }
    void TearDown() override { french.reset(); }

    // The seeded order of that reference, made the current order.
    QString useOrder(const QString& reference)
    {
        const std::optional<QJsonValue> found = testenv::run(baseApi().get(u"/orders/"_s + reference));
        const QString id = found ? getInString(*found, u"order._id") : QString();
        EXPECT_FALSE(id.isEmpty()) << reference.toStdString();
        EXPECT_TRUE(testenv::run(fetchOrder(id)).has_value());
        return id;
    }

    // The display line of the current order that `pick` chooses.
    static QJsonObject displayLine(const std::function<bool(const QJsonObject&)>& pick)
    {
        for (const QJsonValue& line : orderBox().get(u"order"_s)[u"lines"].toArray())
            if (pick(line.toObject()))
                return line.toObject();
        return {};
    }

    static void save(const QImage& image, const QString& name)
    {
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        grab::save(image, name);
    }

    // The last banner the code asked for, drawn by the window's banner host as the app's window draws it.
    void showLastBanner(BannerHost& host)
    {
        ASSERT_FALSE(ui.banners.isEmpty());
        host.setAnimationDuration(0);
        host.showBanner(ui.banners.last().text, ui.banners.last().color);
        QTest::qWait(50);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
    std::unique_ptr<kit_test::LanguageApplied> french;
};

} // namespace

TEST_F(DemoTextsScreenshot, TheBurgersSupplementAndTheGiftVoucherOnBothLayouts)
{
    const QString supplement = u"Suppléments : Bacon"_s;
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "large");
        testenv::setDeviceModel(phone ? u"A920"_s : u"E800"_s);
        const QSize size = phone ? grab::kTallPhone : grab::kLarge;
        const QString layout = phone ? u"_phone"_s : u"_large"_s;

        // C1002: a burger cooked "à point" with bacon; the bacon is written once, with its price.
        useOrder(u"C1002"_s);
        const QJsonObject burger =
            displayLine([](const QJsonObject& l) { return getInString(l, u"product._id") == u"prd_burger"; });
        ASSERT_FALSE(burger.isEmpty());
        const QStringList rows = orderRowText(orderBox().get(u"order"_s).toObject(), burger, true, false).subRows;
        EXPECT_EQ(rows.filter(supplement).size(), 1) << rows.join(u" | "_s).toStdString();
        EXPECT_EQ(rows.value(0), u"Cuisson : À point"_s) << rows.join(u" | "_s).toStdString();
        {
            std::unique_ptr<QWidget> page(phone ? static_cast<QWidget*>(new phone::OrderPage)
                                                : static_cast<QWidget*>(new large::OrderPage));
            save(grab::page(page.get(), size), u"demo_order_supplement"_s + layout);
        }

        // C1007: the gift voucher that paid part of it, named after the product that sold it: its name
        // already says its kind, which is not written twice. The phone picture is the A920's screen.
        useOrder(u"C1007"_s);
        const QJsonObject voucher = displayLine([](const QJsonObject& l) { return l.contains(u"gift_voucher"_s); });
        ASSERT_FALSE(voucher.isEmpty());
        EXPECT_EQ(getInString(voucher, u"gift_voucher.name"), u"Bon cadeau 20 €"_s);
        EXPECT_EQ(orderRowText(orderBox().get(u"order"_s).toObject(), voucher, true, false).title,
                  u"Bon cadeau 20 €"_s);
        {
            std::unique_ptr<QWidget> page(phone ? static_cast<QWidget*>(new phone::OrderPage)
                                                : static_cast<QWidget*>(new large::OrderPage));
            save(grab::page(page.get(), phone ? grab::kPhone : size), u"demo_order_voucher"_s + layout);
        }
    }
}

TEST_F(DemoTextsScreenshot, TheScannedLoyaltyCardIsTitledByItsNumber)
{
    useOrder(u"C1002"_s);
    const std::optional<QJsonValue> read = testenv::run(baseApi().get(u"/loyalty-cards/lc_emma"_s));
    ASSERT_TRUE(read);
    QJsonObject card = (*read)[u"loyaltyCard"].toObject();
    card.insert(u"converted_amount_formatted"_s, formatCents(centsOf(card[u"converted_amount"_s], 0)));
    kit_test::MainWindow main;
    main.window.resize(grab::kLarge);
    QCoro::Task<void> shown = LoyaltyCardScanDialogController::render(card, QJsonObject{{"can_add", true}});
    auto* dialog = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
    ASSERT_TRUE(dialog);
    auto* title = dialog->findChild<QLabel*>(u"loyaltyCardTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text().trimmed(), u"250 100 000 001"_s);
    QTest::qWait(80);
    save(grab::composeWindow(&main.window, {dialog}), u"demo_loyalty_card_scan"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(DemoTextsScreenshot, TheInvoiceDialogThePaymentLinkAndTheDashboard)
{
    const QString id = useOrder(u"C1002"_s);
    kit_test::MainWindow main;
    main.window.resize(grab::kLarge);

    // The invoice dialog of C1002: what was paid already and what is left, as money of the locale.
    const QJsonObject invoiceBody{{"amount_charged", orderBox().get(u"order"_s)[u"amount_charged"]}};
    ASSERT_TRUE(testenv::run(baseApi().post(u"/orders/"_s + id + u"/invoice"_s, invoiceBody)));
    ASSERT_TRUE(testenv::run(fetchOrder(id)));
    {
        QCoro::Task<void> shown = DialogOrderInvoice::present();
        auto* dialog = openDialog<SuperDialog>(u"dialogOrderInvoice"_s);
        ASSERT_TRUE(dialog);
        auto* content = dialog->findChild<DialogOrderInvoice*>();
        ASSERT_TRUE(content);
        EXPECT_TRUE(testenv::waitFor([&] { return content->pane()->state() == ServerPdfPane::State::Shown; }, 10000));
        auto* paid = dialog->findChild<QLabel*>(u"invoicePaid"_s);
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->text(), formatCents(centsOf(paymentBox().get(u"alreadyPaid"_s), 0)));
        QTest::qWait(150);
        save(grab::composeWindow(&main.window, {dialog}), u"demo_invoice_dialog"_s);
        dialog->reject();
        QCoro::waitFor(shown);
    }

    // The payment link: the amount field starts with what is left, as the server's decimal text.
    {
        QCoro::Task<void> shown = DialogSendPayment::present();
        auto* dialog = openDialog<DialogSendPayment>(u"dialogSendPayment"_s);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->amountField()->text(), paymentLinkPrefill(centsOf(paymentBox().get(u"leftToPay"_s), 0)));
        QTest::qWait(80);
        save(grab::composeWindow(&main.window, {dialog}), u"demo_payment_link_large"_s);
        dialog->reject();
        QCoro::waitFor(shown);
    }

    // The dashboard: the day's figures, the fill rates with two decimals after a French comma.
    {
        auto* page = static_cast<DashboardPageBase*>(DashboardPageController::render());
        main.window.setCentralWidget(page);
        ASSERT_TRUE(testenv::waitFor([page] { return page->state()->loadedOnce(); }, 10000));
        ASSERT_TRUE(testenv::waitFor([page] {
            for (const DashboardStatsCard* card : page->findChildren<DashboardStatsCard*>())
                if (card->label() == i18n(u"dashboard.statistics.fill_rate"_s))
                    return QRegularExpression(u"^\\d+,\\d\\d$"_s).match(card->value()).hasMatch();
            return false;
        }));
        QTest::qWait(300);
        save(grab::composeWindow(&main.window), u"demo_dashboard_large"_s);
    }
}

TEST_F(DemoTextsScreenshot, TheTimeOfASessionNotPlayedYet)
{
    const QString id = useOrder(u"C1003"_s);
    QJsonObject event;
    for (const QJsonValue& b : backend().getJson(u"/__test/state"_s)[u"orders"][u"bookings"].toArray())
        if (b[u"order"].toString() == id)
            event = QJsonObject{{"booking", b}, {"startTime", b[u"start"]}};
    ASSERT_FALSE(event.isEmpty());
    configBox().put(u"members"_s, QJsonArray());
    kit_test::MainWindow main;
    main.window.resize(grab::kLarge);
    QCoro::Task<void> shown = EventBookedDialogController::render(event);
    auto* dialog = openDialog<EventBookedDialogBase>(u"eventBookedDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(testenv::waitFor([&] {
        auto* detail = dialog->findChild<DialogBookingSlotDataBase*>();
        return detail && detail->model()->status() == BookingDetailModel::Status::Loaded && !detail->model()->busy();
    }));
    const booking_blocks::TextCell* time = booking_blocks::TextCell::holding(dialog, u"sessionTimeValue"_s);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(u"sessionTimeValue"_s), u"0:0"_s);
    QTest::qWait(100);
    save(grab::composeWindow(&main.window, {dialog}), u"demo_session_time_large"_s);
    dialog->reject();
    QCoro::waitFor(shown);
}

TEST_F(DemoTextsScreenshot, TheTicketAndATerminalReportSayTheyWentToThePrinter)
{
    const QString printing = i18n(u"general.print_in_progress"_s);
    useOrder(u"C1002"_s);
    {
        kit_test::MainWindow main;
        main.window.resize(grab::kLarge);
        auto* bar = new large::OrderAppNav(OrderAppNavInputs{.hasOrder = true});
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch(1);
        main.window.setCentralWidget(column);
        BannerHost banner(&main.window);
        QTest::mouseClick(bar->findChild<QPushButton*>(u"ticketButton"_s), Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
        EXPECT_EQ(ui.banners.last().text, printing);
        showLastBanner(banner);
        save(grab::composeWindow(&main.window), u"demo_ticket_banner_large"_s);
    }

    // The terminal's summary report, asked from the settings and printed on the pool.
    ui.banners.clear();
    testenv::setDesktop(false);
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    testenv::run(registerInboundChannelHandlers());
    neptingBox().put(u"token"_s, u"sim-token-E800SERIAL01"_s);
    settings_screen::installTerminalReportPrinting();
    {
        kit_test::MainWindow main;
        main.window.resize(grab::kLarge);
        QWidget* page = SettingsPageController::render();
        main.window.setCentralWidget(page);
        BannerHost banner(&main.window);
        auto tap = [page](const QString& name) {
            auto* button = page->findChild<QAbstractButton*>(name);
            ASSERT_TRUE(button) << name.toStdString();
            button->click();
            testenv::processEvents();
        };
        tap(u"settingsTile_payment_storage_reports"_s);
        tap(u"settingsReportSummary"_s);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }, 10000));
        EXPECT_EQ(ui.banners.last().text, printing);
        showLastBanner(banner);
        save(grab::composeWindow(&main.window), u"demo_terminal_report_banner_large"_s);
    }
    simulator.uninstall();
}
