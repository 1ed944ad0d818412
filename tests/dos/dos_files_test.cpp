// Open, close, read, move file pointer, delete and find first on drive C:.
#include <filesystem>

#include "machine/dos/dos_errors.h"
#include "tests/dos/dos_fixture.h"

namespace dos_test {
namespace {

using namespace machine::dos;

TEST_F(DosTest, HandlesStartAtFiveUpToTheLimit) {
    DosConfig small;
    small.max_open_files = 3;
    // Replaces the DOS that SetUp started, so the limit of three holds from the first open and the
    // handles count from 5 again.
    start(small);
    drive.write("A.TXT", "a");
    EXPECT_EQ(open("A.TXT").ax, 5);
    EXPECT_EQ(open("A.TXT").ax, 6);
    EXPECT_EQ(open("A.TXT").ax, 7);
    const auto full = open("A.TXT");
    EXPECT_TRUE(full.carry);
    EXPECT_EQ(full.ax, ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_FALSE(call({.ax = 0x3e00, .bx = 6}).carry);
    EXPECT_EQ(open("A.TXT").ax, 6);  // the lowest free handle again
    // 0 and 4 lie below the first file handle, and 8 is one past the last that three open files
    // can have (5, 6, 7).
    for (uint16_t bad : {0, 4, 8}) {
        const auto r = call({.ax = 0x3e00, .bx = bad});
        EXPECT_TRUE(r.carry);
        EXPECT_EQ(r.ax, ERROR_INVALID_HANDLE);
    }
}

TEST_F(DosTest, OpenRefusesBadAccessCodes) {
    drive.write("A.TXT", "a");
    // The access code sits in the low bits of AL: 0 to 2 are read, write and both, so 3 is the
    // first bad one. The file exists, so the refusal can only come from the code.
    const auto r = call_path(0x3d03, "A.TXT");
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, ERROR_INVALID_ACCESS_CODE);
}

TEST_F(DosTest, ReadGivesWhatIsLeftThenNothing) {
    drive.write("A.TXT", "hello");
    const uint16_t h = open("A.TXT").ax;
    auto r = read(h, 3);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(buffer(3), "hel");
    // Two of the five bytes are left. A short read is a success, and the count in AX is all that
    // tells the guest how much of its buffer is new.
    r = read(h, 2048);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(r.ax, 2);
    EXPECT_EQ(buffer(2), "lo");
    // At the end of the file AX is 0, which is how a guest's read loop knows to stop.
    EXPECT_EQ(read(h, 2048).ax, 0);
    r = read(99, 10);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, ERROR_INVALID_HANDLE);
}

TEST_F(DosTest, ReadIntoMemoryThatIsNotThereIsRefusedAndRecorded) {
    drive.write("A.TXT", "hello");
    const uint16_t h = open("A.TXT").ax;
    // The guest segment is 0x10000 bytes long and 0xfff8 + 16 is 0x10008, so the buffer runs 8
    // bytes past it. The file's five bytes would fit, so the refusal goes by the count asked for,
    // not by what the file holds.
    const auto r = call({.ax = 0x3f00, .bx = h, .cx = 16, .dx = 0xfff8, .ds = GUEST});
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(m.faults().empty());
}

TEST_F(DosTest, SeekPositionsAreFullThirtyTwoBits) {
    // Longer than 65535 bytes, so its last byte, the Z at offset 70000, is out of reach for an
    // offset held in one 16-bit register.
    std::string big(70001, 'x');
    big.back() = 'Z';
    drive.write("BIG.TXT", big);
    const uint16_t h = open("BIG.TXT").ax;
    struct Case {
        uint8_t method;
        uint32_t offset;
        uint32_t expected;
    };
    // The rows share one handle and must run in this order: method 1 counts from where the row
    // before left the pointer, so -10 gives 70000 - 10 = 69990. Method 2 counts from the end, so
    // -1 gives 70001 - 1 = 70000.
    const Case cases[] = {
        {0, 70000, 70000},
        {1, static_cast<uint32_t>(-10), 69990},
        {2, static_cast<uint32_t>(-1), 70000},
        {2, 0, 70001},
        {0, 0x12345678, 0x12345678},  // past the end: kept, reads nothing
    };
    for (const auto& c : cases) {
        // The offset goes in as CX:DX, high word first, and the new position comes back as DX:AX.
        const auto r = call({.ax = static_cast<uint16_t>(0x4200 | c.method),
                             .bx = h,
                             .cx = static_cast<uint16_t>(c.offset >> 16),
                             .dx = static_cast<uint16_t>(c.offset)});
        EXPECT_FALSE(r.carry);
        EXPECT_EQ(uint32_t{r.dx} << 16 | r.ax, c.expected) << int(c.method) << " " << c.offset;
    }
    EXPECT_EQ(read(h, 10).ax, 0);
    // CX = 1 and DX = 4464 make 65536 + 4464 = 70000, the last byte, so the read of ten below gets
    // just one.
    call({.ax = 0x4200, .bx = h, .cx = 1, .dx = 70000 - 65536});
    EXPECT_EQ(read(h, 10).ax, 1);
    EXPECT_EQ(buffer(1), "Z");
    const auto bad = call({.ax = 0x4203, .bx = h});
    EXPECT_TRUE(bad.carry);
    EXPECT_EQ(bad.ax, ERROR_INVALID_FUNCTION);
}

TEST_F(DosTest, DeleteRemovesFilesOnly) {
    drive.write("GONE.TXT", "x");
    drive.write("SUB/KEEP.TXT", "x");
    EXPECT_FALSE(call_path(0x4100, "gone.txt").carry);
    EXPECT_FALSE(std::filesystem::exists(drive / "GONE.TXT"));
    struct Case {
        const char* path;
        uint16_t error;
    };
    // Delete takes no wildcards: SUB\*.* would match KEEP.TXT, yet the answer is that there is no
    // such file. A missing folder on the way gives a different error from a missing file at the
    // end.
    const Case cases[] = {
        {"GONE.TXT", ERROR_FILE_NOT_FOUND},     {"SUB", ERROR_ACCESS_DENIED},
        {"*.TXT", ERROR_FILE_NOT_FOUND},        {"SUB\\*.*", ERROR_FILE_NOT_FOUND},
        {"NODIR\\A.TXT", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        const auto r = call_path(0x4100, c.path);
        EXPECT_TRUE(r.carry) << c.path;
        EXPECT_EQ(r.ax, c.error) << c.path;
    }
    EXPECT_TRUE(std::filesystem::exists(drive / "SUB/KEEP.TXT"));
}

TEST_F(DosTest, FindFirstMatchesWildcardsAndFillsTheTransferArea) {
    drive.write("README.TXT", "12345");
    drive.write("tabs.txt", "ab");
    drive.write("NOEXT", "");
    drive.write("SUB/INNER.DOC", "1234567");
    drive.write("too long name.txt", "");
    struct Case {
        const char* pattern;
        uint16_t attributes;
        uint16_t error;     // 0: found
        const char* first;  // the first entry's name, as DOS lists them here: by name
    };
    const Case cases[] = {
        {"*.*", 0, 0, "NOEXT"},
        {"*.TXT", 0, 0, "README.TXT"},
        {"t*.*", 0, 0, "TABS.TXT"},
        {"c:\\SUB\\*.DOC", 0, 0, "INNER.DOC"},
        {"S*.*", 0, ERROR_NO_MORE_FILES, ""},  // a folder only when asked for
        {"S*.*", 0x10, 0, "SUB"},
        {"*", 0, 0, "NOEXT"},
        {"TOO*.*", 0, 0, "TOOLON~1.TXT"},  // a host name that does not fit 8.3: its alias
        {"X*.*", 0, ERROR_NO_MORE_FILES, ""},
        {"NODIR\\*.*", 0, ERROR_PATH_NOT_FOUND, ""},
        {"..\\*.*", 0, ERROR_PATH_NOT_FOUND, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto r = call_path(0x4e00, c.pattern, c.attributes);
        // Fatal on purpose: with the wrong carry, the checks below would read an error code or a
        // transfer area left by an earlier row.
        ASSERT_EQ(r.carry, c.error != 0);
        if (c.error) {
            EXPECT_EQ(r.ax, c.error);
            continue;
        }
        const auto dta = dos->transfer_area();
        // The name starts at byte 30 of the transfer area, and 12 characters hold the longest one:
        // eight, a dot and three.
        EXPECT_EQ(m.memory().read_text(dta.plus(30), 12).text, c.first);
    }
    call_path(0x4e00, "README.TXT");
    const auto dta = dos->transfer_area();
    // Byte 21 holds the attributes, where 0x10 marks a folder. The size is 32 bits in two words,
    // low at 26 and high at 28, so a five-byte file gives 5 and 0.
    EXPECT_EQ(m.memory().read_byte(dta.plus(21)) & 0x10, 0);
    EXPECT_EQ(m.memory().read_word(dta.plus(26)), 5);
    EXPECT_EQ(m.memory().read_word(dta.plus(28)), 0);
}

TEST_F(DosTest, FindFirstWritesWhereTheGuestSetTheTransferArea) {
    drive.write("A.TXT", "a");
    // 1Ah takes the new transfer area in DS:DX and 2Fh reports it in ES:BX. The search must then
    // write there, with the name again 30 bytes in.
    call({.ax = 0x1a00, .dx = 0x3000, .ds = GUEST});
    const auto where = call({.ax = 0x2f00});
    EXPECT_EQ(where.es, GUEST);
    EXPECT_EQ(where.bx, 0x3000);
    call_path(0x4e00, "*.*");
    EXPECT_EQ(m.memory().read_text({0x3000 + 30, GUEST}, 12).text, "A.TXT");
}

TEST_F(DosTest, ConsoleCurrentDriveAndUnservedFunctions) {
    int sounded = 0;
    dos->on_bell([&] { ++sounded; });
    // Function 02h prints the character in DL. Character 7 is the bell, so the A between the two
    // must not count.
    call({.ax = 0x0200, .dx = 7});
    call({.ax = 0x0200, .dx = 'A'});
    call({.ax = 0x0200, .dx = 7});
    EXPECT_EQ(dos->bells(), 2u);
    EXPECT_EQ(sounded, 2);
    // Drives count from 0 for A:, so 2 is C:.
    EXPECT_EQ(call({.ax = 0x1900}).ax & 0xff, 2);
    // A function that is not served sets carry and also leaves a fault on record, so the call does
    // not go unnoticed.
    const auto r = call({.ax = 0x4c00});
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(r.ax, ERROR_INVALID_FUNCTION);
    EXPECT_FALSE(m.faults().empty());
}

}  // namespace
}  // namespace dos_test

namespace dos_test {
namespace {

TEST_F(DosTest, FilesOfFourGibibytesOrMoreAreRefusedWhenOpened) {
    struct Case {
        const char* name;
        uint64_t size;  // sparse: nothing is written
        bool opens;
    };
    // The sizes lie on both sides of the limit: one byte less still opens, the limit itself does
    // not.
    const Case cases[] = {
        {"JUST.TXT", DOS_FILE_LIMIT - 1, true},
        {"FOUR.TXT", DOS_FILE_LIMIT, false},
        {"MORE.TXT", DOS_FILE_LIMIT + 4096, false},
    };
    std::vector<std::string> told;
    dos->on_refusal([&](const std::string& line) { told.push_back(line); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.write(c.name, "");
        std::filesystem::resize_file(drive / c.name, c.size);
        const auto r = open(c.name);
        ASSERT_EQ(r.carry, !c.opens);
        if (c.opens) {
            // Closed here so that the count of open files at the end shows whether a refused open
            // left a handle behind.
            call({.ax = 0x3e00, .bx = r.ax});
            continue;
        }
        EXPECT_EQ(r.ax, ERROR_ACCESS_DENIED);
        ASSERT_FALSE(told.empty());
        EXPECT_NE(told.back().find(std::string(c.name) + " is " + std::to_string(c.size) +
                                   " bytes long: files of 4 GiB or more"),
                  std::string::npos)
            << told.back();
    }
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(dos->open_files(), 0);
}

// The spooler opens, reads and closes its file for every block; the drive keeps the file
// open in between, and hands it out again only while its name still leads to it.
TEST_F(DosTest, AFileClosedAndOpenedAgainIsTheSameFileWhileItsNameLeadsToIt) {
    // Counts this process's open descriptors. The iterator's own descriptor is in every count, so
    // it cancels out when two counts are compared.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    drive.write("JOB.TXT", "first");
    const auto before = descriptors();
    for (int block = 0; block < 3; ++block) {
        const auto r = open("JOB.TXT");
        ASSERT_FALSE(r.carry);
        EXPECT_EQ(buffer(read(r.ax, 16).ax), "first");
        call({.ax = 0x3e00, .bx = r.ax});
    }
    EXPECT_EQ(descriptors(), before + 1) << "one kept, whatever the number of blocks";
    struct Case {
        const char* change;
        const char* reads;  // "" when it does not open
    };
    // The changes build on each other, in this order. The new contents are as long as "first",
    // five bytes, so the size alone cannot give a change away.
    const Case cases[] = {{"written over", "again"}, {"replaced", "other"}, {"deleted", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        if (std::string(c.change) == "written over") drive.write("JOB.TXT", "again");
        if (std::string(c.change) == "replaced") {
            drive.write("NEW.TMP", "other");
            // The rename puts a different file under the same name, so a descriptor kept from
            // before would still read the old one.
            std::filesystem::rename(drive / "NEW.TMP", drive / "JOB.TXT");
        }
        if (std::string(c.change) == "deleted") {
            EXPECT_FALSE(call_path(0x4100, "JOB.TXT").carry);
        }
        const auto r = open("JOB.TXT");
        // An empty `reads` means the open must fail, as after the delete.
        ASSERT_EQ(r.carry, *c.reads == 0);
        if (r.carry) continue;
        EXPECT_EQ(buffer(read(r.ax, 16).ax), c.reads);
        call({.ax = 0x3e00, .bx = r.ax});
    }
    EXPECT_EQ(descriptors(), before) << "a deleted file is not kept";
}

}  // namespace
}  // namespace dos_test
