#pragma once
// Shared fixtures: the test sandbox (a temporary documents folder with the 23 boxes open, a test
// clock, recorded quits, every seam restored afterwards), and a recorder of what core code asks of
// the user interface.

#include "core/platform.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "support/test_clock.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace testenv {

// The project's source and build folders (where the seed, docs/ and the built programs are).
QString sourceDir();
QString binaryDir();

// The instant a test run happens at: POS_TEST_NOW (ISO 8601 with its offset, e.g.
// "2026-12-16T23:55:00+01:00") when set, else an unremarkable one (a Wednesday mid-morning in Paris,
// mid-month, weeks away from a change of summer time, between the seed's dated vouchers). Every test
// program runs the app's clock from it (moving with real time), every sandbox's test clock starts
// from the app's clock, and the demo back-end is given the app clock's reading when it starts and at
// every reset: what a test sees never depends on the hour it runs. A test that needs a particular
// time states it (`TestClock::setNow`, then `BackendFixture::resetBackend`).
QDateTime runInstant();

// Called once by every test executable: the run's instant on the app's clock, English texts, a silent
// UI until a test installs a recorder.
void installGlobalFixtures();

// The till as a desktop, or as a device that is not (a payment terminal, a tablet).
void setDesktop(bool desktop);

// The device's model as the start-up stores it ("WINDOWS", "MOBILE", "E800", "A920", ...): what the
// layout and the device predicates read. An empty model takes it away, as on a device never started.
void setDeviceModel(const QString& model);
// The model stored now (by the start-up, or by a test).
QString deviceModel();

// Runs the event loop until `done` or `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// The same, `clock` (when given) moved on by the time that passes, so that the app's pauses and
// timers follow the test's time.
bool waitFollowing(TestClock* clock, const std::function<bool()>& done, int timeoutMs = 10000);
// Lets queued events (bus deliveries, store flushes) run.
void processEvents();

// Runs a task to its end and gives its result; a task that throws rethrows here.
template <typename T>
T run(QCoro::Task<T> task)
{
    return waitForTask(std::move(task));
}

inline void run(QCoro::Task<void> task) { waitForTask(std::move(task)); }

// The app in French on a system without a locale, as the demo runs, while it lives; the English
// catalogue and the previous default locale come back when it goes.
class InFrench
{
public:
    InFrench();
    ~InFrench();
    InFrench(const InFrench&) = delete;
    InFrench& operator=(const InFrench&) = delete;
    // The French catalogue was found and loaded.
    bool loaded() const { return m_loaded; }

private:
    QLocale m_saved;
    bool m_loaded = false;
};

// The process's clock in another zone than the venue's while it lives (the C library and Qt both read
// TZ), as on a device set to UTC.
class ProcessZone
{
public:
    explicit ProcessZone(const QByteArray& zone);
    ~ProcessZone();
    ProcessZone(const ProcessZone&) = delete;
    ProcessZone& operator=(const ProcessZone&) = delete;

private:
    std::optional<QByteArray> m_saved;
};

} // namespace testenv

struct RecordedBanner
{
    QString text;
    Argb color;
};

class RecordingUiServices final : public UiServices
{
public:
    RecordingUiServices() { setUiServices(this); }
    ~RecordingUiServices() override { setUiServices(nullptr); }

    void showBanner(const QString& text, Argb color) override { banners.append({text, color}); }
    void navigate(const QString& route) override
    {
        routes.append(route);
        current = route;
    }
    void closeTopDialog() override { ++closedDialogs; }
    QString currentRoute() const override { return current; }

    QList<RecordedBanner> banners;
    QStringList routes;
    QString current;
    int closedDialogs = 0;
};

// The test sandbox: a desktop profile over a fresh documents folder with every box open, a clock
// that only moves when the test says (`clock().advance(...)`), and the way out recorded instead of
// ending the test program (`quitCodes()`). When it goes, the store is shut down and every
// process-wide seam the app registered (clock, quit, hooks, settings, remembered singleton state,
// the UI services) goes back to its default, so fixtures restore nothing by hand. The store can be
// closed and opened again over the same folder to simulate a restart.
class TempStore
{
public:
    TempStore();
    ~TempStore();
    QString documents() const { return m_dir.path(); }
    QString storeFolder() const;
    void open();
    void restart();
    void close();

    TestClock& clock() { return m_clock; }
    // The exit codes quitApplication was called with, in order.
    const QList<int>& quitCodes() const { return *m_quitCodes; }

private:
    PlatformProfile m_previousProfile;
    QTemporaryDir m_dir;
    TestClock m_clock;
    std::shared_ptr<QList<int>> m_quitCodes = std::make_shared<QList<int>>();
};

// The same, by what it is.
using Sandbox = TempStore;
