// The window's desktop notifications, shown by a real notification server: the alarm once a
// ringing although it rings at every tick of its minute (many, while a job waits for its
// printer), and a port that fails once although it is tried again and again; nothing while
// the user looks at the window. The desktop runs on virtual time under SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "accessory/clock/clock.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/sdl/interactive.h"
#include "tests/notify/notification_server.h"

namespace notify_test {
namespace {

namespace fs = std::filesystem;

class WindowNotifications : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!notification_server_installed()) GTEST_SKIP() << "Xvfb, dbus-daemon or dunst missing";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        runtime_ =
            fs::path(::testing::TempDir()) / ("zol_window_notify_" + std::to_string(getpid()));
        fs::create_directories(runtime_ / "drive");
        fs::permissions(runtime_, fs::perms::owner_all);
        std::ofstream(runtime_ / "drive" / "A.TXT") << "a\n";
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ASSERT_EQ(server_.start(), "");
    }
    void TearDown() override {
        front_.reset();
        session_.reset();
        notifier_.reset();
        fs::remove_all(runtime_);
    }
    void open(const machine::printer::PortConfig& lpt1) {
        session::SessionOptions options;
        options.dos.drive_c = runtime_ / "drive";
        options.dos.start_time = machine::dos::DosTime{7, 29, 50, 0};
        options.printers.ports[0] = lpt1;
        session_ = std::make_unique<session::Session>(options);
        sdl::InteractiveOptions window;
        window.notifier = notifier_;
        window.looking = [this] { return looking_; };
        std::string error;
        front_ = sdl::Interactive::open(*session_, window, error);
        ASSERT_TRUE(front_) << error;
        front_->start();
    }
    // Host turns, a second of virtual time each.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) {
            session_->scheduler().run_for_ms(1000);
            front_->refresh();
        }
    }
    std::vector<std::string> shown() {
        notifier_->settle();
        return server_.shown();
    }

    NotificationServer server_;
    std::shared_ptr<host::notify::Notifier> notifier_ = std::make_shared<host::notify::Notifier>();
    fs::path runtime_;
    bool looking_ = false;
    std::unique_ptr<session::Session> session_;
    std::unique_ptr<sdl::Interactive> front_;
};

TEST_F(WindowNotifications, TheAlarmIsOneNotificationWhileTheUserLooksElsewhere) {
    struct Case {
        bool looking;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{true, {}}, {false, {"Alarm 7:30 am"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looking ? "looking" : "elsewhere");
        looking_ = c.looking;
        open({});  // LPT1 off line: the queued job keeps the Clock ticking many times a minute
        print_service::PrintRequester requester(session_->desktop());
        ASSERT_EQ(requester.send({"C:\\A.TXT"}), "");
        alarm_on = 1, alarm_hour = 7, alarm_minute = 30;
        const uint64_t bells = session_->dos().bells();
        seconds(90);
        EXPECT_GE(session_->dos().bells() - bells, 10u);  // it rang at more than one tick
        EXPECT_EQ(shown(), c.shown);
        front_.reset();
        session_.reset();
    }
}

TEST_F(WindowNotifications, APortThatFailsIsOneNotificationHoweverOftenItIsTried) {
    machine::printer::PortConfig lpt1;
    lpt1.sink = {host::SinkSpec::Kind::file, (runtime_ / "missing" / "lpt1.prn").string()};
    open(lpt1);
    seconds(30);  // tried again every 5 s
    const std::string trouble = session_->printers().port(0).trouble();
    ASSERT_NE(trouble, "");
    EXPECT_EQ(shown(), std::vector<std::string>{"LPT1: " + trouble});
}

}  // namespace
}  // namespace notify_test
