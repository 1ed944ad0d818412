#pragma once
// Another program run as a child, measured from outside: its wall time and peak memory from
// the kernel's accounting when it ends, and while it runs, its threads' wake-ups (voluntary
// context switches) and CPU time from /proc. Output goes to /dev/null.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace process_bench {

struct Finished {
    int status = -1;    // as waitpid gives it
    double wall_s = 0;  // from the start to the end
    double cpu_s = 0;   // user and system
    double peak_rss_mib = 0;
};

// What /proc says of a running process at one moment.
struct Sample {
    double wall_s = 0;          // since the child started
    double cpu_s = 0;           // the whole process, user and system
    uint64_t wakeups = 0;       // voluntary context switches of all its threads
    uint64_t main_wakeups = 0;  // those of its main thread
    double rss_mib = 0;         // resident memory now
    int threads = 0;
};

class Child {
  public:
    // Starts argv[0] (a path) with `env` added to this process's environment.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    Sample sample() const;
    Finished wait();

  private:
    pid_t pid_ = -1;
    double start_s_ = 0;
    bool reaped_ = false;
};

// Runs a program to its end.
Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

double now_s();
bool executable(const std::string& path);
// The path of a command found on PATH, or "".
std::string find_on_path(const std::string& command);

}  // namespace process_bench
