#pragma once
// The logged-in account: the PIN login request, the account and its rights fetched into the account
// box ("token", "user", "permissions"), the route opened after a login, and the permission test every
// screen uses to show or hide its actions. The server stays the authority: it checks the same rights
// on its routes, this test only spares the user buttons that would be refused.

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The translations of "account.profile.<name in lower case>" of each profile, joined with ", ".
QString getAccountProfiles(const QJsonValue& profiles);

struct AccountFetch
{
    QJsonValue user;       // the stored "user" (null when none came)
    bool complete = false; // both requests were answered
};

// "/auth/me" into the account box's "user", then "/auth/acl" into "permissions" (null when the
// answer lacks them or no answer came).
QCoro::Task<AccountFetch> fetchAccount();

// The route `posActionAfterLoggedIn` names ("/dashboard" unless "goto_planning" or "create_order").
QString routeAfterLogin();

// Fetches the account and opens `route` (or the route the settings name) in place of the whole
// navigation stack. When a request brings no answer the login is undone (the token is removed) and
// nothing opens; the failure has already been reported. True when the route was opened.
QCoro::Task<bool> fullFillAccountAndRedirect(std::optional<QString> route = std::nullopt);

enum class LoginOutcome {
    LoggedIn, // token stored and the next screen opened
    Refused,  // the server refused the code (its "error" shown in a banner)
    Failed,   // no answer, or the account could not be fetched (already reported)
};

// The PIN login: posts "/auth/token-pos" with the username and the code. The code is sent and
// forgotten: it is never stored or logged. This runs outside the login screen because the screen is
// replaced (and destroyed) by the navigation that ends a successful login. `route` is opened after
// the login (nothing: the one the settings name).
QCoro::Task<LoginOutcome> loginWithCode(QString username, QString code, std::optional<QString> route = std::nullopt);

// True when no permissions are stored, otherwise when the list stored under `section` holds `action`.
bool hasPermission(const QString& section, const QString& action);

// Ends the user's session: empties the account box (token, user, rights) and the order box, and
// opens "/login" in place of the whole navigation stack. The cart and payments boxes stay until the
// next order fetch or clear.
void logOut();
