// The DOS names drive C: gives its host files: short aliases for long names, refusals of
// names DOS could not tell apart, and folder names kept between look-ups but never stale.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "machine/dos/dos_errors.h"
#include "machine/dos/folder_names.h"
#include "tests/dos/dos_fixture.h"

namespace dos_test {
namespace {

using namespace machine::dos;

// Flattens a listing to "DOS name=host name" strings in its own order, so one comparison checks
// names, aliases and sorting. An entry without a host name shows its DOS name alone.
std::vector<std::string> names_of(const Listing& listing) {
    std::vector<std::string> names;
    for (const auto& e : listing.entries)
        names.push_back(e.name + (e.host.empty() ? "" : "=" + e.host));
    return names;
}

using Names = std::vector<std::string>;

TEST(DriveNames, LongNamesGetStableAliasesAndCaseTwinsAreRefused) {
    test_support::TempFolder folder;
    for (const char* f : {"My Long Name.text", "My Long Navy.text", "README.TXT", "notes.txt",
                          "CASE.TXT", "case.txt", "Long Twin.text", "long twin.text",
                          "MYLONG~3.TEX", "Reports 2024/Q1 summary.doc"})
        folder.write(f, "x");
    const Drive drive(folder.path());
    // The tail `~3` already belongs to a real host file, so aliases must go around it. The two
    // pairs that differ only in case are missing from the list altogether.
    EXPECT_EQ(names_of(drive.list("*.*", ATTR_DIRECTORY)),
              (Names{"MYLONG~1.TEX=My Long Name.text", "MYLONG~2.TEX=My Long Navy.text",
                     "MYLONG~3.TEX=MYLONG~3.TEX", "NOTES.TXT=notes.txt", "README.TXT=README.TXT",
                     "REPORT~1=Reports 2024"}));
    // An alias also works as a folder on the way to a file, and the names inside get aliases of
    // their own.
    EXPECT_EQ(names_of(drive.list("REPORT~1\\*.*", 0)), (Names{"Q1SUMM~1.DOC=Q1 summary.doc"}));

    // New long names take the next free tail; the old ones keep theirs, even while away.
    folder.write("My Long Aaaa.text", "x");
    // With Navy gone, `~2` looks free, but it stays reserved. The new file therefore gets `~4`, as
    // `~1` and `~3` are in use, even though its name sorts first.
    std::filesystem::remove(folder / "My Long Navy.text");
    EXPECT_EQ(names_of(drive.list("MYLONG*.*", 0)),
              (Names{"MYLONG~1.TEX=My Long Name.text", "MYLONG~3.TEX=MYLONG~3.TEX",
                     "MYLONG~4.TEX=My Long Aaaa.text"}));
    folder.write("My Long Navy.text", "x");
    // The file that came back has its old alias, so a name a guest noted earlier still leads to
    // the same file.
    EXPECT_EQ(drive.find("MYLONG~2.TEX").entry.host, "My Long Navy.text");

    // A copy of the drive (the file selector's, zol print's) sees the same aliases.
    const Drive copy = drive;
    // `~4` follows from the order in which the names turned up, not from the folder's present
    // contents, so the copy has to know what the first drive handed out.
    EXPECT_EQ(copy.dos_path_of("My Long Aaaa.text").path, "C:\\MYLONG~4.TEX");
    EXPECT_EQ(copy.dos_path_of("Reports 2024/Q1 summary.doc").path, "C:\\REPORT~1\\Q1SUMM~1.DOC");
}

// Many long names on one stem: the tails count on past ~9 (where the stem gives up a
// character), skipping a host name in use and an alias the folder gave out before, and stay
// the same when the folder is read again with one name more.
TEST(DriveNames, ManyLongNamesOnOneStemTakeTheFreeTailsInOrder) {
    constexpr int COUNT = 120;
    std::vector<HostEntry> entries{{"LONGDO~3.TXT", false}};
    for (int k = 1; k <= COUNT; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Long document %03d.txt", k);
        entries.push_back({name, false});
    }
    AliasBook book;
    book.given.insert("LONGD~50.TXT");  // given to a file that has gone since
    const auto alias_of_tail = [](int tail) {
        const std::string t = "~" + std::to_string(tail);
        return std::string("LONGDO").substr(0, 8 - t.size()) + t + ".TXT";
    };
    std::vector<std::string> expected;
    for (int tail = 1; static_cast<int>(expected.size()) < COUNT; ++tail)
        if (tail != 3 && tail != 50) expected.push_back(alias_of_tail(tail));

    for (const bool again : {false, true}) {
        if (again) entries.push_back({"Long document new.txt", false});
        const FolderNames names(entries, book);
        for (int k = 1; k <= COUNT; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Long document %03d.txt", k);
            EXPECT_EQ(names.dos_name_of(name).name, expected[static_cast<std::size_t>(k - 1)])
                << name;
        }
        EXPECT_EQ(names.dos_name_of("LONGDO~3.TXT").name, "LONGDO~3.TXT");
        if (again) {
            EXPECT_EQ(names.dos_name_of("Long document new.txt").name, "LONG~123.TXT");
        }
    }
}

// A folder's long names and aliases are read from the session's alias book: names made before
// a later reading of the folder gave out many more aliases (and the book grew) still give each
// entry its own names.
TEST(DriveNames, NamesMadeEarlierStayTrueWhileTheirBookGrows) {
    AliasBook book;
    const std::vector<HostEntry> first{
        {"My Long Name.text", false}, {"notes.txt", false}, {"Reports 2024", true}};
    const FolderNames before(first, book);
    std::vector<HostEntry> later = first;
    for (int i = 0; i < 3000; ++i)
        later.push_back({"Another long name " + std::to_string(i) + ".text", false});
    const FolderNames after(later, book);
    for (const FolderNames* names : {&before, &after}) {
        EXPECT_EQ(names->dos_name_of("My Long Name.text").name, "MYLONG~1.TEX");
        EXPECT_EQ(names->dos_name_of("notes.txt").name, "NOTES.TXT");
        const auto found = names->find("MYLONG~1.TEX");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->host, "My Long Name.text");
        ASSERT_TRUE(names->find("REPORT~1"));
        EXPECT_EQ(names->find("REPORT~1")->host, "Reports 2024");
        EXPECT_TRUE(names->find("REPORT~1")->folder);
    }
    std::size_t named = 0;
    for (const auto& [dos, record] : after.all()) {
        ++named;
        EXPECT_EQ(after.dos_name_of(record.host).name, dos);
    }
    EXPECT_EQ(named, later.size());
}

// A host name is found through the one DOS name it can have (its own or its alias): it is in
// the folder only when that name leads back to it, not when another entry holds the name.
TEST(DriveNames, AHostNameIsInItsFolderOnlyWhenItsDosNameLeadsBackToIt) {
    AliasBook book;
    const FolderNames first({{"README.TXT", false}, {"Odd Name.txt", false}}, book);
    ASSERT_EQ(first.dos_name_of("Odd Name.txt").name, "ODDNAM~1.TXT");
    // The long name has gone; a plain file took its alias's name.
    const FolderNames names({{"README.TXT", false}, {"ODDNAM~1.TXT", false}}, book);
    struct Case {
        const char* host;
        const char* dos;  // "" when it is not in the folder
    };
    const Case cases[] = {
        {"README.TXT", "README.TXT"},
        {"readme.txt", ""},  // README.TXT is another file's name
        {"ODDNAM~1.TXT", "ODDNAM~1.TXT"},
        {"Odd Name.txt", ""},  // away: its alias leads to the plain file
        {"Never Seen.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const DosNameOf of = names.dos_name_of(c.host);
        EXPECT_EQ(of.name, c.dos) << c.host;
        EXPECT_EQ(of.refused, of.name.empty() ? "it is not in its folder" : "") << c.host;
    }
}

TEST(DriveNames, RefusalsSayWhy) {
    test_support::TempFolder folder;
    for (const char* f :
         {"CASE.TXT", "case.txt", "Long Twin.text", "long twin.text", "Odd Name.txt"})
        folder.write(f, "x");
    const Drive drive(folder.path());
    // This look-up must come before the next write: it gives the alias to the long name while it
    // is still free. Only then does a host file with that very name make a clash.
    ASSERT_EQ(drive.find("ODDNAM~1.TXT").error, 0);
    folder.write("ODDNAM~1.TXT", "a host file that took the alias's name");
    struct Case {
        const char* dos_path;  // or a host path for dos_path_of
        bool host;
        const char* says;
    };
    const Case cases[] = {
        {"CASE.TXT", false, "\"CASE.TXT\" and \"case.txt\" differ only in case"},
        {"ODDNAM~1.TXT", false, "\"ODDNAM~1.TXT\" is also the short name of \"Odd Name.txt\""},
        {"case.txt", true, "differ only in case"},
        {"long twin.text", true, "\"Long Twin.text\" and \"long twin.text\" differ only in case"},
        {"Odd Name.txt", true, "is also the short name"},
        {"ODDNAM~1.TXT", true, "is also the short name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos_path);
        if (c.host) {
            const DosPathOf of = drive.dos_path_of(c.dos_path);
            // A refused host path gives an empty DOS path, and the reason is in `refused`.
            EXPECT_EQ(of.path, "");
            EXPECT_NE(of.refused.find(c.says), std::string::npos) << of.refused;
            continue;
        }
        // Find, open and remove must give the same reason. The remove is a real attempt, so the
        // checks after the loop make sure that both files of the pair are still there.
        for (const std::string& why :
             {drive.find(c.dos_path).refused, drive.open(c.dos_path, 0).refused,
              drive.remove(c.dos_path).refused})
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(drive.open(c.dos_path, 0).error, ERROR_ACCESS_DENIED);
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "CASE.TXT"));
    EXPECT_TRUE(std::filesystem::exists(folder / "case.txt"));
    // The six files form three pairs, two by case and one by alias, so nothing is left to list.
    EXPECT_TRUE(drive.list("*.*", ATTR_DIRECTORY).entries.empty()) << "neither of any pair";
}

TEST_F(DosTest, RefusedNamesAreToldToTheUser) {
    drive.write("CASE.TXT", "upper");
    drive.write("case.txt", "lower");
    std::vector<std::string> told;
    // Collects the refusal lines, so both their number and their order can be checked against the
    // calls below.
    dos->on_refusal([&](const std::string& line) { told.push_back(line); });
    EXPECT_EQ(open("C:\\CASE.TXT").ax, ERROR_ACCESS_DENIED);
    EXPECT_EQ(call_path(0x4100, "C:\\case.txt").ax, ERROR_ACCESS_DENIED);
    EXPECT_EQ(call_path(0x4e00, "C:\\CASE.TXT").ax, ERROR_NO_MORE_FILES);
    // The pattern gets the same error as the exact name above, but no line for the user, since it
    // asks for no particular file.
    EXPECT_EQ(call_path(0x4e00, "C:\\CA*.*").ax, ERROR_NO_MORE_FILES);
    EXPECT_EQ(open("C:\\NONE.TXT").ax, ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(told.size(), 3u) << "a pattern or a missing file is no refusal";
    // rfind from position 0 tests for a prefix. The line starts with the path as the guest wrote
    // it, so the second one begins in lower case.
    EXPECT_EQ(told[0].rfind("C:\\CASE.TXT: CASE.TXT is ambiguous", 0), 0u) << told[0];
    EXPECT_EQ(told[1].rfind("C:\\case.txt: CASE.TXT is ambiguous", 0), 0u) << told[1];
    EXPECT_EQ(drive.read("CASE.TXT"), "upper");
    EXPECT_EQ(drive.read("case.txt"), "lower");
}

// Folder times set by hand, so a change is seen whatever the host's timestamp tick.
void set_folder_time(const std::filesystem::path& folder, time_t seconds) {
    // The access time and the modification time are both set to the same second.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST(DriveNames, FolderNamesAreReadOnceWhileTheFolderIsUnchanged) {
    test_support::TempFolder folder;
    for (int i = 0; i < 50; ++i) folder.write("SUB/F" + std::to_string(i) + ".TXT", "x");
    // With no settling time the names just read may be kept at once. With the default, as in the
    // next test, a folder changed a moment ago is read again.
    const Drive drive(folder.path(), {.settle_ns = 0});
    for (int i = 0; i < 20; ++i) {
        auto file = drive.open("SUB\\F7.TXT", 0);
        ASSERT_EQ(file.error, 0);
        // Hands the file back to the drive after use; it is moved, so `file` must not be used
        // afterwards.
        drive.put_back(std::move(file));
    }
    // Twenty opens pass through two folders each, which without kept names would be forty reads.
    EXPECT_EQ(drive.folder_reads(), 2u) << "the root and SUB, once each";

    // Any change to the folder's times reads it again: a new name, a name gone.
    folder.write("SUB/f7.txt", "twin");
    // Set after the write, which changes the folder's time itself. The second change below uses
    // another value, as the same one would look like no change.
    set_folder_time(folder / "SUB", 1'000'000'000);
    EXPECT_EQ(drive.open("SUB\\F7.TXT", 0).error, ERROR_ACCESS_DENIED);
    std::filesystem::remove(folder / "SUB/f7.txt");
    std::filesystem::remove(folder / "SUB/F8.TXT");
    set_folder_time(folder / "SUB", 1'000'000'100);
    EXPECT_EQ(drive.open("SUB\\F7.TXT", 0).error, 0);
    EXPECT_EQ(drive.open("SUB\\F8.TXT", 0).error, ERROR_FILE_NOT_FOUND);
    // Two reads from before and one for each change to SUB. The root is not read again, because
    // changes inside SUB leave the root's own times alone.
    EXPECT_EQ(drive.folder_reads(), 4u);
}

TEST(DriveNames, AFolderChangedJustNowIsReadAgainEachTime) {
    test_support::TempFolder folder;
    folder.write("CASE.TXT", "x");
    const Drive drive(folder.path());  // the host's timestamp tick may hide a change
    EXPECT_EQ(drive.open("CASE.TXT", 0).error, 0);
    folder.write("case.txt", "x");  // within the same tick, most likely
    // The twin must be seen although the folder's time may not have moved, so the names read for
    // the first open cannot be relied on here.
    EXPECT_EQ(drive.open("CASE.TXT", 0).error, ERROR_ACCESS_DENIED);
    std::filesystem::remove(folder / "case.txt");
    // The same holds the other way round: once the twin is gone the name is clear again, and an
    // old refusal must not linger.
    EXPECT_EQ(drive.open("CASE.TXT", 0).error, 0);
}

}  // namespace
}  // namespace dos_test
