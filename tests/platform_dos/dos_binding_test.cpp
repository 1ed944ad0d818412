// The DOS wrappers: what each hands to DOS, what it makes of the answer, and the register
// block that carries values from one call to the next.
#include <cstring>

#include "accessory/platform/dos.h"
#include "tests/platform_dos/binding_fixture.h"

namespace binding_test {
namespace {

using machine::dos::DosDate;
using machine::dos::DosTime;

// A year above 83 is added to 1900 and the others to 2000: 84 gives 1984, 83 gives 2083, and -155
// gives 1845, which DOS refuses.
TEST_F(BindingTest, TwoDigitYearsAndRefusedYears) {
    struct Case {
        int16_t yy;
        int16_t result;
        int year;
    };
    const Case cases[] = {
        {84, 1, 1984},  {83, 1, 2083}, {0, 1, 2000},
        {99, 1, 1999},  {5, 1, 2005},  {-155, 0, 2024},  // a blank typed before "5": 1845, refused
        {100, 1, 2000},                                  // above 83: 1900 + 100
    };
    for (const auto& c : cases) {
        // A fresh clock for each case, so that a refused year shows the starting 2024 and not the
        // previous case's year.
        start_dos({2024, 6, 15}, {14, 20, 30, 50});
        EXPECT_EQ(os_set_year(c.yy), c.result) << c.yy;
        EXPECT_EQ(date(), (DosDate{c.year, 6, 15})) << c.yy;
    }
    // Only the year is replaced, so the month and day just read go back with it and can make the
    // whole date invalid.
    start_dos({2024, 2, 29}, {});
    EXPECT_EQ(os_set_year(23), 0);  // 29 February 2023 does not exist
    EXPECT_EQ(date(), (DosDate{2024, 2, 29}));
}

TEST_F(BindingTest, MonthAndDayKeepTheOtherFieldsOrAreRefused) {
    struct Case {
        DosDate start;
        char field;  // 'm' or 'd'
        int16_t value;
        int16_t result;
        DosDate after;
    };
    // A new month is checked together with the day it keeps: 30 January cannot become 30 February,
    // while 29 January can become 29 February because 2024 is a leap year.
    const Case cases[] = {
        {{2024, 6, 15}, 'm', 4, 1, {2024, 4, 15}},
        {{2024, 6, 15}, 'd', 30, 1, {2024, 6, 30}},
        {{2024, 6, 15}, 'd', 31, 0, {2024, 6, 15}},  // June has 30 days
        {{2024, 1, 30}, 'm', 2, 0, {2024, 1, 30}},
        {{2024, 1, 29}, 'm', 2, 1, {2024, 2, 29}},
        {{2024, 6, 15}, 'm', 13, 0, {2024, 6, 15}},
        {{2024, 6, 15}, 'm', 0, 0, {2024, 6, 15}},
        {{2024, 6, 15}, 'd', 0, 0, {2024, 6, 15}},
        {{2024, 6, 15}, 'm', 256 + 4, 1, {2024, 4, 15}},  // only the low byte goes to DOS
    };
    for (const auto& c : cases) {
        start_dos(c.start, {10, 0, 0, 0});
        const int16_t result = c.field == 'm' ? os_set_month(c.value) : os_set_day(c.value);
        EXPECT_EQ(result, c.result) << c.field << c.value;
        EXPECT_EQ(date(), c.after) << c.field << c.value;
        // Setting the date must leave the time of day alone.
        EXPECT_EQ(time().hour, 10);
    }
}

TEST_F(BindingTest, HourAndMinuteReplaceOneFieldOfTheTimeJustRead) {
    EXPECT_EQ(os_set_minute(59), 1);
    EXPECT_EQ(time(), (DosTime{14, 59, 30, 50}));
    // The two fields share one word, the first in the high byte: 14 * 256 + 59 = 3643.
    EXPECT_EQ(os_time_hm(), 14 << 8 | 59);
    EXPECT_EQ(os_time_sh(), 30 << 8 | 50);
    EXPECT_EQ(os_set_hour(23), 1);
    EXPECT_EQ(time(), (DosTime{23, 59, 30, 50}));
    EXPECT_EQ(os_set_hour(24), 0);
    EXPECT_EQ(os_set_minute(60), 0);
    EXPECT_EQ(os_set_hour(-1), 0);
    // None of the three refused values may change the clock.
    EXPECT_EQ(time(), (DosTime{23, 59, 30, 50}));
    EXPECT_EQ(os_date_year(), 2024);
    EXPECT_EQ(os_date_md(), 6 << 8 | 15);
}

TEST_F(BindingTest, SetHourWritesBackTheSecondsOfItsOwnRead) {
    spy(0x21);
    // The clock moves from 14:20:30.50 to 14:20:32.50, so the 32 in the second call's dx can come
    // only from a read made inside os_set_hour.
    m.time().advance_by_us(2'000'000);
    os_set_hour(9);
    // One call reads the time (function 0x2c) and one sets it (0x2d). The spy copies the registers
    // before passing them on, so these are the values as sent.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ax, 0x2c00);
    EXPECT_EQ(seen[1].ax, 0x2d00);
    EXPECT_EQ(seen[1].cx, 9 << 8 | 20);
    EXPECT_EQ(seen[1].dx, 32 << 8 | 50);
}

TEST_F(BindingTest, FilesOpenReadSeekClose) {
    // The file is longer than 65536 bytes so that offsets need both halves of a 32-bit value.
    std::string big(70001, '.');
    big[70000] = 'Z';
    drive.write("BIG.TXT", big);
    // Zero stands for failure. It cannot be mistaken for a file, since DOS keeps handles 0 to 4
    // for its standard devices.
    EXPECT_EQ(os_open(text("NOTHERE.TXT"), 0), 0);
    EXPECT_EQ(os_open(text("..\\BIG.TXT"), 0), 0);
    const int16_t h = os_open(text("c:\\big.txt"), 0);
    EXPECT_GE(h, 5);

    // Installed after the opens, so the seek is the first call it records.
    spy(0x21);
    EXPECT_EQ(os_seek(h, 0, 70000), 70000);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ax, 0x4200);
    EXPECT_EQ(seen[0].bx, h);
    // The offset travels as cx:dx, and 70000 is 1 * 65536 + 4464.
    EXPECT_EQ(seen[0].cx, 1);
    EXPECT_EQ(seen[0].dx, 70000 - 65536);
    // Counted back from the end of 70001 bytes, this lands on the start. The next seek goes
    // 0x20000 on from there, past the end, and is still allowed.
    EXPECT_EQ(os_seek(h, 2, -70001), 0);
    EXPECT_EQ(os_seek(h, 1, 0x20000), 0x20000);

    const FarAddr buffer{0x100, TEXTS};
    // Three bytes are left from 69998, so a request for 2048 returns 3 and the Z lands at 0x100 +
    // 2.
    os_seek(h, 0, 69998);
    EXPECT_EQ(os_read(h, 2048, buffer), 3);
    EXPECT_EQ(m.memory().read_byte({0x102, TEXTS}), 'Z');
    EXPECT_EQ(os_read(h, 2048, buffer), 0);
    EXPECT_EQ(os_close(h), 1);
    EXPECT_EQ(os_close(h), 0);
    // DOS answers "invalid handle" (6) in AX: that is no count of bytes.
    EXPECT_EQ(os_read(h, 2048, buffer), 0);
    EXPECT_EQ(os_regs.carry, 1);
}

TEST_F(BindingTest, FindFirstDeleteAndCurrentDrive) {
    drive.write("README.TXT", "x");
    EXPECT_EQ(os_find_first(text("*.TXT"), 0), 1);
    EXPECT_EQ(os_find_first(text("X*.*"), 0), 0);
    EXPECT_EQ(os_find_first(text("NODIR\\*.*"), 0), 0);
    // Success is read from the carry flag; the return value is whatever DOS left in AX.
    os_delete(text("README.TXT"));
    EXPECT_EQ(os_regs.carry, 0);
    EXPECT_EQ(os_find_first(text("README.TXT"), 0), 0);
    EXPECT_EQ(os_delete(text("README.TXT")), 2);  // file not found, as DOS left it in AX
    // Drives count from A as 0, so 2 is C.
    EXPECT_EQ(os_current_drive(), 2);
}

TEST_F(BindingTest, TheBlockIsNeverClearedAndTheBellGoesPastIt) {
    spy(0x21);
    // Values no wrapper below sets, so finding them in a later call shows that the block is
    // carried over whole.
    os_regs.si = 0x1111, os_regs.di = 0x2222, os_regs.es = 0x3333;
    os_close(77);
    os_time_hm();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].bx, 77);  // left from the close
    EXPECT_EQ(seen[1].si, 0x1111);
    EXPECT_EQ(seen[1].di, 0x2222);
    EXPECT_EQ(seen[1].es, 0x3333);
    EXPECT_EQ(seen[1].dx, 0);  // the close wrote no dx
    // The beep does reach DOS, as function 2 with character 7, yet the block must stay the same
    // byte for byte.
    const DosRegs before = os_regs;
    os_beep();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].ah(), 2);
    EXPECT_EQ(seen[2].dl(), 7);
    EXPECT_EQ(std::memcmp(&before, &os_regs, sizeof before), 0);
    EXPECT_EQ(dos->bells(), 1u);
}

}  // namespace
}  // namespace binding_test
