// The web page's parts that need no browser: names for files handed to drive C:, the printer
// tray's jobs cut by idle time, and browser keys as the PC keyboard gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/web/tray.h"
#include "frontends/web/upload.h"
#include "frontends/web/web_keys.h"
#include "machine/printer/port.h"

namespace {

struct NameCase {
    const char* host;
    std::vector<std::string> taken;
    const char* dos;  // "" when refused
};

TEST(UploadName, MadeEightDotThreeAndNeverOverAnExistingFile) {
    const NameCase cases[] = {
        {"readme.txt", {}, "README.TXT"},
        {"My Report.final.txt", {}, "MYREPORT.TXT"},  // blanks and inner dots left out
        {"a.markdown", {}, "A.MAR"},
        {"notes", {}, "NOTES"},
        {".profile", {}, "PROFILE"},  // a leading dot is not an extension
        {"Überblick.txt", {}, "BERBLICK.TXT"},
        {"readme.txt", {"README.TXT"}, "README~1.TXT"},
        {"readme.txt", {"README.TXT", "README~1.TXT"}, "README~2.TXT"},
        {"longfilename.txt", {"LONGFILE.TXT"}, "LONGFI~1.TXT"},
        {"???.txt", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        const auto named = web::upload_name(c.host, 10, c.taken);
        EXPECT_EQ(named.dos_name, c.dos) << c.host;
        EXPECT_EQ(named.refusal.empty(), *c.dos != '\0') << c.host << ": " << named.refusal;
    }
}

TEST(UploadName, TooLargeIsRefusedWithTheLimit) {
    const auto named = web::upload_name("big.txt", web::MAX_UPLOAD_BYTES + 1, {});
    EXPECT_EQ(named.dos_name, "");
    EXPECT_NE(named.refusal.find("too large"), std::string::npos) << named.refusal;
    EXPECT_EQ(web::upload_name("big.txt", web::MAX_UPLOAD_BYTES, {}).dos_name, "BIG.TXT");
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
