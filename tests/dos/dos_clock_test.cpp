// Date and time run on the machine's clock; setting them checks the values as DOS does.
#include "tests/dos/dos_fixture.h"

namespace dos_test {
namespace {

using namespace machine::dos;

// The defaulted == compares all seven fields, so a setter that disturbs a field it should leave
// alone fails the same check.
struct DateTime {
    int year, month, day, hour, minute, second, hundredths;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DosClockTest : public DosTest {
  protected:
    // Function 2Ah gives the year in CX and month and day in DH and DL; 2Ch gives hour and minute
    // in CH and CL, seconds and hundredths in DH and DL. For 28 February DX is 0x021C, which
    // splits into 2 and 28.
    DateTime now() {
        const auto d = call({.ax = 0x2a00});
        const auto t = call({.ax = 0x2c00});
        return {d.cx, d.dx >> 8, d.dx & 0xff, t.cx >> 8, t.cx & 0xff, t.dx >> 8, t.dx & 0xff};
    }
    bool set_date(int y, int mo, int d) {
        const auto r = call({.ax = 0x2b00,
                             .cx = static_cast<uint16_t>(y),
                             .dx = static_cast<uint16_t>(mo << 8 | d)});
        // AL may be 0 (set) or FFh (refused); any other value fails here instead of passing for a
        // refusal.
        EXPECT_TRUE((r.ax & 0xff) == 0 || (r.ax & 0xff) == 0xff);
        return (r.ax & 0xff) == 0;
    }
    bool set_time(int h, int mi, int s, int cs) {
        const auto r = call({.ax = 0x2d00,
                             .cx = static_cast<uint16_t>(h << 8 | mi),
                             .dx = static_cast<uint16_t>(s << 8 | cs)});
        return (r.ax & 0xff) == 0;
    }
};

TEST_F(DosClockTest, RunsWithTheMachinesClockAcrossMidnightAndLeapDay) {
    EXPECT_EQ(now(), (DateTime{2024, 2, 28, 23, 59, 0, 0}));
    // 23:59:00 plus 61.25 s is 00:00:01.25 the next day, which in a leap year is 29 February.
    m.time().advance_by_us(61'250'000);  // 61.25 s
    EXPECT_EQ(now(), (DateTime{2024, 2, 29, 0, 0, 1, 25}));
    m.time().advance_by_us(86'400'000'000);
    EXPECT_EQ(now(), (DateTime{2024, 3, 1, 0, 0, 1, 25}));
    EXPECT_EQ(call({.ax = 0x2a00}).ax & 0xff, 5);  // a Friday
}

TEST_F(DosClockTest, SetDateKeepsTheTimeAndRefusesWhatDosRefuses) {
    EXPECT_TRUE(set_date(2000, 2, 29));
    EXPECT_EQ(now(), (DateTime{2000, 2, 29, 23, 59, 0, 0}));
    EXPECT_EQ(call({.ax = 0x2a00}).ax & 0xff, 2);  // a Tuesday
    struct Case {
        int year, month, day;
    };
    // 1979 and 2100 lie just outside the accepted years, whose two ends are tried after the loop.
    // Day 32 still fits the low byte of DX, so it reaches DOS as a day and does not spill into the
    // month.
    const Case refused[] = {
        {1900, 2, 28}, {2001, 2, 29}, {2100, 2, 28}, {1979, 12, 31}, {2100, 1, 1},
        {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},  {2024, 1, 0},   {2024, 1, 32},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(set_date(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(now(), (DateTime{2000, 2, 29, 23, 59, 0, 0}));
    }
    EXPECT_TRUE(set_date(1980, 1, 1));
    EXPECT_TRUE(set_date(2099, 12, 31));
}

TEST_F(DosClockTest, SetTimeKeepsTheDateAndRefusesWhatDosRefuses) {
    EXPECT_TRUE(set_time(7, 30, 15, 50));
    EXPECT_EQ(now(), (DateTime{2024, 2, 28, 7, 30, 15, 50}));
    struct Case {
        int hour, minute, second, hundredths;
    };
    // Each row puts one field out of range; 255 is the largest hour that CH can carry.
    const Case refused[] = {
        {24, 0, 0, 0}, {23, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}, {255, 0, 0, 0}};
    for (const auto& c : refused) {
        EXPECT_FALSE(set_time(c.hour, c.minute, c.second, c.hundredths))
            << c.hour << ":" << c.minute;
        EXPECT_EQ(now(), (DateTime{2024, 2, 28, 7, 30, 15, 50}));
    }
    // Half a second on top of 15.50 must carry into the seconds and give 16.00.
    m.time().advance_by_us(500'000);
    EXPECT_EQ(now(), (DateTime{2024, 2, 28, 7, 30, 16, 0}));
}

}  // namespace
}  // namespace dos_test
