// Start-up time and peak memory of whole processes, each run started and reaped here: zol
// playing a one-line `quit` script headless (no window library loaded), zol's window up to
// its first frame and closed (`--quit-after 0`: zol starts zol-window in its place, with and
// without a sound device), and the yardsticks: `python3 -c pass` for the headless run, a bare
// SDL program that opens a window, shows one frame and closes it, and `dosbox -c exit` where
// DOSBox is installed. The window runs need a display (the report runs them under Xvfb).
// Beside them, absurd scripts played headless, to show they run in bounded memory: a wait of
// 3200 virtual hours with the Clock open (a transcript line a minute), and a 100 MiB script.
// Peak memory is the kernel's maximum resident set of the process; times are wall clock, the
// median of the repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process/child_process.h"

namespace {

namespace fs = std::filesystem;
using process_bench::Finished;

constexpr int REPETITIONS = 7;

struct Folder {
    Folder() {
        dir = fs::temp_directory_path() / ("zol-bench-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "drive");
        fs::create_directories(dir / "home");
        fs::permissions(dir, fs::perms::owner_all);  // a private runtime folder for zol
        std::ofstream(dir / "quit.zol") << "quit\n";
        std::ofstream(dir / "clock.zol") << "menu Clock\nwait 3200h\n";
        std::ofstream huge(dir / "huge.zol");
        huge << "menu Calculator\n";
        const std::string lines = [] {
            std::string block;
            for (int i = 0; i < 1024; ++i) block += "wait 10ms\n";
            return block;
        }();
        for (std::size_t written = 0; written < (std::size_t{100} << 20); written += lines.size())
            huge << lines;
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path dir;
};

const Folder& folder() {
    static const Folder f;
    return f;
}

// False, and the run skipped, when there is no display to open a window on.
bool have_display(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display (DISPLAY is not set)");
    return false;
}

// One run of the command a repetition; its wall time is the iteration's time.
void time_command(benchmark::State& state, const std::vector<std::string>& argv,
                  const std::vector<std::string>& env) {
    double peak = 0;
    for (auto _ : state) {
        const Finished f = process_bench::run(argv, env);
        if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0) {
            state.SkipWithError(("failed: " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(f.wall_s);
        peak = std::max(peak, f.peak_rss_mib);
    }
    state.counters["peak_rss_MiB"] = peak;
}

// The sound driver: "dummy", or "none", which SDL does not know, so no audio starts.
std::vector<std::string> quiet_env(const std::string& audio = "dummy") {
    const std::string dir = folder().dir.string();
    return {"SDL_AUDIODRIVER=" + audio, "XDG_RUNTIME_DIR=" + dir, "HOME=" + dir + "/home",
            "XDG_DATA_HOME=" + dir + "/home"};
}

std::vector<std::string> zol_window() {
    return {ZOL_PROGRAM,
            "--scale",
            "1",
            "--quit-after",
            "0",
            "--drive",
            "C=" + folder().dir.string() + "/drive"};
}

void BM_ZolHeadlessQuit(benchmark::State& state) {
    const std::string dir = folder().dir.string();
    time_command(state,
                 {ZOL_PROGRAM, "--headless", "--script", dir + "/quit.zol", "--drive",
                  "C=" + dir + "/drive"},
                 quiet_env());
}

void BM_ZolHeadlessAbsurdScript(benchmark::State& state, const char* script) {
    const std::string dir = folder().dir.string();
    time_command(state,
                 {ZOL_PROGRAM, "--headless", "--script", dir + "/" + script, "--drive",
                  "C=" + dir + "/drive"},
                 quiet_env());
}

void BM_ZolWindowFirstFrame(benchmark::State& state) {
    if (have_display(state)) time_command(state, zol_window(), quiet_env());
}

// Without a sound device: the bell's audio thread, whose last sleep the close waits for,
// is not started.
void BM_ZolWindowFirstFrameSilent(benchmark::State& state) {
    if (have_display(state)) time_command(state, zol_window(), quiet_env("none"));
}

void BM_PythonPass(benchmark::State& state) {
    const std::string python = process_bench::find_on_path("python3");
    if (python.empty()) {
        state.SkipWithError("python3 is not installed");
        return;
    }
    time_command(state, {python, "-c", "pass"}, quiet_env());
}

void BM_BareSdlWindow(benchmark::State& state) {
    if (have_display(state)) time_command(state, {SDL_BARE_PROGRAM}, quiet_env());
}

void BM_DosboxExit(benchmark::State& state) {
    const std::string dosbox = process_bench::find_on_path("dosbox");
    if (dosbox.empty()) {
        state.SkipWithError("dosbox is not installed");
        return;
    }
    if (have_display(state)) time_command(state, {dosbox, "-c", "exit"}, quiet_env());
}

void whole_process_runs(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(REPETITIONS)
        ->UseManualTime()
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ZolHeadlessQuit)->Apply(whole_process_runs);
BENCHMARK_CAPTURE(BM_ZolHeadlessAbsurdScript, clock_wait, "clock.zol")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZolHeadlessAbsurdScript, huge_script, "huge.zol")
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZolWindowFirstFrame)->Apply(whole_process_runs);
BENCHMARK(BM_ZolWindowFirstFrameSilent)->Apply(whole_process_runs);
BENCHMARK(BM_PythonPass)->Apply(whole_process_runs);
BENCHMARK(BM_BareSdlWindow)->Apply(whole_process_runs);
BENCHMARK(BM_DosboxExit)->Apply(whole_process_runs);

BENCHMARK_MAIN();
