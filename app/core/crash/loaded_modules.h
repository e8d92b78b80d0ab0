#pragma once
// The executable and libraries loaded in this process, each with the address range of its loaded
// segments: a frame address becomes "module + offset", which means something to the next process.

#include <cstdint>
#include <string>
#include <vector>

namespace crash {

struct LoadedModule
{
    std::uintptr_t base = 0;  // where the module was loaded (its offsets count from here)
    std::uintptr_t start = 0; // lowest address of its loaded segments
    std::uintptr_t end = 0;   // one past the highest
    std::string path;         // the executable's own path for the program itself
};

std::vector<LoadedModule> loadedModules();

} // namespace crash
