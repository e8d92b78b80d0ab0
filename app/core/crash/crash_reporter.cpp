#include "core/crash/crash_reporter.h"

#include "core/clock.h"
#include "core/crash/loaded_modules.h"
#include "core/crash/stack_trace.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/server_answer.h"
#include "core/platform.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include <boost/stacktrace/safe_dump_to.hpp>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace crash {

namespace {

const QString kFatalSuffix = QStringLiteral(".crash");

struct ServiceState
{
    bool initialized = false;
    bool collection = false;
    QString folder;
    QString userId;
    QJsonObject keys;
    FrameworkErrorHandler framework;
    AsyncErrorHandler async;
    // Reports go out once the start-up has made the device client usable, then after each new report
    // until a send fails (the next start tries again: an offline terminal gets no banner per error).
    bool canSend = false;
    bool sendFailed = false;
    bool sending = false;
    Subscription startUp;
};

ServiceState g_state;

// ---- What the fatal-signal handler reads: prepared beforehand, swapped whole, never freed while the
// process runs (a handler may be reading the old one).

struct FatalPrepared
{
    std::string path;    // the file the handler writes
    std::string context; // one line of JSON: user, keys, version
    std::vector<LoadedModule> modules;
};

std::atomic<const FatalPrepared*> g_fatal{nullptr};
std::atomic<bool> g_fatalRecorded{false};
std::vector<std::unique_ptr<const FatalPrepared>>& retiredFatal()
{
    static std::vector<std::unique_ptr<const FatalPrepared>> kept;
    return kept;
}

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, kFatalSignals.size()> g_previousActions{};
bool g_handlersInstalled = false;
std::terminate_handler g_previousTerminate = nullptr;
// The handler's own stack: a stack overflow leaves none to run it on.
std::array<char, 64 * 1024> g_signalStack{};

QJsonObject contextFields()
{
    return QJsonObject{{QStringLiteral("user_id"), g_state.userId},
                       {QStringLiteral("keys"), g_state.keys},
                       {QStringLiteral("app_version"), QStringLiteral(APP_VERSION)}};
}

void prepareFatal()
{
    if (!g_handlersInstalled)
        return;
    auto prepared = std::make_unique<FatalPrepared>();
    prepared->path =
        QDir(g_state.folder)
            .filePath(QStringLiteral("fatal-") + QString::number(QCoreApplication::applicationPid()) + kFatalSuffix)
            .toStdString();
    prepared->context = QJsonDocument(contextFields()).toJson(QJsonDocument::Compact).toStdString();
    prepared->modules = loadedModules();
    g_fatal.store(prepared.get());
    retiredFatal().push_back(std::move(prepared));
}

// ---- Async-signal-safe writing: write(2) and fixed buffers only.

void writeAll(int fd, const char* text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= std::size_t(written);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeNumber(int fd, std::uintptr_t value, unsigned base)
{
    std::array<char, 32> digits{};
    std::size_t at = digits.size();
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0 && at > 0);
    writeAll(fd, digits.data() + at, digits.size() - at);
}

void onFatalSignal(int signal, siginfo_t*, void*)
{
    const FatalPrepared* prepared = g_fatal.load();
    // Written once, by the first thread to crash, and not again after an uncaught exception's report.
    if (prepared && !g_fatalRecorded.exchange(true)) {
        const int fd = ::open(prepared->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeText(fd, "signal ");
            writeNumber(fd, std::uintptr_t(signal), 10);
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            writeText(fd, "\ntime ");
            writeNumber(fd, std::uintptr_t(now.tv_sec), 10);
            writeText(fd, "\ncontext ");
            writeAll(fd, prepared->context.data(), prepared->context.size());
            writeText(fd, "\n");
            std::array<void*, 64> frames{};
            const std::size_t count = boost::stacktrace::safe_dump_to(frames.data(), sizeof frames);
            for (std::size_t i = 0; i < count && frames[i]; ++i) {
                const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
                const LoadedModule* in = nullptr;
                for (const LoadedModule& module : prepared->modules)
                    if (address >= module.start && address < module.end)
                        in = &module;
                writeText(fd, "frame ");
                if (in) {
                    writeNumber(fd, address - in->base, 16);
                    writeText(fd, " ");
                    writeAll(fd, in->path.data(), in->path.size());
                } else {
                    writeNumber(fd, address, 16);
                }
                writeText(fd, "\n");
            }
            ::close(fd);
        }
    }
    // The action is back to the default (SA_RESETHAND): the signal raised again ends the process as it
    // would have without us, once this handler returns.
    ::raise(signal);
}

[[noreturn]] void onTerminate()
{
    recordError(std::current_exception(), true, QStringLiteral("main"), QStringLiteral("uncaught exception"));
    // The abort below must not be reported a second time.
    g_fatalRecorded.store(true);
    std::abort();
}

void uninstallMainContextHandlers()
{
    if (!g_handlersInstalled)
        return;
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        ::sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
    std::set_terminate(g_previousTerminate);
    g_handlersInstalled = false;
    g_fatal.store(nullptr);
}

// ---- Reports as files.

QString reportFileName(const QDateTime& when, const QString& id)
{
    // Names sort as the reports were made.
    return QStringLiteral("%1-%2.json").arg(when.toMSecsSinceEpoch(), 16, 10, QChar(u'0')).arg(id);
}

bool writeReport(const QString& fileName, const QJsonObject& report)
{
    QSaveFile file(QDir(g_state.folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(report).toJson(QJsonDocument::Compact));
    return file.commit();
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return QStringLiteral("SIGSEGV");
    case SIGBUS:
        return QStringLiteral("SIGBUS");
    case SIGFPE:
        return QStringLiteral("SIGFPE");
    case SIGILL:
        return QStringLiteral("SIGILL");
    case SIGABRT:
        return QStringLiteral("SIGABRT");
    default:
        return QStringLiteral("signal ") + QString::number(signal);
    }
}

// A fatal file left by a crashed process, as a report. Whatever was written before the process died
// is kept; the frames are named through this process's copy of each module.
QJsonObject reportOfFatalFile(const QString& path, QDateTime* when)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    int signal = 0;
    QJsonObject context;
    QJsonArray trace;
    *when = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QString word = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        if (word == u"signal") {
            signal = rest.toInt();
        } else if (word == u"time") {
            *when = QDateTime::fromSecsSinceEpoch(rest.toLongLong(), Qt::UTC);
        } else if (word == u"context") {
            context = QJsonDocument::fromJson(rest.toUtf8()).object();
        } else if (word == u"frame") {
            bool ok = false;
            const std::uintptr_t value = rest.section(u' ', 0, 0).toULongLong(&ok, 16);
            const QString module = rest.section(u' ', 1);
            const QString text = module.isEmpty() ? QStringLiteral("0x") + QString::number(value, 16)
                                                  : describeModuleFrame(module, value);
            trace.append(u'#' + QString::number(trace.size()) + u' ' + text);
        }
    }
    QJsonObject report = context;
    report.insert(QStringLiteral("id"), QFileInfo(path).completeBaseName());
    report.insert(QStringLiteral("date"), when->toString(Qt::ISODateWithMs));
    report.insert(QStringLiteral("fatal"), true);
    report.insert(QStringLiteral("kind"), QStringLiteral("signal"));
    report.insert(QStringLiteral("context"), signalName(signal));
    report.insert(QStringLiteral("error"),
                  QStringLiteral("%1 (%2)").arg(signalName(signal), QString::fromUtf8(::strsignal(signal))));
    report.insert(QStringLiteral("stack_trace"), trace);
    return report;
}

void collectFatalFiles()
{
    const QDir folder(g_state.folder);
    for (const QString& name : folder.entryList({u'*' + kFatalSuffix}, QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        QDateTime when;
        const QJsonObject report = reportOfFatalFile(path, &when);
        if (report.isEmpty() || writeReport(reportFileName(when, report[QStringLiteral("id")].toString()), report))
            QFile::remove(path);
    }
}

void sendSoon()
{
    if (!g_state.canSend || g_state.sendFailed || !QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { [[maybe_unused]] auto sent = sendPendingReports(); });
}

void reset()
{
    uninstallMainContextHandlers();
    setThrowTracing(false);
    g_state = ServiceState();
    g_fatalRecorded.store(false);
}

const bool kRegistered = registerSeamReset(reset);

} // namespace

ReportingOptions ReportingOptions::currentPlatform()
{
    if (platform().isDesktop())
        throw std::runtime_error("crash reporting has no options for this platform");
    return ReportingOptions{QDir(HiveHelper::storeFolder()).filePath(QStringLiteral("crash-reports"))};
}

void initialize(const ReportingOptions& options)
{
    if (options.folder.isEmpty() || !QDir().mkpath(options.folder))
        throw std::runtime_error("the crash reports' folder cannot be made");
    g_state.folder = options.folder;
    g_state.initialized = true;
    collectFatalFiles();
    // The device client can be made once the start-up has read the configuration and downloaded the
    // device's data: what waits goes out then.
    g_state.startUp = eventBus().subscribe<SplashScreenStep>([](const SplashScreenStep& step) {
        if (step.step != u"channel")
            return;
        g_state.canSend = true;
        g_state.sendFailed = false;
        sendSoon();
    });
}

bool initialized() { return g_state.initialized; }

void setCollectionEnabled(bool enabled)
{
    g_state.collection = enabled;
    setThrowTracing(enabled && g_state.initialized);
}

bool collectionEnabled() { return g_state.collection; }

void recordError(const std::exception_ptr& error, bool fatal, const QString& kind, const QString& context)
{
    if (!g_state.initialized || !g_state.collection)
        return;
    FrameAddresses frames = error ? thrownFrames(error) : FrameAddresses();
    if (frames.empty())
        frames = currentFrames(1);
    const QDateTime now = appclock::now();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonObject report = contextFields();
    report.insert(QStringLiteral("id"), id);
    report.insert(QStringLiteral("date"), now.toUTC().toString(Qt::ISODateWithMs));
    report.insert(QStringLiteral("fatal"), fatal);
    report.insert(QStringLiteral("kind"), kind);
    report.insert(QStringLiteral("context"), context);
    report.insert(QStringLiteral("error"),
                  error ? describeError(error) : QStringLiteral("terminate called without an active exception"));
    report.insert(QStringLiteral("stack_trace"), QJsonArray::fromStringList(describeFrames(frames)));
    if (!writeReport(reportFileName(now, id), report))
        qWarning("crash reporting: a report could not be written in %s", qPrintable(g_state.folder));
    sendSoon();
}

void setUserIdentifier(const QString& id)
{
    g_state.userId = id;
    prepareFatal();
}

void setCustomKey(const QString& key, const QString& value)
{
    g_state.keys.insert(key, value);
    prepareFatal();
}

void setFrameworkErrorHandler(FrameworkErrorHandler handler) { g_state.framework = std::move(handler); }
void setAsyncErrorHandler(AsyncErrorHandler handler) { g_state.async = std::move(handler); }

bool handleFrameworkError(const std::exception_ptr& error)
{
    if (!g_state.framework)
        return false;
    g_state.framework(error);
    return true;
}

bool handleAsyncError(const char* what, const std::exception_ptr& error)
{
    if (!g_state.async)
        return false;
    g_state.async(what, error);
    return true;
}

void recordMainContextErrors()
{
    if (!g_state.initialized || g_handlersInstalled)
        return;
    g_handlersInstalled = true;
    prepareFatal();
    // The unwinder sets itself up on first use, which a signal handler must not be the one to do.
    [[maybe_unused]] const FrameAddresses warmUp = currentFrames();
    stack_t stack{};
    stack.ss_sp = g_signalStack.data();
    stack.ss_size = g_signalStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action
    {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        ::sigaction(kFatalSignals[i], &action, &g_previousActions[i]);
    g_previousTerminate = std::set_terminate(onTerminate);
}

QList<QJsonObject> pendingReports()
{
    QList<QJsonObject> reports;
    if (!g_state.initialized)
        return reports;
    const QDir folder(g_state.folder);
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            reports.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return reports;
}

QCoro::Task<void> sendPendingReports()
{
    if (!g_state.initialized || g_state.sending)
        co_return;
    const QDir folder(g_state.folder);
    QStringList sent;
    QJsonArray reports;
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        // A file cut short cannot be sent, ever: it goes with the next batch that is taken.
        if (document.isObject())
            reports.append(document.object());
        sent.append(name);
    }
    if (reports.isEmpty())
        co_return;
    g_state.sending = true;
    const auto done = qScopeGuard([] { g_state.sending = false; });
    try {
        const QString serial = configBox().get(QStringLiteral("SN")).toString();
        const QString path = apiPath({QStringLiteral("devices"), serial, QStringLiteral("crash-reports")});
        const QJsonObject body{{QStringLiteral("reports"), reports}};
        const QJsonValue answer = co_await getDioDevice().post(path, body);
        if (!ServerAnswer(answer).accepted()) {
            g_state.sendFailed = true;
            co_return;
        }
    } catch (...) {
        // Already reported by the client (or no store to read the serial from): the reports wait.
        g_state.sendFailed = true;
        co_return;
    }
    g_state.sendFailed = false;
    for (const QString& name : sent)
        QFile::remove(folder.filePath(name));
}

} // namespace crash
