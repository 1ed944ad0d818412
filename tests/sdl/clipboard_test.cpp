// The window and the host's clipboard under a real X server of the test's own, with xclip on
// the other side: Ctrl+C puts the number the Calculator shows on the clipboard, Ctrl+V types
// the clipboard's number into the Calculator, and what is no number rings the bell once.
// Skipped where Xvfb or xclip is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "frontends/script/form_view.h"
#include "frontends/sdl/interactive.h"
#include "tests/sdl/window_input.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_server.h"

// The session bus and X libraries that SDL loads keep a little to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:libX11\nleak:libxcb\n";
}

namespace {

namespace fs = std::filesystem;
using test_support::within_10s;

using test_support::read_file;

class WindowClipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test_support::XServer::installed() || std::system("command -v xclip >/dev/null 2>&1"))
            GTEST_SKIP() << "Xvfb or xclip is not installed";
        fs::permissions(folder.path(), fs::perms::owner_all);
        x = std::make_unique<test_support::XServer>(folder.path());
        ASSERT_FALSE(x->display().empty()) << "Xvfb did not start";
        // The window's own choice of driver, as on a user's display.
        unsetenv("SDL_VIDEODRIVER");
        setenv("DISPLAY", x->display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        fs::create_directories(folder / "drive");
        options.dos.drive_c = folder / "drive";
        session = std::make_unique<session::Session>(options);
        window.presenter.scale = 1;
        std::string error;
        front = sdl::Interactive::open(*session, window, error);
        ASSERT_TRUE(front) << error;
        front->start();
        ASSERT_TRUE(window_input::choose(*front, *session, "  Calculator"));
    }
    void TearDown() override {
        test_support::end_child(holder);
        front.reset();
        session.reset();
        unsetenv("DISPLAY");
    }
    void press(SDL_Scancode key, uint16_t modifiers = KMOD_NONE) {
        window_input::key(*front, key, modifiers);
    }
    std::string display() {
        const auto w = script::find_window(session->desktop(), "Calculator");
        if (!w || !w->tree) return "(no Calculator)";
        const auto text = script::form_objects(session->desktop().memory(), *w->tree).at(1).text;
        return text.substr(text.find_first_not_of(' '));
    }
    // What xclip reads from the clipboard; the window serves it meanwhile. The window's claim
    // on the clipboard reaches the X server with its next request, so a reader that came
    // first and found no owner is asked again.
    std::string clipboard() {
        std::string text;
        const bool read = within_10s([&] {
            pid_t reader =
                x->spawn({"xclip", "-selection", "clipboard", "-o"}, folder / "clipboard.txt");
            int status = 0;
            const bool ended =
                within_10s([&] { return ::waitpid(reader, &status, WNOHANG) == reader; },
                           [&] {
                               SDL_PumpEvents();  // the window answers xclip
                               front->refresh();
                           });
            if (!ended) test_support::end_child(reader);
            text = ended ? read_file(folder / "clipboard.txt") : "";
            return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        });
        return read ? text : "(xclip got no answer)";
    }
    // xclip holds `text` on the clipboard until the test ends.
    void offer(const std::string& text) {
        test_support::end_child(holder);
        std::ofstream(folder / "offer.txt") << text;
        holder = x->spawn({"xclip", "-selection", "clipboard", "-i", "-quiet"},
                          folder / "holder.txt", folder / "offer.txt");
        ASSERT_TRUE(within_10s([&] {
            return std::system(("DISPLAY=" + x->display() + " xclip -selection clipboard -o >" +
                                (folder / "seen.txt").string() + " 2>/dev/null")
                                   .c_str()) == 0 &&
                   read_file(folder / "seen.txt") == text;
        })) << "xclip did not take the clipboard";
    }

    test_support::TempFolder folder;
    std::unique_ptr<test_support::XServer> x;
    session::SessionOptions options;
    sdl::InteractiveOptions window;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<sdl::Interactive> front;
    pid_t holder = -1;
};

TEST_F(WindowClipboard, CtrlCCopiesTheNumberAsShown) {
    ASSERT_EQ(display(), "0");
    for (const auto key : {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_PERIOD, SDL_SCANCODE_5,
                           SDL_SCANCODE_BACKSLASH})
        press(key);
    ASSERT_EQ(display(), "-12.5");
    const uint64_t rings = front->rings();
    press(SDL_SCANCODE_C, KMOD_LCTRL);
    EXPECT_EQ(clipboard(), "-12.5");
    EXPECT_EQ(front->rings(), rings);
    EXPECT_EQ(display(), "-12.5");  // the key itself reached no tool
}

TEST_F(WindowClipboard, CtrlVTypesTheClipboardsNumberOrRingsOnce) {
    struct Case {
        const char* clipboard;
        const char* shows;  // after "C" and the paste
        int rings;
    };
    const Case cases[] = {
        {"-7.25\n", "-7.25", 0},  // as a terminal copies it, with its line end
        {"0.004", ".004", 0},
        {"1,234", "0", 1},  // grouping is no number the Calculator takes
        {"twelve", "0", 1},
    };
    for (const Case& c : cases) {
        press(SDL_SCANCODE_C);  // the Calculator's clear key
        ASSERT_EQ(display(), "0");
        offer(c.clipboard);
        const uint64_t rings = front->rings();
        press(SDL_SCANCODE_V, KMOD_LCTRL);
        EXPECT_EQ(display(), c.shows) << c.clipboard;
        EXPECT_EQ(front->rings() - rings, static_cast<uint64_t>(c.rings)) << c.clipboard;
    }
}

TEST_F(WindowClipboard, WithoutANumberToCopyOrACalculatorToTypeIntoTheBellRings) {
    // "error" is shown: nothing to copy.
    for (const auto key : {SDL_SCANCODE_1, SDL_SCANCODE_SLASH, SDL_SCANCODE_0, SDL_SCANCODE_EQUALS})
        press(key);
    ASSERT_EQ(display(), "error");
    uint64_t rings = front->rings();
    press(SDL_SCANCODE_C, KMOD_LCTRL);
    EXPECT_EQ(front->rings(), rings + 1);
    // The Calculator's window closed: a paste has nowhere to go.
    press(SDL_SCANCODE_C);
    offer("5");
    session->desktop().close_accessories();
    front->refresh();
    rings = front->rings();
    press(SDL_SCANCODE_V, KMOD_LCTRL);
    EXPECT_EQ(front->rings(), rings + 1);
}

}  // namespace
