#pragma once
// An X server of a test's own (Xvfb on a display it picks itself), and X clients run against
// it, each ended by its pid. Skips are the caller's: installed() says whether Xvfb is there.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

class XServer {
  public:
    static bool installed();
    // Starts Xvfb, its files in `folder`; display() is empty when it did not start.
    explicit XServer(std::filesystem::path folder);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }
    // Runs an X client on this display with its standard input from `input` (or nothing)
    // and its output into `output`; the pid, or -1.
    pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& output,
                const std::filesystem::path& input = {}) const;

  private:
    std::filesystem::path folder_;
    std::string display_;
    pid_t xvfb_ = -1;
};

// Ends a child this test started: SIGTERM, then reaps it.
void end_child(pid_t& pid);
// Calls `step` until `done` or 10 s passed (the other side is a real process); whether done.
bool within_10s(const std::function<bool()>& done, const std::function<void()>& step = {});

}  // namespace test_support
