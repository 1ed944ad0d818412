// The desktop as a process of its own, ended by the user's signals: nothing queued is lost
// across a quit (the jobs not delivered are kept and queued again at the next start of the
// same drive, the cut one from its start), SIGTERM, SIGINT and SIGHUP all quit as a close
// does, and there is one desktop a user unless a second is named. Real processes with the
// dummy video driver, each run in a folder of its own (runtime, state and data folders);
// every wait for a child is bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder with the user's folders of one test: runtime (private), state, data and drive C:.
class Home {
  public:
    Home() {
        fs::create_directories(folder_ / "run");
        fs::permissions(folder_ / "run", fs::perms::owner_all);
        fs::create_directories(folder_ / "drive");
    }
    fs::path operator/(const std::string& name) const { return folder_ / name; }
    const test_support::TempFolder& folder() const { return folder_; }

    // Starts zol with these arguments; its output goes to NAME.out and NAME.err.
    pid_t start(const std::string& name, std::vector<std::string> args) const {
        std::vector<std::string> env = {
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            "XDG_RUNTIME_DIR=" + (folder_ / "run").string(),
            "XDG_STATE_HOME=" + (folder_ / "state").string(),
            "XDG_DATA_HOME=" + (folder_ / "data").string(),
            "HOME=" + folder_.path().string(),
            "ASAN_OPTIONS=detect_leaks=0",
        };
        if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
        args.insert(args.begin(), ZOL_PROGRAM);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (folder_ / (name + ".out")).string();
        const std::string err = (folder_ / (name + ".err")).string();
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = -1;
        if (posix_spawn(&pid, ZOL_PROGRAM, &files, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }
    // Runs zol to its end (at most 60 s); its exit code, or -1.
    int run(const std::string& name, std::vector<std::string> args) const {
        return finish(start(name, std::move(args)));
    }
    std::string err(const std::string& name) const { return read_file(folder_ / (name + ".err")); }
    std::string out(const std::string& name) const { return read_file(folder_ / (name + ".out")); }

    // The exit code of a child, waited for at most `limit`; -1 if it did not end so.
    static int finish(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto until = Clock::now() + limit;
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits (at most 60 s) until `done` holds.
    template <typename Done>
    static bool wait_until(Done done) {
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The desktop answers zol print.
    bool wait_for_desktop(const std::string& socket = "zol-print.sock") const {
        return wait_until([&] { return fs::exists(folder_ / "run" / socket); });
    }

  private:
    test_support::TempFolder folder_;
};

// 12 jobs fill the spooler's lines and one more waits on the desktop for a line; the printer
// is slow, and SIGTERM comes while the second job prints. The next start of the same drive
// prints the rest once each: the cut job again from its start, then every other, each
// byte-identical to what an undisturbed run prints.
TEST(DesktopProcess, NothingQueuedIsLostAcrossASigterm) {
    Home home;
    std::vector<std::string> jobs;  // what the printer gets for each: the text and a form feed
    for (int k = 1; k <= 13; ++k) {
        std::string text;
        for (int line = 0; line < 20; ++line)
            text += "job " + std::to_string(k) + ", line " + std::to_string(line) + "\r\n";
        home.folder().write("drive/J" + std::to_string(k) + ".TXT", text);
        jobs.push_back(text + "\f");
    }
    const std::string drive = "C=" + (home / "drive").string();
    const pid_t first =
        home.start("first", {"--drive", drive, "--lpt1", "file:" + (home / "lpt1-first").string(),
                             "--lpt-speed", "100", "--lpt-buffer", "0"});
    ASSERT_TRUE(home.wait_for_desktop());
    for (int k = 1; k <= 13; ++k)
        EXPECT_EQ(
            home.run("print" + std::to_string(k), {"print", "C:\\J" + std::to_string(k) + ".TXT"}),
            0);
    EXPECT_NE(home.out("print13").find("waits for a free line"), std::string::npos)
        << home.out("print13");
    ASSERT_TRUE(Home::wait_until(
        [&] { return read_file(home / "lpt1-first").size() > jobs[0].size() + 10; }));
    ::kill(first, SIGTERM);
    ASSERT_EQ(Home::finish(first), 0) << home.err("first");

    const std::string printed = read_file(home / "lpt1-first");
    std::size_t done = 0, whole = 0;
    while (whole < jobs.size() && printed.compare(done, jobs[whole].size(), jobs[whole]) == 0)
        done += jobs[whole++].size();
    ASSERT_LT(whole, jobs.size() - 1) << "the printer was meant to be slow";
    const std::string cut = printed.substr(done);
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(jobs[whole].compare(0, cut.size(), cut), 0) << "the cut job's start, then nothing";
    const std::string said = home.err("first");
    const std::string file = (home / "state/zol/queue").string();
    EXPECT_NE(said.find(std::to_string(jobs.size() - whole) +
                        " print jobs not printed are kept for the next start of this drive "
                        "in " +
                        file + ":"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("C:\\J" + std::to_string(whole + 1) + ".TXT (cut after " +
                        std::to_string(cut.size()) + " bytes)"),
              std::string::npos)
        << said;
    ASSERT_TRUE(fs::exists(file));

    std::string rest;
    for (std::size_t k = whole; k < jobs.size(); ++k) rest += jobs[k];
    const pid_t second = home.start(
        "second", {"--drive", drive, "--lpt1", "file:" + (home / "lpt1-second").string()});
    ASSERT_TRUE(
        Home::wait_until([&] { return read_file(home / "lpt1-second").size() >= rest.size(); }));
    ::kill(second, SIGTERM);
    ASSERT_EQ(Home::finish(second), 0) << home.err("second");
    EXPECT_EQ(read_file(home / "lpt1-second"), rest);
    const std::string again = home.err("second");
    EXPECT_NE(again.find("queued again from the last quit: " + std::to_string(jobs.size() - whole) +
                         " print jobs; C:\\J" + std::to_string(whole + 1) +
                         ".TXT again from its start (it was cut after " +
                         std::to_string(cut.size()) + " bytes)"),
              std::string::npos)
        << again;
    EXPECT_EQ(again.find("kept for the next start"), std::string::npos) << again;
    EXPECT_FALSE(fs::exists(file)) << read_file(file);
}

// Each of the signals that ask a desktop to quit drains it, keeps what it could not print
// and ends the recording with its last line, as closing the window does.
TEST(DesktopProcess, SigtermSigintAndSighupQuitAsACloseDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Home home;
        home.folder().write("drive/A.TXT", std::string(2000, 'a'));
        const pid_t desktop =
            home.start("desktop", {"--drive", "C=" + (home / "drive").string(), "--lpt1",
                                   "file:" + (home / "lpt1").string(), "--lpt-speed", "10",
                                   "--lpt-buffer", "0", "--record", (home / "day.zol").string()});
        ASSERT_TRUE(home.wait_for_desktop());
        ASSERT_EQ(home.run("print", {"print", "C:\\A.TXT"}), 0) << home.err("print");
        ::kill(desktop, signal);
        ASSERT_EQ(Home::finish(desktop), 0) << home.err("desktop");
        EXPECT_NE(home.err("desktop").find("1 print job not printed is kept"), std::string::npos)
            << home.err("desktop");
        // The request is written down, and after it at most the wait up to the quit.
        const std::string recording = read_file(home / "day.zol");
        ASSERT_FALSE(recording.empty());
        EXPECT_EQ(recording.back(), '\n');
        const std::string after = recording.substr(recording.find("print C:\\A.TXT"));
        EXPECT_TRUE(after == "print C:\\A.TXT\n" ||
                    (after.rfind("print C:\\A.TXT\nwait ", 0) == 0 &&
                     std::count(after.begin(), after.end(), '\n') == 2))
            << recording;
    }
}

// --no-resume starts with an empty queue; the jobs kept at the last quit stay kept, and what
// this session does not deliver is kept after them.
TEST(DesktopProcess, NoResumeStartsEmptyAndLeavesTheKeptJobs) {
    Home home;
    home.folder().write("drive/A.TXT", std::string(2000, 'a'));
    home.folder().write("drive/B.TXT", "b");
    home.folder().write("drive/C.TXT", "c");
    const std::string drive = "C=" + (home / "drive").string();
    const std::vector<std::string> slow = {"--lpt-speed", "10", "--lpt-buffer", "0"};
    std::vector<std::string> args = {"--drive", drive, "--lpt1",
                                     "file:" + (home / "first").string()};
    args.insert(args.end(), slow.begin(), slow.end());
    const pid_t first = home.start("first", args);
    ASSERT_TRUE(home.wait_for_desktop());
    ASSERT_EQ(home.run("print-a", {"print", "C:\\A.TXT"}), 0);
    ::kill(first, SIGTERM);
    ASSERT_EQ(Home::finish(first), 0) << home.err("first");

    const pid_t second = home.start("second", {"--no-resume", "--drive", drive, "--lpt1",
                                               "file:" + (home / "second").string()});
    ASSERT_TRUE(home.wait_for_desktop());
    ASSERT_EQ(home.run("print-b", {"print", "C:\\B.TXT"}), 0);
    ASSERT_TRUE(Home::wait_until([&] { return read_file(home / "second") == "b\f"; }));
    ::kill(second, SIGTERM);
    ASSERT_EQ(Home::finish(second), 0) << home.err("second");
    EXPECT_NE(home.err("second").find("1 print job kept at the last quit stays kept (--no-resume)"),
              std::string::npos)
        << home.err("second");
    const std::string kept = read_file(home / "state/zol/queue");
    EXPECT_NE(kept.find("path=C:\\A.TXT"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("B.TXT"), std::string::npos) << kept;

    // The next start without it prints A from its start.
    const pid_t third =
        home.start("third", {"--drive", drive, "--lpt1", "file:" + (home / "third").string()});
    ASSERT_TRUE(Home::wait_until(
        [&] { return read_file(home / "third") == std::string(2000, 'a') + "\f"; }));
    ::kill(third, SIGTERM);
    EXPECT_EQ(Home::finish(third), 0);
}

// A kept job the next desktop cannot queue stays kept for a later one (here its port is none),
// unless its file is gone.
TEST(DesktopProcess, AKeptJobThatCannotBeQueuedStaysKeptUnlessItsFileIsGone) {
    Home home;
    home.folder().write("drive/LPT2.TXT", "for LPT2");
    const fs::path drive = fs::canonical(home / "drive");
    home.folder().write("state/zol/queue",
                        "zol-queue 1\ndrive " + drive.string() +
                            "\njob printer=1 copies=1 raw=0 delete=0 cut=0 path=C:\\LPT2.TXT"
                            "\njob printer=0 copies=1 raw=0 delete=0 cut=0 path=C:\\GONE.TXT\n");
    const pid_t desktop = home.start("desktop", {"--drive", "C=" + drive.string(), "--lpt1",
                                                 "file:" + (home / "lpt1").string()});
    ASSERT_TRUE(home.wait_for_desktop());
    ::kill(desktop, SIGTERM);
    ASSERT_EQ(Home::finish(desktop), 0);
    const std::string said = home.err("desktop");
    EXPECT_NE(said.find("kept print job C:\\LPT2.TXT not queued again: LPT2 has no printer on "
                        "this desktop (its port is none); it stays kept"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("kept print job C:\\GONE.TXT not queued again: C:\\GONE.TXT does not "
                        "exist\n"),
              std::string::npos)
        << said;
    const std::string kept = read_file(home / "state/zol/queue");
    EXPECT_NE(kept.find("LPT2.TXT"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("GONE.TXT"), std::string::npos) << kept;
}

// A headless run stopped by SIGTERM ends as its end does: what the ports hold is delivered,
// the job it could not finish is kept for the next desktop of its drive, and the exit says why.
TEST(DesktopProcess, AHeadlessRunStoppedBySigtermKeepsItsJobs) {
    Home home;
    home.folder().write("drive/A.TXT", std::string(100'000, 'a'));
    std::string script = "print C:\\A.TXT\n";
    for (int i = 0; i < 1'000'000; ++i) script += "wait 1s\n";  // far longer than the test
    home.folder().write("long.zol", script);
    const pid_t run = home.start(
        "run", {"--headless", "--script", (home / "long.zol").string(), "--drive",
                "C=" + (home / "drive").string(), "--lpt1", "file:" + (home / "lpt1").string(),
                "--lpt-speed", "10", "--lpt-buffer", "0"});
    ASSERT_TRUE(Home::wait_until([&] { return !read_file(home / "lpt1").empty(); }));
    ::kill(run, SIGTERM);
    EXPECT_EQ(Home::finish(run), 128 + SIGTERM) << home.err("run");
    EXPECT_NE(home.err("run").find("stopped here by signal " + std::to_string(SIGTERM)),
              std::string::npos)
        << home.err("run");
    const std::string kept = read_file(home / "state/zol/queue");
    EXPECT_NE(kept.find("path=C:\\A.TXT"), std::string::npos) << home.err("run");
    EXPECT_EQ(kept.find("cut=0 "), std::string::npos) << kept;
}

// A second desktop of the user is refused before it starts anything; one named on purpose
// runs beside the first, and zol print reaches each by its name.
TEST(DesktopProcess, OneDesktopAUserUnlessASecondIsNamed) {
    Home home;
    home.folder().write("drive/A.TXT", "first desktop\r\n");
    home.folder().write("other/B.TXT", "named desktop\r\n");
    const std::string drive = "C=" + (home / "drive").string();
    const pid_t first =
        home.start("first", {"--drive", drive, "--lpt1", "file:" + (home / "lpt1").string()});
    ASSERT_TRUE(home.wait_for_desktop());

    EXPECT_EQ(
        home.run("second", {"--drive", drive, "--lpt1", "file:" + (home / "second-lpt1").string()}),
        1);
    EXPECT_EQ(home.err("second"), "zol: a desktop is already running (pid " +
                                      std::to_string(first) +
                                      "); use zol print to hand it files\n");
    EXPECT_EQ(home.err("second").find("LPT1"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "second-lpt1"));

    const pid_t named =
        home.start("named", {"--instance", "letters", "--drive", "C=" + (home / "other").string(),
                             "--lpt1", "file:" + (home / "named-lpt1").string()});
    ASSERT_TRUE(home.wait_for_desktop("zol-print.letters.sock"));
    EXPECT_EQ(home.run("again", {"--instance", "letters", "--drive", drive}), 1);
    EXPECT_NE(home.err("again").find("a desktop named letters is already running (pid " +
                                     std::to_string(named) +
                                     "); use zol print --instance letters to hand it files"),
              std::string::npos)
        << home.err("again");

    EXPECT_EQ(home.run("print-first", {"print", "C:\\A.TXT"}), 0) << home.err("print-first");
    EXPECT_EQ(home.run("print-named", {"print", "--instance", "letters", "C:\\B.TXT"}), 0)
        << home.err("print-named");
    EXPECT_TRUE(Home::wait_until([&] {
        return read_file(home / "lpt1") == "first desktop\r\n\f" &&
               read_file(home / "named-lpt1") == "named desktop\r\n\f";
    }));
    ::kill(first, SIGTERM);
    ::kill(named, SIGTERM);
    EXPECT_EQ(Home::finish(first), 0);
    EXPECT_EQ(Home::finish(named), 0);
}

}  // namespace
