// Printing as a user runs it: the whole `zol --headless` process with the command's default
// options (no config file), printing a 2 MiB program listing from drive C: into LPT1's file
// sink, formatted and raw, beside the whole `expand -t 8` process writing the same file's
// expansion into a file. The three are run in turn, round after round, so that the machine's
// load falls on each alike; each figure is the median of its rounds. The first round checks
// the bytes: formatted, expand's output and a form feed; raw, the file itself. The listing is
// left to settle first, as a file saved a while before it is printed (the drive reads a folder
// anew at each look-up while its times are too young to tell changes apart).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/print_session/files.h"
#include "bench/print_session/listing.h"
#include "bench/process/child_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench_print::listing;
using bench_print::read_file;

constexpr std::size_t LISTING_BYTES = 2 << 20;
constexpr int ROUNDS = 9;

// A private folder: the drive, the scripts, the outputs, and zol's own folders (so that no
// config file of the user's is read and nothing is kept in the user's state).
struct Folder {
    Folder() {
        dir = fs::temp_directory_path() / ("zol-bench-print-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "drive");
        fs::permissions(dir, fs::perms::owner_all);
        std::ofstream(dir / "drive" / "LISTING.TXT", std::ios::binary) << listing(LISTING_BYTES);
        for (const bool raw : {false, true})
            std::ofstream(script(raw))
                << "print " << (raw ? "--raw " : "") << "C:\\LISTING.TXT\nwait 10m\n";
        bench_print::settle_since(std::chrono::steady_clock::now());
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path script(bool raw) const { return dir / (raw ? "raw.zol" : "formatted.zol"); }
    std::vector<std::string> env() const {
        return {"XDG_RUNTIME_DIR=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                "XDG_STATE_HOME=" + (dir / "state").string(),
                "XDG_DATA_HOME=" + (dir / "data").string()};
    }
    fs::path dir;
};

// zol printing the listing; the whole process's wall time, or a negative figure on failure.
double zol_prints(const Folder& f, bool raw, const fs::path& sink) {
    fs::remove(sink);
    const auto done = process_bench::run(
        {ZOL_PROGRAM, "--headless", "--script", f.script(raw).string(), "--drive",
         "C=" + (f.dir / "drive").string(), "--lpt1", "file:" + sink.string()},
        f.env());
    return WIFEXITED(done.status) && WEXITSTATUS(done.status) == 0 ? done.wall_s : -1;
}

// expand -t 8 with its standard output in a file, as `expand -t 8 IN > OUT` runs it.
double expand_runs(const Folder& f, const fs::path& out) {
    const std::string program = process_bench::find_on_path("expand");
    if (program.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string input = (f.dir / "drive" / "LISTING.TXT").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("-t"),
                               const_cast<char*>("8"), const_cast<char*>(input.c_str()), nullptr};
    const double from = process_bench::now_s();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    const double took = process_bench::now_s() - from;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PrintWholeProcess(benchmark::State& state) {
    Folder f;
    const fs::path formatted = f.dir / "formatted.prn", raw = f.dir / "raw.prn",
                   expanded = f.dir / "expanded.txt";
    for (auto _ : state) {
        std::vector<double> zol_formatted, zol_raw, expand;
        for (int round = 0; round < ROUNDS; ++round) {
            zol_formatted.push_back(zol_prints(f, false, formatted));
            zol_raw.push_back(zol_prints(f, true, raw));
            expand.push_back(expand_runs(f, expanded));
            if (std::min({zol_formatted.back(), zol_raw.back(), expand.back()}) < 0) {
                state.SkipWithError("a run failed");
                return;
            }
            if (round == 0 && (read_file(formatted) != read_file(expanded) + "\f" ||
                               read_file(raw) != read_file(f.dir / "drive" / "LISTING.TXT"))) {
                state.SkipWithError("zol's output differs from what it should print");
                return;
            }
        }
        const double formatted_s = median(zol_formatted), raw_s = median(zol_raw),
                     expand_s = median(expand);
        state.SetIterationTime(formatted_s);
        const auto mb_per_s = [](double s) { return static_cast<double>(LISTING_BYTES) / s; };
        state.counters["formatted_bytes_per_second"] = mb_per_s(formatted_s);
        state.counters["raw_bytes_per_second"] = mb_per_s(raw_s);
        state.counters["expand_bytes_per_second"] = mb_per_s(expand_s);
    }
}
BENCHMARK(BM_PrintWholeProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
