// The planning's alerts on the real widgets: the dialog's tiles and booking cards, and against the
// demo back-end the listing the button asks for, a failed listing, an overtaken answer, and a
// booking card opening its order.
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "ui/alerts/alert_tile.h"
#include "ui/alerts/alerts_button.h"
#include "ui/alerts/dialog_alerts.h"
#include "ui/common/badge.h"
#include "ui/planning/booking_card_painter.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A shown window, as the dialogs find it in the app.
struct Window
{
    explicit Window(QWidget* content = nullptr)
    {
        window.setCentralWidget(content ? content : new QWidget);
        window.resize(1280, 800);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QMainWindow window;
};

DialogAlerts* openAlertsDialog() { return ::openDialog<DialogAlerts>(); }

QStringList cardsOf(const QWidget* dialog)
{
    QStringList names;
    for (const BookingCard* card : dialog->findChildren<BookingCard*>())
        names.append(card->objectName());
    return names;
}

QJsonObject booking(const char* id, const char* room, QJsonObject order)
{
    return QJsonObject{
        {"_id", id},
        {"start", "2026-12-14T17:00:00.000Z"},
        {"end", "2026-12-14T18:00:00.000Z"},
        {"room", QJsonObject{{"_id", room}, {"name", room}, {"color", "#0F766E"}}},
        {"room_players", 4},
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "<i>Alice</i>"}}}}}}},
        {"room_attributes", QJsonArray{}},
        {"order", order}};
}

TEST(AlertsDialog, TilesListTheAlertsAndTheActiveOnesBookings)
{
    TempStore store;
    Window window;
    productsBox().put("list", QJsonArray{QJsonObject{{"_id", "p_burger"},
                                                     {"name", "Burger"},
                                                     {"fa_icon", "fas fa-burger"},
                                                     {"fa_icon_color", "#f97316"}}});
    const QJsonArray bookings{
        booking("b1", "Pirates",
                {{"_id", "o1"}, {"lines", QJsonArray{QJsonObject{{"product", "p_burger"}, {"quantity", 2}}}}}),
        booking("b2", "Banque", {{"_id", "o2"}, {"observations", "Allergie"}, {"lines", QJsonArray{}}}),
    };
    auto* dialog = new DialogAlerts(AlertsButton::generateEventsIcons(bookings), &window.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    const QList<AlertTile*> tiles = dialog->findChildren<AlertTile*>();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->key(), kCommentAlertKey) << "the comments first";
    EXPECT_TRUE(tiles[0]->isActive());
    EXPECT_FALSE(tiles[1]->isActive());
    EXPECT_EQ(tiles[0]->findChild<QLabel*>("alertName")->text(), i18n("general.comments"));
    EXPECT_EQ(tiles[1]->findChild<QLabel*>("alertTotal")->text(), "2");
    EXPECT_EQ(cardsOf(dialog), QStringList{"bookingCard_b2"});
    // The card paints its texts as they are: markup is no markup.
    EXPECT_EQ(dialog->findChild<BookingCard*>("bookingCard_b2")->facts().customerLine, "<i>Alice</i>");

    QTest::mouseClick(tiles[1], Qt::LeftButton);
    EXPECT_TRUE(tiles[1]->isActive());
    EXPECT_FALSE(tiles[0]->isActive());
    EXPECT_EQ(dialog->state()->activeTab(), "fas fa-burger~#f97316");
    EXPECT_EQ(cardsOf(dialog), QStringList{"bookingCard_b1"});

    // Tiles are reached by keyboard too.
    tiles[0]->setFocus();
    QTest::keyClick(tiles[0], Qt::Key_Space);
    EXPECT_TRUE(tiles[0]->isActive());
    EXPECT_EQ(cardsOf(dialog), QStringList{"bookingCard_b2"});

    QTest::mouseClick(dialog->findChild<QPushButton*>("alertsCloseButton"), Qt::LeftButton);
    EXPECT_TRUE(testenv::waitFor([&] { return !dialog->isVisible(); }));
}

TEST(AlertsDialog, NoAlertSaysSo)
{
    TempStore store;
    Window window;
    auto* dialog = new DialogAlerts(EventsIcons{}, &window.window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    auto* text = dialog->findChild<QLabel*>("noAlert");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), i18n("planning.no_alert"));
    EXPECT_TRUE(dialog->findChildren<AlertTile*>().isEmpty());
    dialog->reject();
}

class AlertsBackendTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provisionDesktop();
        testenv::setDeviceModel("WINDOWS");
        ASSERT_FALSE(logInAs("claire", "123456").isEmpty());
        // The catalogue as the start-up downloads leave it: the marks' icons live there.
        attributeValuesBox().put("list", seed("attribute-values.json"));
        productsBox().put("list", seed("products.json"));
        ui.current = routes::planning;
    }

    static QJsonArray seed(const char* file)
    {
        QFile f(testenv::sourceDir() + QStringLiteral("/backend/seed/") + QString::fromLatin1(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).array();
    }

    static QDate today() { return appclock::now().toTimeZone(parisZone()).date(); }
    static StoreSelection everyRoom()
    {
        return {{"room_pirates", true}, {"room_bank", true}, {"room_lab", true},
                {"room_vr", true},      {"room_quiz", true}, {"room_laser", true}};
    }

    static const QString kListing;
    RecordingUiServices ui;
};

const QString AlertsBackendTest::kListing = QStringLiteral("/api/v2/bookings/listing/order-payments");

TEST_F(AlertsBackendTest, ListingAskedForTheDayAndTheSelectionOnEachChange)
{
    const QDate day = today();
    AlertsButton button(day, {{"prem_main", true}, {"prem_annex", false}},
                        {{"room_bank", true}, {"room_lab", true}, {"room_vr", false}});
    EXPECT_FALSE(button.isEnabled()) << "does nothing while it loads";
    ASSERT_TRUE(testenv::waitFor([&] { return button.isLoaded(); }));
    EXPECT_TRUE(button.isEnabled());
    const QJsonArray first = requests(kListing, "GET");
    ASSERT_EQ(first.size(), 1);
    const QString text = day.toString("yyyy-MM-dd");
    EXPECT_EQ(first[0][u"query"].toObject(), (QJsonObject{{"start", text},
                                                          {"end", text},
                                                          {"premises", "prem_main"},
                                                          {"rooms", QJsonArray{"room_bank", "room_lab"}}}));

    button.setPremises({{"prem_main", true}, {"prem_annex", true}});
    ASSERT_TRUE(testenv::waitFor([&] { return requests(kListing).size() == 2 && button.isLoaded(); }));
    EXPECT_EQ(requests(kListing)[1][u"query"][u"premises"], QJsonValue(QJsonArray{"prem_main", "prem_annex"}));
    button.setDay(day.addDays(1));
    ASSERT_TRUE(testenv::waitFor([&] { return requests(kListing).size() == 3 && button.isLoaded(); }));
    EXPECT_EQ(requests(kListing)[2][u"query"][u"start"], QJsonValue(day.addDays(1).toString("yyyy-MM-dd")));
    button.repaint();
    testenv::processEvents();
    EXPECT_EQ(requests(kListing).size(), 3) << "never on paint";
}

// A failed listing is not "no alert": without an earlier answer the button stays off (no badge, no
// dialog saying there is nothing); after one, that answer's alerts stay.
TEST_F(AlertsBackendTest, FailedListingKeepsWhatTheButtonShowed)
{
    failNext("GET", kListing, 500);
    Window window;
    auto* button = new AlertsButton(today(), {}, everyRoom(), window.window.centralWidget());
    ASSERT_TRUE(testenv::waitFor([&] { return !button->loading(); }));
    EXPECT_EQ(ui.banners.size(), 1) << "the client reported it";
    EXPECT_FALSE(button->isLoaded());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->badge()->isMarked());

    button->loadAlerts();
    ASSERT_TRUE(testenv::waitFor([&] { return button->isLoaded(); }));
    const int count = button->alerts().alertCount();
    ASSERT_GT(count, 0);
    failNext("GET", kListing, 500);
    button->loadAlerts();
    ASSERT_TRUE(testenv::waitFor([&] { return !button->loading(); }));
    EXPECT_EQ(ui.banners.size(), 2);
    EXPECT_TRUE(button->isLoaded());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->alerts().alertCount(), count);
    EXPECT_EQ(button->badge()->text(), QString::number(count));
}

TEST_F(AlertsBackendTest, OnlyTheNewestAnswerIsApplied)
{
    latency(150ms);
    AlertsButton button(today(), {}, everyRoom());
    QSignalSpy loaded(&button, &AlertsButton::loaded);
    button.setDay(today().addDays(-400)); // a day without bookings, asked last
    ASSERT_TRUE(testenv::waitFor([&] { return requests(kListing).size() == 2 && button.isLoaded(); }));
    testenv::waitFor([] { return false; }, 400); // the first answer has come and gone meanwhile
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(button.alerts().alertCount(), 0);
    EXPECT_FALSE(button.badge()->isMarked());
}

TEST_F(AlertsBackendTest, BookingCardOpensItsOrderOnlyWhenTheFetchSucceeds)
{
    Window window;
    auto* button = new AlertsButton(today(), {}, everyRoom(), window.window.centralWidget());
    ASSERT_TRUE(testenv::waitFor([&] { return button->isLoaded(); }));
    const int count = button->alerts().alertCount();
    ASSERT_GT(count, 0) << "the seeded day carries marks";
    EXPECT_EQ(button->badge()->text(), QString::number(count));
    EXPECT_EQ(button->badge()->color(), app_colors::primary);
    EXPECT_NE(button->alerts().find(kCommentAlertKey), nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    DialogAlerts* dialog = openAlertsDialog();
    ASSERT_NE(dialog, nullptr);
    const QList<BookingCard*> cards = dialog->findChildren<BookingCard*>();
    ASSERT_FALSE(cards.isEmpty());
    const QString orderId = cards[0]->booking()[u"order"][u"_id"].toString();

    // A failed fetch leaves the screen where it is.
    failNext("GET", "/api/v2/pos/orders/" + orderId + "/fetch", 500);
    QTest::mouseClick(cards[0], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    testenv::processEvents();
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_TRUE(requests("/api/v2/pos/products/stock").isEmpty());

    QTest::mouseClick(cards[0], Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(orderBox().get("id"), QJsonValue(orderId));
    EXPECT_EQ(requests("/api/v2/pos/products/stock").size(), 1);
    dialog->reject();
}

} // namespace
