// The compiler declares __cxa_throw on its own, with its own parameter types: this file includes nothing
// that declares it again (the runtime's cxxabi.h does, with others).
#include "core/crash/throw_hook.h"

#include <boost/stacktrace/safe_dump_to.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>

namespace crash::detail {

namespace {

constexpr std::size_t kMaxFrames = 64;
// Throws kept per thread: a failure caught by a task wrapper was thrown moments before, but a handler
// may throw and catch a few of its own while the stack unwinds.
constexpr std::size_t kKeptThrows = 8;

struct ThrownTrace
{
    const void* object = nullptr;
    std::size_t count = 0;
    std::array<const void*, kMaxFrames> frames{};
};

std::atomic<bool> g_tracing{false};
thread_local std::array<ThrownTrace, kKeptThrows> t_throws;
thread_local std::size_t t_next = 0;

} // namespace

void setThrowHookTracing(bool on) { g_tracing.store(on, std::memory_order_relaxed); }

std::vector<const void*> framesOfThrow(const void* object)
{
    if (!object)
        return {};
    for (std::size_t i = 0; i < kKeptThrows; ++i) {
        const ThrownTrace& kept = t_throws[(t_next + kKeptThrows - 1 - i) % kKeptThrows];
        if (kept.object == object)
            return std::vector<const void*>(kept.frames.begin(), kept.frames.begin() + kept.count);
    }
    return {};
}

// Called by __cxa_throw below; never inlined there, so that the frames it skips are its own and the hook's.
[[gnu::noinline]] void keepThrow(void* object)
{
    if (!g_tracing.load(std::memory_order_relaxed))
        return;
    ThrownTrace& kept = t_throws[t_next++ % kKeptThrows];
    kept.object = object;
    // Skips this function and the hook: the trace starts at the throw.
    kept.count = std::min(boost::stacktrace::safe_dump_to(2, kept.frames.data(), sizeof kept.frames), kMaxFrames);
}

} // namespace crash::detail

// Every throw of the process passes here on its way to the C++ runtime's own, which this library is
// loaded before: while crash reporting runs, the thrower's frames are kept (addresses only: no names, no
// allocation) so that a report of the exception, wherever it is caught, shows where it came from.
extern "C" [[noreturn]] void __cxa_throw(void* object, void* type, void (*destructor)(void*))
{
    using RuntimeThrow = void (*)(void*, void*, void (*)(void*));
    static const auto runtimeThrow = reinterpret_cast<RuntimeThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    crash::detail::keepThrow(object);
    runtimeThrow(object, type, destructor);
    __builtin_unreachable();
}
