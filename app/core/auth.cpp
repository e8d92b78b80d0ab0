#include "core/auth.h"

#include "core/store/hive_helper.h"

std::optional<QString> isLoggedIn()
{
    const QJsonValue token = accountBox().get(QStringLiteral("token"));
    if (!token.isString())
        return std::nullopt;
    return token.toString();
}
