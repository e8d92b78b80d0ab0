// The loyalty-card dialogs against the demo back-end, on the large and the phone layouts: a card
// searched, picked and put on the order; a card created with a typed number; a refused creation that
// keeps the dialog and what was typed; the scanned card on the customer display and back whichever
// way it closes; its removal; and points turned into a coupon, put on the order or, when the order
// refuses it, shown with its reference.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/loyalty/dialog_loyalty_card_search_state.h"
#include "domain/loyalty/loyalty_cards.h"
#include "domain/order/order_requests.h"
#include "domain/scan/scan_dispatcher.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/coupons/scan_dialogs.h"
#include "ui/loyalty/dialog_loyalty_card_search.h"
#include "ui/loyalty/loyalty_card_dialogs.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kEmma = u"250100000001"_s;

class LoyaltyDialogsE2eTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel(QString::fromLatin1(GetParam()));
        ui.current = u"/order"_s;
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
        clearJournal();
    }

    QString orderPath(const QString& tail) const { return api("/orders/" + orderId + tail); }
    static QJsonValue orderCard() { return orderBox().get("order").toObject().value("loyalty_card"); }

    static void type(QWidget* dialog, const char* name, const QString& text)
    {
        auto* field = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    static void click(QWidget* dialog, const char* name)
    {
        auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // The create form filled with a holder, the switch on with `number` when one is given.
    void fillCreate(DialogLoyaltyCardSearch* dialog, const QString& number, const QString& email)
    {
        click(dialog, "loyaltyChoiceCreate");
        if (!number.isNull()) {
            dialog->findChild<QCheckBox*>(u"loyaltyExistingCardSwitch"_s)->setChecked(true);
            type(dialog, "loyaltyFieldReference", number);
        }
        type(dialog, "loyaltyFieldFamilyName", u"Noir"_s);
        type(dialog, "loyaltyFieldGivenName", u"Lou"_s);
        type(dialog, "loyaltyFieldEmail", email);
        type(dialog, "loyaltyFieldBirthday", u"17051990"_s);
        type(dialog, "loyaltyFieldLocality", u"Lyon"_s);
    }

    RecordingUiServices ui;
    QString orderId;
};

} // namespace

TEST_P(LoyaltyDialogsE2eTest, SearchPickAndApplyPutsTheCardAndItsHolderOnTheOrder)
{
    auto task = LoyaltyCardSearchDialogController::render();
    QPointer<DialogLoyaltyCardSearch> dialog = openDialog<DialogLoyaltyCardSearch>(u"loyaltyCardSearchDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->validateButton()->isVisible()) << "no validate on the choice screen";
    click(dialog, "loyaltyChoiceSearch");
    // Validating without a card does nothing and keeps the dialog.
    dialog->validateButton()->click();
    EXPECT_TRUE(dialog->isVisible());

    type(dialog, "loyaltySearchInput", u"emma"_s);
    EXPECT_TRUE(requests(api("/loyalty-cards/search/json")).isEmpty()) << "the search waits for the last key";
    store.clock().advance(1s);
    auto* list = dialog->findChild<QListView*>(u"loyaltySearchResults"_s);
    ASSERT_TRUE(testenv::waitFor([&] { return list->model()->rowCount() > 0; }));
    ASSERT_EQ(requests(api("/loyalty-cards/search/json")).size(), 1) << "one search for the whole word";
    // Emma Roux's complete card; the incomplete card of the same first name is left out.
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(),
              u"Emma Roux / emma.roux@example.invalid / +33 6 00 00 00 11 / 12 rue des Lilas 69003 Lyon"_s);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    EXPECT_EQ(dialog->state()->selectedLoyaltyCard(), kEmma);
    EXPECT_EQ(list->model()->rowCount(), 0) << "picking empties the list";

    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    const QJsonArray attached = requests(orderPath("/loyalty-card"));
    ASSERT_EQ(attached.size(), 1);
    EXPECT_EQ(attached[0]["body"].toObject(), (QJsonObject{{"uuid", kEmma}}));
    EXPECT_EQ(requests(api("/pos/orders/" + orderId + "/update-customer-pos")).size(), 1);
    EXPECT_EQ(getInString(orderCard(), u"uuid"), kEmma);
    EXPECT_EQ(getInString(orderBox().get("order"), u"customer.user.email"), u"emma.roux@example.invalid");
}

TEST_P(LoyaltyDialogsE2eTest, CreateWithATypedNumberAssignsItAndAttachesTheCard)
{
    auto task = LoyaltyCardSearchDialogController::render();
    QPointer<DialogLoyaltyCardSearch> dialog = openDialog<DialogLoyaltyCardSearch>(u"loyaltyCardSearchDialog"_s);
    ASSERT_TRUE(dialog);
    fillCreate(dialog, u"123 456"_s, u"lou@example.invalid"_s);
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    ASSERT_TRUE(requests(api("/loyalty-cards/add")).isEmpty());
    const QJsonArray assigned = requests(api("/loyalty-cards/assign"));
    ASSERT_EQ(assigned.size(), 1);
    const QJsonObject body = assigned[0]["body"].toObject();
    EXPECT_EQ(body["uuid"].toString(), u"123456");
    EXPECT_EQ(body["birthday"].toString(), u"1990-05-17 00:00:00.000");
    EXPECT_EQ(body["address.locality"].toString(), u"Lyon");
    EXPECT_EQ(requests(orderPath("/loyalty-card")).at(0)["body"]["uuid"].toString(), u"123456");
    EXPECT_EQ(getInString(orderCard(), u"uuid"), u"123456");
}

TEST_P(LoyaltyDialogsE2eTest, ARefusedCreationKeepsTheDialogItsFieldsAndGivesTheButtonsBack)
{
    auto task = LoyaltyCardSearchDialogController::render();
    QPointer<DialogLoyaltyCardSearch> dialog = openDialog<DialogLoyaltyCardSearch>(u"loyaltyCardSearchDialog"_s);
    ASSERT_TRUE(dialog);
    // A missing given name: a warning, nothing sent.
    click(dialog, "loyaltyChoiceCreate");
    type(dialog, "loyaltyFieldFamilyName", u"Noir"_s);
    dialog->validateButton()->click();
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n(u"loyalty.fields_warning"_s));
    EXPECT_EQ(ui.banners[0].color, banner_colors::redAccent);
    EXPECT_TRUE(requests(api("/loyalty-cards/add")).isEmpty());

    // Hugo Petit's number, asked for another holder: the server refuses.
    dialog->findChild<QLineEdit*>(u"loyaltyFieldFamilyName"_s)->clear();
    fillCreate(dialog, u"123 456 789"_s, u"lou@example.invalid"_s);
    dialog->validateButton()->click();
    ASSERT_TRUE(
        testenv::waitFor([&] { return requests(api("/loyalty-cards/assign")).size() == 1 && ui.banners.size() == 2; }));
    testenv::processEvents();
    EXPECT_FALSE(task.isReady());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(ui.banners[1].text.contains(u"autre titulaire"_s)) << ui.banners[1].text.toStdString();
    EXPECT_EQ(ui.banners[1].color, banner_colors::red);
    EXPECT_TRUE(dialog->validateButton()->isEnabled());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"loyaltyFieldEmail"_s)->text(), u"lou@example.invalid");
    EXPECT_EQ(dialog->findChild<QLineEdit*>(u"loyaltyFieldReference"_s)->text(), u"123 456 789");
    EXPECT_TRUE(requests(orderPath("/loyalty-card")).isEmpty());

    // Corrected, the same dialog goes through.
    auto* number = dialog->findChild<QLineEdit*>(u"loyaltyFieldReference"_s);
    number->clear();
    type(dialog, "loyaltyFieldReference", u"555 666"_s);
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    EXPECT_EQ(getInString(orderCard(), u"uuid"), u"555666");
}

TEST_P(LoyaltyDialogsE2eTest, TheFormsScanFillsTheNumberAndTheScanTileOpensTheScannedCard)
{
    // A terminal of its own (not a virtual device): the rear camera reads the code.
    configBox().put("SN", "E800SCANTEST1");
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    auto task = LoyaltyCardSearchDialogController::render();
    QPointer<DialogLoyaltyCardSearch> dialog = openDialog<DialogLoyaltyCardSearch>(u"loyaltyCardSearchDialog"_s);
    ASSERT_TRUE(dialog);
    click(dialog, "loyaltyChoiceCreate");
    dialog->findChild<QCheckBox*>(u"loyaltyExistingCardSwitch"_s)->setChecked(true);
    auto* number = dialog->findChild<QLineEdit*>(u"loyaltyFieldReference"_s);
    const std::pair<QString, QString> scans[] = {
        {u"loyalty:123456789"_s, u"123456789"_s},
        {u"https://example.invalid/loyalty/987654"_s, u"987654"_s},
        // A bare number is a product's barcode to the dispatcher: the field empties.
        {u"3760000000032"_s, QString()},
    };
    number->setText(u"000"_s);
    for (const auto& [code, expected] : scans) {
        simulator.setScanAnswer(code);
        click(dialog, "loyaltyScanNumber");
        ASSERT_TRUE(testenv::waitFor([&] { return number->text() == expected; }))
            << code.toStdString() << " -> " << number->text().toStdString();
        EXPECT_EQ(dialog->state()->value(DialogLoyaltyCardSearchState::Reference), expected);
        number->setText(u"000"_s);
    }
    dialog->reject();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));

    // The scan tile closes the dialog, then the scanned card opens through the scan dispatcher.
    registerScanDialogs();
    installScanDispatcher();
    simulator.setScanAnswer(u"loyalty:lc_emma"_s);
    auto again = LoyaltyCardSearchDialogController::render();
    QPointer<DialogLoyaltyCardSearch> choice = openDialog<DialogLoyaltyCardSearch>(u"loyaltyCardSearchDialog"_s);
    ASSERT_TRUE(choice);
    click(choice, "loyaltyChoiceScan");
    QPointer<DialogLoyaltyCardScan> scanned = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
    ASSERT_TRUE(scanned);
    EXPECT_TRUE(!choice || !choice->isVisible());
    EXPECT_NE(scanned->validateButton(), nullptr) << "a scanned card can be applied";
    // Titled by the card's number in groups of three, not by an identifier of the server's.
    auto* title = scanned->findChild<QLabel*>(u"loyaltyCardTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text().trimmed(), u"250 100 000 001"_s);
    scanned->reject();
    ASSERT_TRUE(testenv::waitFor([&] { return again.isReady(); }));
    simulator.uninstall();
}

TEST_P(LoyaltyDialogsE2eTest, ScannedCardIsCastThenTheDisplayComesBackWhicheverWayItCloses)
{
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    configBox().put("second_display_choice", "carousel_screen");
    const QJsonObject card{{"uuid", kEmma}, {"full_name", "Emma Roux"}, {"points", 120}};
    for (const bool byTapOutside : {true, false}) {
        simulator.clearCalls();
        auto task = LoyaltyCardScanDialogController::render(card, QJsonObject{{"can_add", true}});
        QPointer<DialogLoyaltyCardScan> dialog = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(testenv::waitFor([&] { return !simulator.calls("display_manager").isEmpty(); }));
        EXPECT_EQ(simulator.calls("display_manager").at(0).method, u"loyalty_card");
        if (byTapOutside)
            dialog->reject();
        else
            dialog->closeButton()->click();
        ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
        testenv::waitFor([&] { return simulator.calls("display_manager").size() >= 2; }, 1000);
        const QList<TerminalSimulator::Call> calls = simulator.calls("display_manager");
        ASSERT_EQ(calls.size(), 2) << byTapOutside;
        EXPECT_EQ(calls.at(1).method, u"carousel_screen") << byTapOutside;
    }
    EXPECT_TRUE(requests(orderPath("/loyalty-card")).isEmpty());
    simulator.uninstall();
}

TEST_P(LoyaltyDialogsE2eTest, AScannedLoyaltyCodeOpensTheCardToApplyOnTheOrderScreen)
{
    registerScanDialogs();
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    auto task = scanParseResult(u"loyalty:lc_hugo"_s);
    QPointer<DialogLoyaltyCardScan> dialog = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"loyaltyCardTitle"_s)->text(), u"123 456 789 "_s);
    EXPECT_EQ(dialog->findChild<QPushButton*>(u"loyaltyRemoveButton"_s), nullptr);
    ASSERT_NE(dialog->validateButton(), nullptr);
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    testenv::waitFor([&] { return simulator.calls("display_manager").size() >= 2; }, 1000);
    const QList<TerminalSimulator::Call> calls = simulator.calls("display_manager");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0).method, u"loyalty_card");
    EXPECT_EQ(calls.at(1).method, u"first_screen");
    EXPECT_EQ(requests(orderPath("/loyalty-card")).at(0)["body"]["uuid"].toString(), u"123456789");
    simulator.uninstall();
}

TEST_P(LoyaltyDialogsE2eTest, RemovePostsANullUuidAndTakesTheCardOff)
{
    ASSERT_TRUE(
        testenv::run(baseApi().post(u"/orders/"_s + orderId + u"/loyalty-card"_s, QJsonObject{{"uuid", kEmma}})));
    int told = 0;
    const Subscription sub = eventBus().subscribe<LoyaltyCardUpdate>([&told](const LoyaltyCardUpdate&) { ++told; });
    const QJsonObject card{{"uuid", kEmma}, {"points", 120}};
    auto task = LoyaltyCardScanDialogController::render(card, QJsonObject{{"can_add", false}, {"can_remove", true}});
    QPointer<DialogLoyaltyCardScan> dialog = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->validateButton(), nullptr) << "no apply from the order screen";
    EXPECT_EQ(dialog->findChild<QPushButton*>(u"loyaltyConvertButton"_s), nullptr) << "no conversion mode set";
    click(dialog, "loyaltyRemoveButton");
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    const QJsonArray removed = requests(orderPath("/loyalty-card/remove"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0]["body"].toObject(), (QJsonObject{{"uuid", QJsonValue::Null}}));
    EXPECT_EQ(told, 1);
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n(u"loyalty.removed"_s));
}

TEST_P(LoyaltyDialogsE2eTest, PointsBecomeACouponOnTheOrderOrOnlyACouponWithTheSwitchOff)
{
    configBox().put("loyaltyCardConversionMode", "total");
    // Emma Roux's 120 points with the switch on, Hugo Petit's 75 with it off.
    for (const auto& [apply, uuid] : {std::pair{true, kEmma}, std::pair{false, u"123456789"_s}}) {
        SCOPED_TRACE(apply ? "switch on" : "switch off");
        clearJournal();
        int told = 0;
        const Subscription sub = eventBus().subscribe<LoyaltyCardUpdate>([&told](const LoyaltyCardUpdate&) { ++told; });
        const QJsonObject card{{"uuid", uuid}, {"points", 120}};
        auto task =
            LoyaltyCardScanDialogController::render(card, QJsonObject{{"can_add", false}, {"can_remove", true}});
        QPointer<DialogLoyaltyCardScan> scan = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
        ASSERT_TRUE(scan);
        click(scan, "loyaltyConvertButton");
        QPointer<DialogLoyaltyCardConvert> convert =
            openDialog<DialogLoyaltyCardConvert>(u"loyaltyCardConvertDialog"_s);
        ASSERT_TRUE(convert);
        EXPECT_TRUE(convert->applyVoucher()) << "on at each opening";
        if (!apply)
            convert->findChild<QCheckBox*>(u"loyaltyApplyCouponSwitch"_s)->setChecked(false);
        convert->validateButton()->click();
        ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
        const QJsonArray coupons = requests(api("/loyalty-cards/" + uuid + "/coupon"));
        ASSERT_EQ(coupons.size(), 1);
        EXPECT_EQ(coupons[0]["body"].toObject(), QJsonObject());
        const QJsonArray vouchers = requests(orderPath("/voucher"));
        EXPECT_EQ(vouchers.size(), apply ? 1 : 0);
        EXPECT_EQ(told, 1);
        ASSERT_FALSE(ui.banners.isEmpty());
        EXPECT_EQ(ui.banners.last().text, i18n(u"loyalty.coupon_created"_s));
        const std::optional<QJsonValue> read = testenv::run(baseApi().get("/loyalty-cards/" + uuid));
        ASSERT_TRUE(read);
        EXPECT_EQ(getInNumber(*read, u"loyaltyCard.points", -1), 0);
        if (apply) {
            const QString reference = vouchers[0]["body"]["voucher"].toString();
            EXPECT_TRUE(reference.startsWith(u"FID")) << reference.toStdString();
            const std::optional<QJsonValue> fetched = testenv::run(baseApi().get("/pos/orders/" + orderId + "/fetch"));
            ASSERT_TRUE(fetched);
            bool onOrder = false;
            for (const QJsonValue& line : getIn(*fetched, u"order.lines").toArray())
                onOrder = onOrder || getInString(line, u"coupon.reference") == reference;
            EXPECT_TRUE(onOrder);
        }
    }
}

TEST_P(LoyaltyDialogsE2eTest, ACouponRefusedByTheOrderIsLoggedAndItsReferenceShown)
{
    int told = 0;
    const Subscription sub = eventBus().subscribe<LoyaltyCardUpdate>([&told](const LoyaltyCardUpdate&) { ++told; });
    failNext(FailRule{.method = u"POST"_s,
                      .path = orderPath("/voucher"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Commande verrouillée"}}});
    auto task = LoyaltyCardConvertDialogController::render(QJsonObject{{"uuid", kEmma}, {"points", 120}});
    QPointer<DialogLoyaltyCardConvert> convert = openDialog<DialogLoyaltyCardConvert>(u"loyaltyCardConvertDialog"_s);
    ASSERT_TRUE(convert);
    convert->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    const QJsonArray vouchers = requests(orderPath("/voucher"));
    ASSERT_EQ(vouchers.size(), 1);
    const QString reference = vouchers[0]["body"]["voucher"].toString();
    ASSERT_FALSE(reference.isEmpty());
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains(reference)) << ui.banners[0].text.toStdString();
    EXPECT_TRUE(ui.banners[0].text.contains(u"Commande verrouillée"_s)) << ui.banners[0].text.toStdString();
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_EQ(told, 0);
    bool logged = false;
    for (const QJsonValue& entry : logBox().values())
        logged = logged || QJsonDocument(entry.toObject()).toJson().contains(reference.toUtf8());
    EXPECT_TRUE(logged) << "the unapplied coupon is in the log";
}

// A conversion whose answer never came (the server made the coupon after the till stopped waiting),
// then points earned again and converted later in the same run: the later conversion is another one,
// under its own request key, and makes its own coupon rather than being answered the first.
TEST_P(LoyaltyDialogsE2eTest, ALaterConversionOfTheSameCardMakesItsOwnCoupon)
{
    const QString path = api("/loyalty-cards/" + kEmma + "/coupon");
    const auto loyaltyCoupons = [this] {
        QStringList ids;
        for (const QJsonValue& c : backend().getJson("/__test/state")["data"]["coupons"].toArray())
            if (c["loyalty_card"] == "lc_emma")
                ids << c["_id"].toString();
        return ids;
    };
    setRequestTimeout(std::chrono::milliseconds(1000));
    latency(std::chrono::milliseconds(1500), path);
    testenv::run(loyalty::convertPoints(QJsonObject{{"uuid", kEmma}, {"points", 120}}, false));
    ASSERT_TRUE(testenv::waitFor([&] { return loyaltyCoupons().size() == 1; }, 10000)) << "made all the same";
    latency(std::chrono::milliseconds(0));
    setRequestTimeout(kDefaultRequestTimeout);

    patch("loyaltyCards", "lc_emma", QJsonObject{{"points", 40}, {"converted_amount", 400}});
    testenv::run(loyalty::convertPoints(QJsonObject{{"uuid", kEmma}, {"points", 40}}, false));
    const QStringList made = loyaltyCoupons();
    ASSERT_EQ(made.size(), 2) << "the later conversion made its own coupon";
    const QJsonArray posts = requests(path, u"POST"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts[1]["headers"]["idempotency-key"], posts[0]["headers"]["idempotency-key"]);
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, i18n(u"loyalty.coupon_created"_s));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LoyaltyDialogsE2eTest, ::testing::Values("E800", "MOBILE"));
