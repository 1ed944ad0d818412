// What the accessory needs of the machine: the size of its data segment against the 64 KiB a
// segment holds, and how deep its stack goes over a busy run (the Calculator worked hard, the
// Clock set by hand, files printed) against the accessory's 512-byte stack. Two stack figures:
// the guest's own frames as seen at each service call, and the whole task stack's painted
// high-water mark, which includes the host's service routines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "accessory/platform/segment.h"
#include "bench/print_session/files.h"
#include "bench/print_session/print_session.h"
#include "frontends/script/driver.h"
#include "frontends/script/runner.h"
#include "frontends/script/script.h"
#include "frontends/session/session.h"

namespace {

namespace fs = std::filesystem;

using bench_print::read_file;

constexpr double SEGMENT_LIMIT_BYTES = 65536;
constexpr double ACCESSORY_STACK_BYTES = 512;

void BM_DataSegment(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(acc_data_block().size());
    const auto bytes = static_cast<double>(acc_data_block().size());
    state.counters["bytes"] = bytes;
    state.counters["limit_bytes"] = SEGMENT_LIMIT_BYTES;
    state.counters["share_of_limit"] = bytes / SEGMENT_LIMIT_BYTES;
}
BENCHMARK(BM_DataSegment)->Iterations(1);

void BM_StackOverBusyRun(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("zol-bench-footprint-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SAMPLE_DRIVE, dir / "drive", fs::copy_options::recursive);
    const script::Script script = script::parse_script(read_file(BUSY_RUN_SCRIPT));
    if (!script.ok()) {
        state.SkipWithError("the busy run's script does not parse");
        return;
    }
    std::size_t guest = 0, task = 0;
    bool failed = false;
    for (auto _ : state) {
        session::SessionOptions options = bench_print::user_defaults();
        options.dos.drive_c = dir / "drive";
        options.printers.ports[0].sink = {host::SinkSpec::Kind::file, (dir / "lpt1.prn").string()};
        session::Session s(std::move(options));
        script::Driver driver(s);
        driver.start();
        std::ostringstream out, err;
        failed |=
            script::run_script(script, driver, out, err, "busy_run") == script::RunResult::failed;
        guest = std::max(guest, s.machine().guest_stack_depth());
        task = std::max(task, s.machine().task_stack_high_water());
    }
    const auto printed = fs::exists(dir / "lpt1.prn") ? fs::file_size(dir / "lpt1.prn") : 0;
    fs::remove_all(dir);
    if (failed || printed == 0) {
        state.SkipWithError("the busy run failed or printed nothing");
        return;
    }
    state.counters["guest_stack_bytes"] = static_cast<double>(guest);
    state.counters["task_stack_bytes"] = static_cast<double>(task);
    state.counters["accessory_stack_bytes"] = ACCESSORY_STACK_BYTES;
    state.counters["printed_bytes"] = static_cast<double>(printed);
}
BENCHMARK(BM_StackOverBusyRun)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
