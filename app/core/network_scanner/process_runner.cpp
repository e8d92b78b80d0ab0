#include "core/network_scanner/process_runner.h"

#include <QProcess>

#include <QCoroProcess>

#include <memory>

QCoro::Task<std::optional<QString>> SystemProcessRunner::run(QString program, QStringList arguments,
                                                             std::chrono::milliseconds timeout)
{
    // Owned here: the process dies with the coroutine, whatever path it leaves by.
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    const bool started = co_await qCoro(process.get()).start(QIODevice::ReadOnly, timeout);
    if (!started)
        co_return std::nullopt;
    // A program that already ended while we were resumed has nothing left to wait for.
    if (process->state() != QProcess::NotRunning) {
        const bool finished = co_await qCoro(process.get()).waitForFinished(timeout);
        if (!finished) {
            process->kill();
            co_return std::nullopt;
        }
    }
    co_return QString::fromLocal8Bit(process->readAllStandardOutput());
}

ProcessRunner& systemProcessRunner()
{
    static SystemProcessRunner runner;
    return runner;
}
