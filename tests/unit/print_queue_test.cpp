// The print task queue (one job at a time, a key never queued twice) and the two printer predicates.
#include "core/hardware/printer_status.h"
#include "core/json_path.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

using testenv::run;

// The "key" of every log entry written with `message`, oldest first.
QStringList logKeys(const QString& message)
{
    QStringList keys;
    for (const QJsonValue& entry : logBox().values()) {
        if (getInString(entry, u"message") == message)
            keys << getInString(entry, u"metadata.key");
    }
    return keys;
}

// A job that prints only once the test lets it, and says what happened to it.
struct Job
{
    QStringList* events;
    QString name;
    std::shared_ptr<bool> released = std::make_shared<bool>(true);
    bool fails = false;

    PrintTaskQueue::PrintTask task() const
    {
        return [events = events, name = name, released = released, fails = fails]() -> QCoro::Task<void> {
            events->append(name + QStringLiteral(":start"));
            while (!*released)
                co_await QCoro::sleepFor(2ms);
            if (fails) {
                events->append(name + QStringLiteral(":fail"));
                throw std::runtime_error("printer jammed");
            }
            events->append(name + QStringLiteral(":end"));
        };
    }
};

} // namespace

TEST(PrintTaskQueue, AKeyWaitingOrPrintingIsDroppedAndMayBeQueuedAgainOnceEnded)
{
    TempStore store;
    PrintTaskQueue queue;
    QStringList events;
    Job job{&events, QStringLiteral("ticket")};
    *job.released = false;

    run(queue.addPrintTask(QStringLiteral("print_ticket_data"), job.task()));
    run(queue.addPrintTask(QStringLiteral("print_ticket_data"), job.task()));
    EXPECT_TRUE(queue.hasKey(QStringLiteral("print_ticket_data")));
    *job.released = true;
    ASSERT_TRUE(testenv::waitFor([&] { return queue.isIdle(); }));

    EXPECT_EQ(events, (QStringList{"ticket:start", "ticket:end"}));
    EXPECT_EQ(logKeys("DEBUG-POS: ADD PROCESS QUEUE"), (QStringList{"print_ticket_data", "print_ticket_data"}));
    EXPECT_EQ(logKeys("DEBUG-POS: ALREADY EXIST KEY QUEUE"), QStringList{"print_ticket_data"});
    EXPECT_EQ(logKeys("DEBUG-POS: PROCESS QUEUE"), QStringList{"print_ticket_data"});
    EXPECT_FALSE(queue.hasKey(QStringLiteral("print_ticket_data")));

    // The first job has ended: the same key prints again.
    run(queue.addPrintTask(QStringLiteral("print_ticket_data"), job.task()));
    ASSERT_TRUE(testenv::waitFor([&] { return queue.isIdle(); }));
    EXPECT_EQ(events.count("ticket:end"), 2);
}

TEST(PrintTaskQueue, RunsOneJobAtATimeInOrderAndAFailureDoesNotStopTheOthers)
{
    TempStore store;
    PrintTaskQueue queue;
    QStringList events;
    Job first{&events, QStringLiteral("holder")};
    Job broken{&events, QStringLiteral("merchant")};
    Job last{&events, QStringLiteral("qrcode")};
    *first.released = false;
    broken.fails = true;

    run(queue.addPrintTask(QStringLiteral("payment-p1-ticket-holder"), first.task()));
    run(queue.addPrintTask(QStringLiteral("payment-p1-ticket-merchant"), broken.task()));
    run(queue.addPrintTask(QStringLiteral("https://kiosk/o1"), last.task()));
    // Only the first job has started while it prints.
    testenv::processEvents();
    EXPECT_EQ(events, QStringList{"holder:start"});
    EXPECT_TRUE(queue.isBusy());

    *first.released = true;
    ASSERT_TRUE(testenv::waitFor([&] { return queue.isIdle(); }));
    EXPECT_EQ(events, (QStringList{"holder:start", "holder:end", "merchant:start", "merchant:fail", "qrcode:start",
                                   "qrcode:end"}));
    EXPECT_EQ(logKeys("DEBUG-POS: ERROR PROCESS QUEUE"), QStringList{"payment-p1-ticket-merchant"});
    EXPECT_FALSE(queue.hasKey(QStringLiteral("payment-p1-ticket-merchant")));
}

TEST(Printer, IsApiPrinterNeedsTheApiTypeAndAReference)
{
    TempStore store;
    struct Case
    {
        QJsonValue type;
        QJsonValue reference;
        bool api;
    } cases[] = {
        {QJsonValue(QJsonValue::Undefined), QStringLiteral("PRN-1"), false}, // missing type counts as "default"
        {QStringLiteral("default"), QStringLiteral("PRN-1"), false},
        {QStringLiteral("api"), QStringLiteral("PRN-1"), true},
        {QStringLiteral("api"), QJsonValue(QJsonValue::Undefined), false},
        {QStringLiteral("api"), QString(), false}, // the loader writes the empty text when there is none
        {QStringLiteral("api"), QJsonValue(), false},
    };
    for (const Case& c : cases) {
        configBox().remove(QStringLiteral("printerInitType"));
        configBox().remove(QStringLiteral("printerReference"));
        if (!c.type.isUndefined())
            configBox().put(QStringLiteral("printerInitType"), c.type);
        if (!c.reference.isUndefined())
            configBox().put(QStringLiteral("printerReference"), c.reference);
        EXPECT_EQ(isApiPrinter(), c.api) << c.type.toString().toStdString() << " / "
                                         << c.reference.toString().toStdString();
    }
}

TEST(Printer, StatusIsAskedUntilItSaysSuccessAtMostElevenTimes)
{
    TempStore store;
    TerminalSimulator terminal(TerminalSimulatorOptions{});
    terminal.install();
    int pauses = 0;
    setPrinterStatusPause([&pauses]() -> QCoro::Task<void> {
        ++pauses;
        co_return;
    });

    struct Case
    {
        QStringList answers;
        int requests;
        QString result;
    } cases[] = {
        {{"Out of paper"}, 11, "Out of paper"},
        {{"Busy", "Busy", "Printer Success"}, 3, "Printer Success"},
        {{"Success"}, 1, "Success"},
    };
    for (const Case& c : cases) {
        terminal.setPrinterStatuses(c.answers);
        pauses = 0;
        EXPECT_EQ(run(checkPrinterStatus()), c.result);
        EXPECT_EQ(terminal.printerStatusRequests(), c.requests) << c.answers.join(',').toStdString();
        EXPECT_EQ(pauses, c.requests - 1);
    }

    // A pool printer is ready without asking the terminal.
    terminal.setPrinterStatuses({"Busy"});
    configBox().put(QStringLiteral("printerInitType"), QStringLiteral("api"));
    configBox().put(QStringLiteral("printerReference"), QStringLiteral("PRN-1"));
    EXPECT_EQ(run(checkPrinterStatus()), QStringLiteral("Success"));
    EXPECT_EQ(terminal.printerStatusRequests(), 0);

    // No native side (a desktop): "error" after the first failed call.
    configBox().remove(QStringLiteral("printerInitType"));
    terminal.uninstall();
    EXPECT_EQ(run(checkPrinterStatus()), QStringLiteral("error"));
    setPrinterStatusPause({});
}
