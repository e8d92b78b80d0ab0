// Stored data keeps its type. Each download of the start-up and of the settings' reload, answered with
// its list key holding a text, a map, a number, null or nothing: a value of the wrong type leaves the
// box as it was and fails like a download without an answer (one log entry naming the key, one red
// banner, a false reload); null and absent keep the loaders' own rules.
#include "core/loader/loader_helper.h"
#include "core/net/device_client.h"
#include "core/net/request_error.h"
#include "core/store/box.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/settings_screen/device_actions.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using settings_screen::Reload;

namespace {

// What a download leaves in its box for a key left out or null.
enum class Left { EmptyText, EmptyList, Removed, Kept };

struct Loader
{
    const char* name;
    QString path;   // under /api/v2
    QString key;    // the answer's key
    Box& (*box)();  // where it is written
    QString boxKey; // under which key
    Left absent;
    Left null;
    // Runs the download: through the settings' reload when it has one (gives whether it worked),
    // otherwise straight through the loader (false when it threw a RequestError).
    std::function<bool()> run;
};

bool reload(Reload which) { return testenv::run(settings_screen::reloadList(which)); }

template <typename T>
bool direct(QCoro::Task<T> (LoaderHelper::*download)(DeviceClient&))
{
    LoaderHelper loader;
    DeviceClient client = getDioDevice();
    try {
        testenv::run((loader.*download)(client));
    } catch (const RequestError&) {
        return false;
    }
    return true;
}

const Loader kLoaders[] = {
    {"products", u"/pos/products/listing"_s, "products", productsBox, "list", Left::Removed, Left::Removed,
     [] { return reload(Reload::Products); }},
    {"product categories", u"/pos/product-categories/listing"_s, "productCategories", productCategoriesBox, "list",
     Left::EmptyText, Left::EmptyText, [] { return reload(Reload::ProductCategories); }},
    {"customer categories", u"/customer-categories"_s, "customerCategories", customerCategoriesBox, "list",
     Left::EmptyText, Left::EmptyText, [] { return reload(Reload::CustomerCategories); }},
    {"price categories", u"/price-categories/listing"_s, "priceCategories", priceCategoriesBox, "list", Left::EmptyText,
     Left::EmptyText, [] { return direct(&LoaderHelper::loadPriceCategories); }},
    {"grid layouts", u"/pos/grid-layouts/listing"_s, "gridLayouts", gridLayoutsBox, "list", Left::EmptyList,
     Left::EmptyList, [] { return reload(Reload::GridLayouts); }},
    {"payment modes", u"/payment-modes/listing"_s, "paymentModes", paymentModesBox, "list", Left::EmptyText,
     Left::EmptyText, [] { return reload(Reload::PaymentModes); }},
    {"accounts", u"/pos/accounts/listing"_s, "accounts", configBox, "accounts", Left::EmptyText, Left::EmptyText,
     [] { return direct(&LoaderHelper::loadAccounts); }},
    {"members", u"/organization/members"_s, "members", configBox, "members", Left::EmptyText, Left::EmptyText,
     [] { return direct(&LoaderHelper::loadMembers); }},
    {"rooms", u"/pos/rooms/listing"_s, "rooms", roomsBox, "list", Left::EmptyText, Left::EmptyText,
     [] { return reload(Reload::Rooms); }},
    {"premises", u"/premises/listing"_s, "premises", premisesBox, "list", Left::EmptyText, Left::EmptyText,
     [] { return reload(Reload::Premises); }},
    {"resources", u"/resources/listing"_s, "resources", configBox, "resources", Left::EmptyText, Left::EmptyText,
     [] { return reload(Reload::Resources); }},
    {"attributes", u"/pos/attributes/listing"_s, "attributes", attributesBox, "list", Left::EmptyList, Left::EmptyList,
     [] { return reload(Reload::Attributes); }},
    {"attribute values", u"/pos/attributes/values"_s, "attributeValues", attributeValuesBox, "list", Left::EmptyList,
     Left::EmptyList, [] { return reload(Reload::AttributeValues); }},
    {"coupons", u"/pos/coupons/listing"_s, "coupons", couponsBox, "list", Left::EmptyText, Left::EmptyText,
     [] { return reload(Reload::Coupons); }},
    {"tags", u"/tags/listing"_s, "tags", tagsBox, "list", Left::EmptyList, Left::EmptyList,
     [] { return direct(&LoaderHelper::loadTags); }},
    {"templates", u"/templates/listing"_s, "templates", templatesBox, "list", Left::EmptyList, Left::EmptyList,
     [] { return direct(&LoaderHelper::loadTemplates); }},
    {"floor plans", u"/floor-plans/listing"_s, "floorPlans", floorPlansBox, "list", Left::EmptyList, Left::EmptyList,
     [] { return direct(&LoaderHelper::loadFloorPlans); }},
    {"payment locations", u"/pos/payment-storage/locations"_s, "paymentStorageLocations", configBox,
     "paymentStorageLocations", Left::Removed, Left::Removed,
     [] { return direct(&LoaderHelper::loadStorageLocations); }},
    {"devices", u"/devices/listing"_s, "devices", devicesBox, "list", Left::Removed, Left::Removed,
     [] { return direct(&LoaderHelper::loadDevices); }},
    // A setting that holds a list: left out it keeps an earlier start's value, null removes it.
    {"settings (live display order)", u"/organization/customization"_s, "posLiveDisplayOrder", configBox,
     "posLiveDisplayOrder", Left::Kept, Left::Removed, [] { return reload(Reload::Customization); }},
};

struct Value
{
    const char* what;
    QJsonValue value; // undefined: the key left out
    bool wrongType;
};

const Value kValues[] = {
    {"a text", u"Salle 1, Salle 2"_s, true},
    {"a map", QJsonObject{{u"_id"_s, u"room_1"_s}}, true},
    {"a number", 3, true},
    {"null", QJsonValue(QJsonValue::Null), false},
    {"absent", QJsonValue(QJsonValue::Undefined), false},
};

// The list the box holds before each download: what a good earlier download left.
QJsonArray stored() { return QJsonArray{QJsonObject{{u"_id"_s, u"kept"_s}, {u"name"_s, u"Gardé"_s}}}; }

QList<QJsonObject> requestErrors()
{
    BoxStore::instance().flush();
    QList<QJsonObject> found;
    for (const QJsonValue& entry : logBox().values())
        if (entry[u"message"].toString() == u"POS: Dio Request Error")
            found.append(entry[u"metadata"].toObject());
    return found;
}

class LoaderTypesE2e : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provisionDesktop();
        configBox().put(u"posUseGridIcon"_s, false);
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(LoaderTypesE2e, AListKeyOfTheWrongTypeLeavesTheBoxAsItWas)
{
    for (const Loader& loader : kLoaders) {
        SCOPED_TRACE(loader.name);
        for (const Value& value : kValues) {
            SCOPED_TRACE(value.what);
            Box& box = loader.box();
            box.put(loader.boxKey, stored());
            logBox().clear();
            ui.banners.clear();
            QJsonObject answer{{u"success"_s, true}};
            if (loader.key == u"posLiveDisplayOrder")
                answer = QJsonObject{{u"posLiveEnabled"_s, true}};
            if (!value.value.isUndefined())
                answer.insert(loader.key, value.value);
            FailRule rule;
            rule.method = u"GET"_s;
            rule.path = u"/api/v2"_s + loader.path;
            rule.status = 200;
            rule.body = answer;
            failNext(rule);

            const bool worked = loader.run();
            ASSERT_EQ(requests(rule.path, u"GET"_s).size(), 1) << "the download was asked for once";
            clearJournal();
            if (value.wrongType) {
                EXPECT_FALSE(worked) << "reported as a failed download";
                EXPECT_EQ(box.get(loader.boxKey), QJsonValue(stored())) << "the box as it was";
                const QList<QJsonObject> errors = requestErrors();
                ASSERT_EQ(errors.size(), 1);
                EXPECT_EQ(errors[0][u"status_code"].toString(), u"200"_s);
                EXPECT_EQ(errors[0][u"type"].toString(), u"bad response"_s);
                EXPECT_TRUE(errors[0][u"error"].toString().contains(u'"' + loader.key + u'"'))
                    << errors[0][u"error"].toString().toStdString();
                EXPECT_TRUE(errors[0][u"request_options_uri"].toString().contains(loader.path));
                ASSERT_EQ(ui.banners.size(), 1);
                EXPECT_EQ(ui.banners[0].color, banner_colors::red);
                continue;
            }
            EXPECT_TRUE(worked);
            EXPECT_TRUE(requestErrors().isEmpty());
            EXPECT_TRUE(ui.banners.isEmpty());
            switch (value.value.isNull() ? loader.null : loader.absent) {
            case Left::EmptyText:
                EXPECT_EQ(box.get(loader.boxKey), QJsonValue(u""_s));
                break;
            case Left::EmptyList:
                EXPECT_EQ(box.get(loader.boxKey), QJsonValue(QJsonArray()));
                break;
            case Left::Removed:
                EXPECT_FALSE(box.contains(loader.boxKey));
                break;
            case Left::Kept:
                EXPECT_EQ(box.get(loader.boxKey), QJsonValue(stored()));
                break;
            }
        }
    }
}

// The reverse: a map the app keeps (the organisation, the device's cash register, the device record)
// answered as a list, and a setting that holds a text answered as a list.
TEST_F(LoaderTypesE2e, AListWhereAMapOrATextIsKeptLeavesTheValueAsItWas)
{
    struct Case
    {
        const char* what;
        QString path;
        QJsonObject answer;
        QString boxKey; // in the config box
        std::function<bool()> run;
    } cases[] = {
        {"organisation", u"/organization/infos"_s,
         QJsonObject{{u"success"_s, true}, {u"organization"_s, QJsonArray{u"Demo"_s}}}, u"organization"_s,
         [] { return direct(&LoaderHelper::loadOrganizationInfos); }},
        {"own cash register", u"/pos/payment-storage/location/VIRTUALDEVICE"_s,
         QJsonObject{{u"success"_s, true}, {u"paymentStorageLocation"_s, QJsonArray{QJsonObject()}}},
         u"paymentStorageLocation"_s, [] { return direct(&LoaderHelper::loadStorageLocation); }},
        {"a text setting", u"/organization/customization"_s,
         QJsonObject{{u"posActionAfterLoggedIn"_s, QJsonArray{u"goto_planning"_s}}, {u"timezone"_s, u"UTC"_s}},
         u"posActionAfterLoggedIn"_s, [] { return reload(Reload::Customization); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonValue before = QJsonObject{{u"_id"_s, u"kept"_s}};
        configBox().put(c.boxKey, c.what == std::string("a text setting") ? QJsonValue(u"goto_dashboard"_s) : before);
        const QJsonValue kept = configBox().get(c.boxKey);
        const QJsonValue timezone = configBox().get(u"timezone"_s);
        logBox().clear();
        ui.banners.clear();
        FailRule rule;
        rule.method = u"GET"_s;
        rule.path = u"/api/v2"_s + c.path;
        rule.status = 200;
        rule.body = c.answer;
        failNext(rule);
        EXPECT_FALSE(c.run());
        EXPECT_EQ(configBox().get(c.boxKey), kept);
        EXPECT_EQ(configBox().get(u"timezone"_s), timezone) << "nothing of that download is written";
        EXPECT_EQ(requestErrors().size(), 1);
        EXPECT_EQ(ui.banners.size(), 1);
    }
}

// At start-up the catalogue boxes were emptied first: a wrong type stops the loading on its step, as
// a download without an answer does, and nothing of it is written.
TEST_F(LoaderTypesE2e, AtStartUpAWrongTypeStopsTheLoadingOnItsStep)
{
    productsBox().put(u"list"_s, stored());
    FailRule rule;
    rule.method = u"GET"_s;
    rule.path = u"/api/v2/pos/products/listing"_s;
    rule.status = 200;
    rule.body = QJsonObject{{u"success"_s, true}, {u"products"_s, u"Café"_s}};
    failNext(rule);
    LoaderHelper loader;
    DeviceClient client = getDioDevice();
    EXPECT_THROW(testenv::run(loader.loadConfig(client)), RequestError);
    EXPECT_EQ(productsBox().get(u"list"_s), QJsonValue(stored()));
    EXPECT_FALSE(requests(u"/api/v2/pos/products/listing"_s).isEmpty());
    EXPECT_TRUE(requests(u"/api/v2/premises/listing"_s).isEmpty()) << "the downloads after it are not made";
    EXPECT_EQ(ui.banners.size(), 1);
}
