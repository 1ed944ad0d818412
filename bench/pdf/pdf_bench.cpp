// A job of text (80-column lines, a form feed every 60 lines) into a pdf: folder: the time it
// takes, its pages, and how far the resident memory rose while it was spooled and drawn. Each
// run is a child process of its own, so that its high-water mark is the job's alone; cairo and
// its fonts are loaded by a small job before the mark is read.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sinks/sink.h"

namespace {

namespace fs = std::filesystem;

long kib_of(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

struct Figures {
    double seconds = 0;
    long peak_growth_kib = 0;
    bool ok = false;
};

Figures print_job(const fs::path& folder, std::size_t bytes) {
    Figures f;
    auto opened = host::open_sink({host::SinkSpec::Kind::pdf, folder.string() + "/"});
    if (!opened.sink) return f;
    host::Sink& sink = *opened.sink;
    const auto put = [&sink](const std::string& s) {
        return !sink.write({reinterpret_cast<const uint8_t*>(s.data()), s.size()}).failed;
    };
    put("warm-up: cairo and the fonts\r\n");
    sink.end_job();
    sink.settle(60'000);
    std::string block;
    for (int line = 0; block.size() < 64 * 1024; ++line)
        block += "Line " + std::to_string(line) + std::string(72, 'x').substr(line % 40) +
                 (line % 60 == 59 ? "\r\n\f" : "\r\n");
    const long before = kib_of("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    f.ok = true;
    for (std::size_t sent = 0; sent < bytes; sent += block.size()) f.ok = f.ok && put(block);
    sink.end_job();
    sink.settle(600'000);
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.peak_growth_kib = kib_of("VmHWM:") - before;
    f.ok = f.ok && !sink.poll().failed && sink.in_flight() == 0;
    return f;
}

void BM_PdfJob(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    char name[] = "/tmp/zol-bench-pdf-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    Figures f;
    for (auto _ : state) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe_fds[0]);
            const Figures mine = print_job(folder, bytes);
            (void)!::write(pipe_fds[1], &mine, sizeof mine);
            ::_exit(0);
        }
        ::close(pipe_fds[1]);
        if (::read(pipe_fds[0], &f, sizeof f) != sizeof f) f.ok = false;
        ::close(pipe_fds[0]);
        ::waitpid(child, nullptr, 0);
        state.SetIterationTime(f.seconds);
    }
    const auto pdf_bytes = fs::file_size(folder / "lpt1-0002.pdf");
    fs::remove_all(folder);
    if (!f.ok) state.SkipWithError("the job did not go into its PDF");
    state.counters["peak_growth_KiB"] = static_cast<double>(f.peak_growth_kib);
    state.counters["MiB_per_s"] = static_cast<double>(bytes) / (1 << 20) / f.seconds;
    state.counters["pdf_KiB"] = static_cast<double>(pdf_bytes) / 1024;
}

BENCHMARK(BM_PdfJob)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
