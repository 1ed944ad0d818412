// The platform's small routines: bounded string length, an append that never writes past its
// buffer, and 32-bit multiply and compare.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accessory/platform/strings.h"

namespace {

TEST(Strings, LengthStopsAtTheTerminatorOrAt32767) {
    EXPECT_EQ(str_length(""), 0);
    EXPECT_EQ(str_length("C:\\A.TXT"), 8);
    std::vector<char> unterminated(40000, 'x');
    EXPECT_EQ(str_length(unterminated.data()), 32767);
    unterminated[32767] = 0;
    EXPECT_EQ(str_length(unterminated.data()), 32767);
}

TEST(Strings, AppendFitsOrCutsWithinItsBuffer) {
    struct Case {
        const char* start;
        const char* tail;
        uint16_t capacity;
        int16_t result;
        const char* after;
    };
    const Case cases[] = {
        {"C:\\", "A.TXT", 16, 1, "C:\\A.TXT"},
        {"", "", 1, 1, ""},
        {"AB", "CD", 5, 1, "ABCD"},  // the terminator takes the last byte
        {"AB", "CDE", 5, 0, "ABCD"},
        {"ABCD", "E", 5, 0, "ABCD"},
    };
    for (const auto& c : cases) {
        char buffer[24];
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, c.start);
        EXPECT_EQ(str_append(buffer, c.capacity, c.tail), c.result) << c.start << "+" << c.tail;
        EXPECT_STREQ(buffer, c.after);
        EXPECT_EQ(buffer[c.capacity], '#');  // nothing written past the buffer
    }
    char full[4] = {'A', 'B', 'C', 'D'};  // no terminator inside: left as it was
    EXPECT_EQ(str_append(full, 4, "X"), 0);
    EXPECT_EQ(std::string(full, 4), "ABCD");
}

TEST(Strings, LongMultiplyAndCompare) {
    EXPECT_EQ(long_multiply(60000, 1000), 60'000'000);
    EXPECT_EQ(long_multiply(-7, 3), -21);
    EXPECT_EQ(long_multiply(0x10000, 0x10000), 0);  // the low 32 bits
    EXPECT_EQ(long_compare(58000, 60000), -1);
    EXPECT_EQ(long_compare(-1, -1), 0);
    EXPECT_EQ(long_compare(0x10000, 0xffff), 1);
    EXPECT_EQ(long_compare(-1, 1), -1);
}

}  // namespace
