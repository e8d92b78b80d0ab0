#include "support/backend_suite.h"

#include "core/store/hive_helper.h"

#include <QJsonObject>

void BackendSuite::SetUpTestSuite()
{
    if (BackendProcess::missing())
        return;
    backend = new BackendProcess;
    if (!backend->start()) {
        delete backend;
        backend = nullptr;
    }
}

void BackendSuite::TearDownTestSuite()
{
    delete backend;
    backend = nullptr;
}

void BackendSuite::SetUp()
{
    if (auto why = BackendProcess::missing())
        GTEST_SKIP() << why->toStdString();
    ASSERT_NE(backend, nullptr) << "the demo back-end did not start";
    backend->postJson(QStringLiteral("/__test/reset"), QJsonObject());
}

void BackendSuite::provisionDesktop()
{
    configBox().put(QStringLiteral("BASE_URL"), backend->baseUrl());
    configBox().put(QStringLiteral("SN"), QString::fromLatin1(BackendProcess::kVirtualSerial));
    configBox().put(QStringLiteral("API_KEY"), QString::fromLatin1(BackendProcess::kVirtualApiKey));
}
