// The dashboard's state without widgets: the first filter selection from the device's premises, the
// own-device switch's first value, the on-hold alert and the tables flag, the statistics tiles.
#include "core/store/hive_helper.h"
#include "domain/dashboard/dashboard_state.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList selected(const StoreSelection& selection)
{
    QStringList out;
    for (const auto& [id, on] : selection)
        if (on)
            out.append(id);
    return out;
}

class DashboardRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        premisesBox().put(u"list"_s, QJsonArray{QJsonObject{{"_id", "main"}, {"name", "Centre"}},
                                                QJsonObject{{"_id", "annex"}, {"name", "Annexe"}}});
        roomsBox().put(u"list"_s, QJsonArray{QJsonObject{{"_id", "r1"}, {"premise", "main"}},
                                             QJsonObject{{"_id", "r2"}, {"premise", "annex"}},
                                             QJsonObject{{"_id", "r3"}, {"premise", "main"}}});
    }
    TempStore store;
};

} // namespace

TEST_F(DashboardRules, FirstSelectionFromTheDevicePremisesElseEverything)
{
    struct Case
    {
        const char* name;
        QJsonValue devicePremises;
        QStringList premises;
        QStringList rooms;
        bool filterIconOnPhone;
    };
    const Case cases[] = {
        {"own premise", QJsonArray{"annex"}, {"annex"}, {"r2"}, true},
        {"two premises", QJsonArray{"main", "annex"}, {"main", "annex"}, {"r1", "r2", "r3"}, true},
        {"none of its own", QJsonArray(), {"main", "annex"}, {"r1", "r2", "r3"}, false},
        {"absent", QJsonValue(QJsonValue::Undefined), {"main", "annex"}, {"r1", "r2", "r3"}, false},
    };
    for (const Case& c : cases) {
        devicesBox().remove(u"device_premises"_s);
        if (!c.devicePremises.isUndefined())
            devicesBox().put(u"device_premises"_s, c.devicePremises);
        const DashboardState state(Layout::Phone);
        EXPECT_EQ(selected(state.selectedPremises()), c.premises) << c.name;
        EXPECT_EQ(selected(state.selectedRooms()), c.rooms) << c.name;
        EXPECT_EQ(state.hasDevicePremises(), c.filterIconOnPhone) << c.name;
        EXPECT_TRUE(state.filterInUse()) << c.name;
    }
}

TEST_F(DashboardRules, OwnDeviceSwitchAlertAndTablesReadOnce)
{
    struct Case
    {
        QJsonValue own;
        bool filterOwn;
        QJsonValue alert;
        bool onHold;
        QJsonValue tables;
        bool tablesEnabled;
    };
    const QJsonValue absent(QJsonValue::Undefined);
    const Case cases[] = {
        {absent, true, absent, false, absent, true},
        {false, false, true, true, false, false},
        {true, true, u""_s, false, u""_s, true},
    };
    for (const Case& c : cases) {
        for (const char* key : {"posFilterOwnOrder", "posOrderOnHoldAlert", "posLiveResourceTableEnabled"})
            configBox().remove(QString::fromLatin1(key));
        if (!c.own.isUndefined())
            configBox().put(u"posFilterOwnOrder"_s, c.own);
        if (!c.alert.isUndefined())
            configBox().put(u"posOrderOnHoldAlert"_s, c.alert);
        if (!c.tables.isUndefined())
            configBox().put(u"posLiveResourceTableEnabled"_s, c.tables);
        DashboardState state(Layout::Phone);
        EXPECT_EQ(state.filterOwn(), c.filterOwn);
        EXPECT_EQ(state.onHoldAlert(), c.onHold);
        EXPECT_EQ(state.tablesEnabled(), c.tablesEnabled);
        if (!c.tablesEnabled) {
            // Without tables the phone never leaves the bookings.
            state.setActiveDashboard(u"tables"_s);
            EXPECT_EQ(state.activeDashboard(), u"bookings"_s);
        }
    }
}

TEST_F(DashboardRules, FourStatisticsTilesWithoutTheRightStartingWithTheBookings)
{
    accountBox().put(u"permissions"_s, QJsonObject{{"pos", QJsonArray{"addOrder"}}});
    const DashboardState state(Layout::Large);
    ASSERT_FALSE(state.statisticsAllowed());
    const auto tiles = state.statisticsTiles();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles.first().second, u"dashboard.statistics.total_bookings"_s);
    accountBox().put(u"permissions"_s, QJsonObject{{"pos", QJsonArray{"viewStatistic"}}});
    EXPECT_EQ(DashboardState(Layout::Large).statisticsTiles().size(), 6);
}
