#include "domain/account.h"

#include "core/colors.h"
#include "core/crash/crash_reporting.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
const QString kToken = QStringLiteral("token");
const QString kUser = QStringLiteral("user");
const QString kPermissions = QStringLiteral("permissions");

// The user's record without what logs in as them: the badge tag (a badge login asks for no PIN) and a
// code, should the server send them. The badge tab asks the server, it reads no stored tag.
QJsonValue withoutSecrets(const QJsonValue& user)
{
    if (!user.isObject())
        return user;
    QJsonObject kept = user.toObject();
    kept.remove(QStringLiteral("nfc_tag"));
    kept.remove(QStringLiteral("pos_code"));
    return kept;
}

} // namespace

QString getAccountProfiles(const QJsonValue& profiles)
{
    QStringList texts;
    for (const QJsonValue& profile : profiles.toArray())
        texts.append(i18n(QStringLiteral("account.profile.") + jsonToText(profile).toLower()));
    return texts.join(QStringLiteral(", "));
}

QCoro::Task<AccountFetch> fetchAccount()
{
    const std::optional<QJsonValue> me = co_await baseApi().get(QStringLiteral("/auth/me"));
    const QJsonValue user = me ? withoutSecrets(getIn(*me, u"user", QJsonValue())) : QJsonValue(QJsonValue::Null);
    accountBox().put(kUser, user);

    const std::optional<QJsonValue> acl = co_await baseApi().get(QStringLiteral("/auth/acl"));
    accountBox().put(kPermissions, acl ? getIn(*acl, u"permissions", QJsonValue()) : QJsonValue(QJsonValue::Null));

    // The crash reporter's keys (nothing on a desktop, where it is not started).
    setCrashReportingUser(user, configBox().get(QStringLiteral("BASE_URL")).toString(),
                          configBox().get(QStringLiteral("SN")).toString());
    co_return AccountFetch{user, me.has_value() && acl.has_value()};
}

QString routeAfterLogin()
{
    // A setting the server leaves empty is stored as no value: the dashboard then.
    const QString action = settings::actionAfterLoggedIn();
    if (action == u"goto_planning")
        return routes::planning;
    if (action == u"create_order")
        return routes::orderCreate;
    return routes::dashboard;
}

QCoro::Task<bool> fullFillAccountAndRedirect(std::optional<QString> route)
{
    const AccountFetch fetched = co_await fetchAccount();
    if (!fetched.complete) {
        accountBox().remove(kToken);
        co_return false;
    }
    uiServices().navigate(route.value_or(routeAfterLogin()));
    co_return true;
}

QCoro::Task<LoginOutcome> loginWithCode(QString username, QString code, std::optional<QString> route)
{
    const QJsonObject body{{QStringLiteral("username"), username}, {QStringLiteral("code"), code}};
    const std::optional<QJsonValue> answer = co_await baseApi().post(QStringLiteral("/auth/token-pos"), body);
    if (!answer)
        co_return LoginOutcome::Failed;
    if (const ServerAnswer reply(answer); reply.refused()) {
        alertBanner(reply.error(), banner_colors::redAccent);
        co_return LoginOutcome::Refused;
    }
    accountBox().put(kToken, getIn(*answer, u"token", QJsonValue()));
    const bool redirected = co_await fullFillAccountAndRedirect(std::move(route));
    co_return redirected ? LoginOutcome::LoggedIn : LoginOutcome::Failed;
}

bool hasPermission(const QString& section, const QString& action)
{
    const QJsonValue permissions = accountBox().get(kPermissions);
    if (permissions.isNull() || permissions.isUndefined())
        return true;
    return permissions.toObject().value(section).toArray().contains(QJsonValue(action));
}

void logOut()
{
    accountBox().clear();
    orderBox().clear();
    uiServices().navigate(routes::login);
}
