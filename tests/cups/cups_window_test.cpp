// A print queue that stops, as the window's user sees it: the port's report is a line in the
// border below the desktop, or a banner over its top edge when the window is exactly a whole
// scale of the screen, and it is there in full screen too; it goes when the queue runs again.
// The words are read off pictures of the window. The print service is a real cupsd of the
// test's own (private_cupsd.h); the window uses SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frontends/print_service/print_requester.h"
#include "frontends/sdl/interactive.h"
#include "frontends/sdl/window_shot.h"
#include "tests/cups/private_cupsd.h"
#include "tests/sdl/window_input.h"
#include "tests/sdl/window_text.h"
#include "tests/support/temp_folder.h"

namespace cups_test {
namespace {

constexpr uint32_t AMBER = 0xffc850, INK = 0x101010;
constexpr uint64_t IDLE_US = 5'000'000;

class CupsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ASSERT_EQ(cupsd.start(), "");
        session::SessionOptions options;
        std::filesystem::create_directories(runtime_ / "drive");
        std::ofstream(runtime_ / "drive" / "A.TXT") << "first job\r\n";
        std::ofstream(runtime_ / "drive" / "B.TXT") << "second job\r\n";
        options.dos.drive_c = runtime_ / "drive";
        options.printers.ports[0].sink = {host::SinkSpec::Kind::cups, "cap"};
        options.printers.ports[0].idle_us = IDLE_US;
        session = std::make_unique<session::Session>(options);
        sdl::InteractiveOptions window;
        window.presenter.scale = 1;
        std::string error;
        front = sdl::Interactive::open(*session, window, error);
        ASSERT_TRUE(front) << error;
        front->start();
    }
    void TearDown() override {
        front.reset();
        session.reset();
    }
    machine::printer::PrinterPort& port() { return session->printers().port(0); }
    void press(SDL_Scancode key) { window_input::key(*front, key); }
    // The spooler prints the file; the port's idle time then ends it as a host job.
    void print(const char* dos_path) {
        print_service::PrintRequester requester(session->desktop());
        ASSERT_EQ(requester.send({dos_path}), "");
        session->scheduler().run_for_ms(IDLE_US / 1000 + 500);
        front->refresh();
    }
    const std::vector<std::string>& news() { return front->presenter().news().lines(); }
    // Host turns until `done`, waiting a little real time between them for the service.
    template <class Done>
    bool turns_until(Done done) {
        return within_ms(15'000, [&] {
            front->refresh();
            return done();
        });
    }
    // The window as a picture, written out as the user's screenshot would be.
    sdl::Presenter::Picture shot(const std::string& name) {
        EXPECT_FALSE(sdl::write_window_shot(front->presenter(), (runtime_ / name).string()));
        return front->presenter().read_back();
    }

    PrivateCupsd cupsd;              // first: CUPS_SERVER is set before the sink's thread starts
    test_support::TempFolder temp_;  // private, as a runtime folder is
    std::filesystem::path runtime_ = temp_.path();
    std::unique_ptr<session::Session> session;
    std::unique_ptr<sdl::Interactive> front;
};

TEST_F(CupsWindowTest, AStoppedQueueIsShownInTheBorderOrABannerUntilItRunsAgain) {
    cupsd.run("cupsdisable cap");
    ASSERT_TRUE(turns_until([&] { return !port().trouble().empty(); }));
    const std::string said = "LPT1: " + port().trouble();
    EXPECT_NE(said.find("cap"), std::string::npos) << said;

    SDL_Window* w = front->presenter().window();
    // Exactly 640x400: no border, so a banner over the top edge, dark on amber.
    auto picture = shot("exact.png");
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(sdl_test::read_text(picture, INK, 0, 40), said);
    EXPECT_EQ(sdl_test::read_text(picture, AMBER, 400 - 16, 400), "");

    struct Case {
        const char* name;
        int width, height;  // 0: full screen
        int scale;
    };
    const Case cases[] = {
        {"larger", 800, 500, 1}, {"twice and more", 1400, 880, 2}, {"full", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width) {
            SDL_SetWindowSize(w, c.width, c.height);
        } else {
            front->presenter().toggle_fullscreen();
        }
        front->presenter().show_again();
        picture = shot(std::string(c.name) + ".png");
        const int scale = front->presenter().scale();
        if (c.scale) {
            EXPECT_EQ(scale, c.scale);
        }
        const int below = (picture.height + 400 * scale) / 2;  // where the border starts
        ASSERT_GE(picture.height - below, 16);
        EXPECT_EQ(sdl_test::read_text(picture, AMBER, below, picture.height), said);
        EXPECT_EQ(sdl_test::read_text(picture, INK, 0, below), "");  // no banner then
    }

    cupsd.run("cupsenable cap");
    ASSERT_TRUE(turns_until([&] { return port().trouble().empty(); }));
    front->refresh();
    picture = shot("again.png");
    EXPECT_EQ(sdl_test::read_text(picture, AMBER, 0, picture.height), "");
}

// A job the print service has not taken (the queue paused before the job ended) left the
// spooler's list, so the status line says what the port holds; F8 asks, N keeps, Y drops.
TEST_F(CupsWindowTest, HeldJobsAreShownAndDroppedAfterAsking) {
    print_service::PrintRequester requester(session->desktop());
    ASSERT_EQ(requester.send({"C:\\A.TXT"}), "");
    session->scheduler().run_for_ms(500);  // printed into the port, the job still open
    front->refresh();
    ASSERT_GT(port().accepted(), 0u);
    cupsd.run("cupsdisable cap");
    ASSERT_TRUE(turns_until([&] { return !port().trouble().empty(); }));
    session->scheduler().run_for_ms(IDLE_US / 1000);  // the job ends; the queue takes nothing
    front->refresh();
    const uint64_t bytes = port().accepted();
    ASSERT_EQ(news().size(), 2u);
    EXPECT_EQ(news()[1], "LPT1 holds 1 job (" + std::to_string(bytes) +
                             " bytes) not yet printed - F8 drops it");

    const std::string question =
        "Drop LPT1's 1 job (" + std::to_string(bytes) + " bytes) not yet printed? Y drops, N keeps";
    press(SDL_SCANCODE_F8);
    ASSERT_EQ(news().back(), question);
    press(SDL_SCANCODE_N);
    EXPECT_EQ(news()[1].rfind("LPT1 holds 1 job", 0), 0u);
    EXPECT_EQ(port().held().bytes, bytes);
    press(SDL_SCANCODE_F8);
    ASSERT_EQ(news().back(), question);
    press(SDL_SCANCODE_Y);
    EXPECT_EQ(port().held().bytes, 0u);
    EXPECT_EQ(news().size(), 1u);  // the queue is still paused

    // Once the queue runs again only the next job prints: the dropped one is gone.
    cupsd.run("cupsenable cap");
    ASSERT_TRUE(turns_until([&] { return port().trouble().empty(); }));
    print("C:\\B.TXT");
    ASSERT_TRUE(within_ms(15'000, [&] { return cupsd.captured().size() == 1; }));
    EXPECT_EQ(cupsd.captured().begin()->second.rfind("second job", 0), 0u);
}

}  // namespace
}  // namespace cups_test
