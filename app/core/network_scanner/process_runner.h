#pragma once
// Running a system program and reading its output. Programs are always started with an argument list
// (never through a shell), so no text can add a command; tests replace the runner with canned outputs.

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <optional>

class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    // The program's standard output, or nothing when it could not start or did not end in time.
    virtual QCoro::Task<std::optional<QString>> run(QString program, QStringList arguments,
                                                    std::chrono::milliseconds timeout) = 0;
};

// Runs real programs with QProcess.
class SystemProcessRunner final : public ProcessRunner
{
public:
    QCoro::Task<std::optional<QString>> run(QString program, QStringList arguments,
                                            std::chrono::milliseconds timeout) override;
};

ProcessRunner& systemProcessRunner();
