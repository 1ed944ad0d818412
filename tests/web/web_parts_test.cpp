// The web page's parts that need no browser: files handed to drive C: and their DOS names,
// the printer tray's jobs cut by idle time, and browser keys as the PC keyboard gives them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontends/web/tray.h"
#include "frontends/web/upload.h"
#include "frontends/web/web_keys.h"
#include "machine/printer/port.h"

namespace {

namespace fs = std::filesystem;

// A drive folder holding README.TXT, and the files a user hands to the page.
class DriveUploadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("uploads-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "README.TXT") << "seed\r\n";
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string read(const std::string& host) {
        std::ifstream in(folder / host, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::span<const uint8_t> bytes(const std::string& text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    fs::path folder;
    std::unique_ptr<machine::dos::Drive> drive;
    machine::dos::Drive& the_drive() {
        if (!drive) drive = std::make_unique<machine::dos::Drive>(folder);
        return *drive;
    }
};

TEST_F(DriveUploadsTest, FilesAreNamedAndRefusedAsTheDriveNamesAHostFolder) {
    struct Case {
        const char* host;
        const char* said;  // the message
        bool kept;         // the file is in the folder afterwards
    };
    const Case cases[] = {
        {"My Notes.txt", "My Notes.txt is C:\\MYNOTE~1.TXT", true},  // a long name gets its alias
        {"notes", "notes is C:\\NOTES", true},
        {"a.markdown", "a.markdown is C:\\A~1.MAR", true},
        {"Summary.TXT", "Summary.TXT is C:\\SUMMARY.TXT", true},
        // DOS cannot tell it from README.TXT: refused as the folder refuses it, and taken away.
        {"readme.txt",
         "\"readme.txt\" has no DOS name: ambiguous: the host names \"README.TXT\" and "
         "\"readme.txt\" differ "
         "only in case, and DOS cannot tell them apart; rename one of them",
         false},
    };
    web::DriveUploads uploads(the_drive());
    for (const auto& c : cases) ASSERT_EQ(uploads.add(c.host, bytes(c.host)), "") << c.host;
    const auto named = uploads.name_added();
    ASSERT_EQ(named.size(), std::size(cases));
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(named[i].message, c.said);
        EXPECT_EQ(named[i].ok, c.kept) << c.host;
        EXPECT_EQ(fs::exists(folder / c.host), c.kept) << c.host;
        if (c.kept) {
            EXPECT_EQ(read(c.host), c.host);
        }
    }
    EXPECT_EQ(the_drive().dos_path_of("README.TXT").path, "C:\\README.TXT") << "still usable";
    EXPECT_EQ(read("README.TXT"), "seed\r\n");
}

TEST_F(DriveUploadsTest, AFileAddedAgainKeepsItsNameAndAnotherLongNameGetsTheNextAlias) {
    web::DriveUploads uploads(the_drive());
    ASSERT_EQ(uploads.add("My Notes.txt", bytes("first")), "");
    ASSERT_EQ(uploads.name_added().at(0).message, "My Notes.txt is C:\\MYNOTE~1.TXT");
    ASSERT_EQ(uploads.add("My Notebook.txt", bytes("other")), "");
    ASSERT_EQ(uploads.add("My Notes.txt", bytes("second")), "");
    ASSERT_EQ(uploads.add("My Notes.txt", bytes("third")), "") << "twice in one batch";
    const auto named = uploads.name_added();
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].message, "My Notebook.txt is C:\\MYNOTE~2.TXT");
    EXPECT_EQ(named[1].message, "My Notes.txt is C:\\MYNOTE~1.TXT");
    EXPECT_EQ(read("My Notes.txt"), "third");
    // A host name equal to an alias given out is refused, and the alias's file keeps it.
    ASSERT_EQ(uploads.add("MYNOTE~1.TXT", bytes("clash")), "");
    const auto clash = uploads.name_added();
    ASSERT_EQ(clash.size(), 1u);
    EXPECT_FALSE(clash[0].ok);
    EXPECT_NE(clash[0].message.find("is also the short name of \"My Notes.txt\""),
              std::string::npos)
        << clash[0].message;
    EXPECT_FALSE(fs::exists(folder / "MYNOTE~1.TXT"));
    EXPECT_EQ(the_drive().dos_path_of("My Notes.txt").path, "C:\\MYNOTE~1.TXT");
}

TEST_F(DriveUploadsTest, TooLargeOrNoFileNameIsRefusedBeforeAnythingIsWritten) {
    web::DriveUploads uploads(the_drive());
    const std::string big(web::MAX_UPLOAD_BYTES + 1, 'x');
    const std::string said = uploads.add("big.txt", bytes(big));
    EXPECT_NE(said.find("too large"), std::string::npos) << said;
    for (const char* host : {"", ".", "..", "a/b.txt"})
        EXPECT_NE(uploads.add(host, bytes("x")), "") << host;
    EXPECT_TRUE(uploads.name_added().empty());
    EXPECT_FALSE(fs::exists(folder / "big.txt"));
    EXPECT_EQ(uploads.add("full.txt", bytes(big.substr(1))), "") << "the limit itself is taken";
}

// The tray behind a real printer port that cuts jobs after 2 s without a character.
class TrayTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(port.replace_sink(tray.sink())); }
    void print(const std::string& text) {
        for (const char c : text)
            ASSERT_TRUE(port.print(static_cast<uint8_t>(c)) & machine::printer::STATUS_NOT_BUSY);
    }
    void at_ms(uint64_t ms) { time.advance_to_us(ms * 1000); }
    std::string take() {
        const auto* job = tray.finished();
        if (!job) return "(none)";
        std::string text = std::to_string(job->number) + ":";
        text.append(job->bytes.begin(), job->bytes.end());
        tray.pop();
        return text;
    }
    static machine::printer::PortConfig cutting_after_2s() {
        machine::printer::PortConfig config;
        config.idle_us = 2'000'000;
        return config;
    }

    machine::TimeSource time = machine::TimeSource::virtual_time();
    web::PrintTray tray;
    machine::printer::PrinterPort port{time, cutting_after_2s()};
};

TEST_F(TrayTest, AJobEndsAfterTheIdleTimeAndNotBefore) {
    print("one ");
    at_ms(1900);
    print("line\n");  // within the idle time: the same job
    port.service();
    at_ms(3800);
    port.service();
    EXPECT_TRUE(tray.printing());
    EXPECT_EQ(take(), "(none)");
    at_ms(4000);
    port.service();
    EXPECT_FALSE(tray.printing());
    EXPECT_EQ(take(), "1:one line\n");
    EXPECT_EQ(take(), "(none)");
}

TEST_F(TrayTest, AGapCutsTheJobWhereItWasEvenWhenTheBytesArriveTogether) {
    print("first");
    at_ms(5000);
    print("second");  // no host turn in between: both reach the tray at once
    port.service();
    EXPECT_EQ(take(), "1:first");
    EXPECT_TRUE(tray.printing());
    at_ms(7000);
    port.service();
    EXPECT_EQ(take(), "2:second");
}

TEST_F(TrayTest, ManyJobsWaitUntilTakenNothingLost) {
    for (int i = 0; i < 500; ++i) {
        at_ms(static_cast<uint64_t>(i) * 3000);
        print("job " + std::to_string(i) + "\f");
    }
    port.drain(0);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(take(), std::to_string(i + 1) + ":job " + std::to_string(i) + "\f");
    EXPECT_EQ(take(), "(none)");
}

struct KeyCase {
    const char* code;
    const char* key;
    web::Modifiers modifiers;
    uint16_t word;  // 0: no key word
    uint16_t shift;
};

TEST(WebKeys, ScanCodeFromThePhysicalKeyCharacterFromTheLayout) {
    const web::Modifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
    const web::Modifiers right_shift{.shift = true, .right_shift = true};
    const KeyCase cases[] = {
        {"KeyA", "a", none, 0x1E61, 0},
        {"KeyA", "A", shift, 0x1E41, web::PC_LEFT_SHIFT},
        {"Digit8", "*", right_shift, 0x092A, web::PC_RIGHT_SHIFT},
        {"KeyY", "z", none, 0x157A, 0},  // a German keyboard: the key at Y types z
        {"KeyC", "c", ctrl, 0x2E03, web::PC_CTRL},
        {"KeyX", "x", alt, 0x2D00, web::PC_ALT},
        {"Enter", "Enter", none, 0x1C0D, 0},
        {"Backspace", "Backspace", none, 0x0E08, 0},
        {"Escape", "Escape", none, 0x011B, 0},
        {"F1", "F1", none, 0x3B00, 0},
        {"ArrowUp", "ArrowUp", none, 0x4800, 0},
        // The keypad types digits and operators whatever Num Lock says; Shift moves instead.
        {"Numpad7", "Home", none, 0x4737, 0},
        {"Numpad7", "7", shift, 0x4700, web::PC_LEFT_SHIFT},
        {"NumpadDecimal", "Delete", none, 0x532E, 0},
        {"NumpadAdd", "+", none, 0x4E2B, 0},
        {"NumpadMultiply", "*", none, 0x372A, 0},
        {"NumpadEnter", "Enter", none, 0xE00D, 0},
        {"ShiftLeft", "Shift", shift, 0, 0},
        {"MediaPlayPause", "MediaPlayPause", none, 0, 0},
    };
    for (const auto& c : cases) {
        const auto key = web::pc_key(c.code, c.key, c.modifiers);
        if (c.word == 0) {
            EXPECT_FALSE(key) << c.code;
            continue;
        }
        ASSERT_TRUE(key) << c.code;
        EXPECT_EQ(key->code, c.word) << c.code << " " << c.key;
        EXPECT_EQ(key->shift, c.shift) << c.code << " " << c.key;
    }
}

}  // namespace
