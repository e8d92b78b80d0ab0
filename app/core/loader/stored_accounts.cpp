#include "core/loader/stored_accounts.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonObject storedAccount(const QJsonObject& account)
{
    QJsonObject kept;
    for (const QString& key : {u"_id"_s, u"username"_s, u"color"_s, u"profiles"_s})
        if (const auto it = account.constFind(key); it != account.constEnd())
            kept.insert(key, *it);
    const QJsonValue full = account.value(u"user"_s).toObject().value(u"name"_s).toObject().value(u"full"_s);
    if (!full.isUndefined())
        kept.insert(u"user"_s, QJsonObject{{u"name"_s, QJsonObject{{u"full"_s, full}}}});
    return kept;
}

} // namespace

QJsonValue storedAccounts(const QJsonValue& listing)
{
    if (!listing.isArray())
        return listing;
    QJsonArray kept;
    for (const QJsonValue& account : listing.toArray())
        if (account.isObject())
            kept.append(storedAccount(account.toObject()));
    return kept;
}
