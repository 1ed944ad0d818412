#include "tests/notify/notification_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace notify_test {

namespace fs = std::filesystem;

namespace {

// Runs `args` with its output in `out`; `fd3`: a file of its own for descriptor 3.
pid_t spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& fd3 = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!fd3.empty())
        posix_spawn_file_actions_addopen(&actions, 3, fd3.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void end(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits in short steps (the programs are real processes) until `done` or 10 s passed.
template <class Done>
bool within_10s(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        ::poll(nullptr, 0, 5);
    }
    return true;
}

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

NotificationServer::~NotificationServer() {
    end(dunst_);
    end(bus_);
    end(xvfb_);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::string NotificationServer::start() {
    // The X server picks a free display and writes its number.
    xvfb_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                  dir_ / "xvfb.log", dir_ / "xvfb.txt");
    std::string display;
    if (xvfb_ < 0 || !within_10s([&] {
            display = read_file(dir_ / "xvfb.txt");
            return display.find('\n') != std::string::npos;
        }))
        return "Xvfb did not start";
    display = ":" + display.substr(0, display.find('\n'));

    std::string config = BUS_CONFIG;
    config.replace(config.find("DIR"), 3, dir_.string());
    std::ofstream(dir_ / "bus.conf") << config;
    bus_ = spawn({"dbus-daemon", "--nofork", "--config-file=" + (dir_ / "bus.conf").string(),
                  "--print-address=1"},
                 dir_ / "bus.txt");
    if (bus_ < 0 || !within_10s([&] {
            address_ = read_file(dir_ / "bus.txt");
            return address_.find('\n') != std::string::npos;
        }))
        return "dbus-daemon did not start";
    address_ = address_.substr(0, address_.find('\n'));
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);

    fs::create_directories(dir_ / "config" / "dunst");
    std::ofstream(dir_ / "config" / "dunst" / "dunstrc") << "[global]\nhistory_length = 50\n";
    dunst_ = spawn(
        {"env", "DISPLAY=" + display, "XDG_CONFIG_HOME=" + (dir_ / "config").string(), "dunst"},
        dir_ / "dunst.txt");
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
    std::istringstream lines(
        run("dunstctl history | jq -r '.data[0] | reverse | .[].summary.data'"));
    std::vector<std::string> summaries;
    for (std::string line; std::getline(lines, line);) summaries.push_back(line);
    return summaries;
}

}  // namespace notify_test
