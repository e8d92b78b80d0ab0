#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using testenv::ProcessZone;

class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

QJsonObject order(const char* id, const char* status, std::optional<QJsonValue> missing = std::nullopt)
{
    QJsonObject o{{"_id", id}, {"status", status}};
    if (missing)
        o.insert("missingPayment", *missing);
    return o;
}

QStringList ids(const QJsonArray& list)
{
    QStringList out;
    for (const QJsonValue& item : list)
        out.append(item["_id"].toString());
    return out;
}

QJsonObject booking(const char* id, const char* start, const char* end, const char* status = "pending")
{
    return QJsonObject{{"_id", id}, {"start", start}, {"end", end}, {"order", QJsonObject{{"status", status}}}};
}

} // namespace

TEST(OrdersStore, KeepsTheDaysLiveOrdersAndThoseMissingPayments)
{
    const QJsonArray orders{
        order("pending-due", "pending", 1250),
        order("cancelled", "cancelled", 500),
        order("on-hold-paid", "on-hold", 0),
        order("failed", "failed", 500),
        order("completed-absent", "completed"),
        order("refunded", "refunded", 500),
        order("pending-overpaid", "pending", -300),
        order("locked", "locked", 500),
        order("on-hold-due", "on-hold", 1),
        order("no-status", ""),
        order("pending-null", "pending", QJsonValue::Null),
    };
    OrdersModel model;
    QSignalSpy changed(&model, &OrdersModel::changed);
    model.apply(QJsonObject{{"success", true}, {"orders", orders}});

    EXPECT_EQ(changed.count(), 1) << "one load, one change";
    EXPECT_EQ(ids(model.currentOrders()), (QStringList{"pending-due", "on-hold-paid", "completed-absent",
                                                       "pending-overpaid", "on-hold-due", "pending-null"}));
    EXPECT_EQ(ids(model.currentOrdersMissingPayments()), (QStringList{"pending-due", "on-hold-due"}));
    EXPECT_EQ(model.getTotalCurrentOrders(), "6");
    EXPECT_EQ(model.getTotalCurrentOrdersMissingPayments(), "2");
    EXPECT_EQ(model.getCurrentOrders(), model.currentOrders());
    // The records are kept as the server sent them.
    EXPECT_EQ(model.currentOrders()[0], QJsonValue(orders[0]));

    // An answer without "orders" empties the store.
    model.apply(QJsonObject{{"success", true}});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.getTotalCurrentOrders(), "0");
    EXPECT_TRUE(model.currentOrders().isEmpty());
    EXPECT_TRUE(model.currentOrdersMissingPayments().isEmpty());
}

TEST(OrdersStore, SettingActionsEachAnnounceOneChange)
{
    OrdersModel model;
    QSignalSpy changed(&model, &OrdersModel::changed);
    model.setTotalCurrentOrders(12);
    model.setTotalCurrentOrdersMissingPayments(3);
    model.setCurrentOrders(QJsonArray{order("a", "pending")});
    model.setCurrentOrdersMissingPayments(QJsonArray{order("b", "pending", 5)});
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(model.getTotalCurrentOrders(), "12");
    EXPECT_EQ(model.getTotalCurrentOrdersMissingPayments(), "3");
    EXPECT_EQ(ids(model.getCurrentOrders()), QStringList{"a"});
    EXPECT_EQ(ids(model.getCurrentOrdersMissingPayments()), QStringList{"b"});
}

TEST(OrdersStore, ListingQueryNamesTheDeviceOnlyForItsOwnOrders)
{
    TempStore store;
    configBox().put("SN", "POS-42");
    const QString today = store.clock().now().date().toString("yyyy-MM-dd");
    EXPECT_EQ(OrdersModel::listingQuery(false), (QJsonObject{{"date", today}, {"limit", 100}}));
    EXPECT_EQ(OrdersModel::listingQuery(true),
              (QJsonObject{{"date", today}, {"limit", 100}, {"pos_serial_number", "POS-42"}}));
}

TEST(OrdersStore, DiagnosticText)
{
    OrdersModel model;
    model.apply(QJsonObject{{"orders", QJsonArray{order("a", "pending", 5)}}});
    EXPECT_EQ(model.toString(),
              "totalCurrentOrders: 1,\n"
              "totalCurrentOrdersMissingPayments: 1,\n"
              "currentOrders: [{\"_id\":\"a\",\"missingPayment\":5,\"status\":\"pending\"}],\n"
              "currentOrdersMissingPayments: [{\"_id\":\"a\",\"missingPayment\":5,\"status\":\"pending\"}],\n"
              "getTotalCurrentOrders: 1,\n"
              "getTotalCurrentOrdersMissingPayments: 1,\n"
              "getCurrentOrders: [{\"_id\":\"a\",\"missingPayment\":5,\"status\":\"pending\"}],\n"
              "getCurrentOrdersMissingPayments: [{\"_id\":\"a\",\"missingPayment\":5,\"status\":\"pending\"}]");
}

TEST(BookingsStore, SplitBoundsAreExactWhateverTheProcessZone)
{
    // 10:00 in Paris on a summer day is 08:00 UTC. Tokyo is seven hours ahead of Paris then, New York
    // six hours behind: a comparison of Paris wall-clock with the device's clock moves every bound.
    for (const QByteArray& zone : {QByteArray("Asia/Tokyo"), QByteArray("America/New_York"), QByteArray("UTC")}) {
        SCOPED_TRACE(zone.constData());
        const ProcessZone processZone(zone);
        const QDateTime now = QDateTime(QDate(2026, 7, 1), QTime(10, 0), parisZone()).toLocalTime();
        ASSERT_EQ(now.toUTC().time(), QTime(8, 0));

        const QJsonArray bookings{
            booking("ends-now", "2026-07-01T07:00:00.000Z", "2026-07-01T08:00:00.000Z"),
            booking("ended-a-moment-ago", "2026-07-01T07:00:00.000Z", "2026-07-01T07:59:59.999Z"),
            booking("starts-now", "2026-07-01T08:00:00.000Z", "2026-07-01T09:00:00.000Z"),
            booking("starts-in-a-moment", "2026-07-01T08:00:00.001Z", "2026-07-01T09:00:00.000Z"),
            booking("later-with-offset", "2026-07-01T12:30:00+02:00", "2026-07-01T13:30:00+02:00"),
            booking("under-way-with-offset", "2026-07-01T09:30:00+02:00", "2026-07-01T10:30:00+02:00"),
            booking("morning", "2026-07-01T06:00:00.000Z", "2026-07-01T07:00:00.000Z"),
            booking("unreadable", "soon", "later"),
        };
        const BookingSplit split = splitBookings(bookings, now);
        EXPECT_EQ(ids(split.current), (QStringList{"ends-now", "starts-now", "under-way-with-offset"}));
        EXPECT_EQ(ids(split.future), (QStringList{"starts-in-a-moment", "later-with-offset"}));
        EXPECT_EQ(ids(split.past), (QStringList{"ended-a-moment-ago", "morning"}));

        // The same instant given in UTC or in Paris splits the same way.
        EXPECT_EQ(ids(splitBookings(bookings, now.toUTC()).current), ids(split.current));
    }
}

TEST(BookingsStore, LoadKeepsLiveOrdersBookingsAndSortsTheComingOnes)
{
    const ProcessZone processZone("Asia/Tokyo");
    const QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(8, 0), parisZone()); // 07:00 UTC
    const QJsonArray bookings{
        booking("ten", "2026-01-15T09:00:00.000Z", "2026-01-15T10:00:00.000Z"),
        booking("cancelled-order", "2026-01-15T07:30:00.000Z", "2026-01-15T08:30:00.000Z", "cancelled"),
        booking("half-past-nine", "2026-01-15T08:30:00.000Z", "2026-01-15T09:30:00.000Z", "on-hold"),
        booking("under-way", "2026-01-15T06:30:00.000Z", "2026-01-15T07:30:00.000Z", "completed"),
        booking("refunded-past", "2026-01-15T05:00:00.000Z", "2026-01-15T06:00:00.000Z", "refunded"),
        booking("past", "2026-01-15T05:00:00.000Z", "2026-01-15T06:00:00.000Z"),
        QJsonObject{{"_id", "no-order"}, {"start", "2026-01-15T07:00:00.000Z"}, {"end", "2026-01-15T08:00:00.000Z"}},
    };
    BookingsModel model;
    QSignalSpy changed(&model, &BookingsModel::changed);
    model.apply(QJsonObject{{"bookings", bookings}}, now);
    EXPECT_EQ(changed.count(), 1) << "one load, one change";
    EXPECT_EQ(ids(model.getCurrentBookings()), QStringList{"under-way"});
    EXPECT_EQ(ids(model.getFutureBookings()), (QStringList{"half-past-nine", "ten"}));
    EXPECT_EQ(ids(model.getPastBookings()), QStringList{"past"});
}

TEST(BookingsStore, ComingBookingsSortByStartAndKeepTiesInOrder)
{
    QJsonArray given;
    // Many equal starts: an unstable sort (or a comparator that is not a strict ordering) mixes them.
    for (int i = 0; i < 40; ++i) {
        const char* start = i % 3 == 0 ? "2026-01-15T10:00:00.000Z" : "2026-01-15T09:30:00.000Z";
        given.append(QJsonObject{{"_id", QString::number(i)}, {"start", start}});
    }
    BookingsModel model;
    QSignalSpy changed(&model, &BookingsModel::changed);
    model.setFutureBookings(given);
    EXPECT_EQ(changed.count(), 1);
    QStringList expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 40; ++i)
            if ((i % 3 == 0) == (pass == 1))
                expected.append(QString::number(i));
    EXPECT_EQ(ids(model.getFutureBookings()), expected);

    model.setCurrentBookings(QJsonArray{booking("c", "x", "y")});
    model.setPastBookings(QJsonArray{booking("p", "x", "y")});
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(ids(model.getCurrentBookings()), QStringList{"c"});
    EXPECT_EQ(ids(model.getPastBookings()), QStringList{"p"});
}

TEST(BookingsStore, ListingQuerySendsOnlySelectedIdentifiers)
{
    TempStore store;
    const QString today = store.clock().now().date().toString("yyyy-MM-dd");
    const QJsonObject none = BookingsModel::listingQuery({{"p1", false}}, {});
    EXPECT_EQ(none,
              (QJsonObject{{"start", today}, {"end", today}, {"premises", QJsonArray{}}, {"rooms", QJsonArray{}}}));
    const QJsonObject some =
        BookingsModel::listingQuery({{"p2", true}, {"p1", false}}, {{"r9", true}, {"r3", false}, {"r1", true}});
    EXPECT_EQ(some["premises"], QJsonValue(QJsonArray{"p2"}));
    EXPECT_EQ(some["rooms"], QJsonValue(QJsonArray{"r9", "r1"})) << "in the selection's order";
}

TEST(BookingsStore, DiagnosticText)
{
    BookingsModel model;
    model.setCurrentBookings(QJsonArray{QJsonObject{{"_id", "b1"}}});
    EXPECT_EQ(model.toString(), "currentBookings: [{\"_id\":\"b1\"}],\n"
                                "futureBookings: [],\n"
                                "pastBookings: [],\n"
                                "getCurrentBookings: [{\"_id\":\"b1\"}],\n"
                                "getFutureBookings: [],\n"
                                "getPastBookings: []");
}

TEST(StatisticsStore, TextsFromTheDashboardAnswer)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    StatisticsModel model;
    QSignalSpy changed(&model, &StatisticsModel::changed);
    model.apply(QJsonObject{{"nbPeriodBookings", 14},
                            {"nbPeriodPlayers", 52},
                            {"nbPeriodMaxPlayersSlots", 120},
                            {"nbPeriodSlots", 30},
                            {"nbPeriodBookedSlots", 11},
                            {"periodFillRate", 36.666},
                            {"periodPlayerFillRate", 43.3},
                            {"amountPeriodPayments", 1234.5},
                            {"amountPeriodOrders", 0.3}});
    EXPECT_EQ(changed.count(), 1) << "one load, one change";
    EXPECT_EQ(model.getNbPeriodBookings(), "14");
    EXPECT_EQ(model.getNbPeriodPlayers(), "52");
    EXPECT_EQ(model.getNbPeriodMaxPlayersSlots(), "120");
    EXPECT_EQ(model.getNbPeriodSlots(), "30");
    EXPECT_EQ(model.getNbPeriodBookedSlots(), "11");
    EXPECT_EQ(model.getPeriodFillRate(), "36.67");
    EXPECT_EQ(model.getPeriodPlayerFillRate(), "43.30");
    // Currency units, not cents: 1234.5 is the amount 1234.50.
    EXPECT_EQ(model.getAmountPeriodPayments(), "€1,234.50");
    EXPECT_EQ(model.getAmountPeriodPayments(), formatCents(123450));
    EXPECT_EQ(model.getAmountPeriodOrders(), "€0.30");

    // The rates take the app's decimal sign.
    const QString language = Translator::instance().language();
    const auto restore = qScopeGuard([&] { Translator::instance().load(language); });
    ASSERT_TRUE(Translator::instance().load(u"fr"_s));
    model.apply(QJsonObject{{"periodFillRate", 8.04}, {"periodPlayerFillRate", 0}});
    EXPECT_EQ(model.getPeriodFillRate(), "8,04");
    EXPECT_EQ(model.getPeriodPlayerFillRate(), "0,00");
}

TEST(StatisticsStore, MissingNullOrEmptyKeysReadAsZero)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    StatisticsModel model;
    model.apply(
        QJsonObject{{"nbPeriodBookings", QJsonValue::Null}, {"nbPeriodPlayers", ""}, {"periodPlayerFillRate", 0}});
    for (const QString& count :
         {model.getNbPeriodBookings(), model.getNbPeriodPlayers(), model.getNbPeriodMaxPlayersSlots(),
          model.getNbPeriodSlots(), model.getNbPeriodBookedSlots()})
        EXPECT_EQ(count, "0");
    EXPECT_EQ(model.getPeriodFillRate(), "0.00");
    EXPECT_EQ(model.getPeriodPlayerFillRate(), "0.00");
    EXPECT_EQ(model.getAmountPeriodPayments(), "€0.00");
    EXPECT_EQ(model.getAmountPeriodOrders(), "€0.00");
}

// A count, rate or amount that is not a finite number ("inf", "nan", "Infinity", "1e999", any text a
// number parser takes) shows as an absent one does, never as "inf" or "nan".
TEST(StatisticsStore, UnreadableNumbersShowAsAbsentOnes)
{
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    StatisticsModel absent;
    absent.apply(QJsonObject{});
    const char* keys[] = {"nbPeriodBookings",     "nbPeriodPlayers",      "nbPeriodMaxPlayersSlots",
                          "nbPeriodSlots",        "nbPeriodBookedSlots",  "periodFillRate",
                          "periodPlayerFillRate", "amountPeriodPayments", "amountPeriodOrders"};
    for (const QJsonValue& unreadable :
         {QJsonValue(u"inf"_s), QJsonValue(u"-inf"_s), QJsonValue(u"nan"_s), QJsonValue(u"Infinity"_s),
          QJsonValue(u"1e999"_s), QJsonValue(std::numeric_limits<double>::infinity()), QJsonValue(u"12,5,0"_s)}) {
        QJsonObject answer;
        for (const char* key : keys)
            answer.insert(QLatin1String(key), unreadable);
        StatisticsModel model;
        model.apply(answer);
        for (const char* key : keys) {
            const QString shown = model.property(key).toString();
            EXPECT_EQ(shown, absent.property(key).toString()) << key << " for " << unreadable.toString().toStdString();
            EXPECT_FALSE(shown.contains(u"inf"_s, Qt::CaseInsensitive) || shown.contains(u"nan"_s, Qt::CaseInsensitive))
                << key;
        }
    }
    // Numbers written as texts read as the numbers they are.
    StatisticsModel texts;
    texts.apply(QJsonObject{{"nbPeriodBookings", "14"}, {"periodFillRate", "37.5"}, {"amountPeriodOrders", "12.5"}});
    StatisticsModel numbers;
    numbers.apply(QJsonObject{{"nbPeriodBookings", 14}, {"periodFillRate", 37.5}, {"amountPeriodOrders", 12.5}});
    EXPECT_EQ(texts.getNbPeriodBookings(), "14");
    EXPECT_EQ(texts.getPeriodFillRate(), numbers.getPeriodFillRate());
    EXPECT_EQ(texts.getAmountPeriodOrders(), numbers.getAmountPeriodOrders());
}

TEST(StatisticsStore, SettingActionsAndDiagnosticText)
{
    StatisticsModel model;
    QSignalSpy changed(&model, &StatisticsModel::changed);
    model.setNbPeriodBookings("3");
    model.setPeriodFillRate("12.50");
    model.setAmountPeriodOrders("x");
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(model.toString(), "nbPeriodBookings: 3,\n"
                                "nbPeriodPlayers: ,\n"
                                "nbPeriodMaxPlayersSlots: ,\n"
                                "nbPeriodSlots: ,\n"
                                "nbPeriodBookedSlots: ,\n"
                                "periodFillRate: 12.50,\n"
                                "periodPlayerFillRate: ,\n"
                                "amountPeriodPayments: ,\n"
                                "amountPeriodOrders: x,\n"
                                "getNbPeriodBookings: 3,\n"
                                "getNbPeriodPlayers: ,\n"
                                "getNbPeriodMaxPlayersSlots: ,\n"
                                "getNbPeriodSlots: ,\n"
                                "getNbPeriodBookedSlots: ,\n"
                                "getPeriodFillRate: 12.50,\n"
                                "getPeriodPlayerFillRate: ,\n"
                                "getAmountPeriodPayments: ,\n"
                                "getAmountPeriodOrders: x");
}

TEST(Stores, TheProcessStoresStartCleanInEveryTest)
{
    {
        TempStore store;
        EXPECT_EQ(&ordersModel(), &ordersModel());
        ordersModel().setTotalCurrentOrders(7);
        bookingsModel().setPastBookings(QJsonArray{QJsonObject{{"_id", "b"}}});
        statisticsModel().setNbPeriodSlots("9");
    }
    EXPECT_EQ(ordersModel().getTotalCurrentOrders(), "0");
    EXPECT_TRUE(bookingsModel().getPastBookings().isEmpty());
    EXPECT_EQ(statisticsModel().getNbPeriodSlots(), "");
}
