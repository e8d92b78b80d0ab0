// The seams every screen uses: the app's clock (moved by the tests, never waited for) and runFor,
// the one edge between a widget and a task.
#include "core/clock.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "support/test_env.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

QCoro::Task<int> valueAfter(std::chrono::milliseconds delay, int value)
{
    co_await appclock::sleepFor(delay, QCoreApplication::instance());
    co_return value;
}

QCoro::Task<int> failAfter(std::chrono::milliseconds delay)
{
    co_await appclock::sleepFor(delay, QCoreApplication::instance());
    throw std::runtime_error("the terminal said no");
}

QCoro::Task<void> nothingAfter(std::chrono::milliseconds delay)
{
    co_await appclock::sleepFor(delay, QCoreApplication::instance());
}

int failureEntries(const char* what)
{
    int count = 0;
    for (const QJsonValue& entry : logBox().values())
        count += QJsonDocument(entry.toObject()).toJson().contains(what);
    return count;
}

} // namespace

TEST(AppClock, TimersRunInTimeOrderWhenTheClockMovesAndOnlyWhileTheirContextLives)
{
    TempStore sandbox;
    QStringList ran;
    QObject keeper;
    auto doomed = std::make_unique<QObject>();
    const QDateTime start = appclock::now();
    appclock::singleShot(300ms, &keeper, [&] { ran << "300"; });
    appclock::singleShot(100ms, &keeper, [&] {
        ran << "100";
        // Scheduled on the way: still runs within the same move when it falls due.
        appclock::singleShot(50ms, &keeper, [&] { ran << "150"; });
    });
    appclock::singleShot(200ms, doomed.get(), [&] { ran << "200"; });
    doomed.reset();

    sandbox.clock().advance(299ms);
    EXPECT_EQ(ran, (QStringList{"100", "150"}));
    EXPECT_EQ(start.msecsTo(appclock::now()), 299);
    sandbox.clock().advance(1ms);
    EXPECT_EQ(ran, (QStringList{"100", "150", "300"}));
    EXPECT_TRUE(sandbox.clock().pending().isEmpty());
}

TEST(AppClock, ASleepResumesWithFalseAtOnceWhenItsContextGoes)
{
    TempStore sandbox;
    auto context = std::make_unique<QObject>();
    std::optional<bool> woke;
    auto sleeper = [](QObject* ctx, std::optional<bool>& out) -> QCoro::Task<void> {
        out = co_await appclock::sleepFor(10s, ctx);
    }(context.get(), woke);

    context.reset();
    EXPECT_FALSE(woke.has_value()) << "never inside the destructor";
    ASSERT_TRUE(testenv::waitFor([&] { return woke.has_value(); }));
    EXPECT_FALSE(*woke);

    // A context that stays: true once the time is up, not before.
    QObject keeper;
    woke.reset();
    auto second = [](QObject* ctx, std::optional<bool>& out) -> QCoro::Task<void> {
        out = co_await appclock::sleepFor(10s, ctx);
    }(&keeper, woke);
    sandbox.clock().advance(9999ms);
    EXPECT_FALSE(woke.has_value());
    sandbox.clock().advance(1ms);
    ASSERT_TRUE(testenv::waitFor([&] { return woke.has_value(); }));
    EXPECT_TRUE(*woke);
}

TEST(RunFor, DoneHearsTheValueOnlyWhileTheContextLives)
{
    TempStore sandbox;
    struct Case
    {
        const char* name;
        bool contextGoes;
        bool throws;
        int done;
        int failed;
        int logged;
    } cases[] = {
        {"value, context alive", false, false, 1, 0, 0},
        {"value, context gone", true, false, 0, 0, 0},
        {"failure, context alive", false, true, 0, 1, 1},
        {"failure, context gone", true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = std::make_unique<QObject>();
        int done = 0;
        int failed = 0;
        int value = 0;
        const int loggedBefore = failureEntries(c.name);
        if (c.throws) {
            runFor(
                context.get(), failAfter(1s),
                [&](int v) {
                    value = v;
                    ++done;
                },
                c.name, [&] { ++failed; });
        } else {
            runFor(
                context.get(), valueAfter(1s, 42),
                [&](int v) {
                    value = v;
                    ++done;
                },
                c.name, [&] { ++failed; });
        }
        if (c.contextGoes)
            context.reset();
        sandbox.clock().advance(1s);
        testenv::processEvents();
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(value, c.done ? 42 : 0);
        EXPECT_EQ(failed, c.failed);
        // The failure is logged once, whoever is left to hear it.
        EXPECT_EQ(failureEntries(c.name) - loggedBefore, c.logged);
    }

    // A Task<void>: done() without an argument.
    QObject context;
    int done = 0;
    runFor(
        &context, nothingAfter(1s), [&] { ++done; }, "void task");
    EXPECT_EQ(done, 0);
    sandbox.clock().advance(1s);
    testenv::processEvents();
    EXPECT_EQ(done, 1);
}
