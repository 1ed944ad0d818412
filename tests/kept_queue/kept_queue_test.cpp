// The file that keeps the print jobs a quit could not deliver: each drive's jobs apart, taken
// by the next start of that drive alone, written whole or not at all, and read back as far as
// it is sound.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "frontends/session/kept_queue.h"
#include "tests/support/temp_folder.h"

namespace session {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file, so a search
    // for text in the result finds nothing in either case.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KeptQueue : public ::testing::Test {
  protected:
    // Both drive folders must exist before a test runs, since a write drops the jobs of a folder
    // that is gone. The folder of file_ is not made here: the first test relies on keep_jobs to
    // create it.
    KeptQueue() {
        fs::create_directories(home_ / "letters");
        fs::create_directories(home_ / "odd\nname \\ folder");
    }
    // Stays the first member: the paths below are built from it, and members are initialised in
    // order of declaration.
    test_support::TempFolder home_;
    const fs::path file_ = home_ / "state" / "zol" / "queue";
    const fs::path letters_ = home_ / "letters";
    // The queue file holds one record per line, so this name reads back whole only if its line end
    // and its backslash are written in some other form.
    const fs::path odd_ = home_ / "odd\nname \\ folder";
};

TEST_F(KeptQueue, EachDriveKeepsItsOwnJobsUntilItsNextStartTakesThem) {
    // The fields are path, copies, raw, printer, delete and cut. Printers count from 0, so the 2
    // of the second job is LPT3.
    const std::vector<KeptJob> first = {{"C:\\MEMO.TXT", 2, false, 0, true, 1024},
                                        {"C:\\DOCS\\LIST.TXT", 1, true, 2, false, 0}};
    const std::vector<KeptJob> other = {{"C:\\A.TXT", 1, false, 1, false, 0}};
    ASSERT_EQ(keep_jobs(file_, letters_, first), "");
    ASSERT_EQ(keep_jobs(file_, odd_, other), "");
    EXPECT_EQ(kept_jobs(file_, letters_), first);
    EXPECT_EQ(kept_jobs(file_, odd_), other) << "a folder name with a line end and a backslash";
    // Added after what is kept, or in its place.
    ASSERT_EQ(keep_jobs(file_, odd_, other, true), "");
    // The same job added twice counts twice: adding does not merge duplicates.
    EXPECT_EQ(kept_jobs(file_, odd_).size(), 2u);
    ASSERT_EQ(keep_jobs(file_, odd_, other), "");
    EXPECT_EQ(kept_jobs(file_, odd_), other);

    std::string error;
    // Taking returns the jobs and removes them from the file, while the other drive's jobs stay
    // for the take below. The roundabout path must lead to the same entry, or the jobs would never
    // be found again.
    EXPECT_EQ(take_kept_jobs(file_, letters_ / ".." / "letters", error), first)
        << "the same folder, however it is written";
    EXPECT_EQ(error, "");
    EXPECT_TRUE(kept_jobs(file_, letters_).empty());
    EXPECT_EQ(take_kept_jobs(file_, odd_, error), other);
    EXPECT_FALSE(fs::exists(file_)) << "nothing kept: no file";
    // The lock file may stay after the queue is gone. Any other name here would be a leftover of a
    // write.
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path().filename(), "queue.lock") << "no new file left behind";
}

TEST_F(KeptQueue, WhatCannotBeReadIsPassedOverAndGoneFoldersAreDropped) {
    fs::create_directories(file_.parent_path());
    // Only GOOD is sound. The others each differ from it in one point: a printer out of range,
    // zero copies, no cut field, a path on D:, a size field, or no job line at all. A refused line
    // does not end the reading of the file, and GONE belongs to another drive's section.
    std::ofstream(file_) << "zol-queue 1\n"
                         << "drive " << letters_.string() << "\n"
                         << "job printer=0 copies=1 raw=0 delete=0 cut=0 path=C:\\GOOD.TXT\n"
                         << "job printer=7 copies=1 raw=0 delete=0 cut=0 path=C:\\BAD.TXT\n"
                         << "job printer=0 copies=0 raw=0 delete=0 cut=0 path=C:\\NONE.TXT\n"
                         << "job printer=0 copies=1 raw=0 delete=0 path=C:\\SHORT.TXT\n"
                         << "job printer=0 copies=1 raw=0 delete=0 cut=0 path=D:\\OTHER.TXT\n"
                         << "job printer=0 copies=1 raw=0 delete=0 cut=0 size=3 path=C:\\X.TXT\n"
                         << "something else\n"
                         << "drive " << (home_ / "gone").string() << "\n"
                         << "job printer=0 copies=1 raw=0 delete=0 cut=0 path=C:\\GONE.TXT\n";
    EXPECT_EQ(kept_jobs(file_, letters_),
              (std::vector<KeptJob>{{"C:\\GOOD.TXT", 1, false, 0, false, 0}}));
    // The next write keeps the sound jobs only, and none of a folder that is gone.
    ASSERT_EQ(keep_jobs(file_, odd_, {{"C:\\A.TXT", 1, false, 0, false, 0}}), "");
    // Looks at the raw text, because kept_jobs would hide a bad line that was still in the file.
    // The write was for odd_, yet it rewrote the sections of the other drives too.
    const std::string text = read_file(file_);
    EXPECT_EQ(text.find("GONE"), std::string::npos) << text;
    EXPECT_EQ(text.find("BAD"), std::string::npos) << text;
    EXPECT_EQ(kept_jobs(file_, letters_).size(), 1u);

    // Opening the stream empties the old file. The job line is as sound as GOOD was, so only the 2
    // in the header can make the result empty.
    std::ofstream(file_) << "zol-queue 2\ndrive " << letters_.string()
                         << "\njob printer=0 copies=1 raw=0 delete=0 cut=0 path=C:\\NEW.TXT\n";
    EXPECT_TRUE(kept_jobs(file_, letters_).empty()) << "a file of another version is not read";
}

TEST_F(KeptQueue, TheFileIsTheUsersStateFolderOrOneOfItsInstance) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, since changing the environment may invalidate the pointers
    // getenv gave. The pointers are later only compared with null.
    const std::string saved_state = state ? state : "", saved_home = home ? home : "";
    setenv("XDG_STATE_HOME", "/s", 1);
    EXPECT_EQ(kept_queue_file(""), "/s/zol/queue");
    EXPECT_EQ(kept_queue_file("letters"), "/s/zol/queue.letters");
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/h", 1);
    EXPECT_EQ(kept_queue_file(""), "/h/.local/state/zol/queue");
    // If the variable was not set at the start, the unsetenv above has already put it back.
    if (state) setenv("XDG_STATE_HOME", saved_state.c_str(), 1);
    if (home) setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(KeptQueue, AJobReadsAsTheUserKnowsIt) {
    // One copy, the first printer and the unset options are left out, so a plain job reads as its
    // path alone.
    EXPECT_EQ(describe({"C:\\A.TXT", 1, false, 0, false, 0}), "C:\\A.TXT");
    EXPECT_EQ(describe({"C:\\A.TXT", 3, true, 2, true, 512}),
              "C:\\A.TXT (3 copies, LPT3, raw, deleted after, cut after 512 bytes)");
}

}  // namespace
}  // namespace session
