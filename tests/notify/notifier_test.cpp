// Desktop notifications against a real notification server on a private session bus (see
// notification_server.h): each one is shown with its words; without a bus, or with a bus
// that is gone, a notification is dropped without a word and nothing waits for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/notify/notifier.h"
#include "tests/notify/notification_server.h"

namespace notify_test {
namespace {

TEST(Notifier, TheServerShowsEachNotification) {
    if (!notification_server_installed()) GTEST_SKIP() << "Xvfb, dbus-daemon or dunst missing";
    NotificationServer server;
    ASSERT_EQ(server.start(), "");
    host::notify::Notifier notifier;
    notifier.notify("Alarm 7:30 am");
    notifier.notify("LPT1: the print queue 'office' is paused");
    notifier.settle();
    EXPECT_EQ(notifier.delivered(), 2u);
    EXPECT_EQ(notifier.dropped(), 0u);
    EXPECT_EQ(server.shown(), (std::vector<std::string>{
                                  "Alarm 7:30 am", "LPT1: the print queue 'office' is paused"}));
}

TEST(Notifier, WithoutABusANotificationIsDroppedSilently) {
    const auto runtime =
        std::filesystem::path(::testing::TempDir()) / ("zol_no_bus_" + std::to_string(getpid()));
    std::filesystem::create_directories(runtime);  // no "bus" socket in it
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    struct Case {
        const char* name;
        const char* address;  // none: not set
    };
    const std::string gone = "unix:path=" + (runtime / "gone").string();
    const Case cases[] = {{"no address", nullptr}, {"a bus that is gone", gone.c_str()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.address) {
            setenv("DBUS_SESSION_BUS_ADDRESS", c.address, 1);
        } else {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        ::testing::internal::CaptureStderr();
        {
            host::notify::Notifier notifier;
            notifier.notify("Alarm 7:30 am");
            notifier.notify("Alarm 7:31 am");
            notifier.settle();
            EXPECT_EQ(notifier.delivered(), 0u);
            EXPECT_EQ(notifier.dropped(), 2u);
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::filesystem::remove_all(runtime);
}

}  // namespace
}  // namespace notify_test
