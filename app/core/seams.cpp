#include "core/seams.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& resets()
{
    static std::vector<std::function<void()>> registry;
    return registry;
}
} // namespace

bool registerSeamReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
    return true;
}

void resetSeams()
{
    for (const auto& reset : resets())
        reset();
}
