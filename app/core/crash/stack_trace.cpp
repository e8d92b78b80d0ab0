#include "core/crash/stack_trace.h"

#include "core/crash/loaded_modules.h"
#include "core/crash/throw_hook.h"

#include <boost/core/demangle.hpp>
#include <boost/stacktrace/frame.hpp>
#include <boost/stacktrace/safe_dump_to.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <typeinfo>

namespace crash {

namespace {

constexpr std::size_t kMaxFrames = 64;

// The object an exception_ptr holds: libstdc++'s exception_ptr is that one pointer, the same the
// throw was given.
const void* thrownObject(const std::exception_ptr& error)
{
    static_assert(sizeof(std::exception_ptr) == sizeof(void*), "libstdc++'s exception_ptr layout");
    const void* object = nullptr;
    std::memcpy(&object, &error, sizeof object);
    return object;
}

} // namespace

FrameAddresses currentFrames(std::size_t skip)
{
    std::array<const void*, kMaxFrames + 1> frames{};
    // One more to skip: this function's own frame.
    const std::size_t count = boost::stacktrace::safe_dump_to(skip + 1, frames.data(), sizeof frames);
    return FrameAddresses(frames.begin(), frames.begin() + std::min(count, kMaxFrames));
}

void setThrowTracing(bool on) { detail::setThrowHookTracing(on); }

FrameAddresses thrownFrames(const std::exception_ptr& error) { return detail::framesOfThrow(thrownObject(error)); }

QStringList describeFrames(const FrameAddresses& frames)
{
    QStringList lines;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const boost::stacktrace::frame frame(frames[i]);
        QString text = u'#' + QString::number(i) + u' ';
        const std::string name = frame.name();
        if (!name.empty()) {
            text += QString::fromStdString(name);
            const std::size_t line = frame.source_line();
            if (line > 0)
                text +=
                    QStringLiteral(" at ") + QString::fromStdString(frame.source_file()) + u':' + QString::number(line);
        } else {
            Dl_info info{};
            if (dladdr(frames[i], &info) != 0 && info.dli_fname)
                text += QString::fromLocal8Bit(info.dli_fname) + QStringLiteral("+0x")
                        + QString::number(reinterpret_cast<std::uintptr_t>(frames[i])
                                              - reinterpret_cast<std::uintptr_t>(info.dli_fbase),
                                          16);
            else
                text += QStringLiteral("0x") + QString::number(reinterpret_cast<std::uintptr_t>(frames[i]), 16);
        }
        lines.append(text);
    }
    return lines;
}

QString describeError(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("no exception");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(boost::core::demangle(typeid(e).name())) + QStringLiteral(": ")
               + QString::fromUtf8(e.what());
    } catch (...) {}
    return QStringLiteral("unknown exception");
}

QString describeModuleFrame(const QString& module, std::uintptr_t offset)
{
    const QString place = module + QStringLiteral("+0x") + QString::number(offset, 16);
    for (const LoadedModule& loaded : loadedModules()) {
        if (QString::fromStdString(loaded.path) != module || offset >= loaded.end - loaded.base)
            continue;
        const boost::stacktrace::frame frame(reinterpret_cast<const void*>(loaded.base + offset));
        const std::string name = frame.name();
        if (name.empty())
            break;
        QString text = QString::fromStdString(name);
        const std::size_t line = frame.source_line();
        if (line > 0)
            text += QStringLiteral(" at ") + QString::fromStdString(frame.source_file()) + u':' + QString::number(line);
        return text + QStringLiteral(" (") + place + u')';
    }
    return place;
}

} // namespace crash
