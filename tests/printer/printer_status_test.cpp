// Status bytes, the simulated speed and injected faults.
#include "tests/printer/printer_fixture.h"

namespace printer_test {
namespace {

TEST_F(PrinterTest, StatusAndPrintAnswerForEachCondition) {
    start(file_port());
    struct Case {
        Condition condition;
        uint8_t status;  // function 2
        uint8_t print;   // function 0 with a character
        bool taken;
    };
    const Case cases[] = {
        {Condition::ready, 0x90, 0x90, true},     {Condition::busy, 0x10, 0x11, false},
        {Condition::off_line, 0x08, 0x09, false}, {Condition::paper_out, 0x28, 0x29, false},
        {Condition::time_out, 0x90, 0x11, false},  // looks ready, but the print call times out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.condition));
        printers->port(0).set_condition(c.condition);
        const uint64_t before = printers->port(0).accepted();
        EXPECT_EQ(bios(2), c.status);
        EXPECT_EQ(bios(1), c.status);
        EXPECT_EQ(bios(0, 'x'), c.print);
        EXPECT_EQ(printers->port(0).accepted() - before, c.taken ? 1u : 0u);
    }
    printers->port(0).set_condition(Condition::ready);
    printers->flush();
    EXPECT_EQ(folder.read("lpt1.txt"), "x");
}

TEST_F(PrinterTest, PortsWithoutSinkAndPrinterNumbersWithoutPort) {
    start(file_port());
    EXPECT_EQ(bios(2, 0, 1), 0x08);  // LPT2: no sink, off line
    EXPECT_EQ(bios(0, 'x', 2), 0x09);
    for (uint16_t dx : {3, 0xffff}) {
        EXPECT_EQ(bios(2, 0, dx), STATUS_TIME_OUT);
        EXPECT_EQ(bios(0, 'x', dx), STATUS_TIME_OUT);
    }
    EXPECT_EQ(bios(2, 0, 0), 0x90);
}

TEST_F(PrinterTest, SpeedMakesThePortBusyForEachCharacter) {
    PortConfig c = file_port();
    c.chars_per_second = 1000;
    start(c);
    EXPECT_EQ(bios(0, 'a'), 0x10);  // taken; busy with it at once
    EXPECT_EQ(bios(2), 0x10);
    EXPECT_TRUE(printers->polling_busy_port());
    EXPECT_EQ(printers->busy_until_us(), 1000u);
    advance_us(999);
    EXPECT_FALSE(put('b'));
    advance_us(1);
    EXPECT_EQ(bios(2), 0x90);
    EXPECT_FALSE(printers->busy_until_us());
    EXPECT_TRUE(put('b'));
    // A host that sleeps until the port is ready sees the same characters go out.
    int polls = 0;
    for (char ch : std::string("cdef")) {
        while (!put(static_cast<uint8_t>(ch))) {
            ++polls;
            m.time().advance_to_us(*printers->busy_until_us());
        }
    }
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(m.time().now_us(), 5000u);
    printers->flush();
    EXPECT_EQ(folder.read("lpt1.txt"), "abcdef");
}

TEST_F(PrinterTest, FaultsStartAtByteCountsOrTimes) {
    PortConfig c = file_port();
    c.faults.push_back({Condition::off_line, 3, std::nullopt, 5000});
    c.faults.push_back({Condition::paper_out, std::nullopt, 100'000, 0});
    c.faults.push_back({Condition::time_out, std::nullopt, 200'000, 1});
    start(c);
    EXPECT_TRUE(put('1'));
    EXPECT_TRUE(put('2'));
    EXPECT_TRUE(put('3'));
    EXPECT_EQ(bios(2), 0x08);  // off line after the third byte, for 5 ms
    EXPECT_FALSE(put('4'));
    EXPECT_EQ(printers->busy_until_us(), 5000u);
    advance_us(5000);
    EXPECT_TRUE(put('4'));
    m.time().advance_to_us(100'000);
    EXPECT_EQ(bios(2), 0x28);  // paper out until the host clears it
    EXPECT_FALSE(printers->busy_until_us());
    advance_us(50'000);
    EXPECT_EQ(bios(2), 0x28);
    printers->port(0).set_condition(Condition::ready);
    EXPECT_TRUE(put('5'));
    m.time().advance_to_us(200'000);
    EXPECT_EQ(bios(0, '6'), 0x11);  // one time-out, 1 µs long
    advance_us(1);
    EXPECT_TRUE(put('6'));
    printers->flush();
    EXPECT_EQ(folder.read("lpt1.txt"), "123456");
}

}  // namespace
}  // namespace printer_test
