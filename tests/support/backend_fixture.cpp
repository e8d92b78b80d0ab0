#include "support/backend_fixture.h"

#include "core/channels/binary_messenger.h"
#include "core/clock.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"

#include <QHash>
#include <QJsonDocument>

#include <memory>

namespace {

// The program's one back-end. It is stopped by a global test environment, so before the program
// ends and while the application object still exists.
std::unique_ptr<BackendProcess>& sharedBackend()
{
    static std::unique_ptr<BackendProcess> backend;
    return backend;
}

class SharedBackendEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { sharedBackend().reset(); }
};

const bool kSharedBackendRegistered = (::testing::AddGlobalTestEnvironment(new SharedBackendEnvironment), true);

QString modeName(FailMode mode)
{
    switch (mode) {
    case FailMode::Cut:
        return QStringLiteral("cut");
    case FailMode::Drop:
        return QStringLiteral("drop");
    case FailMode::Empty:
        return QStringLiteral("empty");
    case FailMode::Html:
        return QStringLiteral("html");
    case FailMode::JsonText:
        return QStringLiteral("text");
    case FailMode::Trickle:
        return QStringLiteral("trickle");
    case FailMode::Status:
        break;
    }
    return {};
}

// The back-end's seed is laid around its clock's now: at every reset it takes the app clock's.
bool resetAtAppNow(BackendProcess& process)
{
    const QJsonObject body{{QStringLiteral("now"), appclock::now().toUTC().toString(Qt::ISODateWithMs)}};
    return process.postJson(QStringLiteral("/__test/reset"), body).toObject().value(u"success").toBool();
}

void expectSuccess(const QJsonValue& answer, int status, const char* what)
{
    EXPECT_EQ(status, 200) << what << ": " << QJsonDocument(answer.toObject()).toJson().toStdString();
}

} // namespace

BackendProcess* sharedBackendProcess()
{
    (void)kSharedBackendRegistered;
    if (BackendProcess::missing())
        return nullptr;
    std::unique_ptr<BackendProcess>& shared = sharedBackend();
    if (!shared || !shared->isRunning()) {
        shared = std::make_unique<BackendProcess>();
        if (!shared->start()) {
            qWarning("the demo back-end did not start: %s", qPrintable(shared->errorOutput()));
            shared.reset();
        }
    }
    return shared.get();
}

void BackendFixture::SetUp()
{
    if (auto why = BackendProcess::missing())
        GTEST_SKIP() << why->toStdString();
    BackendProcess* shared = sharedBackendProcess();
    ASSERT_NE(shared, nullptr) << "the demo back-end did not start";
    ASSERT_TRUE(resetAtAppNow(*shared));
}

void BackendFixture::resetBackend() { ASSERT_TRUE(resetAtAppNow(backend())); }

BackendProcess& BackendFixture::backend() { return *sharedBackend(); }

void LoggedInBackendFixture::SetUp()
{
    BackendFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    provisionDesktop();
    ASSERT_FALSE(logInAs(QStringLiteral("claire"), QStringLiteral("123456")).isEmpty());
}

void BackendFixture::provisionDesktop()
{
    configBox().put(QStringLiteral("BASE_URL"), backend().baseUrl());
    configBox().put(QStringLiteral("SN"), QString::fromLatin1(BackendProcess::kVirtualSerial));
    configBox().put(QStringLiteral("API_KEY"), QString::fromLatin1(BackendProcess::kVirtualApiKey));
}

QString BackendFixture::logInAs(const QString& username, const QString& code)
{
    baseApi().resetForTests();
    const QJsonValue login =
        backend().postJson(QStringLiteral("/api/v2/auth/token-pos"),
                           QJsonObject{{QStringLiteral("username"), username}, {QStringLiteral("code"), code}});
    const QString token = login[u"token"].toString();
    accountBox().put(QStringLiteral("token"), token);
    return token;
}

QJsonObject BackendFixture::product(const QString& id)
{
    for (const QJsonValue& p : productsBox().get(QStringLiteral("list")).toArray())
        if (p[QStringLiteral("_id")].toString() == id)
            return p.toObject();
    ADD_FAILURE() << "no product " << qPrintable(id);
    return {};
}

void BackendFixture::loadSeedLists(const QStringList& keys)
{
    static const QHash<QString, Box& (*)()> boxes = {{QStringLiteral("products"), &productsBox},
                                                     {QStringLiteral("rooms"), &roomsBox},
                                                     {QStringLiteral("productCategories"), &productCategoriesBox},
                                                     {QStringLiteral("priceCategories"), &priceCategoriesBox},
                                                     {QStringLiteral("coupons"), &couponsBox},
                                                     {QStringLiteral("tags"), &tagsBox},
                                                     {QStringLiteral("attributes"), &attributesBox},
                                                     {QStringLiteral("attributeValues"), &attributeValuesBox},
                                                     {QStringLiteral("customerCategories"), &customerCategoriesBox}};
    const QJsonValue data = backend().getJson(QStringLiteral("/__test/state"))[u"data"];
    for (const QString& key : keys) {
        Box& (*box)() = boxes.value(key);
        ASSERT_NE(box, nullptr) << "no look-up box for " << key.toStdString();
        box().put(QStringLiteral("list"), data[key]);
    }
}

QJsonArray BackendFixture::journal() { return backend().getJson(QStringLiteral("/__test/journal")).toArray(); }

QJsonArray BackendFixture::requests(const QString& path, const QString& method)
{
    QJsonArray out;
    for (const QJsonValue& entry : journal()) {
        if (entry[u"path"].toString() == path && (method.isEmpty() || entry[u"method"].toString() == method))
            out.append(entry);
    }
    return out;
}

void BackendFixture::clearJournal()
{
    int status = 0;
    backend().deleteJson(QStringLiteral("/__test/journal"), &status);
    EXPECT_EQ(status, 200);
}

QStringList BackendFixture::paths(const QJsonArray& entries, bool withMethod)
{
    QStringList out;
    for (const QJsonValue& e : entries) {
        const QString path = e[u"path"].toString();
        out.append(withMethod ? e[u"method"].toString() + u' ' + path : path);
    }
    return out;
}

void BackendFixture::failNext(const QString& method, const QString& path, int status, int times)
{
    FailRule rule;
    rule.method = method;
    rule.path = path;
    rule.status = status;
    rule.times = times;
    failNext(rule);
}

void BackendFixture::failNext(const FailRule& rule)
{
    QJsonObject body{{QStringLiteral("path"), rule.path}, {QStringLiteral("times"), rule.times}};
    if (rule.status != 0)
        body.insert(QStringLiteral("status"), rule.status);
    if (!rule.method.isEmpty())
        body.insert(QStringLiteral("method"), rule.method);
    if (rule.mode != FailMode::Status) {
        body.insert(QStringLiteral("mode"), modeName(rule.mode));
        body.insert(QStringLiteral("intervalMs"), rule.intervalMs);
    }
    if (!rule.body.isUndefined())
        body.insert(QStringLiteral("body"), rule.body);
    if (!rule.contentType.isEmpty())
        body.insert(QStringLiteral("contentType"), rule.contentType);
    int status = 0;
    const QJsonValue answer = backend().postJson(QStringLiteral("/__test/fail"), body, &status);
    expectSuccess(answer, status, "fail rule");
}

void BackendFixture::patch(const QString& collection, const QString& id, const QJsonObject& set)
{
    int status = 0;
    const QJsonValue answer = backend().postJson(QStringLiteral("/__test/patch"),
                                                 QJsonObject{{QStringLiteral("collection"), collection},
                                                             {QStringLiteral("_id"), id},
                                                             {QStringLiteral("set"), set}},
                                                 &status);
    expectSuccess(answer, status, "patch");
}

void BackendFixture::clear(const QStringList& collections, bool remove)
{
    int status = 0;
    const QJsonValue answer =
        backend().postJson(QStringLiteral("/__test/clear"),
                           QJsonObject{{QStringLiteral("collections"), QJsonArray::fromStringList(collections)},
                                       {QStringLiteral("remove"), remove}},
                           &status);
    expectSuccess(answer, status, "clear");
}

int BackendFixture::emitEvent(const QString& event, const QJsonValue& data, const QString& room)
{
    QJsonObject body{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}};
    if (!room.isEmpty())
        body.insert(QStringLiteral("room"), room);
    int status = 0;
    const QJsonValue answer = backend().postJson(QStringLiteral("/__test/emit"), body, &status);
    expectSuccess(answer, status, "emit");
    return answer[u"sockets"].toInt();
}

void BackendFixture::latency(std::chrono::milliseconds delay)
{
    int status = 0;
    const QJsonValue answer = backend().postJson(QStringLiteral("/__test/latency"),
                                                 QJsonObject{{QStringLiteral("ms"), qint64(delay.count())}}, &status);
    expectSuccess(answer, status, "latency");
}

void BackendFixture::latency(std::chrono::milliseconds delay, const QString& path)
{
    int status = 0;
    const QJsonValue answer = backend().postJson(
        QStringLiteral("/__test/latency"),
        QJsonObject{{QStringLiteral("ms"), qint64(delay.count())}, {QStringLiteral("path"), path}}, &status);
    expectSuccess(answer, status, "latency");
}

void BackendFixture::publishVersion(const QString& version)
{
    int status = 0;
    const QJsonValue answer = backend().postJson(QStringLiteral("/__test/version"),
                                                 QJsonObject{{QStringLiteral("latest"), version}}, &status);
    expectSuccess(answer, status, "version");
}

void ProvisionedBackendFixture::SetUp()
{
    BackendFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // The loading tests do not look at the pauses: every timer of the clock runs on the next turn.
    store.clock().setRunAtOnce(true);
    DeploymentSettings deployment;
    deployment.configKeyPiece = QString::fromLatin1(kKeyPiece);
    deployment.imageHost = backend().baseUrl();
    deployment.pingUrl = backend().baseUrl() + QStringLiteral("/ping");
    DeploymentSettings::setForTests(deployment);

    provision(QString::fromLatin1(BackendProcess::kVirtualSerial));
}

void ProvisionedBackendFixture::TearDown()
{
    // The sandbox puts back the profile, the hooks, the settings, the clock and the quit.
    binaryMessenger().clearHostMessageHandlers();
}

void ProvisionedBackendFixture::provision(const QString& serial)
{
    const QJsonObject answer =
        backend()
            .postJson(QStringLiteral("/device-provisioning"),
                      QJsonObject{{QStringLiteral("sn"), serial},
                                  {QStringLiteral("password"), QStringLiteral("demo-provisioning")}})
            .toObject();
    ASSERT_TRUE(answer.value(u"success").toBool()) << QJsonDocument(answer).toJson().toStdString();
    configBox().put(QStringLiteral("SN"), serial);
    ASSERT_TRUE(createConfigFile(answer.value(u"config").toString()));
}
