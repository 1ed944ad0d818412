// The window's `zol print` server: it costs the loop nothing while a client says nothing (the
// window sleeps as it would without the client, until that client's time limit), and closing
// the window counts the requests that wait on the desktop for a line of the queue. The
// window's loop while a job prints: no sleep while the printer takes all it gets, but the user
// gets a turn every frame; a printer off line is waited for asleep.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontends/print_client/print_command.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/sdl/interactive.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class InteractivePrintServer : public ::testing::Test {
  protected:
    InteractivePrintServer() {
        fs::create_directory(runtime_ / "drive");
        std::ofstream(runtime_ / "drive" / "A.TXT") << "a";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        session::SessionOptions options;
        options.dos.drive_c = runtime_ / "drive";
        options.dos.start_time = machine::dos::DosTime{9, 0, 0, 0};  // the next minute: 60 s
        options.printers.ports[0].sink = {host::SinkSpec::Kind::file,
                                          (runtime_ / "lpt1.prn").string()};
        session_ = std::make_unique<session::Session>(options);
        sdl::InteractiveOptions window;
        std::string error;
        front_ = sdl::Interactive::open(*session_, window, error);
        EXPECT_TRUE(front_) << error;
        front_->start();
    }
    ~InteractivePrintServer() override {
        front_.reset();
        session_.reset();
    }

    test_support::TempFolder temp_;  // private, as a runtime folder is
    fs::path runtime_ = temp_.path();
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<sdl::Interactive> front_;
};

TEST_F(InteractivePrintServer, AnIdleClientDoesNotWakeTheWindow) {
    ASSERT_TRUE(fs::exists(runtime_ / "zol-print.sock"));
    EXPECT_GT(front_->sleep_ms(), 50'000u);
    print_service::Fd client(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address;
    ASSERT_TRUE(print_service::socket_address(print_service::default_socket_path(), address));
    ASSERT_EQ(::connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    front_->refresh();  // takes the connection and greets it
    char greeting[64] = {};
    ASSERT_GT(::recv(client.get(), greeting, sizeof greeting - 1, 0), 0);
    EXPECT_EQ(std::string(greeting).rfind("zol-print 2 ", 0), 0u) << greeting;
    // Now it only waits for the client: until the client's time limit, not a poll.
    EXPECT_EQ(front_->sleep_ms(), print_service::ServerLimits{}.client_time_us / 1000);
}

TEST_F(InteractivePrintServer, ClosingCountsRequestsWaitingForALine) {
    session_->printers().port(0).set_condition(machine::printer::Condition::off_line);
    for (int k = 0; k < 13; ++k) {
        print_service::PrintArgs args;
        args.id = "r" + std::to_string(k);
        args.file = "C:\\A.TXT";
        std::string message;
        std::atomic<bool> done{false};
        std::thread client([&] {
            print_client::request_print(args, print_service::default_socket_path(), 10'000,
                                        message);
            done = true;
        });
        while (!done) front_->refresh();
        client.join();
        EXPECT_NE(message.find(k < 12 ? "queued as job" : "waits for a free line"),
                  std::string::npos)
            << message;
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    front_->handle(close);
    EXPECT_EQ(front_->question().question(),
              "13 print jobs are still queued. Quit now keeps them for the next start.");
}

TEST_F(InteractivePrintServer, PrintingFlatOutTheLoopNeverSleepsYetGivesTheUserEachFrame) {
    {
        std::ofstream job(runtime_ / "drive" / "LONG.TXT");
        for (int line = 0; line < 20'000; ++line) job << "a line\tof a long job\r\n";
    }
    print_service::PrintRequester requester(session_->desktop());
    ASSERT_EQ(requester.send({"C:\\LONG.TXT"}), "");
    front_->refresh();
    ASSERT_EQ(session_->queued_print_jobs(), 1);
    auto& port = session_->printers().port(0);
    auto& time = session_->machine().time();
    struct Case {
        machine::printer::Condition condition;
        bool flat_out;
        uint32_t least_sleep_ms, most_sleep_ms;
    };
    const Case cases[] = {
        // A sleep here would be the host's tick, 1 ms for every turn of 64 polls.
        {machine::printer::Condition::ready, true, 0, 0},
        {machine::printer::Condition::off_line, false, 100, 100},
    };
    for (const Case& c : cases) {
        port.set_condition(c.condition);
        front_->refresh();
        const uint64_t printed = port.accepted(), from = time.now_us();
        EXPECT_EQ(session_->scheduler().printing_flat_out(), c.flat_out);
        EXPECT_GE(front_->sleep_ms(), c.least_sleep_ms);
        EXPECT_LE(front_->sleep_ms(), c.most_sleep_ms);
        front_->print_flat_out();
        if (!c.flat_out) {
            EXPECT_EQ(port.accepted(), printed);
            continue;
        }
        // Turns back to back, but the loop has the window again within a frame: what a turn
        // costs past the budget of 12 ms, and a turn is 64 polls of 250 us in virtual time.
        EXPECT_GT(port.accepted(), printed);
        EXPECT_LE(time.now_us() - from, 12'000u + 64 * 250);
    }
}

}  // namespace
