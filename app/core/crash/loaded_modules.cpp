#include "core/crash/loaded_modules.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>

namespace crash {

namespace {

std::string executablePath()
{
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), std::size_t(length)) : std::string();
}

int addModule(dl_phdr_info* info, std::size_t, void* data)
{
    LoadedModule module;
    module.base = info->dlpi_addr;
    module.start = std::numeric_limits<std::uintptr_t>::max();
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        module.start = std::min<std::uintptr_t>(module.start, info->dlpi_addr + header.p_vaddr);
        module.end = std::max<std::uintptr_t>(module.end, info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    if (module.end == 0)
        return 0;
    // The program itself comes first, nameless.
    module.path = info->dlpi_name && *info->dlpi_name ? std::string(info->dlpi_name) : executablePath();
    static_cast<std::vector<LoadedModule>*>(data)->push_back(std::move(module));
    return 0;
}

} // namespace

std::vector<LoadedModule> loadedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(addModule, &modules);
    return modules;
}

} // namespace crash
