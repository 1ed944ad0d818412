#include "bench/process/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

extern char** environ;

namespace process_bench {

double now_s() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool executable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

std::string find_on_path(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (executable(dir + "/" + command)) return dir + "/" + command;
    return "";
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);  // the first one counts
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    // fork, not posix_spawn: a spawned child shares this process's memory until its exec, and
    // the kernel counts that memory's peak as the child's own peak (ru_maxrss). A forked child
    // starts from a copy of the pages this process has written, far below what it will use.
    start_s_ = now_s();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Close-on-exec: the copies on 1 and 2 stay, the program gets no extra descriptor.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
}

Child::~Child() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

namespace {

// A number field of a /proc status file ("voluntary_ctxt_switches:", "VmRSS:"), or 0.
uint64_t status_field(const std::string& status_file, const std::string& field) {
    std::ifstream in(status_file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtoull(line.c_str() + field.size(), nullptr, 10);
    return 0;
}

}  // namespace

Sample Child::sample() const {
    Sample s;
    s.wall_s = now_s() - start_s_;
    if (pid_ <= 0) return s;
    const std::string proc = "/proc/" + std::to_string(pid_);
    {
        // utime and stime are fields 14 and 15, counted after the ")" that ends the name.
        std::ifstream in(proc + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')');
        if (close != std::string::npos) {
            std::stringstream fields(text.substr(close + 2));
            std::string field;
            unsigned long long utime = 0, stime = 0;
            for (int n = 3; n <= 15 && fields >> field; ++n) {
                if (n == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
                if (n == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
            }
            s.cpu_s =
                static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    if (DIR* tasks = ::opendir((proc + "/task").c_str())) {
        while (const dirent* t = ::readdir(tasks)) {
            if (t->d_name[0] == '.') continue;
            const uint64_t n =
                status_field(proc + "/task/" + t->d_name + "/status", "voluntary_ctxt_switches:");
            s.wakeups += n;
            if (std::to_string(pid_) == t->d_name) s.main_wakeups = n;
            ++s.threads;
        }
        ::closedir(tasks);
    }
    s.rss_mib = static_cast<double>(status_field(proc + "/status", "VmRSS:")) / 1024.0;  // kB
    return s;
}

Finished Child::wait() {
    Finished f;
    if (pid_ <= 0 || reaped_) return f;
    rusage usage{};
    if (::wait4(pid_, &f.status, 0, &usage) != pid_) return f;
    reaped_ = true;
    f.wall_s = now_s() - start_s_;
    f.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    f.peak_rss_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    return f;
}

Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    Child child(argv, env);
    return child.wait();
}

}  // namespace process_bench
