// Scanned coupons and gift vouchers and the typed coupon code against the demo back-end, in both
// layouts: applied from their dialog where an order screen (the phone's own on a phone) puts them on the
// order, not offered where nothing would; used and expired ones shown with their reason; the catalogue's
// code entry (the phone's catalogue sheet on a phone) posts the code as typed.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/scan/scan_dispatcher.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/catalogue_taps.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/common/super_dialog.h"
#include "ui/coupons/scan_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

class ScanOffersE2eTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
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
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
        ASSERT_TRUE(testenv::run(addLines(QJsonArray{QJsonObject{{"product", "prd_pizza"}}})));
        clearJournal();
    }

    bool phone() const { return QString::fromLatin1(GetParam()) == u"A920"; }
    // The order screen of this layout: the phone's shows the order alone.
    OrderScreenModel::Kind orderScreen() const
    {
        return phone() ? OrderScreenModel::Kind::Phone : OrderScreenModel::Kind::Order;
    }

    // The scanned record's dialog, opened on `route`.
    SuperDialog* open(const QString& route, const QString& code, const QString& name)
    {
        ui.current = route;
        scanning = scanParseResult(code);
        return openDialog<SuperDialog>(name);
    }
    void finish()
    {
        if (scanning)
            testenv::run(std::move(*scanning));
        scanning.reset();
    }
    // Whether the order, as the server keeps it, has a line whose `path` is `reference`.
    bool orderHas(const char16_t* path, const QString& reference)
    {
        for (const QJsonValue& order : backend().getJson(u"/__test/state"_s)["orders"]["orders"].toArray()) {
            if (order["_id"].toString() != orderId)
                continue;
            for (const QJsonValue& line : order["lines"].toArray())
                if (getIn(line, path) == QJsonValue(reference))
                    return true;
        }
        return false;
    }

    // Taps the catalogue's code tile: through the large catalogue's dispatch, or on a phone in the coupon
    // grid of the add-line page's catalogue sheet. `added` counts the large dispatch's additions.
    void tapCodeTile(int* added)
    {
        if (!phone()) {
            runCatalogueTap(&window, GridTap::CouponCode, {}, {.onAdded = [added] {
                if (added)
                    ++*added;
            }});
            return;
        }
        addLinePage = std::make_unique<OrderAddLinePage>();
        addLinePage->resize(480, 854);
        addLinePage->show();
        auto* browser = qobject_cast<ProductsBrowserView*>(addLinePage->content()->catalogueArea());
        ASSERT_NE(browser, nullptr);
        for (const char* tile : {"coupons", "free"}) {
            const int index = browser->grid()->indexOf(QString::fromLatin1(tile));
            ASSERT_GE(index, 0) << tile;
            browser->grid()->tapTile(index);
            testenv::processEvents();
        }
    }

    QMainWindow window;
    RecordingUiServices ui;
    QString orderId;
    std::unique_ptr<OrderAddLinePage> addLinePage;
    std::optional<QCoro::Task<void>> scanning;
};

} // namespace

TEST_P(ScanOffersE2eTest, ACouponAndAVoucherGoOnTheOrderFromTheOrderScreen)
{
    OrderScreenModel screen(orderScreen());
    struct Case
    {
        QString code, dialog, reference;
        const char16_t* linePath;
    };
    const Case cases[] = {
        {u"coupon:WELCOME10"_s, u"couponScanDialog"_s, u"WELCOME10"_s, u"coupon.reference"},
        {u"voucher:GV-DEMO-5000"_s, u"voucherScanDialog"_s, u"GV-DEMO-5000"_s, u"gift_voucher.reference"},
    };
    for (const Case& c : cases) {
        clearJournal();
        SuperDialog* dialog = open(routes::order, c.code, c.dialog);
        ASSERT_NE(dialog, nullptr) << c.code.toStdString();
        ASSERT_NE(dialog->validateButton(), nullptr) << c.code.toStdString();
        dialog->validateButton()->click();
        finish();
        ASSERT_TRUE(
            testenv::waitFor([&] { return !requests(api("/orders/" + orderId + "/voucher"), "POST").isEmpty(); }));
        EXPECT_EQ(requests(api("/orders/" + orderId + "/voucher"), "POST").at(0)["body"],
                  QJsonObject({{"voucher", c.reference}}));
        EXPECT_TRUE(testenv::waitFor([&] { return orderHas(c.linePath, c.reference); })) << c.code.toStdString();
    }
    // The voucher's own texts: the number, its value, never sent.
    SuperDialog* dialog = open(routes::order, u"voucher:GV-SCAN-SENT"_s, u"voucherScanDialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"voucherUsage"_s)->text(), u"1 / 2"_s);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"voucherPlayers"_s)->text(), u"4"_s);
    EXPECT_NE(dialog->findChild<QLabel*>(u"voucherSentOn"_s), nullptr);
    dialog->reject();
    finish();
}

TEST_P(ScanOffersE2eTest, ApplyIsOfferedOnlyWhereAScreenAppliesIt)
{
    struct Case
    {
        QString route;
        bool screen;
        bool offered;
    };
    const Case cases[] = {
        {routes::order, true, true},
        {routes::orders, false, false},
        {routes::orderPayments, false, false},
        // The phone shows its order screen there; the large new-order screen hears no scanned voucher.
        {routes::orderCreate, phone(), phone()},
        {routes::dashboard, false, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OrderScreenModel> screen;
        if (c.screen)
            screen = std::make_unique<OrderScreenModel>(orderScreen());
        for (const auto& [code, name] : {std::pair{u"coupon:WELCOME10"_s, u"couponScanDialog"_s},
                                         std::pair{u"voucher:GV-DEMO-5000"_s, u"voucherScanDialog"_s}}) {
            SuperDialog* dialog = open(c.route, code, name);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->validateButton() != nullptr, c.offered)
                << c.route.toStdString() << " " << code.toStdString();
            dialog->reject();
            finish();
        }
    }
    EXPECT_TRUE(requests(api("/orders/" + orderId + "/voucher")).isEmpty());
}

TEST_P(ScanOffersE2eTest, UsedAndExpiredRecordsShowTheirReasonAndNoApply)
{
    OrderScreenModel screen(orderScreen());
    // A coupon's title is its name: the demo's unusable coupons have one reason each, the one their
    // name gives, so the title and the red band never disagree.
    const struct
    {
        QString code, dialog, band, key, title;
    } cases[] = {
        {u"voucher:GV-DEMO-USED"_s, u"voucherScanDialog"_s, u"voucherUnavailable"_s, u"voucher.already_used"_s, {}},
        {u"voucher:GV-DEMO-OLD"_s, u"voucherScanDialog"_s, u"voucherUnavailable"_s, u"voucher.expired"_s, {}},
        {u"voucher:GV-SCAN-LAPSED"_s, u"voucherScanDialog"_s, u"voucherUnavailable"_s, u"voucher.expired"_s, {}},
        {u"coupon:OLDPROMO"_s, u"couponScanDialog"_s, u"couponUnavailable"_s, u"coupon.expired"_s, u"Promo expirée"_s},
        {u"coupon:USEDPROMO"_s, u"couponScanDialog"_s, u"couponUnavailable"_s, u"coupon.already_used"_s,
         u"Promo épuisée -15 %"_s},
        {u"coupon:LAPSED5"_s, u"couponScanDialog"_s, u"couponUnavailable"_s, u"coupon.expired"_s, {}},
    };
    for (const auto& c : cases) {
        SuperDialog* dialog = open(routes::order, c.code, c.dialog);
        ASSERT_NE(dialog, nullptr) << c.code.toStdString();
        auto* band = dialog->findChild<QLabel*>(c.band);
        ASSERT_NE(band, nullptr) << c.code.toStdString();
        EXPECT_EQ(band->text(), i18n(c.key)) << c.code.toStdString();
        if (!c.title.isEmpty()) {
            QStringList texts;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                texts.append(label->text());
            EXPECT_TRUE(texts.contains(c.title)) << c.code.toStdString() << ": " << texts.join(u" | "_s).toStdString();
        }
        EXPECT_EQ(dialog->validateButton(), nullptr) << c.code.toStdString();
        dialog->reject();
        finish();
    }
}

TEST_P(ScanOffersE2eTest, TheCataloguesCodeEntryPostsTheCodeAsTyped)
{
    struct Case
    {
        QString typed;
        bool success;
    };
    const Case cases[] = {{u"STUDENT5"_s, true}, {QString(), false}, {u" NOPE "_s, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        clearJournal();
        ui.banners.clear();
        ui.routes.clear();
        int added = 0;
        tapCodeTile(&added);
        auto* dialog = openDialog<SuperDialog>(u"dialogCouponFree"_s);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(u"couponCodeField"_s), c.typed);
        dialog->validateButton()->click();
        // The phone's sheet goes back to the order after its banner, whatever the answer.
        ASSERT_TRUE(
            testenv::waitFor([&] { return phone() ? !ui.routes.isEmpty() : added > 0 || !ui.banners.isEmpty(); }));
        testenv::processEvents();
        const QJsonArray sent = requests(api("/orders/" + orderId + "/voucher"), "POST");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.at(0)["body"], QJsonObject({{"voucher", c.typed}}));
        if (phone()) {
            EXPECT_EQ(ui.routes, QStringList{routes::order});
            ASSERT_EQ(ui.banners.size(), 1) << "one banner, green or red";
            EXPECT_EQ(ui.banners[0].color, c.success ? banner_colors::green : banner_colors::red);
            if (c.success) {
                EXPECT_EQ(ui.banners[0].text, i18n(u"discount.added"_s));
            }
        } else {
            EXPECT_EQ(added, c.success ? 1 : 0);
            EXPECT_EQ(ui.banners.size(), c.success ? 0 : 1) << "one red banner for a refusal";
        }
        if (!c.success) {
            EXPECT_TRUE(ui.banners[0].text.startsWith(i18n(u"general.error_occurred"_s)));
            EXPECT_EQ(ui.banners[0].color, banner_colors::red);
        }
        if (c.success) {
            EXPECT_TRUE(orderHas(u"coupon.reference", u"STUDENT5"_s));
        }
    }
    // Closing the entry posts nothing.
    clearJournal();
    ui.routes.clear();
    tapCodeTile(nullptr);
    auto* dialog = openDialog<SuperDialog>(u"dialogCouponFree"_s);
    ASSERT_NE(dialog, nullptr);
    dialog->closeButton()->click();
    testenv::processEvents();
    EXPECT_TRUE(requests(api("/orders/" + orderId + "/voucher")).isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty()) << "nothing went to the server: the sheet stays";
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScanOffersE2eTest, ::testing::Values("A920", "E800"));
