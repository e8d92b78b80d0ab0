// The home screen against the demo back-end: the statistics tiles by right, the filters' requests
// ("general.none" twice, the own-device switch), the loads on open and on refresh but not on a resize,
// a failed load that shows what the stores hold, the phone's tables and history, the booking tabs' counts,
// and names from data shown as typed (no markup, no shortcut mark).
#include "core/clock.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/dashboard/dashboard_state.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/shown_texts.h"
#include "support/test_env.h"
#include "ui/dashboard/dashboard_filter_panel.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/dashboard/dashboard_stats_card.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString today() { return appclock::now().date().toString(u"yyyy-MM-dd"_s); }

class DashboardTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"rooms"});
        premisesBox().put("list", backend().getJson(u"/__test/state"_s)[u"data"_s][u"premises"_s].toArray());
        devicesBox().put("device_premises", QJsonArray{"prem_main"});
        testenv::setDeviceModel("E800");
        testenv::run(fetchAccount());
        clearJournal();
    }

    void TearDown() override { page.reset(); }

    void open(const char* model)
    {
        testenv::setDeviceModel(QString::fromLatin1(model));
        page.reset(DashboardPageController::render());
        page->resize(qstrcmp(model, "E800") == 0 ? QSize(1280, 800) : QSize(400, 760));
        page->show();
        ASSERT_TRUE(testenv::waitFor([this] { return state()->loadedOnce(); }, 10000));
        settle();
    }

    // Waits until no request has come for a moment.
    void settle()
    {
        qsizetype seen = -1;
        for (int i = 0; i < 50 && seen != journal().size(); ++i) {
            seen = journal().size();
            QTest::qWait(120);
        }
    }

    DashboardState* state() const { return static_cast<DashboardPageBase*>(page.get())->state(); }

    void click(const QString& name)
    {
        auto* button = page->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        settle();
    }

    QStringList tileLabels() const
    {
        QStringList out;
        for (auto* tile : page->findChildren<DashboardStatsCard*>())
            out.append(tile->objectName());
        return out;
    }

    RecordingUiServices ui;
    std::unique_ptr<QWidget> page;
};

} // namespace

TEST_F(DashboardTest, SixTilesForTheManagerFourForTheCashier)
{
    open("E800");
    EXPECT_EQ(tileLabels(),
              (QStringList{"stats_amountPeriodPayments", "stats_amountPeriodOrders", "stats_nbPeriodBookings",
                           "stats_nbPeriodPlayers", "stats_periodFillRate", "stats_periodPlayerFillRate"}));
    // The loads in their order on open.
    EXPECT_EQ(paths(journal()), (QStringList{api(u"/pos/orders/listing"_s), api(u"/bookings/listing/order-payments"_s),
                                             api(u"/dashboard/json"_s)}));
    auto* bookings = page->findChild<DashboardStatsCard*>(u"stats_nbPeriodBookings"_s);
    EXPECT_EQ(bookings->value(), statisticsModel().nbPeriodBookings());
    page.reset();
    ASSERT_FALSE(logInAs(u"lea"_s, u"345678"_s).isEmpty());
    testenv::run(fetchAccount());
    open("E800");
    EXPECT_EQ(tileLabels(), (QStringList{"stats_nbPeriodBookings", "stats_nbPeriodPlayers", "stats_periodFillRate",
                                         "stats_periodPlayerFillRate"}));
}

TEST_F(DashboardTest, NoneTwiceSendsNoPremiseNorRoomAndTheOwnSwitchAddsTheSerial)
{
    open("E800");
    const QJsonObject first = requests(api(u"/bookings/listing/order-payments"_s)).last()[u"query"_s].toObject();
    EXPECT_EQ(first[u"premises"_s], QJsonValue(u"prem_main"_s));
    EXPECT_TRUE(requests(api(u"/pos/orders/listing"_s)).last()[u"query"_s].toObject().contains(u"pos_serial_number"_s));
    static_cast<DashboardPageBase*>(page.get())->openFilters();
    click(u"filterNone_premises"_s);
    click(u"filterNone_rooms"_s);
    const QJsonObject none = requests(api(u"/bookings/listing/order-payments"_s)).last()[u"query"_s].toObject();
    EXPECT_FALSE(none.contains(u"premises"_s));
    EXPECT_FALSE(none.contains(u"rooms"_s));
    EXPECT_EQ(none[u"start"_s].toString(), today());
    EXPECT_FALSE(state()->filterInUse());

    clearJournal();
    auto* own = page->findChild<QCheckBox*>(u"dashboardOwnDevice"_s);
    ASSERT_TRUE(own);
    own->setChecked(false);
    settle();
    EXPECT_FALSE(
        requests(api(u"/pos/orders/listing"_s)).last()[u"query"_s].toObject().contains(u"pos_serial_number"_s));
    own = page->findChild<QCheckBox*>(u"dashboardOwnDevice"_s);
    own->setChecked(true);
    settle();
    EXPECT_EQ(requests(api(u"/pos/orders/listing"_s)).last()[u"query"_s][u"pos_serial_number"_s].toString(),
              u"VIRTUALDEVICE"_s);
}

TEST_F(DashboardTest, RefreshReloadsAResizeDoesNot)
{
    open("E800");
    clearJournal();
    page->resize(1000, 700);
    settle();
    EXPECT_TRUE(journal().isEmpty());
    state()->reload();
    settle();
    EXPECT_EQ(requests(api(u"/dashboard/json"_s)).size(), 1);
}

TEST_F(DashboardTest, AFailedLoadShowsWhatTheStoresHoldNotALoader)
{
    for (const QString& path : {api(u"/pos/orders/listing"_s), api(u"/bookings/listing/order-payments"_s)})
        failNext(u"GET"_s, path, 500);
    failNext(u"POST"_s, api(u"/dashboard/json"_s), 500);
    open("E800");
    EXPECT_EQ(page->findChild<QWidget*>(u"dashboardLoader"_s), nullptr);
    EXPECT_NE(page->findChild<QWidget*>(u"dashboardColumns"_s), nullptr);
    EXPECT_EQ(page->findChildren<DashboardStatsCard*>().size(), 6);
}

TEST_F(DashboardTest, PhoneTablesAndTheirHistory)
{
    open("MOBILE");
    EXPECT_EQ(paths(journal()),
              (QStringList{api(u"/bookings/listing/order-payments"_s), api(u"/pos/orders/listing"_s)}));
    EXPECT_NE(page->findChild<QWidget*>(u"dashboardFilterIcon"_s), nullptr);
    clearJournal();
    click(u"dashboardView_tables"_s);
    ASSERT_TRUE(testenv::waitFor([this] { return !state()->tablesLoading(); }));
    EXPECT_EQ(paths(journal()), (QStringList{api(u"/orders/live"_s), api(u"/resources/availability"_s)}));
    EXPECT_EQ(requests(api(u"/orders/live"_s)).at(0)[u"query"_s].toObject(),
              (QJsonObject{{"play_date", today()}, {"limit", "100"}}));
    EXPECT_EQ(requests(api(u"/resources/availability"_s)).at(0)[u"query"_s].toObject(),
              (QJsonObject{{"type", "table"}}));
    EXPECT_FALSE(state()->currentResources().isEmpty());
    EXPECT_NE(page->findChild<QWidget*>(u"tableResourceContent"_s), nullptr);
    clearJournal();
    click(u"dashboardTableHistory"_s);
    ASSERT_TRUE(testenv::waitFor([this] { return !state()->tablesLoading(); }));
    EXPECT_EQ(requests(api(u"/pos/orders/listing"_s)).at(0)[u"query"_s].toObject(),
              (QJsonObject{{"play_date", today()}, {"limit", "100"}, {"pos_serial_number", "VIRTUALDEVICE"}}));
    EXPECT_EQ(page->findChild<QWidget*>(u"dashboardTableHistory"_s), nullptr);
    click(u"dashboardView_bookings"_s);
    EXPECT_EQ(state()->activeDashboard(), u"bookings"_s);
}

TEST_F(DashboardTest, BookingTabsShowTheirCountsInRoundBadgesOnBothLayouts)
{
    for (const char* model : {"E800", "MOBILE"}) {
        open(model);
        auto* bar = page->findChild<QTabBar*>(u"dashboardBookingTabs"_s);
        ASSERT_TRUE(bar) << model;
        ASSERT_EQ(bar->count(), 3) << model;
        const std::pair<const char*, qsizetype> tabs[] = {
            {"dashboard.current_booking", bookingsModel().getCurrentBookings().size()},
            {"dashboard.future_booking", bookingsModel().getFutureBookings().size()},
            {"dashboard.past_booking", bookingsModel().getPastBookings().size()}};
        EXPECT_GT(tabs[0].second + tabs[1].second + tabs[2].second, 0) << "the demo's day has bookings";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->tabText(i), i18n(QString::fromLatin1(tabs[i].first))) << model << " tab " << i;
            auto* badge = qobject_cast<QLabel*>(bar->tabButton(i, QTabBar::RightSide));
            ASSERT_TRUE(badge) << model << " tab " << i;
            EXPECT_EQ(badge->text(), QString::number(tabs[i].second)) << model << " tab " << i;
            EXPECT_TRUE(badge->isVisible()) << model << " tab " << i;
            // Round, or a pill as wide as its digits need.
            EXPECT_GE(badge->width(), badge->height()) << model << " tab " << i;
            EXPECT_GE(badge->width(), badge->fontMetrics().horizontalAdvance(badge->text()) + 8)
                << model << " tab " << i << ": " << badge->text().toStdString();
        }
        page.reset();
    }
}

// Room and premise names are text in every place the home screen shows them, on both layouts: the
// filter's chips and their tooltips, the booking cards. A name Qt would take for markup (an image from
// the disk in a tooltip) or for a shortcut mark ('&') shows as typed.
TEST_F(DashboardTest, NamesWithMarkupOrAmpersandsShowAsTyped)
{
    const QString markup = u"<b>Salle</b> <img src=\"file:///etc/hostname\">"_s;
    const QString ampersand = u"Salle & Bar"_s;
    const QString premise = u"<i>Centre</i> & Annexe"_s;
    patch(u"rooms"_s, u"room_bank"_s, QJsonObject{{"name", markup}, {"pos_display_name", markup}});
    patch(u"rooms"_s, u"room_lab"_s, QJsonObject{{"name", ampersand}, {"pos_display_name", ampersand}});
    patch(u"premises"_s, u"prem_main"_s, QJsonObject{{"name", premise}});
    loadSeedLists({"rooms"});
    premisesBox().put("list", backend().getJson(u"/__test/state"_s)[u"data"_s][u"premises"_s].toArray());
    // Each name, and a piece of it that any form of it holds, however escaped.
    const struct
    {
        QString name;
        QString piece;
    } names[] = {{markup, u"etc/hostname"_s}, {ampersand, u"Bar"_s}, {premise, u"Centre"_s}};
    for (const char* model : {"E800", "MOBILE"}) {
        SCOPED_TRACE(model);
        open(model);
        if (qstrcmp(model, "MOBILE") == 0)
            click(u"dashboardView_bookings"_s);
        static_cast<DashboardPageBase*>(page.get())->openFilters();
        settle();
        // The booking lists make their cards for the rows in sight of the tab in sight: each tab in
        // turn, scrolled a screen at a time (a phone shows few rows).
        QList<testenv::ShownText> texts;
        auto* tabs = page->findChild<QTabBar*>(u"dashboardBookingTabs"_s);
        ASSERT_TRUE(tabs);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(50);
            texts += testenv::shownTexts(page.get());
            for (auto* list : page->findChildren<QAbstractScrollArea*>(u"dashboardBookingList"_s)) {
                QScrollBar* bar = list->verticalScrollBar();
                for (int at = bar->pageStep(); list->isVisible() && at < bar->maximum() + bar->pageStep();
                     at += bar->pageStep()) {
                    bar->setValue(at);
                    QTest::qWait(20);
                    texts += testenv::shownTexts(page.get());
                }
            }
        }
        for (const auto& [name, piece] : names) {
            const QStringList places = testenv::placesShowingAsTyped(texts, name, piece);
            // At least the chip and its tooltip.
            EXPECT_TRUE(!places.filter(u"button chip_"_s).isEmpty() && !places.filter(u"tooltip chip_"_s).isEmpty())
                << name.toStdString() << ": " << places.join(u", "_s).toStdString();
        }
        // The booking in the renamed room is on the screen under its name.
        bool card = false;
        for (const testenv::ShownText& text : texts)
            card = card || (text.where.startsWith(u"accessible"_s) && text.shown.startsWith(markup));
        EXPECT_TRUE(card) << "no booking card of the room";
    }
}
