// The Print Spooler's "Add Name..." through the desktop's file selector and alerts, with the
// whole system: the accessory, the desktop and DOS's drive C: on a folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/dialogs/file_selector.h"
#include "frontends/session/session.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

class AddName : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per case and process: ctest runs the cases side by side, and other
        // builds' runs may share the temporary folder.
        folder = fs::temp_directory_path() /
                 ("zol-add-name-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "LETTERS");
        std::ofstream(folder / "LETTERS" / "MEMO.TXT") << "Dear reader,\n";
        std::ofstream(folder / "PLAN.PIV") << "not text";
        session::SessionOptions options;
        options.dos.drive_c = folder;
        session = std::make_unique<session::Session>(options);
        desk().set_transcript([this](const std::string& line) { transcript.push_back(line); });
        session->start();
        for (const auto& e : desk().accessory_menu())
            if (e.text == "  Print Spooler") desk().input().choose_menu_entry(e.id);
        turns().service_guest();
        ASSERT_NE(desk().top_window(), 0);
    }
    void TearDown() override {
        session.reset();
        fs::remove_all(folder);
    }
    desktop::Desktop& desk() { return session->desktop(); }
    session::Scheduler& turns() { return session->scheduler(); }

    // The Add Name button lies 2 cells right of and 14 cells below the form's corner.
    void press_add_name() {
        const desktop::Rect work = desk().windows().find(desk().top_window())->work();
        desk().input().press_button(static_cast<int16_t>(work.x + 2 * 8 + 40),
                                    static_cast<int16_t>(work.y + 14 * 16 + 8));
        turns().service_guest();
    }
    void choose(const std::string& label, int16_t clicks = 1) {
        ASSERT_NE(desk().display().dialog, nullptr) << "no dialog for " << label;
        for (const auto& c : desk().display().dialog->controls())
            if (c.label == label) {
                desk().input().press_button(static_cast<int16_t>(c.rect.x + 2),
                                            static_cast<int16_t>(c.rect.y + 2), 0, clicks);
                turns().service_guest();
                return;
            }
        FAIL() << "no control " << label;
    }
    // Pixels of text in the spooler's first list line (3 cells right of and 1 cell below the
    // form's corner, 14 cells wide), below the list box's border.
    int ink_in_first_line() {
        const desktop::Rect work = desk().windows().find(desk().top_window())->work();
        int ink = 0;
        for (int y = work.y + 18; y < work.y + 32; ++y)
            for (int x = work.x + 24; x < work.x + 24 + 14 * 8; ++x)
                ink += desk().display().screen().at(x, y) != desktop::WHITE;
        return ink;
    }
    bool said(const std::string& start) const {
        for (const auto& l : transcript)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

    fs::path folder;
    std::unique_ptr<session::Session> session;
    std::vector<std::string> transcript;
};

TEST_F(AddName, AFileChosenInAFolderIsQueued) {
    press_add_name();
    choose("LETTERS");
    choose("MEMO.TXT");
    choose("OK");
    EXPECT_EQ(desk().display().dialog, nullptr);
    EXPECT_TRUE(said("file selector answered OK: C:\\LETTERS\\*.* MEMO.TXT"));
    EXPECT_FALSE(said("alert:"));
    EXPECT_FALSE(desk().screen_held());
    EXPECT_GT(ink_in_first_line(), 0);  // the job's name is listed
}

// The host may get a turn between two redraws (the Clock's tick waits while jobs print):
// the list with the new job is drawn before "Delete Name" is enabled.
TEST_F(AddName, TheNewJobsLineIsDrawnBeforeDeleteNameIsEnabled) {
    press_add_name();
    choose("LETTERS");
    choose("MEMO.TXT");
    desk().set_call_logging(true);
    desk().clear_calls();
    choose("OK");
    const desktop::Rect work = desk().windows().find(desk().top_window())->work();
    std::vector<int> drawn_y;  // the top of each object drawing's clip
    for (const auto& c : desk().calls())
        if (c.opcode == 42 && c.in.size() >= 4) drawn_y.push_back(c.in[3]);
    ASSERT_GE(drawn_y.size(), 2u);
    EXPECT_LT(drawn_y[0], work.y + 2 * 16) << "the list comes first";
    EXPECT_GE(drawn_y[1], work.y + 14 * 16) << "then the buttons";
}

TEST_F(AddName, AGraphicFileIsRefusedWithAnAlert) {
    press_add_name();
    choose("PLAN.PIV", 2);
    EXPECT_TRUE(said("alert: The Print Spooler is only able to"));
    ASSERT_NE(desk().display().dialog, nullptr);
    choose("  OK  ");
    EXPECT_EQ(desk().display().dialog, nullptr);
    EXPECT_TRUE(said("alert answered with button 1"));
    EXPECT_FALSE(desk().screen_held());
    EXPECT_EQ(ink_in_first_line(), 0);
}

// A folder with case twins names them below the list, which makes the selector taller: what
// lay under it comes back whole however its size changed while it was open.
TEST_F(AddName, TheSelectorGrowsForItsNotesAndLeavesTheScreenAsItWas) {
    std::ofstream(folder / "LETTERS" / "memo.txt") << "a twin of MEMO.TXT";
    const auto before = desk().display().screen().pixels();
    press_add_name();
    const auto* selector =
        dynamic_cast<const desktop::FileSelector*>(desk().display().dialog.get());
    ASSERT_NE(selector, nullptr);
    const int16_t plain = selector->area().h;
    choose("LETTERS");
    EXPECT_EQ(selector->notes().size(), 2u);
    EXPECT_GT(selector->area().h, plain);
    choose("..");
    EXPECT_EQ(selector->area().h, plain);
    choose("LETTERS");
    choose("Cancel");
    EXPECT_TRUE(desk().display().screen().pixels() == before);
}

TEST_F(AddName, CancelShowsNothingMore) {
    press_add_name();
    choose("Cancel");
    EXPECT_EQ(desk().display().dialog, nullptr);
    EXPECT_FALSE(said("alert:"));
}

}  // namespace
}  // namespace dialogs_test
