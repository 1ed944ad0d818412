// Far addresses resolve only inside the block of their segment; anything else is a fault
// reported as a value and recorded, never an access.
#include <gtest/gtest.h>

#include <array>

#include "machine/memory.h"

namespace {

using machine::FarAddress;

class MemoryTest : public ::testing::Test {
  protected:
    // Declared before memory, which is constructed with it and records its faults there.
    machine::FaultLog faults;
    machine::Memory memory{faults};
    std::array<uint8_t, 32> block{};
    // The block is mapped, not copied: tests write through memory and look in block, and the other
    // way round. Its 32 bytes make offset 31 the last valid one.
    void SetUp() override { memory.map(0x1000, block, "test block"); }
};

TEST_F(MemoryTest, ResolvesOnlyWithinTheSegmentsBlock) {
    struct Case {
        const char* name;
        FarAddress address;
        uint32_t length;
        bool ok;
    };
    // A range is good when offset plus length is at most the block's size: 31 + 1 = 32 fits, 31 +
    // 2 = 33 does not. In 16 bits 0xffff + 2 would wrap to 1 and seem to fit, so the sum needs
    // more width. Segment 0 is there without being mapped by the fixture; 0x5c is 4 * 0x17, the
    // vector of interrupt 0x17.
    const Case cases[] = {
        {"whole block", {0, 0x1000}, 32, true},
        {"last byte", {31, 0x1000}, 1, true},
        {"empty range at the end", {32, 0x1000}, 0, true},
        {"one past the end", {31, 0x1000}, 2, false},
        {"offset past the end", {40, 0x1000}, 1, false},
        {"wrapping offset", {0xffff, 0x1000}, 2, false},
        {"unknown segment", {0, 0x2000}, 1, false},
        {"interrupt vector table", {0x5c, 0}, 4, true},
        {"past low memory", {0x5ff, 0}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faults.clear();
        const auto bytes = memory.resolve(c.address, c.length, "test");
        // Asking valid records nothing: the single fault expected below is the one from resolve,
        // which carries its "test" label.
        EXPECT_EQ(memory.valid(c.address, c.length), c.ok);
        if (c.ok) {
            EXPECT_EQ(bytes.size(), c.length);
            EXPECT_TRUE(faults.empty());
        } else {
            EXPECT_TRUE(bytes.empty());
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults.all()[0].what.find("(test)"), std::string::npos);
        }
    }
}

TEST_F(MemoryTest, WordsAndFarAddressesAreLittleEndian) {
    memory.write_word({4, 0x1000}, 0x1234);
    EXPECT_EQ(block[4], 0x34);
    EXPECT_EQ(block[5], 0x12);
    // The offset goes first and the segment two bytes after it, so 0xBEEF is at 8 and 0xF000 at
    // 10.
    memory.write_far({8, 0x1000}, {0xBEEF, 0xF000});
    EXPECT_EQ(memory.read_word({8, 0x1000}), 0xBEEF);
    EXPECT_EQ(memory.read_word({10, 0x1000}), 0xF000);
    EXPECT_EQ(memory.read_far({8, 0x1000}), (FarAddress{0xBEEF, 0xF000}));
}

TEST_F(MemoryTest, AFailedAccessChangesNothingAndReadsZero) {
    block.fill(0xAA);
    // The word needs bytes 31 and 32. Byte 31 is inside the block but must keep its 0xAA: no half
    // of a word is written.
    EXPECT_FALSE(memory.write_word({31, 0x1000}, 0));
    EXPECT_EQ(block[31], 0xAA);
    EXPECT_EQ(memory.read_word({31, 0x1000}), 0);
    // Four bytes from 30 end at 34, past the 32 of the block, so the whole copy is refused.
    EXPECT_FALSE(memory.copy({0, 0x1000}, {30, 0x1000}, 4));
    EXPECT_EQ(block[0], 0xAA);
    EXPECT_EQ(faults.size(), 3u);
}

TEST_F(MemoryTest, TextsStopAtTheirTerminatorTheLimitOrTheSegmentsEnd) {
    const char text[] = "  Clock";
    // The end of the array lies after its terminating zero, so the terminator is copied as well.
    std::copy(std::begin(text), std::end(text), block.begin());
    auto read = memory.read_text({0, 0x1000}, 80);
    EXPECT_EQ(read.text, "  Clock");
    EXPECT_TRUE(read.terminated);
    read = memory.read_text({0, 0x1000}, 3);
    EXPECT_EQ(read.text, "  C");
    EXPECT_FALSE(read.terminated);
    block.fill('x');
    // No zero is left in the block, so reading stops at its end: 32 - 20 = 12 characters, well
    // short of the limit of 80.
    read = memory.read_text({20, 0x1000}, 80);
    EXPECT_EQ(read.text, std::string(12, 'x'));
    EXPECT_FALSE(read.terminated);
    EXPECT_TRUE(memory.read_text({0, 0x3000}, 8).text.empty());
}

}  // namespace
