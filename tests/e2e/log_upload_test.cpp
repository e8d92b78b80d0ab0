#include "core/log.h"
#include "core/log_upload.h"
#include "core/net/api_helper.h"
#include "core/net/device_client.h"
#include "core/store/hive_helper.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// QCoro::waitFor of this QCoro version never returns when the task throws: the exception is caught
// here and thrown again on the test's side.
template <typename T>
T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    auto run = [](QCoro::Task<T> inner, std::exception_ptr& failure) -> QCoro::Task<std::optional<T>> {
        try {
            co_return co_await inner;
        } catch (...) {
            failure = std::current_exception();
        }
        co_return std::nullopt;
    };
    std::optional<T> result = QCoro::waitFor(run(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);
const QString kLoggerPath = QStringLiteral("/api/v2/devices/VIRTUALDEVICE/logger");

class LogUploadTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provisionDesktop();
    }

    // The logger posts the back-end received.
    QJsonArray uploads() { return requests(kLoggerPath, QStringLiteral("POST")); }
    // The entries the back-end kept for this device.
    QJsonArray serverLogs() const
    {
        return backend().getJson(QStringLiteral("/__test/state"))[QStringLiteral("logs")][kSerial].toArray();
    }
    QStringList messages() const
    {
        QStringList out;
        for (const QJsonValue& entry : logBox().values())
            out.append(entry[QStringLiteral("message")].toString());
        return out;
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(LogUploadTest, NothingIsSentWithoutEntries)
{
    QCoro::waitFor(processLog());
    // An entry already marked processed is not waiting either.
    logBox().add(QJsonObject{{QStringLiteral("message"), QStringLiteral("old")}, {QStringLiteral("processed"), true}});
    QCoro::waitFor(processLog());
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(logBox().size(), 1);
}

TEST_F(LogUploadTest, RemovesOnlyWhatTheServerAccepted)
{
    pushLog(QStringLiteral("POS: first"), QJsonObject{{QStringLiteral("n"), 3}, {QStringLiteral("ok"), true}});
    pushLog(QStringLiteral("POS: second"));
    // Slow answers keep the upload under way while the app goes on logging.
    latency(std::chrono::milliseconds(400));

    QCoro::Task<void> upload = processLog();
    ASSERT_TRUE(logUploadRunning());
    pushLog(QStringLiteral("POS: written during the upload"));
    QCoro::waitFor(processLog()); // a second tick while one is under way sends nothing
    QCoro::waitFor(upload);
    EXPECT_FALSE(logUploadRunning());

    EXPECT_EQ(messages(), QStringList{QStringLiteral("POS: written during the upload")});
    const QJsonArray posts = uploads();
    ASSERT_EQ(posts.size(), 1);
    const QJsonArray sent = posts[0][QStringLiteral("body")][QStringLiteral("logs")].toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0][QStringLiteral("message")].toString(), QStringLiteral("POS: first"));
    EXPECT_EQ(
        sent[0][QStringLiteral("metadata")].toObject(),
        (QJsonObject{{QStringLiteral("n"), QStringLiteral("3")}, {QStringLiteral("ok"), QStringLiteral("true")}}));
    EXPECT_EQ(sent[0][QStringLiteral("serial_number")].toString(), kSerial);
    EXPECT_EQ(sent[0][QStringLiteral("processed")], QJsonValue(false));
    EXPECT_EQ(posts[0][QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
              QStringLiteral("Bearer ") + QString::fromLatin1(BackendProcess::kVirtualApiKey));

    // The entry written meanwhile goes with the next upload.
    latency(std::chrono::milliseconds(0));
    QCoro::waitFor(processLog());
    EXPECT_TRUE(logBox().isEmpty());
    EXPECT_EQ(serverLogs().size(), 3);
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(LogUploadTest, EntriesStayWhenTheUploadIsNotAccepted)
{
    pushLog(QStringLiteral("POS: kept"));

    // A refusal ("success" false) keeps every entry, silently.
    FailRule refusal;
    refusal.path = kLoggerPath;
    refusal.status = 200;
    refusal.body = QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), QStringLiteral("Plein")}};
    failNext(refusal);
    QCoro::waitFor(processLog());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("POS: kept")});
    EXPECT_TRUE(ui.banners.isEmpty());

    // A failed request keeps them too; its own report joins them.
    failNext(QString(), kLoggerPath, 500);
    QCoro::waitFor(processLog());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("POS: kept"), QStringLiteral("POS: Dio Request Error")}));
    EXPECT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_TRUE(serverLogs().isEmpty());
}

TEST_F(LogUploadTest, SecretsOfAFailedRequestNeverReachTheServer)
{
    EXPECT_THROW(awaitTask(getDioDevice().get(QStringLiteral("/no/such/route"),
                                              QJsonObject{{QStringLiteral("token"), QStringLiteral("s3cr3t")}})),
                 RequestError);
    QCoro::waitFor(processLog());
    const QJsonArray logs = serverLogs();
    ASSERT_EQ(logs.size(), 1);
    const QByteArray uploaded = QJsonDocument(logs).toJson();
    EXPECT_FALSE(uploaded.contains("s3cr3t")) << uploaded.constData();
    EXPECT_TRUE(uploaded.contains("/no/such/route")) << uploaded.constData();
}

TEST_F(LogUploadTest, TheClockRunsTheUploadEveryTwoMinutes)
{
    pushLog(QStringLiteral("POS: by the timer"));
    initLogTimer();
    initLogTimer(); // again: still one timer
    EXPECT_TRUE(logTimerActive());
    EXPECT_EQ(store.clock().pending(), QList<std::chrono::milliseconds>{kLogUploadInterval});

    // Nothing goes before the two minutes are up.
    store.clock().advance(std::chrono::milliseconds(119999));
    testenv::processEvents();
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_FALSE(logBox().isEmpty());

    store.clock().advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(testenv::waitFor([] { return logBox().isEmpty(); }, 5000));
    EXPECT_EQ(uploads().size(), 1);

    // The next tick, two minutes later.
    pushLog(QStringLiteral("POS: next tick"));
    store.clock().advance(kLogUploadInterval);
    ASSERT_TRUE(testenv::waitFor([] { return logBox().isEmpty(); }, 5000));
    EXPECT_EQ(serverLogs().size(), 2);
    EXPECT_EQ(uploads().size(), 2);

    // Stopped: the clock runs nothing more.
    stopLogTimer();
    pushLog(QStringLiteral("POS: after the stop"));
    store.clock().advance(kLogUploadInterval * 2);
    testenv::processEvents();
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_FALSE(logBox().isEmpty());
}
