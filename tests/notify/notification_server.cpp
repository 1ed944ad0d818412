/*
 * Brings up a display, a private bus and dunst in that order, each step waiting until the one
 * before it answers, and reads back what dunst showed by running dunstctl in a shell. The bus
 * address ties the parts together: it is read from the daemon's output and put into the
 * environment of this process, where dunst, dunstctl and the code under test find it. start must
 * therefore succeed before shown is of use, and two servers at once in a process would overwrite
 * each other's address.
 */
#include "tests/notify/notification_server.h"
#include "tests/support/temp_folder.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace notify_test {

namespace fs = std::filesystem;

namespace {

using test_support::end_child;
using test_support::within_10s;

using test_support::read_file;

// DIR is a placeholder that start replaces with the temporary folder, where the bus then makes its
// socket.
constexpr const char* BUS_CONFIG = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=DIR</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

bool notification_server_installed() {
    return std::system("command -v Xvfb dbus-daemon dunst dunstctl jq >/dev/null 2>&1") == 0;
}

NotificationServer::NotificationServer() : dir_(temp_.path()) {}

// The X server and the folder go after this body, as members are destroyed in reverse order, so
// the folder outlasts the processes that use it.
NotificationServer::~NotificationServer() {
    end_child(dunst_);
    end_child(bus_);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::string NotificationServer::start() {
    x_ = std::make_unique<test_support::XServer>(dir_);
    if (x_->display().empty()) return "Xvfb did not start";

    std::string config = BUS_CONFIG;
    config.replace(config.find("DIR"), 3, dir_.string());
    std::ofstream(dir_ / "bus.conf") << config;
    // With --nofork the pid stays that of the daemon itself, so the destructor ends the right
    // process. The address goes to standard output, which bus.txt receives.
    bus_ = x_->spawn({"dbus-daemon", "--nofork", "--config-file=" + (dir_ / "bus.conf").string(),
                      "--print-address=1"},
                     dir_ / "bus.txt");
    // The line end shows that the address is complete; without that check a half-written one could
    // be taken.
    if (bus_ < 0 || !within_10s([&] {
            address_ = read_file(dir_ / "bus.txt");
            return address_.find('\n') != std::string::npos;
        }))
        return "dbus-daemon did not start";
    address_ = address_.substr(0, address_.find('\n'));
    // Set before dunst is spawned, so that it inherits the address.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);

    fs::create_directories(dir_ / "config" / "dunst");
    std::ofstream(dir_ / "config" / "dunst" / "dunstrc") << "[global]\nhistory_length = 50\n";
    dunst_ = x_->spawn({"env", "XDG_CONFIG_HOME=" + (dir_ / "config").string(), "dunst"},
                       dir_ / "dunst.txt");
    // dunstctl prints a count only once dunst answers; until then its error text is discarded and
    // run gives "".
    if (dunst_ < 0 || !within_10s([&] { return run("dunstctl count displayed") != ""; }))
        return "dunst did not start: " + read_file(dir_ / "dunst.txt");
    return "";
}

std::string NotificationServer::run(const std::string& command) const {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>/dev/null").c_str(), "r"),
                                               ::pclose);
    if (!pipe) return "";
    std::string out;
    std::array<char, 4096> buffer;
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
        out.append(buffer.data(), n);
    return out;
}

std::vector<std::string> NotificationServer::shown() const {
    // A notification still on screen is not in the history yet.
    run("dunstctl close-all");
    // The history lists the newest first, hence the reverse. Each line becomes one summary, so a
    // summary with a line end in it would count as two.
    std::istringstream lines(
        run("dunstctl history | jq -r '.data[0] | reverse | .[].summary.data'"));
    std::vector<std::string> summaries;
    for (std::string line; std::getline(lines, line);) summaries.push_back(line);
    return summaries;
}

}  // namespace notify_test
