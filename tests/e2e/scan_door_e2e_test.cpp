// Scans at the door and the stock against the demo back-end, in both layouts: a scanned ticket read,
// recorded in or out (alone or with its whole order) and its order opened; a product's stock movement.
// What the server received is read from its journal, what it keeps from its state.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/flows/ticket.h"
#include "domain/scan/scan_dispatcher.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/super_dialog.h"
#include "ui/coupons/scan_dialogs.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The open dialog named `name`, or the content of that name of an open sheet.
QWidget* openScan(const QString& name)
{
    for (QWidget* open : testenv::openDialogs()) {
        if (open->objectName() == name)
            return open;
        if (auto* inner = open->findChild<QWidget*>(name))
            return inner;
    }
    return nullptr;
}

QWidget* waitScan(const QString& name)
{
    QWidget* found = nullptr;
    testenv::waitFor([&] { return (found = openScan(name)) != nullptr; }, 5000);
    return found;
}

QPushButton* shownButton(QWidget* dialog, const QString& name)
{
    for (auto* b : dialog->findChildren<QPushButton*>(name))
        if (b->isVisible())
            return b;
    return nullptr;
}

class ScanDoorE2eTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        registerScanDialogs();
        window.resize(phone() ? QSize(480, 854) : QSize(1280, 800));
        window.show();
        ui.current = routes::dashboard;
        clearJournal();
    }

    bool phone() const { return QString::fromLatin1(GetParam()) == u"A920"; }

    QJsonObject ticket(const QString& reference)
    {
        for (const QJsonValue& t : backend().getJson(u"/__test/state"_s)["orders"]["tickets"].toArray())
            if (t["reference"].toString() == reference)
                return t.toObject();
        ADD_FAILURE() << "no ticket " << reference.toStdString();
        return {};
    }

    // The scanned ticket's dialog once its order has loaded.
    QWidget* openTicket(const QString& reference)
    {
        scanning = scanParseResult(u"ticket:"_s + reference);
        QWidget* dialog = waitScan(u"ticketScanDialog"_s);
        if (!dialog)
            return nullptr;
        testenv::waitFor([&] {
            auto* card = dialog->findChild<QWidget*>(u"ticketOrderCard"_s);
            return card && card->isVisible();
        });
        // The sheet has slid in: taps land where its buttons are.
        QTest::qWait(BottomSheet::kAnimationMs + 50);
        return dialog;
    }

    void finish()
    {
        if (scanning)
            testenv::run(std::move(*scanning));
        scanning.reset();
    }

    QMainWindow window;
    RecordingUiServices ui;
    std::optional<QCoro::Task<void>> scanning;
};

} // namespace

TEST_P(ScanDoorE2eTest, APaidBookingGoesInWithOneTap)
{
    const QJsonObject paid = ticket(u"TK-PAID-1"_s);
    QWidget* dialog = openTicket(u"TK-PAID-1"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"ticketUnavailable"_s), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"ticketUsage"_s)->text(), u"0 / 1"_s);
    QPushButton* one = shownButton(dialog, u"ticketRecordOne"_s);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text(), i18n(u"ticket.validate_one"_s));
    EXPECT_EQ(shownButton(dialog, u"ticketRecordAll"_s), nullptr) << "multiple validation is off";
    QTest::mouseClick(one, Qt::LeftButton);
    finish();
    EXPECT_FALSE(openScan(u"ticketScanDialog"_s)) << "closed before the request";
    const QJsonArray sent = requests(api("/tickets/" + paid["_id"].toString() + "/redeemed"), "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"], QJsonObject());
    EXPECT_EQ(ticket(u"TK-PAID-1"_s)["times_redeemed"].toInt(), 1);
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n(u"ticket.validated"_s));
    // The order was read for display only: the current order is untouched.
    EXPECT_TRUE(orderBox().get(u"id"_s).toString().isEmpty());
}

TEST_P(ScanDoorE2eTest, AnUnpaidOrdersTicketShowsWhyAndOffersNothing)
{
    QWidget* dialog = openTicket(u"TK-UNPAID-1"_s);
    ASSERT_NE(dialog, nullptr);
    auto* band = dialog->findChild<QLabel*>(u"ticketUnavailable"_s);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->text(), i18n(u"order.warning_not_paid"_s));
    EXPECT_EQ(shownButton(dialog, u"ticketRecordOne"_s), nullptr);
    EXPECT_EQ(shownButton(dialog, u"ticketRecordAll"_s), nullptr);
    if (auto* large = qobject_cast<SuperDialog*>(dialog)) {
        EXPECT_EQ(large->validateButton(), nullptr);
        large->closeButton()->click();
    } else {
        shownButton(dialog->parentWidget(), u"sheetClose"_s)->click();
    }
    finish();
    for (const QString& p : paths(journal()))
        EXPECT_FALSE(p.contains(u"/redeemed"_s) || p.contains(u"/exited"_s)) << p.toStdString();
}

TEST_P(ScanDoorE2eTest, ATimedTicketInsideLongEnoughTakesOutOnlyTheTicketsInside)
{
    configBox().put("posMultipleTicketsValidationEnabled", true);
    const QString first = ticket(u"TK-TIMED-1"_s)["_id"].toString();
    const QString second = ticket(u"TK-TIMED-2"_s)["_id"].toString();
    for (const QString& id : {first, second})
        ASSERT_TRUE(testenv::run(redeemTicket(id)));
    store.clock().advance(46min);
    clearJournal();

    QWidget* dialog = openTicket(u"TK-TIMED-1"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->findChild<QLabel*>(u"ticketEntryLine"_s), nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"ticketUnavailable"_s)->text(), i18n(u"ticket.already_used"_s));
    QPushButton* all = shownButton(dialog, u"ticketRecordAll"_s);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), i18n(u"ticket.close_many"_s));
    EXPECT_EQ(shownButton(dialog, u"ticketRecordOne"_s)->text(), i18n(u"ticket.close_one"_s));
    QTest::mouseClick(all, Qt::LeftButton);
    finish();
    const QJsonArray sent = requests(api("/tickets/exited"), "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"], QJsonObject({{"ticketIds", QJsonArray{first, second}}}));
    EXPECT_EQ(ui.banners.last().text, i18n(u"ticket.all_closed"_s));
}

TEST_P(ScanDoorE2eTest, ATimedTicketBeforeItsMinimumStayIsNotOfferedTheExit)
{
    const QString first = ticket(u"TK-TIMED-3"_s)["_id"].toString();
    ASSERT_TRUE(testenv::run(redeemTicket(first)));
    store.clock().advance(40min);
    QWidget* dialog = openTicket(u"TK-TIMED-3"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(shownButton(dialog, u"ticketRecordOne"_s), nullptr) << "used up, and 45 minutes not passed";
    if (auto* large = qobject_cast<SuperDialog*>(dialog))
        large->reject();
    else
        shownButton(dialog->parentWidget(), u"sheetClose"_s)->click();
    finish();
}

TEST_P(ScanDoorE2eTest, TheCardMakesTheOrderCurrentAndOpensItTheBarOpensItsPayment)
{
    const QString orderId = ticket(u"TK-PAID-1"_s)["order"].toString();
    for (const bool card : {true, false}) {
        ui.current = routes::dashboard;
        QWidget* dialog = openTicket(u"TK-PAID-1"_s);
        ASSERT_NE(dialog, nullptr);
        auto* target = dialog->findChild<QAbstractButton*>(card ? u"ticketOrderCard"_s : u"ticketAmountBar"_s);
        ASSERT_NE(target, nullptr);
        if (!card) {
            EXPECT_EQ(target->text(), i18n(u"order.status.completed"_s));
        }
        // A tap in the phone's touch-scrolled column reaches the card as its click.
        target->click();
        finish();
        EXPECT_EQ(ui.routes.last(), card ? routes::order : routes::orderPayments);
        EXPECT_EQ(orderBox().get(u"id"_s).toString(), orderId);
    }
    EXPECT_FALSE(requests(api("/pos/orders/" + orderId + "/fetch"), "GET").isEmpty());
}

TEST_P(ScanDoorE2eTest, RecordingWaitsForTheOrdersTicketsAndAFailedFetchLeavesASheetThatCloses)
{
    const QJsonObject paid = ticket(u"TK-PAID-2"_s);
    failNext("GET", api("/pos/orders/" + paid["order"].toString() + "/fetch"));
    scanning = scanParseResult(u"ticket:TK-PAID-2"_s);
    QWidget* dialog = waitScan(u"ticketScanDialog"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !requests(api("/pos/orders/" + paid["order"].toString() + "/fetch")).isEmpty(); }));
    testenv::processEvents();
    EXPECT_EQ(dialog->findChild<QWidget*>(u"ticketOrderCard"_s), nullptr) << "the order never came";
    if (auto* large = qobject_cast<SuperDialog*>(dialog)) {
        ASSERT_NE(large->validateButton(), nullptr);
        EXPECT_FALSE(large->validateButton()->isEnabled()) << "no recording before the order's tickets";
        large->closeButton()->click();
    } else {
        EXPECT_EQ(shownButton(dialog, u"ticketRecordOne"_s), nullptr);
        EXPECT_TRUE(dialog->findChild<QLabel*>(u"ticketScanTitle"_s)->isVisible());
        QPushButton* close = shownButton(dialog->parentWidget(), u"sheetClose"_s);
        ASSERT_NE(close, nullptr) << "the cross shows while the order is missing";
        close->click();
    }
    finish();
    EXPECT_TRUE(testenv::waitFor([] { return testenv::openDialogs().isEmpty(); }));
    EXPECT_TRUE(requests(api("/tickets/" + paid["_id"].toString() + "/redeemed")).isEmpty());
}

TEST_P(ScanDoorE2eTest, AScannedProductRecordsItsStockMovement)
{
    scanning = scanParseResult(u"3760000000005"_s);
    QWidget* dialog = waitScan(u"productScanDialog"_s);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"stockKind_out"_s), Qt::LeftButton);
    for (const char* key : {"key_1", "key_2"})
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(key)), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QPlainTextEdit*>(u"productScanComment"_s), u"Casse"_s);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"productScanQuantity"_s)->text(), u"12"_s);
    if (auto* large = qobject_cast<SuperDialog*>(dialog))
        large->validateButton()->click();
    else
        dialog->findChild<QPushButton*>(u"productScanValidate"_s)->click();
    finish();
    const QJsonArray sent = requests(api("/pos/products/prd_soda/stock-movements"), "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["body"], QJsonObject({{"type", "out"}, {"quantity", 12}, {"description", "Casse"}}));
    EXPECT_EQ(ui.banners.last().text, i18n(u"stock.movement_added"_s));
    for (const QJsonValue& p : backend().getJson(u"/__test/state"_s)["data"]["products"].toArray())
        if (p["_id"] == QJsonValue("prd_soda")) {
            EXPECT_EQ(p["stock"].toInt(), 12);
        }

    // A product without stock management: the server's refusal in a red banner.
    scanning = scanParseResult(u"3760000000001"_s);
    dialog = waitScan(u"productScanDialog"_s);
    ASSERT_NE(dialog, nullptr);
    if (auto* large = qobject_cast<SuperDialog*>(dialog))
        large->validateButton()->click();
    else
        dialog->findChild<QPushButton*>(u"productScanValidate"_s)->click();
    finish();
    EXPECT_EQ(ui.banners.last().color, banner_colors::red);
    EXPECT_TRUE(ui.banners.last().text.contains(u"gestion de stock"_s)) << ui.banners.last().text.toStdString();
    EXPECT_EQ(requests(api("/pos/products/prd_espresso/stock-movements"), "POST").at(0)["body"],
              QJsonObject({{"type", "in"}, {"quantity", 0}, {"description", ""}}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScanDoorE2eTest, ::testing::Values("A920", "E800"));
