// Script files read a line at a time: checked whole first, then given command by command,
// from a file that can be read twice or from a pipe that cannot.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "frontends/script/script_file.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Kind = Command::Kind;

class ScriptFileTest : public ::testing::Test {
  protected:
    // The commands `file` gives, as "LINE:TEXT" words, and the error that ended them.
    static std::string played(ScriptFile& file) {
        std::string out;
        Command c;
        ScriptError e;
        while (file.next(c, e)) out += std::to_string(c.line) + ":" + c.text + " ";
        if (!e.message.empty()) out += "error " + std::to_string(e.line) + ": " + e.message;
        return out;
    }

    test_support::TempFolder temp;
    fs::path dir = temp.path();
};

constexpr const char* SCRIPT =
    "start --date 3/14/1988\n"
    "# a comment\n"
    "menu Clock\n"
    "\n"
    "menu Calculator\n";

TEST_F(ScriptFileTest, AFileIsCheckedWholeThenGivenCommandByCommand) {
    std::ofstream(dir / "a.zol") << SCRIPT;
    std::string error;
    const auto file = ScriptFile::open((dir / "a.zol").string(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->ok());
    ASSERT_TRUE(file->start());
    EXPECT_EQ(file->start()->text, "--date 3/14/1988");
    EXPECT_EQ(played(*file), "1:--date 3/14/1988 3:Clock 5:Calculator ");
}

TEST_F(ScriptFileTest, MistakesAnywhereAreFoundBeforeAnythingRuns) {
    // A line far longer than a script takes, among good ones, and a mistake after it.
    std::ofstream(dir / "a.zol") << "menu Clock\nkey " << std::string(3 * LINE_MAX_BYTES, '1')
                                 << "\nmenu Calculator\nhop\n";
    std::string error;
    const auto file = ScriptFile::open((dir / "a.zol").string(), error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->errors().size(), 2u);
    EXPECT_EQ(file->errors()[0].line, 2);
    EXPECT_THAT(file->errors()[0].message, HasSubstr("longer than 64 KiB"));
    EXPECT_EQ(file->errors()[1].line, 4);
}

// A pipe is read once: what it gave is kept while it is checked, and played from there.
TEST_F(ScriptFileTest, APipeIsReadOnceAndPlayedFromWhatItGave) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << SCRIPT; });
    std::string error;
    const auto file = ScriptFile::open(fifo.string(), error);
    writer.join();
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->ok());
    EXPECT_EQ(played(*file), "1:--date 3/14/1988 3:Clock 5:Calculator ");
}

TEST_F(ScriptFileTest, AFileChangedAfterItsCheckStopsAtTheChangedLine) {
    std::ofstream(dir / "a.zol") << SCRIPT;
    std::string error;
    const auto file = ScriptFile::open((dir / "a.zol").string(), error);
    ASSERT_TRUE(file && file->ok()) << error;
    {
        std::fstream same(dir / "a.zol", std::ios::in | std::ios::out);
        same.seekp(static_cast<std::streamoff>(std::string(SCRIPT).find("menu Calc")));
        same << "hopp";
    }
    EXPECT_THAT(played(*file),
                HasSubstr("3:Clock error 5: unknown command \"hopp\" (the script changed while it "
                          "ran)"));
}

TEST_F(ScriptFileTest, WhatCannotBeReadIsSaid) {
    std::string error;
    EXPECT_FALSE(ScriptFile::open((dir / "none.zol").string(), error));
    EXPECT_THAT(error, HasSubstr("cannot read the script"));
    EXPECT_FALSE(ScriptFile::open(dir.string(), error));
    EXPECT_THAT(error, HasSubstr("it is a folder"));
}

}  // namespace
}  // namespace script
