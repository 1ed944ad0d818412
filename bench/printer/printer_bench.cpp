// Characters per second through printer_put (status call, print call, the port's buffer and
// a file), and what a port simulated at 1000 characters per second costs the host: polling it
// without a pause, against sleeping until the port says it is ready.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "accessory/accessory.h"
#include "accessory/platform/cpu_bind.h"
#include "accessory/platform/printer.h"
#include "machine/machine.h"
#include "machine/printer/printers.h"

namespace {

using namespace machine::printer;

// The process id keeps runs going on at the same time apart, and each call within one process
// gives the same path, so the destructor removes the file the sink wrote.
std::filesystem::path bench_file() {
    return std::filesystem::temp_directory_path() / ("zol-bench-lpt1-" + std::to_string(getpid()));
}

// A machine with LPT1 and the accessory bound to it, its printer vector saved.
struct Bench {
    explicit Bench(machine::TimeSource time, PortConfig lpt1) : m(time) {
        PrinterConfig config;
        config.ports[0] = std::move(lpt1);
        printers = std::make_unique<Printers>(m, std::move(config));
        m.load(accessory_program());
        cpu_bind(&m);
        printer_init();
    }
    ~Bench() {
        // The printers refer to the machine, so they go first, while it is still loaded. Left to
        // the member destructors, they would outlive the unload below. The file is removed last,
        // once its sink is gone.
        printers.reset();
        m.unload();
        cpu_bind(nullptr);
        std::filesystem::remove(bench_file());
    }
    // Declared before the printers, so that it is built before them and destroyed after them.
    machine::Machine m;
    std::unique_ptr<Printers> printers;
};

const std::string line = std::string(79, 'x') + "\n";

void BM_PrinterPutIntoFile(benchmark::State& state) {
    PortConfig lpt1;
    lpt1.sink = {host::SinkSpec::Kind::file, bench_file().string()};
    Bench b(machine::TimeSource::virtual_time(), lpt1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(printer_put(static_cast<uint8_t>(line[i])));
        // Steps through the 80 characters of the line, wrapping from index 79 back to 0, so every
        // 80th character is a newline.
        i = i + 1 == line.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["chars/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrinterPutIntoFile);

// Processor time of all the process's threads together; time spent asleep adds nothing to it.
double process_cpu_s() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// range(0): 0 polls without a pause, 1 sleeps until busy_until_us.
void BM_HostCpuAt1000Cps(benchmark::State& state) {
    const bool sleep = state.range(0) == 1;
    // A quarter of a second's printing at 1000 characters per second; the four iterations send
    // 1000 characters.
    constexpr int CHARS = 250;
    PortConfig lpt1;
    lpt1.sink = {host::SinkSpec::Kind::file, bench_file().string()};
    lpt1.chars_per_second = 1000;
    Bench b(machine::TimeSource::real(), lpt1);
    double cpu = 0, wall = 0;
    uint64_t polls = 0;
    for (auto _ : state) {
        const double cpu0 = process_cpu_s();
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < CHARS; ++n) {
            // A result of 0 means the character was not taken, so the same one is offered again;
            // polls counts these refusals alone.
            while (printer_put('x') == 0) {
                ++polls;
                if (!sleep) continue;
                const auto until = b.printers->busy_until_us();
                const uint64_t now = b.m.time().now_us();
                // The port may have become ready since the refusal. Both times are unsigned, so
                // without this check the subtraction could wrap round to an enormous sleep.
                if (until && *until > now)
                    std::this_thread::sleep_for(std::chrono::microseconds(*until - now));
            }
        }
        cpu += process_cpu_s() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // 0.25 s of processor time over 1 s of wall time gives 25.
    state.counters["cpu_share_%"] = 100.0 * cpu / wall;
    state.counters["chars/s"] = CHARS * static_cast<double>(state.iterations()) / wall;
    state.counters["polls/char"] = static_cast<double>(polls) / (CHARS * state.iterations());
}
BENCHMARK(BM_HostCpuAt1000Cps)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
