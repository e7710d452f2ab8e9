#pragma once
// Zeroing large tables without keeping their memory: the whole memory pages of the range go back to
// the system, which gives them again as zeros when they are next used, so a table of megabytes
// that is cleared (or never filled) takes no memory until it is written.
#include <cstddef>

namespace ZeroMemory {

// Sets size bytes from start to zero. The range must lie in memory of the program's own (its
// zero-initialised globals or memory it allocated), never in a mapped file.
void Clear(void* start, std::size_t size);

} // namespace ZeroMemory
