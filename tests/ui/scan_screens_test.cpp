// The scan dialogs as they look and as they read, in both layouts, without a server (the ticket's order
// is handed to the state as a fetch would): the ticket scan (loading, then loaded; red band; exit
// mode), the stock movement, the scanned coupon and gift voucher, the code entry. Pictures go to docs/
// with POS_WRITE_SCREENSHOTS=1.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/sample_orders.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_lines.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/product/choice_tile.h"
#include "ui/scan/dialog_coupon_scan.h"
#include "ui/scan/dialog_product_scan.h"
#include "ui/scan/dialog_ticket_scan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void save(QMainWindow* window, QWidget* shown, const QString& name)
{
    QTest::qWait(300); // sheets slide in
    grab::save(grab::composeWindow(window, {shown}), name);
}

QJsonObject fetchedOrder(qint64 leftToPay)
{
    sample_orders::seedCatalogue();
    QJsonObject order{{"_id", "ord_1"},
                      {"reference", "C1001"},
                      {"status", leftToPay > 0 ? "pending" : "completed"},
                      {"source", "manual"},
                      {"events", sample_orders::ticketEvents()},
                      {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Bruno Leroy"}}}}}}}};
    order = parseOrderLines(order, sample_orders::slotPackageAndTicketLines());
    order.insert("amount_charged_formatted", formatCurrency(294));
    order.insert("leftToPay", double(leftToPay));
    order.insert("leftToPayFormatted", formatCents(leftToPay));
    order.insert("tickets", QJsonArray{QJsonObject{{"_id", "tkt_1"}, {"times_redeemed", 0}, {"max_redemptions", 1}}});
    return order;
}

QJsonObject timedTicket(const QDateTime& entered)
{
    return {{"_id", "tkt_1"},
            {"reference", "TK-TIMED-1"},
            {"booking", "bkg_1"},
            {"times_redeemed", 1},
            {"max_redemptions", 1},
            {"ticket_duration", 60},
            {"last_event_ticket_redeemed", "ev1"},
            {"last_redeemed", entered.toUTC().toString(Qt::ISODate)},
            {"events", QJsonArray{QJsonObject{{"_id", "ev1"}, {"start", entered.toUTC().toString(Qt::ISODate)}}}},
            {"room", QJsonObject{{"name", "Laser game"}, {"ticket_has_duration", true}}},
            {"product", QJsonObject{{"name", "Partie de laser game"}, {"ticket_min_exit_duration", 45}}},
            {"category", QJsonObject{{"name", "Adulte"}}},
            {"customer_category", QJsonObject{{"name", "Adulte"}}}};
}

struct Screen
{
    Screen(QSize size, const char* model)
    {
        testenv::setDeviceModel(QString::fromLatin1(model));
        main.window.resize(size);
        main.page->setStyleSheet(u"background: #0F0F17;"_s);
        QTest::qWait(20);
    }
    kit_test::ThemeApplied themed;
    kit_test::MainWindow main;
};

} // namespace

TEST(ScanScreens, TicketScanLoadingThenLoadedInBothLayouts)
{
    TempStore store;
    configBox().put("posMultipleTicketsValidationEnabled", true);
    const QDateTime now = store.clock().now();
    const QJsonObject orderRef{{"_id", "ord_1"},
                               {"status", "completed"},
                               {"play_date", now.toUTC().toString(Qt::ISODate)}};
    struct Case
    {
        const char* name;
        QJsonObject ticket;
        QJsonObject order;
        qint64 leftToPay;
        QString band;   // empty: none
        QString allKey; // empty: no all-tickets button
    };
    const QJsonObject fresh{{"_id", "tkt_2"},
                            {"reference", "TK-PAID-1"},
                            {"booking", "bkg_1"},
                            {"times_redeemed", 0},
                            {"max_redemptions", 1},
                            {"room", QJsonObject{{"name", "Le Trésor des Pirates"}}},
                            {"category", QJsonObject{{"name", "Adulte"}}}};
    QJsonObject pending = orderRef;
    pending.insert("status", "pending");
    const Case cases[] = {
        {"ticket_scan", fresh, orderRef, 0, {}, u"ticket.validate_many"_s},
        {"ticket_scan_unpaid", fresh, pending, 1250, u"order.warning_not_paid"_s, {}},
        {"ticket_scan_exit", timedTicket(now.addSecs(-46 * 60)), orderRef, 0, u"ticket.already_used"_s,
         u"ticket.close_many"_s},
    };
    for (const auto& [size, model, suffix] :
         {std::tuple{grab::kPhone, "A920", "phone"}, std::tuple{grab::kLarge, "E800", "large"}}) {
        for (const Case& c : cases) {
            Screen screen(size, model);
            QCoro::Task<void> rendering = TicketScanDialogController::render(c.ticket, c.order);
            QWidget* shown = openDialog<QWidget>();
            ASSERT_NE(shown, nullptr);
            QWidget* dialog = shown->objectName() == u"ticketScanDialog"_s
                                  ? shown
                                  : shown->findChild<QWidget*>(u"ticketScanDialog"_s);
            ASSERT_NE(dialog, nullptr);
            DialogTicketScanState* state = size == grab::kPhone
                                               ? static_cast<phone::DialogTicketScan*>(dialog)->state()
                                               : static_cast<large::DialogTicketScan*>(dialog)->state();
            EXPECT_TRUE(dialog->findChild<QLabel*>(u"ticketScanTitle"_s) == nullptr
                        || dialog->findChild<QLabel*>(u"ticketScanTitle"_s)->isVisible());
            if (QString::fromLatin1(c.name) == u"ticket_scan"_s)
                save(&screen.main.window, shown, QStringLiteral("ticket_scan_loading_%1").arg(QLatin1String(suffix)));
            state->applyOrder(fetchedOrder(c.leftToPay));
            testenv::processEvents();
            auto* band = dialog->findChild<QLabel*>(u"ticketUnavailable"_s);
            EXPECT_EQ(band ? band->text() : QString(), c.band.isEmpty() ? QString() : i18n(c.band)) << c.name;
            QPushButton* all = nullptr;
            for (auto* b : dialog->findChildren<QPushButton*>(u"ticketRecordAll"_s))
                if (b->isVisible())
                    all = b;
            EXPECT_EQ(all ? all->text() : QString(), c.allKey.isEmpty() ? QString() : i18n(c.allKey)) << c.name;
            auto* bar = dialog->findChild<QPushButton*>(u"ticketAmountBar"_s);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(), c.leftToPay > 0 ? formatCents(c.leftToPay) : i18n(u"order.status.completed"_s));
            if (size == grab::kLarge && QString::fromLatin1(c.name) == u"ticket_scan_exit"_s) {
                EXPECT_NE(dialog->findChild<QLabel*>(u"ticketEstimatedExit"_s), nullptr);
            }
            save(&screen.main.window, shown, QStringLiteral("%1_%2").arg(QLatin1String(c.name), QLatin1String(suffix)));
            if (auto* sheet = qobject_cast<BottomSheet*>(shown))
                sheet->dismiss(0);
            else
                static_cast<QDialog*>(shown)->reject();
            testenv::run(std::move(rendering));
        }
    }
}

TEST(ScanScreens, StockMovementInBothLayouts)
{
    TempStore store;
    // French labels are the longest ("Entrée de stock", "Sortie de stock").
    const kit_test::LanguageApplied french(u"fr"_s);
    for (const auto& [size, model, suffix] :
         {std::tuple{grab::kPhone, "A920", "phone"}, std::tuple{grab::kLarge, "E800", "large"}}) {
        SCOPED_TRACE(suffix);
        Screen screen(size, model);
        QCoro::Task<void> rendering = ProductScanDialogController::render({{"_id", "prd_soda"}, {"name", "Soda"}});
        QWidget* shown = openDialog<QWidget>();
        ASSERT_NE(shown, nullptr);
        QWidget* dialog =
            shown->objectName() == u"productScanDialog"_s ? shown : shown->findChild<QWidget*>(u"productScanDialog"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::qWait(50);
        // Each kind's label is drawn whole: its text fits the tile's text box, wrapped between words.
        for (const char* kind : {"in", "out", "diff"}) {
            auto* tile = dialog->findChild<ChoiceTile*>(u"stockKind_"_s + QLatin1String(kind));
            ASSERT_NE(tile, nullptr) << kind << ": a tile whose text wraps and shrinks";
            EXPECT_TRUE(tile->isVisible()) << kind;
            EXPECT_TRUE(ui::textFits(tile->text(), tile->textFont(), tile->textBox().size()))
                << kind << ": " << tile->text().toStdString() << " in " << tile->width() << " px";
            EXPECT_GE(tile->textFont().pixelSize(), 11) << kind << ": still readable";
        }
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"stockKind_out"_s), Qt::LeftButton);
        for (const char* key : {"key_1", "key_2"})
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
        EXPECT_EQ(dialog->findChild<QLabel*>(u"productScanQuantity"_s)->text(), u"12"_s);
        save(&screen.main.window, shown, QStringLiteral("product_scan_%1").arg(QLatin1String(suffix)));
        if (auto* sheet = qobject_cast<BottomSheet*>(shown))
            sheet->dismiss(0);
        else
            static_cast<QDialog*>(shown)->reject();
        testenv::run(std::move(rendering));
    }
}

TEST(ScanScreens, ScannedCouponVoucherAndCodeEntry)
{
    TempStore store;
    const kit_test::LanguageApplied french(u"fr"_s);
    const QDateTime now = store.clock().now();
    const QString tomorrow = now.addDays(1).toUTC().toString(Qt::ISODate);
    const QString yesterday = now.addDays(-1).toUTC().toString(Qt::ISODate);
    struct Case
    {
        const char* picture;
        bool voucher;
        QJsonObject record;
        QString band;
        QStringList shown;
    };
    const Case cases[] = {
        {"coupon_scan",
         false,
         {{"name", "Étudiant -5 €"},
          {"reference", "STUDENT5"},
          {"amount_off", -500},
          {"times_redeemed", 3},
          {"max_redemptions", 100},
          {"end", tomorrow}},
         {},
         {formatCents(500), u"3 / 100"_s}},
        // The demo's two unusable coupons: each shows the one reason its name gives.
        {"coupon_scan_expired",
         false,
         {{"name", "Promo expirée"},
          {"reference", "OLDPROMO"},
          {"percent_off", 20},
          {"times_redeemed", 4},
          {"max_redemptions", 10},
          {"end", "2024-01-01T00:00:00.000Z"}},
         u"coupon.expired"_s,
         {u"20 %"_s, u"4 / 10"_s}},
        {"coupon_scan_used",
         false,
         {{"name", "Promo épuisée -15 %"},
          {"reference", "USEDPROMO"},
          {"percent_off", 15},
          {"times_redeemed", 10},
          {"max_redemptions", 10},
          {"end", tomorrow}},
         u"coupon.already_used"_s,
         {u"15 %"_s, u"10 / 10"_s}},
        {"coupon_scan_no_end",
         false,
         {{"name", "Sans fin"}, {"reference", "X"}, {"times_redeemed", 0}},
         {},
         {u"-"_s, u"0 / "_s, i18n(u"coupon.incl_tx"_s)}},
        {"voucher_scan",
         true,
         {{"reference", "GV-SCAN-SENT"},
          {"amount_charged", -5000},
          {"times_redeemed", 7},
          {"max_redemptions", 0},
          {"end", tomorrow},
          {"room_players", 4},
          {"sent_on", "2026-07-01T10:00:00Z"}},
         {},
         {formatCents(5000), u"7 / 0"_s, u"4"_s, i18n(u"voucher.sent_on"_s)}},
        {"voucher_scan_used",
         true,
         {{"reference", "GV-DEMO-USED"}, {"amount_charged", 3000}, {"times_redeemed", 1}, {"end", yesterday}},
         u"voucher.already_used"_s,
         {u"1 / "_s, u"0"_s, i18n(u"voucher.not_sent"_s)}},
    };
    for (const auto& [size, model, suffix] :
         {std::tuple{grab::kPhone, "A920", "phone"}, std::tuple{grab::kLarge, "E800", "large"}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(suffix);
            Screen screen(size, model);
            QCoro::Task<void> opened =
                c.voucher ? DialogVoucherScan::present(c.record) : DialogCouponScan::present(c.record);
            auto* dialog = openDialog<SuperDialog>(c.voucher ? u"voucherScanDialog"_s : u"couponScanDialog"_s);
            ASSERT_NE(dialog, nullptr) << c.picture;
            QStringList texts;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                texts << label->text();
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
            for (const QString& text : c.shown)
                EXPECT_TRUE(texts.contains(text))
                    << c.picture << " " << text.toStdString() << " in " << texts.join('|').toStdString();
            auto* band = dialog->findChild<QLabel*>(c.voucher ? u"voucherUnavailable"_s : u"couponUnavailable"_s);
            EXPECT_EQ(band ? band->text() : QString(), c.band.isEmpty() ? QString() : i18n(c.band)) << c.picture;
            EXPECT_EQ(dialog->validateButton(), nullptr) << "no order screen here";
            save(&screen.main.window, dialog,
                 QStringLiteral("%1_%2").arg(QLatin1String(c.picture), QLatin1String(suffix)));
            dialog->reject();
            testenv::run(std::move(opened));
        }
    }
    for (const auto& [size, model, suffix] :
         {std::tuple{grab::kPhone, "A920", "phone"}, std::tuple{grab::kLarge, "E800", "large"}}) {
        Screen screen(size, model);
        QCoro::Task<std::optional<QString>> asked = DialogCouponFree::ask();
        auto* dialog = openDialog<DialogCouponFree>(u"dialogCouponFree"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->field(), u" welcome10 "_s);
        save(&screen.main.window, dialog, QStringLiteral("coupon_code_entry_%1").arg(QLatin1String(suffix)));
        dialog->validateButton()->click();
        EXPECT_EQ(testenv::run(std::move(asked)), std::optional<QString>(u" welcome10 "_s)) << "as typed";
    }
}
