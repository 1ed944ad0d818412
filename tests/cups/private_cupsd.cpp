/*
 * The constructor lays out a folder tree, writes a backend script and two configuration files into
 * it, and points CUPS_SERVER at the socket to come. start() then spawns cupsd on those files,
 * polls until it answers and creates the queue the first time; stop() ends the process but leaves
 * the folder, so a later start() finds the same queue. Command line tools run through the shell
 * and find the service by the environment variable. Jobs come back as files that the backend
 * leaves in the output folder.
 */
#include "tests/cups/private_cupsd.h"
#include "tests/support/temp_folder.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace cups_test {

namespace fs = std::filesystem;

namespace {

// The stream is closed at the end of its statement, so the text is complete before the mode is
// set; chmod, unlike file creation, is not subject to the umask.
void write_file(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

// The backend: without arguments it names itself; for a job it copies the spool file (raw
// queue) or its input to OUT/job-ID.prn through a temporary name.
constexpr const char* CAPTURE = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "$6" ]; then cat "$6" > "$out/.job-$1"; else cat > "$out/.job-$1"; fi
mv "$out/.job-$1" "$out/job-$1.prn"
)";

}  // namespace

PrivateCupsd::PrivateCupsd() {
    dir_ = temp_.path();
    ::chmod(dir_.c_str(), 0755);  // filters run as lp and must reach into it
    for (const char* sub :
         {"etc", "spool", "tmp", "cache", "state", "log", "bin", "bin/backend", "out"}) {
        fs::create_directories(dir_ / sub);
        ::chmod((dir_ / sub).c_str(), 0755);
    }
    ::chmod((dir_ / "spool").c_str(), 0710);
    ::chmod((dir_ / "tmp").c_str(), 01777);
    socket_ = dir_ / "cups.sock";
    out_ = dir_ / "out";
    // ServerBin is the private `bin`, so the system's helper programs are linked in, while
    // `backend` stays a real folder holding just the capture script.
    for (const char* system : {"filter", "driver", "daemon"})
        if (fs::exists(fs::path("/usr/lib/cups") / system))
            fs::create_symlink(fs::path("/usr/lib/cups") / system, dir_ / "bin" / system);
    // With no access for group or others, a cupsd running as root runs the backend as root too,
    // not as lp, which could not write into `out` (0755).
    write_file(dir_ / "bin/backend/capture", CAPTURE, 0700);
    const std::string d = dir_.string();
    write_file(dir_ / "etc/cups-files.conf",
               "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                   "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nServerBin " + d +
                   "/bin\nDataDir /usr/share/cups\nAccessLog " + d + "/log/access_log\nErrorLog " +
                   d + "/log/error_log\nPageLog " + d + "/log/page_log\nPrintcap " + d +
                   "/printcap\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
    // ErrorPolicy abort-job makes a failed job end alone instead of stopping the queue, so a
    // stopped queue in a test comes from the test's own command.
    write_file(dir_ / "etc/cupsd.conf",
               "Listen " + socket_.string() +
                   "\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                   "DefaultAuthType None\nErrorPolicy abort-job\nLogLevel warn\n"
                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                   "<Policy default>\n  JobPrivateAccess default\n  JobPrivateValues default\n"
                   "  SubscriptionPrivateAccess default\n  SubscriptionPrivateValues default\n"
                   "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n");
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
}

PrivateCupsd::~PrivateCupsd() {
    // The members, the temporary folder among them, are destroyed after this body, so cupsd has
    // exited before its files go.
    stop();
    ::unsetenv("CUPS_SERVER");
}

std::string PrivateCupsd::start() {
    if (pid_ > 0) return "";
    const std::string conf = (dir_ / "etc/cupsd.conf").string();
    const std::string files = (dir_ / "etc/cups-files.conf").string();
    // -f keeps cupsd in the foreground: `pid_` is then the service itself, which stop() can signal
    // and wait for.
    const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    if (posix_spawnp(&pid_, "cupsd", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        pid_ = -1;
        return "cupsd cannot be started";
    }
    // A successful spawn does not mean the socket is open yet. The text sought does not occur in
    // "is not running", so that answer keeps the wait going. After a timeout `pid_` stays set, and
    // stop() still ends the process.
    if (!within_ms(10'000,
                   [&] { return run("lpstat -r").find("is running") != std::string::npos; }))
        return "cupsd did not answer: " + run("cat '" + (dir_ / "log/error_log").string() + "'");
    if (!queue_made_) {
        run("lpadmin -p cap -E -v capture:" + out_.string() + " && lpadmin -d cap");
        queue_made_ = true;
    }
    return "";
}

void PrivateCupsd::stop() {
    // kill() with -1 would signal every process it may reach, and with 0 the test's own process
    // group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// The exit status is dropped, so callers judge by the text; it is empty too if the shell cannot be
// started.
std::string PrivateCupsd::run(const std::string& command) const {
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

std::map<int, std::string> PrivateCupsd::captured() const {
    std::map<int, std::string> jobs;
    for (const auto& e : fs::directory_iterator(out_)) {
        int id = 0;
        // A job still being written is named ".job-12" and fails at the first character; once
        // renamed, "job-12.prn" gives 12.
        if (std::sscanf(e.path().filename().c_str(), "job-%d.prn", &id) != 1) continue;
        std::ifstream in(e.path(), std::ios::binary);
        jobs[id] = {std::istreambuf_iterator<char>(in), {}};
    }
    return jobs;
}

}  // namespace cups_test
