#pragma once
// Stack traces for crash reports, taken and named by Boost.Stacktrace (libbacktrace underneath).
//
// A caught exception's own trace is the stack where it was thrown, not where it was caught (by then that
// stack is gone): while `setThrowTracing(true)`, every throw of the process keeps the frame addresses of its
// thread's last few throws, and `traceOf` finds the trace of the exception it is given there.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace crash {

// One frame of a trace, as the raw address in this process.
using FrameAddresses = std::vector<const void*>;

// The frames of the calling thread, less the `skip` innermost ones (this function's own frame is never
// included).
FrameAddresses currentFrames(std::size_t skip = 0);

// Keeps (or stops keeping) the frames of every throw. Off by default: a desktop pays nothing.
void setThrowTracing(bool on);

// The frames where `error` was thrown, when its throw was traced on this thread and is still among the
// last few; empty otherwise.
FrameAddresses thrownFrames(const std::exception_ptr& error);

// Frames as report lines: "#0 function at file:line", the module and offset when the function is unknown.
QStringList describeFrames(const FrameAddresses& frames);

// "type: what()" of an exception ("unknown exception" when it is not a std::exception).
QString describeError(const std::exception_ptr& error);

// A frame written by a process that has ended: the module (path of the executable or library) and the
// offset from where that module was loaded. Named through this process when it has the same module.
QString describeModuleFrame(const QString& module, std::uintptr_t offset);

} // namespace crash
