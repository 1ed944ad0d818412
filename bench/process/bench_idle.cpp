// Wake-ups and CPU of zol's window over seconds of real time: idle (the desktop shown, the
// Clock closed, nothing to do), and printing a long file to a slow printer (LPT1 into a
// file at a simulated speed, the job handed over by `zol print`). Also the window printing
// a 1 MiB job as fast as it can (`--lpt-speed off`), beside the headless runner printing the
// same job: the time from the hand-over to the job's last byte in the sink. Counted from outside:
// each voluntary context switch of a thread is a sleep that ended in a wake-up, read from /proc
// before and after the measured span; the CPU share is user and system time over wall time.
// The yardstick is a bare SDL program that waits for events over the same span: the best an
// SDL window on this display can do. Needs a display (the report runs it under Xvfb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/process/child_process.h"

namespace {

namespace fs = std::filesystem;
using process_bench::Child;
using process_bench::Sample;

constexpr double SETTLE_S = 2.0;  // start-up and the first frames, not counted
constexpr double MEASURE_S = 6.0;

struct Folder {
    Folder() {
        dir = fs::temp_directory_path() / ("zol-bench-idle-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "drive");
        fs::permissions(dir, fs::perms::owner_all);  // a private runtime folder for zol
        std::ofstream job(dir / "drive" / "LONG.TXT", std::ios::binary);
        for (int line = 0; line < 4000; ++line)
            job << "Line " << line << "\tof a long job\tfor a slow printer\r\n";
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path dir;
};

// The sound driver: "dummy", or "none", which SDL does not know, so no audio starts. zol's
// own folders are the benchmark's, so that no config file of the user's is read and nothing
// is kept in the user's state: zol runs with its defaults.
std::vector<std::string> env_for(const Folder& f, const std::string& audio = "dummy") {
    return {"SDL_AUDIODRIVER=" + audio, "XDG_RUNTIME_DIR=" + f.dir.string(),
            "XDG_CONFIG_HOME=" + (f.dir / "config").string(),
            "XDG_STATE_HOME=" + (f.dir / "state").string(),
            "XDG_DATA_HOME=" + (f.dir / "data").string()};
}

void sleep_until(const Child& child, double wall_s) {
    const double left = wall_s - child.sample().wall_s;
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Measures a running child over MEASURE_S after it has settled and sets the counters.
bool measure(benchmark::State& state, Child& child) {
    sleep_until(child, SETTLE_S);
    const Sample a = child.sample();
    sleep_until(child, SETTLE_S + MEASURE_S);
    const Sample b = child.sample();
    if (b.threads == 0) {
        state.SkipWithError("the program ended before the measurement did");
        return false;
    }
    const double span = b.wall_s - a.wall_s;
    state.SetIterationTime(span);
    state.counters["wakeups_per_s"] = static_cast<double>(b.wakeups - a.wakeups) / span;
    state.counters["main_thread_wakeups_per_s"] =
        static_cast<double>(b.main_wakeups - a.main_wakeups) / span;
    state.counters["cpu_share"] = (b.cpu_s - a.cpu_s) / span;
    state.counters["threads"] = b.threads;
    state.counters["rss_MiB"] = b.rss_mib;
    state.counters["rss_growth_KiB_per_s"] = (b.rss_mib - a.rss_mib) * 1024.0 / span;
    return true;
}

bool have_display(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display (DISPLAY is not set)");
    return false;
}

std::string quit_after_ms() {
    return std::to_string(static_cast<int>((SETTLE_S + MEASURE_S + 1.0) * 1000));
}

// range(0): 1 with SDL's dummy sound device, 0 without one, to tell the bell's audio thread
// from the window's loop.
void BM_ZolIdle(benchmark::State& state) {
    if (!have_display(state)) return;
    Folder f;
    for (auto _ : state) {
        Child zol({ZOL_PROGRAM, "--scale", "1", "--quit-after", quit_after_ms(), "--drive",
                   "C=" + (f.dir / "drive").string()},
                  env_for(f, state.range(0) ? "dummy" : "none"));
        if (!measure(state, zol)) return;
        zol.wait();
    }
}
BENCHMARK(BM_ZolIdle)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// range(0): the printer's speed in characters per second.
void BM_ZolPrintingToSlowPrinter(benchmark::State& state) {
    if (!have_display(state)) return;
    Folder f;
    const fs::path sink = f.dir / "lpt1.prn";
    for (auto _ : state) {
        Child zol({ZOL_PROGRAM, "--scale", "1", "--quit-after", quit_after_ms(), "--drive",
                   "C=" + (f.dir / "drive").string(), "--lpt1", "file:" + sink.string(),
                   "--lpt-speed", std::to_string(state.range(0))},
                  env_for(f));
        sleep_until(zol, 1.0);
        const auto sent = process_bench::run(
            {ZOL_PROGRAM, "print", (f.dir / "drive" / "LONG.TXT").string()}, env_for(f));
        if (!WIFEXITED(sent.status) || WEXITSTATUS(sent.status) != 0) {
            state.SkipWithError("zol print did not hand the job over");
            return;
        }
        const double printing_from = zol.sample().wall_s;
        if (!measure(state, zol)) return;
        const double ended = zol.wait().wall_s;
        const double printed = fs::exists(sink) ? static_cast<double>(fs::file_size(sink)) : 0;
        // What reached the sink from the hand-over to the end: the printer's speed, roughly.
        state.counters["printed_chars_per_s"] = printed / (ended - printing_from);
    }
}
BENCHMARK(BM_ZolPrintingToSlowPrinter)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// About 1 MiB of a program listing: indented lines with tabs between the columns.
void write_listing(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int line = 0; out.tellp() < (1 << 20); ++line)
        out << "\t" << (line % 7 == 0 ? "" : "\t") << "mov\tax, [bx+" << line % 97 << "]\t; step "
            << line << "\r\n";
}

// Waits until `sink` holds `bytes` bytes; the seconds since `from_s`, or a negative figure
// when it did not within a minute.
double until_printed(const fs::path& sink, uintmax_t bytes, double from_s) {
    std::error_code ec;
    while (process_bench::now_s() - from_s < 60) {
        if (fs::exists(sink, ec) && fs::file_size(sink, ec) >= bytes)
            return process_bench::now_s() - from_s;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

// The job printed headless, as fast as the runner goes: the printed bytes' size, and the
// whole process's wall time.
struct HeadlessPrint {
    uintmax_t bytes = 0;
    double wall_s = 0;
};
HeadlessPrint print_headless(const Folder& f, bool raw) {
    const fs::path sink = f.dir / (raw ? "headless-raw.prn" : "headless.prn");
    fs::remove(sink);
    const fs::path script = f.dir / "print.zol";
    std::ofstream(script) << "print C:\\LISTING.TXT" << (raw ? " --raw" : "") << "\nwait 10m\n";
    const auto done = process_bench::run({ZOL_PROGRAM, "--headless", "--script", script.string(),
                                          "--drive", "C=" + (f.dir / "drive").string(), "--lpt1",
                                          "file:" + sink.string(), "--lpt-speed", "off"},
                                         env_for(f));
    if (!WIFEXITED(done.status) || WEXITSTATUS(done.status) != 0 || !fs::exists(sink)) return {};
    return {fs::file_size(sink), done.wall_s};
}

// range(0): 1 formatted (tabs expanded, a form feed at the end), 0 raw.
void BM_HeadlessPrintingFlatOut(benchmark::State& state) {
    Folder f;
    write_listing(f.dir / "drive" / "LISTING.TXT");
    for (auto _ : state) {
        const auto printed = print_headless(f, state.range(0) == 0);
        if (printed.bytes == 0) {
            state.SkipWithError("the headless runner did not print the job");
            return;
        }
        state.SetIterationTime(printed.wall_s);
        state.counters["printed_MiB"] = static_cast<double>(printed.bytes) / (1 << 20);
    }
}
BENCHMARK(BM_HeadlessPrintingFlatOut)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// range(0): 1 formatted, 0 raw. The time from `zol print` to the last byte in the sink.
void BM_ZolWindowPrintingFlatOut(benchmark::State& state) {
    if (!have_display(state)) return;
    Folder f;
    write_listing(f.dir / "drive" / "LISTING.TXT");
    const bool raw = state.range(0) == 0;
    const auto expected = print_headless(f, raw).bytes;  // the same bytes, as the runner prints
    if (expected == 0) {
        state.SkipWithError("the headless runner did not print the job");
        return;
    }
    for (auto _ : state) {
        const fs::path sink = f.dir / "lpt1.prn";
        fs::remove(sink);
        Child zol({ZOL_PROGRAM, "--scale", "1", "--quit-after", "90000", "--yes", "--drive",
                   "C=" + (f.dir / "drive").string(), "--lpt1", "file:" + sink.string(),
                   "--lpt-speed", "off"},
                  env_for(f));
        sleep_until(zol, 1.0);
        std::vector<std::string> print = {ZOL_PROGRAM, "print",
                                          (f.dir / "drive" / "LISTING.TXT").string()};
        if (raw) print.push_back("--raw");
        const double from = process_bench::now_s();
        const auto sent = process_bench::run(print, env_for(f));
        if (!WIFEXITED(sent.status) || WEXITSTATUS(sent.status) != 0) {
            state.SkipWithError("zol print did not hand the job over");
            return;
        }
        const Sample before = zol.sample();
        const double took = until_printed(sink, expected, from);
        const Sample after = zol.sample();
        if (took < 0) {
            state.SkipWithError("the job did not print within a minute");
            return;
        }
        state.SetIterationTime(took);
        state.counters["cpu_share"] = (after.cpu_s - before.cpu_s) / (after.wall_s - before.wall_s);
        state.counters["printed_MiB"] = static_cast<double>(expected) / (1 << 20);
    }
}
BENCHMARK(BM_ZolWindowPrintingFlatOut)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BareSdlIdle(benchmark::State& state) {
    if (!have_display(state)) return;
    for (auto _ : state) {
        Child bare({SDL_BARE_PROGRAM, quit_after_ms()}, {"SDL_AUDIODRIVER=dummy"});
        if (!measure(state, bare)) return;
        bare.wait();
    }
}
BENCHMARK(BM_BareSdlIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
