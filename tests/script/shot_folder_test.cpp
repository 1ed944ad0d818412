// The screenshot folder: a script writes plain NAME.png files there and nothing else, never
// over a file its own run did not write.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontends/script/shot_folder.h"
#include "tests/support/temp_folder.h"

namespace script {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using test_support::read_file;

class ShotFolderTest : public ::testing::Test {
  protected:
    ShotFolderTest() {
        fs::create_directory(dir / "shots");
        std::ofstream(dir / "victim") << "the user's own file";
    }

    // A writer that puts `text` where it is told, as a painter writes its PNG.
    static ShotFolder::Writer writing(std::string text) {
        return [text](const std::string& path, std::string&) {
            std::ofstream(path, std::ios::binary) << text;
            return true;
        };
    }
    // The names in the shot folder, to see that nothing is left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(dir / "shots"))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    test_support::TempFolder temp;
    fs::path dir = temp.path();
    ShotFolder shots{dir / "shots"};
};

TEST_F(ShotFolderTest, ANewNameIsWrittenAndTheRunMayWriteItAgain) {
    ASSERT_EQ(shots.write("a.png", writing("first")), "");
    EXPECT_EQ(read_file(dir / "shots" / "a.png"), "first");
    ASSERT_EQ(shots.write("a.png", writing("second")), "") << "its own picture";
    EXPECT_EQ(read_file(dir / "shots" / "a.png"), "second");
    EXPECT_EQ(names(), std::vector<std::string>{"a.png"}) << "no temporary file left";
}

// What is there already, and not of this run, is left as it is and the screenshot fails.
TEST_F(ShotFolderTest, WhatIsThereAlreadyIsNeverReplaced) {
    std::ofstream(dir / "shots" / "earlier.png") << "another run's picture";
    fs::create_symlink(dir / "victim", dir / "shots" / "link.png");
    fs::create_symlink(dir / "nowhere", dir / "shots" / "dangling.png");
    fs::create_directory(dir / "shots" / "folder.png");
    for (const char* name : {"earlier.png", "link.png", "dangling.png", "folder.png"}) {
        const std::string why = shots.write(name, writing("new"));
        EXPECT_THAT(why, HasSubstr("is not a screenshot of this run")) << name;
        EXPECT_THAT(why, HasSubstr("--shots")) << name;
    }
    EXPECT_EQ(read_file(dir / "shots" / "earlier.png"), "another run's picture");
    EXPECT_EQ(read_file(dir / "victim"), "the user's own file");
    EXPECT_TRUE(fs::is_symlink(dir / "shots" / "link.png"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(names(),
              (std::vector<std::string>{"dangling.png", "earlier.png", "folder.png", "link.png"}));
}

// A picture of this run that someone else replaced meanwhile is no longer this run's.
TEST_F(ShotFolderTest, AnEarlierPictureReplacedMeanwhileIsLeftAlone) {
    ASSERT_EQ(shots.write("a.png", writing("mine")), "");
    fs::remove(dir / "shots" / "a.png");
    fs::create_symlink(dir / "victim", dir / "shots" / "a.png");
    EXPECT_THAT(shots.write("a.png", writing("new")), HasSubstr("not a screenshot of this run"));
    EXPECT_EQ(read_file(dir / "victim"), "the user's own file");
}

TEST_F(ShotFolderTest, OnlyPlainPngNamesAndNothingLeftOfAFailedWrite) {
    const std::string victim = (dir / "victim").string();
    for (const std::string& name : {victim, std::string("../victim.png"), std::string("a/b.png"),
                                    std::string(".hidden.png"), std::string("notes.txt")})
        EXPECT_THAT(shots.write(name, writing("x")), HasSubstr("plain file name")) << name;
    const auto failing = [](const std::string&, std::string& error) {
        error = "the painter failed";
        return false;
    };
    EXPECT_EQ(shots.write("b.png", failing), "the painter failed");
    EXPECT_EQ(read_file(victim), "the user's own file");
    EXPECT_EQ(names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace script
