// The order list on the real widgets against the demo back-end: the listing queries of both layouts
// and their filters, the statuses each layout keeps, what the cells show, the sort and the opening of
// a row's order, and only the newest of two overlapping listings shown.
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/orders/order_data_source.h"
#include "domain/orders/order_list_state.h"
#include "domain/orders/order_listing.h"
#include "ui/common/text_fit.h"
#include "ui/common/wrapping_header.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/orders/order_list.h"
#include "ui/orders/order_list_delegate.h"
#include "ui/orders/order_list_filter_drawer.h"
#include "ui/orders/order_list_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QMainWindow>
#include <QMap>
#include <QPalette>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kListing = u"/api/v2/pos/orders/listing"_s;

QString today() { return QLocale::c().toString(appclock::now().date(), u"yyyy-MM-dd"_s); }

int columnOf(const QAbstractItemModel* model, const QString& name)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, OrderListModel::ColumnNameRole).toString() == name)
            return c;
    return -1;
}

QStringList columnTexts(const QAbstractItemModel* model, const QString& name, int role = Qt::DisplayRole)
{
    QStringList texts;
    const int column = columnOf(model, name);
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->index(r, column).data(role).toString());
    return texts;
}

class OrderListTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ui.current = routes::orders;
    }

    // The screen of `model`'s layout, shown, once its first listing is in.
    template <typename Screen>
    std::unique_ptr<Screen> openList(const char* model)
    {
        testenv::setDeviceModel(model);
        auto screen = std::make_unique<Screen>();
        screen->resize(1280, 720);
        screen->show();
        EXPECT_TRUE(testenv::waitFor([&] { return screen->state()->loaded(); }));
        return screen;
    }

    QJsonArray listingQueries()
    {
        QJsonArray queries;
        for (const QJsonValue& request : requests(kListing, u"GET"_s))
            queries.append(request["query"]);
        return queries;
    }

    RecordingUiServices ui;
};

TEST_F(OrderListTest, PhoneAsksForTodayAndKeepsTheOpenStatuses)
{
    auto screen = openList<phone::OrderList>("A920");
    EXPECT_EQ(listingQueries(), QJsonArray({QJsonObject{{"date", today()}, {"limit", "100"}}}));
    const QStringList statuses = columnTexts(screen->model(), u"reference"_s); // rows exist
    ASSERT_FALSE(statuses.isEmpty());
    QSet<QString> seen;
    for (const QJsonValue& entry : screen->state()->orders())
        seen.insert(entry["status"].toString());
    EXPECT_EQ(seen, (QSet<QString>{"pending", "on-hold", "completed"}));
    EXPECT_EQ(screen->model()->columnCount(), 5);
}

TEST_F(OrderListTest, LargeQueriesFollowTheSettingsAndTheFilterPanel)
{
    struct Case
    {
        const char* name;
        QJsonObject settings;
        QString status;
        QJsonObject query;
        bool filterLit;
    } cases[] = {
        {"no settings stored",
         {},
         u"all"_s,
         {{"date", today()}, {"play_date", today()}, {"pos_serial_number", "VIRTUALDEVICE"}, {"limit", "100"}},
         true},
        {"three switches off",
         {{"posFilterTodayOrderDate", false}, {"posFilterTodayOrder", false}, {"posFilterOwnOrder", false}},
         u"all"_s,
         {{"limit", "100"}},
         false},
        {"status pending chosen in the panel",
         {{"posFilterTodayOrderDate", false}, {"posFilterTodayOrder", false}, {"posFilterOwnOrder", false}},
         u"pending"_s,
         {{"limit", "100"}, {"status", "pending"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            configBox().put(it.key(), it.value());
        clearJournal();
        auto screen = openList<large::OrderList>("WINDOWS");
        if (c.status != u"all") {
            auto* filter = screen->bar()->findChild<NavIconButton*>(u"filterButton"_s);
            QTest::mouseClick(filter, Qt::LeftButton);
            ASSERT_TRUE(screen->drawer()->isOpen());
            auto* status = screen->drawer()->findChild<QComboBox*>(u"filterStatus"_s);
            status->setCurrentIndex(status->findData(c.status));
            const quint64 generation = screen->state()->generation();
            EXPECT_EQ(generation, 2u) << "a filter change lists again at once";
            EXPECT_TRUE(testenv::waitFor([&] { return listingQueries().size() == 2; }));
            EXPECT_TRUE(screen->drawer()->isOpen()) << "the panel stays open";
        }
        const QJsonArray queries = listingQueries();
        ASSERT_FALSE(queries.isEmpty());
        EXPECT_EQ(queries.last(), QJsonValue(c.query));
        auto* filter = screen->bar()->findChild<NavIconButton*>(u"filterButton"_s);
        EXPECT_EQ(filter->iconColor(), c.filterLit ? app_colors::primary : Argb(0xFFFFFFFF));
        for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
            configBox().remove(it.key());
    }
}

TEST_F(OrderListTest, LargeKeepsFailedAndTheChosenStatus)
{
    configBox().put("posFilterTodayOrder", false);
    configBox().put("posFilterOwnOrder", false);
    auto screen = openList<large::OrderList>("WINDOWS");
    QSet<QString> seen;
    for (const QJsonValue& entry : screen->state()->orders())
        seen.insert(entry["status"].toString());
    EXPECT_EQ(seen, (QSet<QString>{"pending", "on-hold", "completed", "failed"}));

    for (const QString& status : {u"refunded"_s, u"cancelled"_s}) {
        OrderListFilters filters = screen->state()->filters();
        filters.status = status;
        screen->state()->setFilters(filters);
        const quint64 generation = screen->state()->generation();
        ASSERT_TRUE(testenv::waitFor([&] {
            return !screen->state()->orders().isEmpty() && screen->state()->orders()[0]["status"] == QJsonValue(status);
        })) << status.toStdString();
        EXPECT_EQ(generation, screen->state()->generation());
        EXPECT_EQ(columnTexts(screen->model(), u"status"_s, OrderListModel::SortRole),
                  QStringList(screen->model()->rowCount(), status));
    }
}

TEST_F(OrderListTest, EscapeClosesTheFilterPanel)
{
    auto screen = openList<large::OrderList>("WINDOWS");
    screen->drawer()->open();
    ASSERT_TRUE(screen->drawer()->isOpen());
    auto* box = screen->drawer()->findChild<QCheckBox*>(u"filterOwn"_s);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(screen->drawer()->isOpen());
}

TEST_F(OrderListTest, SortedThenTappedOpensThatRowsOrder)
{
    configBox().put("posFilterTodayOrder", false);
    configBox().put("posFilterOwnOrder", false);
    auto screen = openList<large::OrderList>("WINDOWS");
    QTableView* grid = screen->grid();
    const int reference = columnOf(grid->model(), u"reference"_s);
    const QStringList unsorted = columnTexts(grid->model(), u"reference"_s);
    ASSERT_GE(unsorted.size(), 3);

    // Ascending, descending, then the server's order again.
    const QPoint header = grid->horizontalHeader()->sectionViewportPosition(reference) * QPoint(1, 0) + QPoint(5, 5);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    QStringList ascending = unsorted;
    std::sort(ascending.begin(), ascending.end());
    EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), ascending);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), descending);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), unsorted);
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);

    // The first row shown is the smallest reference; the tap opens that order.
    const QModelIndex first = grid->model()->index(0, reference);
    QString expectedId;
    for (const QJsonValue& entry : screen->state()->orders())
        if (entry["reference"].toString() == ascending.first())
            expectedId = entry["_id"].toString();
    clearJournal();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(paths(requests(u"/api/v2/pos/orders/"_s + expectedId + u"/fetch"_s)).size(), 1);
    EXPECT_EQ(orderBox().get("id"), QJsonValue(expectedId));

    // Enter on a reference opens it too; a cell of another column opens nothing.
    ui.routes.clear();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, columnOf(grid->model(), u"customer"_s)));
    QTest::keyClick(grid, Qt::Key_Return);
    grid->setCurrentIndex(grid->model()->index(1, reference));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
}

TEST_F(OrderListTest, AFailedFetchLeavesTheListOpen)
{
    auto screen = openList<phone::OrderList>("A920");
    const QString id = screen->state()->orders()[0]["_id"].toString();
    failNext(u"GET"_s, u"/api/v2/pos/orders/"_s + id + u"/fetch"_s);
    screen->state()->openOrder(0);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    testenv::processEvents();
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(OrderListTest, OnlyTheNewestListingIsShown)
{
    configBox().put("posFilterTodayOrder", false);
    configBox().put("posFilterOwnOrder", false);
    testenv::setDeviceModel("WINDOWS");
    latency(1500ms);
    large::OrderList screen;
    screen.show();
    ASSERT_TRUE(testenv::waitFor([&] { return listingQueries().size() == 1; }));
    latency(0ms);
    OrderListFilters filters = screen.state()->filters();
    filters.status = u"failed"_s;
    screen.state()->setFilters(filters);
    ASSERT_TRUE(testenv::waitFor([&] { return screen.state()->loaded(); }));
    EXPECT_EQ(columnTexts(screen.model(), u"status"_s, OrderListModel::SortRole).value(0), u"failed"_s);
    // The first listing's answer arrives later and is dropped.
    testenv::waitFor([] { return false; }, 1800);
    const QStringList statuses = columnTexts(screen.model(), u"status"_s, OrderListModel::SortRole);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses, QStringList(statuses.size(), u"failed"_s));
}

// What the cells show, from entries made for the case.
class OrderListCellsTest : public ::testing::Test
{
protected:
    TempStore store;
};

TEST_F(OrderListCellsTest, CellsColoursBadgesAndStripes)
{
    const QJsonArray entries{
        QJsonObject{{"_id", "o1"},
                    {"reference", "C1"},
                    {"status", "pending"},
                    {"locked", true},
                    {"missingPayment", 1250},
                    {"amount_charged", 4000},
                    {"room_players", 0},
                    {"observations", "Vue"},
                    {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Alice Martin"}}}}}}},
                    {"date", "2026-07-14T10:30:00.000Z"},
                    {"updated_on", "2026-07-14T10:30:00.000Z"}},
        QJsonObject{{"_id", "o2"},
                    {"reference", "C2"},
                    {"status", "refunded"},
                    {"missingPayment", 0},
                    {"room_players", 4},
                    {"play_date", "2026-07-14T18:00:00.000Z"},
                    {"pos_observations", "Table 4"},
                    {"last_observations", "Rappeler"},
                    {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Bruno"}}}}}}}},
        QJsonObject{{"_id", "o3"}, {"reference", "C3"}, {"status", "locked"}, {"date", "not a date"}},
        QJsonObject{{"_id", "o4"}, {"reference", "C4"}, {"status", "on-hold"}},
        QJsonObject{{"_id", "o5"}, {"reference", "C5"}, {"status", "completed"}},
        QJsonObject{{"_id", "o6"}, {"reference", "C6"}, {"status", "failed"}},
    };
    const OrderDataSource source(entries, Layout::Large, appclock::now().toUTC());
    EXPECT_EQ(source.cell(0, u"missingPayment"_s).toDouble(), 12.5);
    EXPECT_EQ(source.cell(0, u"play_date"_s).toString(), u"/"_s);
    EXPECT_NE(source.cell(1, u"play_date"_s).toString(), u"/"_s);
    EXPECT_EQ(source.cell(0, u"observations"_s).toString(), u"Vue "_s) << "observations, a blank, the last ones";
    EXPECT_EQ(source.cell(1, u"customer"_s).toString(), u"Table 4\nBruno"_s);
    EXPECT_EQ(source.cell(0, u"customer"_s).toString(), u"Alice Martin"_s);
    EXPECT_EQ(source.cell(2, u"date"_s).toString(), QString()) << "an invalid date shows nothing";

    OrderListModel model;
    model.setSource(source);
    OrderListSortProxy proxy;
    proxy.setSourceModel(&model);
    const int missing = columnOf(&model, u"missingPayment"_s);
    EXPECT_EQ(proxy.index(0, missing).data().toString(), formatCurrency(12.5));
    EXPECT_EQ(proxy.index(0, missing).data(Qt::ForegroundRole).value<Argb>(), app_colors::primary);
    EXPECT_EQ(proxy.index(1, missing).data().toString(), formatCurrency(0));
    EXPECT_EQ(proxy.index(1, missing).data(Qt::ForegroundRole).value<Argb>(), Argb(0xFFFFFFFF));
    const int reference = columnOf(&model, u"reference"_s);
    EXPECT_TRUE(proxy.index(0, reference).data(OrderListModel::LockedRole).toBool());
    EXPECT_FALSE(proxy.index(1, reference).data(OrderListModel::LockedRole).toBool());
    EXPECT_EQ(proxy.index(0, reference).data(Qt::ForegroundRole).value<Argb>(), app_colors::primary);
    const int customer = columnOf(&model, u"customer"_s);
    EXPECT_EQ(proxy.index(1, customer).data(OrderListModel::FirstLineRole).toString(), u"Table 4"_s);
    EXPECT_EQ(proxy.index(1, customer).data().toString(), u"Bruno"_s);

    const int status = columnOf(&model, u"status"_s);
    const QList<Argb> badges{0xFFFEF3C7, 0xFF34D399, 0xFFFCA5A5, 0xFF60A5FA, 0xFF34D399, 0xFFFCA5A5};
    for (int r = 0; r < proxy.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(proxy.index(r, status).data(OrderListModel::BadgeColorRole).value<Argb>(), badges[r]);
        EXPECT_EQ(qAlpha(proxy.index(r, 0).data(OrderListModel::StripeRole).value<Argb>()) != 0, r % 2 == 0);
    }
    EXPECT_EQ(proxy.index(2, status).data().toString(), i18n(u"order.status.locked"_s));

    // Stripes follow the rows shown: after a descending sort the first row is tinted again.
    proxy.cycle(reference);
    proxy.cycle(reference);
    EXPECT_EQ(proxy.index(0, reference).data().toString(), u"C6"_s);
    EXPECT_NE(qAlpha(proxy.index(0, 0).data(OrderListModel::StripeRole).value<Argb>()), 0);
}

// Each date cell shows the date's day and time (or how long ago) and sorts by its instant; an "ago"
// reads the same whether the list's clock gives a local or a UTC time.
TEST_F(OrderListCellsTest, DateCellsTextsAndSortKeys)
{
    const QString date = u"2026-07-14T10:30:00.000Z"_s;
    const QString play = u"2026-07-14T18:00:00.000Z"_s;
    const QString updated = u"2026-07-14T15:00:00.000Z"_s;
    const QJsonArray entries{
        QJsonObject{{"_id", "o1"}, {"room_players", 4}, {"date", date}, {"play_date", play}, {"updated_on", updated}},
        QJsonObject{{"_id", "o2"}, {"room_players", 0}, {"play_date", play}, {"date", "not a date"}},
    };
    const QDateTime nowUtc(QDate(2026, 7, 14), QTime(17, 0), Qt::UTC);
    const qint64 none = std::numeric_limits<qint64>::min();
    for (const QDateTime& now : {nowUtc, nowUtc.toLocalTime()}) {
        SCOPED_TRACE(now.timeSpec() == Qt::UTC ? "UTC now" : "local now");
        const OrderDataSource large(entries, Layout::Large, now);
        EXPECT_EQ(large.cell(0, u"date"_s).toString(), dayAndTimeText(date, true));
        EXPECT_EQ(large.sortKey(0, u"date"_s).toLongLong(), instantOf(date, true)->toMSecsSinceEpoch());
        EXPECT_EQ(large.cell(0, u"play_date"_s).toString(), dayAndTimeText(play));
        EXPECT_EQ(large.sortKey(0, u"play_date"_s).toLongLong(), instantOf(play)->toMSecsSinceEpoch());
        EXPECT_EQ(large.cell(0, u"updated_at"_s).toString(), convertToAgo(*instantOf(updated), nowUtc));
        EXPECT_EQ(large.sortKey(0, u"updated_at"_s).toLongLong(), instantOf(updated)->toMSecsSinceEpoch());
        // Without players the play date is "/" and sorts first, whatever the entry holds.
        EXPECT_EQ(large.cell(1, u"play_date"_s).toString(), u"/"_s);
        EXPECT_EQ(large.sortKey(1, u"play_date"_s).toLongLong(), none);
        EXPECT_EQ(large.cell(1, u"date"_s).toString(), QString());
        EXPECT_EQ(large.sortKey(1, u"date"_s).toLongLong(), none);
        EXPECT_EQ(large.cell(1, u"updated_at"_s).toString(), QString());
        const OrderDataSource phone(entries, Layout::Phone, now);
        EXPECT_EQ(phone.cell(0, u"updated_at"_s).toString(), convertToAgo(*instantOf(updated), nowUtc));
        EXPECT_EQ(phone.sortKey(0, u"updated_at"_s).toLongLong(), instantOf(updated)->toMSecsSinceEpoch());
    }
}

// The cut of a long customer name is kept by text, font and width: a new name in the same row is
// drawn as the new name, and a wider column shows more of it.
TEST_F(OrderListCellsTest, ACutCustomerNameFollowsTheRowsNameAndItsColumnsWidth)
{
    const QDateTime now(QDate(2026, 7, 14), QTime(18, 0), Qt::UTC);
    const auto entries = [](const QString& name) {
        return QJsonObject{
            {"orders", QJsonArray{QJsonObject{
                           {"_id", "o1"},
                           {"reference", "C1"},
                           {"status", "pending"},
                           {"amount_charged", 4000},
                           {"date", "2026-07-14T10:30:00.000Z"},
                           {"updated_on", "2026-07-14T10:30:00.000Z"},
                           {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", name}}}}}}}}}}};
    };
    OrderListModel model;
    QTableView grid;
    grid.setModel(&model);
    grid.setItemDelegate(new OrderListDelegate(true, &grid));
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The cells' white texts over the app's dark ground, not Qt's white one.
    QPalette dark = grid.palette();
    dark.setColor(QPalette::Base, Qt::black);
    grid.setPalette(dark);
    grid.resize(900, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto shot = [&grid] {
        QCoreApplication::processEvents();
        QImage image(grid.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        grid.render(&image);
        return image;
    };
    const QString longName = u"Marie-Christine de la Fontaine-Beauregard et ses invités"_s;
    model.setSource(OrderDataSource(keptOrderEntries(entries(longName), Layout::Large), Layout::Large, now));
    const QImage first = shot();
    ASSERT_EQ(model.rowCount(), 1);
    model.setSource(OrderDataSource(
        keptOrderEntries(entries(u"Jean-Baptiste Lemoine-Dufresne et toute sa famille"_s), Layout::Large),
        Layout::Large, now));
    EXPECT_NE(shot(), first) << "the row's new name is drawn, not the old name's cut";
    model.setSource(OrderDataSource(keptOrderEntries(entries(longName), Layout::Large), Layout::Large, now));
    EXPECT_EQ(shot(), first) << "the same name at the same width is drawn as before";
    grid.resize(1600, 200);
    const QImage wide = shot();
    grid.resize(900, 200);
    EXPECT_EQ(shot(), first);
    EXPECT_NE(wide.copy(QRect(QPoint(0, 0), first.size())), first) << "a wider column shows more of the name";
}

// The status badge's font and width are kept by word and column width: a row whose status changes
// is drawn exactly as a list that never drew the old word draws it.
TEST_F(OrderListCellsTest, AStatusBadgeFollowsTheRowsStatus)
{
    const QDateTime now(QDate(2026, 7, 14), QTime(18, 0), Qt::UTC);
    const auto source = [&now](const QString& status) {
        const QJsonObject answer{{"orders", QJsonArray{QJsonObject{{"_id", "o1"},
                                                                   {"reference", "C1"},
                                                                   {"status", status},
                                                                   {"amount_charged", 4000},
                                                                   {"date", "2026-07-14T10:30:00.000Z"},
                                                                   {"updated_on", "2026-07-14T10:30:00.000Z"}}}}};
        return OrderDataSource(keptOrderEntries(answer, Layout::Large), Layout::Large, now);
    };
    struct Grid
    {
        OrderListModel model;
        QTableView view;
        Grid()
        {
            view.setModel(&model);
            view.setItemDelegate(new OrderListDelegate(true, &view));
            view.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            view.resize(900, 200);
        }
        QImage shot()
        {
            QImage image(view.size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            view.render(&image);
            return image;
        }
    };
    Grid kept;
    const QString statuses[] = {u"pending"_s, u"completed"_s, u"on-hold"_s, u"pending"_s};
    for (const QString& status : statuses) {
        kept.model.setSource(source(status));
        Grid fresh;
        fresh.model.setSource(source(status));
        EXPECT_EQ(kept.shot(), fresh.shot()) << status.toStdString();
    }
}

} // namespace

namespace {

// Orders whose shown texts sort otherwise than their values: amounts as "197,70 €" before "7,00 €",
// dates as day-first or month-first texts, "updated" as "how long ago" sentences, and a customer
// shown under the till's observations.
QJsonArray sortableEntries(const QDateTime& now)
{
    const auto iso = [](const char* text) { return QString::fromLatin1(text); };
    const auto ago = [&](qint64 seconds) { return now.addSecs(-seconds).toString(Qt::ISODateWithMs); };
    const auto customer = [](const char* name) {
        return QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", name}}}}}};
    };
    return {
        QJsonObject{{"_id", "o1"},
                    {"reference", "C1"},
                    {"amount_charged", 9600},
                    {"missingPayment", 1250},
                    {"date", iso("2026-08-02T16:00:00.000Z")},
                    {"room_players", 2},
                    {"play_date", iso("2026-08-03T10:00:00.000Z")},
                    {"updated_on", ago(5 * 60)},
                    {"status", "pending"},
                    {"observations", "Gamma"},
                    {"customer", customer("Dana")}},
        QJsonObject{{"_id", "o2"},
                    {"reference", "C2"},
                    {"amount_charged", 750},
                    {"missingPayment", 0},
                    {"date", iso("2025-12-31T10:00:00.000Z")},
                    {"room_players", 0},
                    {"updated_on", ago(2 * 3600)},
                    {"status", "completed"},
                    {"observations", "Alpha"},
                    {"pos_observations", "Zz table"},
                    {"customer", customer("Bob")}},
        QJsonObject{{"_id", "o3"},
                    {"reference", "C3"},
                    {"amount_charged", 700},
                    {"missingPayment", 300},
                    {"date", iso("2026-10-05T08:00:00.000Z")},
                    {"room_players", 3},
                    {"play_date", iso("2026-10-05T20:00:00.000Z")},
                    {"updated_on", ago(3 * 86400)},
                    {"status", "on-hold"},
                    {"observations", "Delta"},
                    {"customer", customer("Alice")}},
        QJsonObject{{"_id", "o4"},
                    {"reference", "C4"},
                    {"amount_charged", 5500},
                    {"missingPayment", 99},
                    {"date", iso("2026-07-14T09:05:00.000Z")},
                    {"room_players", 5},
                    {"play_date", iso("2026-07-20T09:00:00.000Z")},
                    {"updated_on", ago(40)},
                    {"status", "failed"},
                    {"observations", "Beta"},
                    {"customer", customer("Carl")}},
        QJsonObject{{"_id", "o5"},
                    {"reference", "C5"},
                    {"amount_charged", 19770},
                    {"missingPayment", 19770},
                    {"date", iso("2026-01-09T12:00:00.000Z")},
                    {"room_players", 1},
                    {"play_date", iso("2026-12-24T14:00:00.000Z")},
                    {"updated_on", ago(10 * 86400)},
                    {"status", "refunded"},
                    {"observations", "Epsilon"},
                    {"customer", customer("Eve")}},
    };
}

TEST_F(OrderListTest, EverySortableColumnSortsByItsValueBothWays)
{
    // The references in ascending order of each column; descending is the reverse.
    const QMap<QString, QStringList> ascending{
        {"reference", {"C1", "C2", "C3", "C4", "C5"}},
        {"observations", {"C2", "C4", "C3", "C5", "C1"}},
        {"date", {"C2", "C5", "C4", "C1", "C3"}},
        {"play_date", {"C2", "C4", "C1", "C3", "C5"}}, // no play date ("/") first
        {"customer", {"C3", "C2", "C4", "C1", "C5"}},  // by name, not by the observations above it
        {"amount_charged", {"C3", "C2", "C4", "C1", "C5"}},
        {"missingPayment", {"C2", "C4", "C3", "C1", "C5"}},
        {"status", {"C2", "C4", "C3", "C1", "C5"}},
        {"updated_at", {"C5", "C3", "C2", "C1", "C4"}}, // the oldest change first
    };
    configBox().put("posFilterTodayOrder", false);
    configBox().put("posFilterOwnOrder", false);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "phone");
        std::unique_ptr<OrderListView> screen;
        if (large)
            screen = openList<large::OrderList>("WINDOWS");
        else
            screen = openList<phone::OrderList>("A920");
        const QDateTime now = appclock::now().toUTC();
        screen->model()->setSource(OrderDataSource(sortableEntries(now), large ? Layout::Large : Layout::Phone, now));
        QTableView* grid = screen->grid();
        QHeaderView* header = grid->horizontalHeader();
        ASSERT_EQ(grid->model()->columnCount(), large ? 9 : 5);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QString name =
                grid->model()->headerData(column, Qt::Horizontal, OrderListModel::ColumnNameRole).toString();
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(ascending.contains(name));
            const QPoint at(header->sectionViewportPosition(column) + 5, 5);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), ascending[name]) << "ascending";
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QStringList descending = ascending[name];
            std::reverse(descending.begin(), descending.end());
            EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), descending) << "descending";
            // The texts shown stay the formatted ones.
            if (name == u"amount_charged") {
                EXPECT_EQ(grid->model()->index(0, column).data().toString(), formatCents(19770));
            }
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(columnTexts(grid->model(), u"reference"_s), ascending[u"reference"_s]) << "unsorted";
        }
    }
}

} // namespace

namespace {

// The list of both layouts over the seeded day, the large one with its filter panel open.
TEST_F(OrderListTest, Pictures)
{
    const kit_test::ThemeApplied themed;
    configBox().put("posFilterTodayOrder", false);
    configBox().put("posFilterOwnOrder", false);
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "phone");
        testenv::setDeviceModel(large ? "WINDOWS" : "A920");
        QMainWindow window;
        OrderListView* list = large ? static_cast<OrderListView*>(new large::OrderList)
                                    : static_cast<OrderListView*>(new phone::OrderList);
        window.setCentralWidget(list);
        window.resize(large ? QSize(1280, 800) : QSize(720, 1280));
        window.show();
        ASSERT_TRUE(testenv::waitFor([&] { return list->state()->loaded(); }));
        if (large) {
            auto* screen = static_cast<large::OrderList*>(list);
            screen->drawer()->open();
            QTest::qWait(300);
        }
        QTest::qWait(50);
        const QImage image = grab::composeWindow(&window);
        // The first row is tinted, the second is not.
        const QRect first = list->grid()->visualRect(list->grid()->model()->index(0, 1));
        const QRect second = list->grid()->visualRect(list->grid()->model()->index(1, 1));
        const QPoint origin = list->grid()->viewport()->mapTo(&window, QPoint(0, 0));
        EXPECT_NE(image.pixelColor(origin + first.topLeft() + QPoint(2, 4)),
                  image.pixelColor(origin + second.topLeft() + QPoint(2, 4)));
        grab::save(image, large ? u"order_list_large"_s : u"order_list_phone"_s);
    }
}

} // namespace

namespace {

TEST_F(OrderListTest, ColumnTitlesStayWholeInFrench)
{
    // Every column the settings give, on both layouts, in French: each title fits its column, wrapped
    // between words, without running over its neighbour.
    const kit_test::LanguageApplied french(u"fr"_s);
    for (const bool large : {false, true}) {
        testenv::setDeviceModel(large ? "WINDOWS" : "A920");
        QMainWindow window;
        OrderListView* list = large ? static_cast<OrderListView*>(new large::OrderList)
                                    : static_cast<OrderListView*>(new phone::OrderList);
        window.setCentralWidget(list);
        window.resize(large ? QSize(1280, 800) : QSize(720, 1280));
        window.show();
        ASSERT_TRUE(testenv::waitFor([&] { return list->state()->loaded(); }));
        auto* header = qobject_cast<WrappingHeader*>(list->grid()->horizontalHeader());
        ASSERT_NE(header, nullptr);
        ASSERT_GT(header->count(), 3);
        for (int c = 0; c < header->count(); ++c) {
            const QRect section(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
            EXPECT_TRUE(
                ui::textFits(header->title(c), header->titleFont(section, c), header->titleRect(section, c).size()))
                << (large ? "large: " : "phone: ") << header->title(c).toStdString();
        }
    }
}

} // namespace
