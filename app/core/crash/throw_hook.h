#pragma once
// The frames of the last few throws of the calling thread, kept by the throw hook (throw_hook.cpp) while
// tracing is on. Read through crash/stack_trace.h.

#include <cstddef>
#include <vector>

namespace crash::detail {

void setThrowHookTracing(bool on);
// The frames kept for the throw of `object` (the thrown object's address), newest throw first; empty
// when none is kept.
std::vector<const void*> framesOfThrow(const void* object);

} // namespace crash::detail
