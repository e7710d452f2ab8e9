// Zeroing large tables: every byte of the range reads zero afterwards, the pieces of pages at either
// end included, and nothing outside the range changes.
#include "platform/ZeroMemory.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

std::array<unsigned char, 3 * 1024 * 1024> Table;

} // namespace

TEST(ZeroMemory, ClearsTheRangeAndNothingElse) {
    const struct {
        const char* name;
        size_t from, size;
    } cases[] = {{"whole table", 0, Table.size()},
                 {"odd start and end over many pages", 17, Table.size() - 17 - 4093},
                 {"within one page", 5000, 300},
                 {"one byte", 123457, 1},
                 {"nothing", 999, 0}};
    for (const auto& c : cases) {
        Table.fill(0xA5);
        ZeroMemory::Clear(Table.data() + c.from, c.size);
        const auto begin = Table.begin() + static_cast<std::ptrdiff_t>(c.from);
        const auto end = begin + static_cast<std::ptrdiff_t>(c.size);
        EXPECT_TRUE(std::all_of(begin, end, [](unsigned char b) { return b == 0; })) << c.name;
        EXPECT_TRUE(std::all_of(Table.begin(), begin, [](unsigned char b) { return b == 0xA5; })) << c.name;
        EXPECT_TRUE(std::all_of(end, Table.end(), [](unsigned char b) { return b == 0xA5; })) << c.name;
    }
    // Written again after its pages went back, the table holds what was written.
    Table.fill(0x5A);
    EXPECT_TRUE(std::all_of(Table.begin(), Table.end(), [](unsigned char b) { return b == 0x5A; }));
}
