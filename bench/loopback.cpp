#ifdef POS_BENCH_HAS_BACKEND

#include "loopback.h"

#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"

#include <QJsonObject>

std::optional<std::string> startLoopbackTill(BackendProcess& backend, const QString& model)
{
    if (auto why = BackendProcess::missing())
        return why->toStdString();
    if (!backend.start())
        return std::string("the demo back-end did not start");

    configBox().put(QStringLiteral("MODEL"), model);
    configBox().put(QStringLiteral("BASE_URL"), backend.baseUrl());
    configBox().put(QStringLiteral("SN"), QString::fromLatin1(BackendProcess::kVirtualSerial));
    configBox().put(QStringLiteral("API_KEY"), QString::fromLatin1(BackendProcess::kVirtualApiKey));
    baseApi().resetForTests();
    const QJsonValue login = backend.postJson(QStringLiteral("/api/v2/auth/token-pos"),
                                              QJsonObject{{QStringLiteral("username"), QStringLiteral("claire")},
                                                          {QStringLiteral("code"), QStringLiteral("123456")}});
    accountBox().put(QStringLiteral("token"), login[u"token"].toString());
    return std::nullopt;
}

QString makeMixedOrder(BackendProcess& backend, int count)
{
    return backend
        .postJson(QStringLiteral("/__test/orders/mixed"),
                  QJsonObject{{QStringLiteral("count"), count}})[u"order"][u"_id"]
        .toString();
}

#endif
