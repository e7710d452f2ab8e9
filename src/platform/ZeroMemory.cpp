#include "platform/ZeroMemory.h"

#include <cstdint>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ZeroMemory {

void Clear(void* start, std::size_t size) {
#ifdef __linux__
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize > 0) {
        const auto page = static_cast<std::uintptr_t>(pageSize);
        const auto begin = reinterpret_cast<std::uintptr_t>(start);
        const std::uintptr_t end = begin + size;
        const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
        const std::uintptr_t last = end & ~(page - 1);
        // Private memory given back reads as zeros afterwards; the pieces of pages at either end
        // are zeroed in place.
        if (first < last && madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
            std::memset(start, 0, first - begin);
            std::memset(reinterpret_cast<void*>(last), 0, end - last);
            return;
        }
    }
#endif
    std::memset(start, 0, size);
}

} // namespace ZeroMemory
