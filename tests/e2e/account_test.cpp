#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

TEST(AccountProfiles, TranslatedInOrderAndJoined)
{
    EXPECT_EQ(getAccountProfiles(QJsonArray{"Manager", "waiter"}),
              i18n("account.profile.manager") + ", " + i18n("account.profile.waiter"));
    EXPECT_EQ(getAccountProfiles(QJsonArray{"waiter", "manager"}), "Waiter, Manager");
    EXPECT_EQ(getAccountProfiles(QJsonArray{}), "");
    EXPECT_EQ(getAccountProfiles(QJsonValue()), "");
    // A profile that is not a text is read as its text form.
    EXPECT_EQ(getAccountProfiles(QJsonArray{7}), "account.profile.7");
}

TEST(HasPermission, Table)
{
    TempStore store;
    const QJsonObject addOrder{{"pos", QJsonArray{"addOrder", "addPayment"}}};
    const QJsonObject addDiscountOnly{{"pos", QJsonArray{"addDiscount"}}};
    struct Case
    {
        const char* what;
        std::optional<QJsonValue> stored; // nothing: the key is absent
        bool expected;
    } cases[] = {
        {"nothing stored", std::nullopt, true},
        {"null stored (answer without permissions)", QJsonValue(QJsonValue::Null), true},
        {"the list holds the action", addOrder, true},
        {"the list lacks the action", addDiscountOnly, false},
        {"the section is missing", QJsonObject{{"other", QJsonArray{"addOrder"}}}, false},
    };
    for (const Case& c : cases) {
        accountBox().clear();
        if (c.stored)
            accountBox().put("permissions", *c.stored);
        EXPECT_EQ(hasPermission("pos", "addOrder"), c.expected) << c.what;
    }
}

TEST(RouteAfterLogin, BySetting)
{
    TempStore store;
    struct Case
    {
        std::optional<QString> setting;
        QString route;
    } cases[] = {
        {std::nullopt, "/dashboard"},      {"", "/dashboard"},
        {"goto_dashboard", "/dashboard"},  {"goto_planning", "/planning"},
        {"create_order", "/order-create"}, {"goto_payments", "/dashboard"},
    };
    for (const Case& c : cases) {
        configBox().remove("posActionAfterLoggedIn");
        if (c.setting)
            configBox().put("posActionAfterLoggedIn", *c.setting);
        EXPECT_EQ(routeAfterLogin(), c.route) << c.setting.value_or("(absent)").toStdString();
    }
}

class FullFillAccountTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        configBox().put("BASE_URL", backend().baseUrl());
        configBox().put("SN", BackendProcess::kVirtualSerial);
        token = logInAs("hugo", "234567");
    }

    RecordingUiServices ui;
    QString token;
};

TEST_F(FullFillAccountTest, FetchesTheAccountAndOpensTheGivenRoute)
{
    ASSERT_FALSE(token.isEmpty());
    const AccountFetch fetched = QCoro::waitFor(fetchAccount());
    EXPECT_TRUE(fetched.complete);
    EXPECT_EQ(fetched.user["_id"], QJsonValue("acc_hugo"));
    EXPECT_FALSE(fetched.user.toObject().contains("pos_code"));

    ASSERT_TRUE(QCoro::waitFor(fullFillAccountAndRedirect(QStringLiteral("/planning"))));
    EXPECT_EQ(ui.routes, QStringList{"/planning"});
    EXPECT_EQ(accountBox().get("user")["username"], QJsonValue("hugo"));
    // Hugo is a waiter: he may add orders, not discounts.
    EXPECT_TRUE(hasPermission("pos", "addOrder"));
    EXPECT_FALSE(hasPermission("pos", "addDiscount"));
    EXPECT_EQ(accountBox().get("token"), QJsonValue(token));
}

TEST_F(FullFillAccountTest, AnUnansweredRequestUndoesTheLogin)
{
    for (const char* path : {"/api/v2/auth/me", "/api/v2/auth/acl"}) {
        accountBox().put("token", token);
        ui.banners.clear();
        failNext(QString(), path, 503);
        EXPECT_FALSE(QCoro::waitFor(fullFillAccountAndRedirect()));
        EXPECT_FALSE(accountBox().contains("token")) << path;
        EXPECT_TRUE(ui.routes.isEmpty()) << path;
        EXPECT_EQ(ui.banners.size(), 1) << path;
    }
}

TEST_F(FullFillAccountTest, AnswerWithoutPermissionsAllowsEverything)
{
    FailRule rule;
    rule.path = "/api/v2/auth/acl";
    rule.status = 200;
    rule.body = QJsonObject{{"success", true}};
    failNext(rule);
    ASSERT_TRUE(QCoro::waitFor(fullFillAccountAndRedirect()));
    EXPECT_TRUE(accountBox().get("permissions").isNull());
    EXPECT_TRUE(hasPermission("pos", "removeOrder"));
    EXPECT_EQ(ui.routes, QStringList{"/dashboard"});
}
