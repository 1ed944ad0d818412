#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

namespace {

// `env` goes before the process's own environment, so it wins.
pid_t spawn_with(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const fs::path& output, const fs::path& input, const fs::path& fd3 = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!fd3.empty())
        posix_spawn_file_actions_addopen(&actions, 3, fd3.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

bool XServer::installed() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

XServer::XServer(fs::path folder) : folder_(std::move(folder)) {
    // The server picks a free display and writes its number on descriptor 3.
    const fs::path number = folder_ / "xvfb-display";
    xvfb_ =
        spawn_with({"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                   {}, folder_ / "xvfb.log", {}, number);
    std::string text;
    if (xvfb_ > 0 && within_10s([&] {
            std::ifstream in(number);
            text.assign(std::istreambuf_iterator<char>(in), {});
            return text.find('\n') != std::string::npos;
        }))
        display_ = ":" + text.substr(0, text.find('\n'));
}

XServer::~XServer() {
    end_child(xvfb_);
}

pid_t XServer::spawn(const std::vector<std::string>& args, const fs::path& output,
                     const fs::path& input) const {
    return spawn_with(args, {"DISPLAY=" + display_}, output, input);
}

void end_child(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

bool within_10s(const std::function<bool()>& done, const std::function<void()>& step) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        if (step) step();
        ::poll(nullptr, 0, 5);
    }
    return true;
}

}  // namespace test_support
