// Calls into the desktop that are malformed fault cleanly: recorded, answered with zeros,
// and never an access outside memory. A call made again is read from the memory that the
// caller's segment holds now.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "desktop/desktop.h"

namespace {

using machine::FarAddress;
constexpr uint16_t SEG = 0x3000;

// A caller of its own: a parameter block and its arrays in one segment.
class TrapTest : public ::testing::Test {
  protected:
    machine::Machine machine;
    desktop::Desktop desk{machine};
    std::array<uint8_t, 512> data{};

    void SetUp() override {
        machine.memory().map(SEG, data, "test caller");
        auto& m = machine.memory();
        m.write_far({0, SEG}, {32, SEG});    // control
        m.write_far({4, SEG}, {140, SEG});   // global
        m.write_far({8, SEG}, {64, SEG});    // int_in
        m.write_far({12, SEG}, {100, SEG});  // int_out
        m.write_far({16, SEG}, {120, SEG});  // addr_in
        m.write_far({20, SEG}, {180, SEG});  // addr_out
    }
    void control(int16_t opcode, int16_t in, int16_t out, int16_t ain) {
        const int16_t words[] = {opcode, in, out, ain, 0};
        for (int i = 0; i < 5; ++i)
            machine.memory().write_word({static_cast<uint16_t>(32 + 2 * i), SEG},
                                        static_cast<uint16_t>(words[i]));
    }
    void inputs(std::initializer_list<int16_t> words) {
        uint16_t at = 64;
        for (int16_t w : words)
            machine.memory().write_word({at, SEG}, static_cast<uint16_t>(w)), at += 2;
    }
    void trap(FarAddress block = {0, SEG}, uint16_t cx = 200) {
        machine::Registers r;
        r.cx = cx;
        r.es = block.segment;
        r.bx = block.offset;
        machine.interrupt(0xEF, r);
    }
    int16_t out(int i) {
        return static_cast<int16_t>(
            machine.memory().read_word({static_cast<uint16_t>(100 + 2 * i), SEG}));
    }
};

TEST_F(TrapTest, AnUnservedOpcodeIsAnsweredWithZeros) {
    control(55, 0, 3, 0);
    machine.memory().write_word({100, SEG}, 0x7777);
    trap();
    EXPECT_EQ(out(0), 0);
    ASSERT_EQ(machine.faults().size(), 1u);
    EXPECT_NE(machine.faults().all()[0].what.find("55"), std::string::npos);
}

TEST_F(TrapTest, ABlockOrControlRecordOutsideMemoryFaults) {
    trap({0, 0x4000});                                    // no such segment
    trap({500, SEG});                                     // block runs past the segment
    machine.memory().write_far({0, SEG}, {0xfffe, SEG});  // control record past the end
    trap();
    trap({0, SEG}, 201);                     // not the services' CX
    EXPECT_EQ(machine.faults().size(), 7u);  // each: the memory's fault and the desktop's
}

TEST_F(TrapTest, CountsAreClampedToTheArrays) {
    control(25, 999, 999, 999);  // a wait with absurd counts reads no more than it has
    inputs({0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    trap();
    EXPECT_EQ(desk.calls().size(), 1u);  // timer 0: answered at once
    EXPECT_EQ(desk.calls()[0].in.size(), 16u);
    EXPECT_EQ(out(0), 0x20);
}

TEST_F(TrapTest, UnbalancedScreenUpdatesAreRecorded) {
    control(107, 1, 1, 0);
    inputs({0});
    trap();  // end without begin
    inputs({1});
    trap();
    trap();  // begin inside an update
    EXPECT_EQ(machine.faults().size(), 2u);
    EXPECT_TRUE(desk.screen_held());
}

TEST_F(TrapTest, AMessageToAnUnknownApplicationIsAFault) {
    control(12, 2, 1, 1);
    inputs({42, 16});
    machine.memory().write_far({120, SEG}, {200, SEG});
    trap();
    EXPECT_EQ(out(0), 0);
    EXPECT_EQ(machine.faults().size(), 1u);
    // To itself (the caller became application 1 at its first call) it is delivered.
    inputs({1, 16});
    trap();
    EXPECT_EQ(out(0), 1);
    EXPECT_EQ(desk.applications().find(1)->messages.size(), 1u);
}

TEST_F(TrapTest, AMessageFromAnAddressOutsideMemoryIsDeliveredAsZeros) {
    control(12, 2, 1, 1);
    inputs({1, 16});
    machine.memory().write_far({120, SEG}, {0x10, 0x5555});
    trap();
    ASSERT_EQ(desk.applications().find(1)->messages.size(), 1u);
    EXPECT_EQ(desk.applications().find(1)->messages[0], desktop::Message{});
    EXPECT_GE(machine.faults().size(), 8u);  // one per word that could not be read
}

TEST_F(TrapTest, ACallRepeatedAfterItsSegmentMovedIsReadFromTheNewBlock) {
    control(12, 2, 1, 1);
    inputs({1, 16});  // a message to itself
    machine.memory().write_far({120, SEG}, {200, SEG});
    trap();
    ASSERT_EQ(out(0), 1);

    // The same bytes in a block of their own, then one that asks for an unknown receiver.
    struct Case {
        int16_t receiver;
        int16_t answer;
    };
    for (const Case c : {Case{1, 1}, Case{42, 0}}) {
        SCOPED_TRACE(c.receiver);
        std::array<uint8_t, 512> moved = data;
        machine.memory().map(SEG, moved, "moved caller");
        inputs({c.receiver, 16});
        machine.memory().write_word({100, SEG}, 0x7777);
        data[100] = 0x55;
        trap();
        EXPECT_EQ(out(0), c.answer);
        EXPECT_EQ(data[100], 0x55);  // the old block is left alone
        machine.memory().map(SEG, data, "test caller");
    }
}

}  // namespace
