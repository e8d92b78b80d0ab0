// Crash reporting on a terminal, end to end: what a handler's exception, a failed task and a process
// killed by a fatal signal leave, and how it reaches the demo back-end.
#include "core/crash/crash_reporter.h"
#include "core/crash/crash_reporting.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/net/device_client.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);

[[gnu::noinline]] void throwFromButtonHandler() { throw std::runtime_error("the handler failed"); }

[[gnu::noinline]] void throwFromTask() { throw std::logic_error("the task failed"); }

QCoro::Task<void> failingTask()
{
    // Fails on a later turn, resumed from the event loop, as a real task's answer would arrive.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
    throwFromTask();
}

bool traceHolds(const QJsonObject& report, const QString& function)
{
    for (const QJsonValue& line : report[QStringLiteral("stack_trace")].toArray())
        if (line.toString().contains(function))
            return true;
    return false;
}

QString reportText(const QList<QJsonObject>& reports)
{
    QStringList texts;
    for (const QJsonObject& report : reports)
        texts.append(QString::fromUtf8(QJsonDocument(report).toJson()));
    return texts.join(u'\n');
}

// A terminal (the seeded virtual device's serial and key) with claire logged in.
class CrashReportingTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
    }

    void startOnTerminal()
    {
        testenv::run(initFirebase());
        ASSERT_TRUE(crashReportingEnabled());
    }

    // What the start-up does once the device's data is loaded: the waiting reports go out.
    void reachStartUpEnd()
    {
        eventBus().fire(SplashScreenStep{QStringLiteral("channel")});
        testenv::processEvents();
        ASSERT_TRUE(testenv::waitFor([] { return crash::pendingReports().isEmpty(); }, 10000))
            << reportText(crash::pendingReports()).toStdString();
    }

    // The reports the back-end lists for this device, asked with its own key.
    QJsonArray listedReports()
    {
        const QJsonValue answer =
            testenv::run(getDioDevice().get(QStringLiteral("/devices/") + kSerial + "/crash-reports"));
        return answer[QStringLiteral("reports")].toArray();
    }

    // Claire's keys, as the login's account fetch gives them.
    static void expectClairesKeys(const QJsonObject& report)
    {
        EXPECT_EQ(report["user_id"], QJsonValue("acc_claire"));
        const QJsonObject keys = report["keys"].toObject();
        EXPECT_EQ(keys["username"], QJsonValue("claire"));
        EXPECT_EQ(keys["email"], QJsonValue("claire@demo-escape.invalid"));
        const QJsonObject system = QJsonDocument::fromJson(keys["pos_system"].toString().toUtf8()).object();
        EXPECT_EQ(system["serial_number"], QJsonValue(kSerial));
        EXPECT_EQ(system["base_url"], QJsonValue(backend().baseUrl()));
    }
};

} // namespace

TEST_F(CrashReportingTest, AButtonHandlersExceptionIsOneFatalReportWithItsTraceAndTheUsersKeys)
{
    startOnTerminal();
    ASSERT_TRUE(testenv::run(fetchAccount()).complete);

    QPushButton button(QStringLiteral("go"));
    QObject::connect(&button, &QPushButton::clicked, [] { throwFromButtonHandler(); });
    button.resize(80, 40);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);

    const QList<QJsonObject> reports = crash::pendingReports();
    ASSERT_EQ(reports.size(), 1) << reportText(reports).toStdString();
    const QJsonObject& report = reports.first();
    EXPECT_EQ(report["fatal"], QJsonValue(true));
    EXPECT_EQ(report["kind"], QJsonValue("framework"));
    EXPECT_EQ(report["error"], QJsonValue("std::runtime_error: the handler failed"));
    EXPECT_TRUE(traceHolds(report, "throwFromButtonHandler")) << reportText(reports).toStdString();
    expectClairesKeys(report);

    // The app goes on: the same button is pressed again, and heard again.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(crash::pendingReports().size(), 2);

    reachStartUpEnd();
    const QJsonArray listed = listedReports();
    ASSERT_EQ(listed.size(), 2);
    // Two reports of one millisecond go out in either order.
    const QJsonValue sent = listed[0]["id"] == report["id"] ? listed[0] : listed[1];
    EXPECT_EQ(sent["id"], report["id"]);
    EXPECT_EQ(sent["stack_trace"], report["stack_trace"]);
}

TEST_F(CrashReportingTest, AFailedTaskIsOneReportNotFatalWithTheTraceOfItsThrow)
{
    startOnTerminal();
    ASSERT_TRUE(testenv::run(fetchAccount()).complete);
    // Once the start-up is over, a new report goes out at once.
    reachStartUpEnd();

    fireAndForget(failingTask(), "crash test task");
    ASSERT_TRUE(testenv::waitFor([this] { return !listedReports().isEmpty(); }, 10000));

    const QJsonArray listed = listedReports();
    ASSERT_EQ(listed.size(), 1);
    const QJsonObject report = listed[0].toObject();
    EXPECT_EQ(report["fatal"], QJsonValue(false));
    EXPECT_EQ(report["kind"], QJsonValue("async"));
    EXPECT_EQ(report["context"], QJsonValue("crash test task"));
    EXPECT_EQ(report["error"], QJsonValue("std::logic_error: the task failed"));
    // Where it was thrown, though it was caught on a later turn by the task wrapper.
    EXPECT_TRUE(traceHolds(report, "throwFromTask")) << QJsonDocument(report).toJson().toStdString();
    expectClairesKeys(report);
    EXPECT_TRUE(crash::pendingReports().isEmpty());
}

TEST_F(CrashReportingTest, ADesktopStartsNone)
{
    testenv::setDesktop(true);
    testenv::run(initFirebase());
    EXPECT_FALSE(crashReportingEnabled());
    EXPECT_FALSE(crash::initialized());
    // No handler takes an error: a handler's exception goes its way as without crash reporting.
    EXPECT_FALSE(crash::handleFrameworkError(std::make_exception_ptr(std::runtime_error("x"))));
    ASSERT_TRUE(testenv::run(fetchAccount()).complete);

    fireAndForget(failingTask(), "desktop task");
    // The failure is only logged.
    ASSERT_TRUE(testenv::waitFor([] {
        for (const QJsonValue& entry : logBox().values())
            if (entry["message"] == QJsonValue("DEBUG-POS: TASK FAILED"))
                return true;
        return false;
    }));
    eventBus().fire(SplashScreenStep{QStringLiteral("channel")});
    testenv::processEvents();
    for (const QString& folder : {store.documents(), store.storeFolder()})
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("crash-reports"))) << folder.toStdString();
    EXPECT_TRUE(listedReports().isEmpty());
}

TEST_F(CrashReportingTest, AProcessKilledByAFatalSignalLeavesAReportSentOnTheNextStart)
{
    const QString program = testenv::binaryDir() + QStringLiteral("/host/pos");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // The terminal's store folder is the documents folder itself: the crashed run and this one share it.
    const QString documents = store.documents();
    QProcess pos;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("POS_DOCUMENTS_DIR"), documents);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pos.setProcessEnvironment(environment);
    pos.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pos.start(program, {QStringLiteral("--device"), QStringLiteral("E800")});
    ASSERT_TRUE(pos.waitForStarted(10000));
    // The store is opened after crash reporting is set up.
    ASSERT_TRUE(testenv::waitFor([&] { return QFileInfo::exists(QDir(documents).filePath("boxes.sqlite")); }, 30000));
    const qint64 pid = pos.processId();
    ::kill(pid_t(pid), SIGSEGV);
    ASSERT_TRUE(pos.waitForFinished(30000));
    EXPECT_EQ(pos.exitStatus(), QProcess::CrashExit);
    const QString left = QDir(documents).filePath(QStringLiteral("crash-reports/fatal-%1.crash").arg(pid));
    ASSERT_TRUE(QFileInfo::exists(left)) << "nothing was written by the crashing process";

    // The next start: what the crashed process left is a report, sent once the start-up is over.
    startOnTerminal();
    EXPECT_FALSE(QFileInfo::exists(left));
    const QList<QJsonObject> pending = crash::pendingReports();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0]["error"].toString().section(u' ', 0, 0), QStringLiteral("SIGSEGV"));
    reachStartUpEnd();

    const QJsonArray listed = listedReports();
    ASSERT_EQ(listed.size(), 1);
    const QJsonObject report = listed[0].toObject();
    EXPECT_EQ(report["fatal"], QJsonValue(true));
    EXPECT_EQ(report["kind"], QJsonValue("signal"));
    EXPECT_EQ(report["context"], QJsonValue("SIGSEGV"));
    EXPECT_EQ(report["app_version"], QJsonValue(QStringLiteral(APP_VERSION)));
    EXPECT_FALSE(report["stack_trace"].toArray().isEmpty());
    // Nobody was logged in on the crashed run.
    EXPECT_EQ(report["user_id"], QJsonValue(""));
}
