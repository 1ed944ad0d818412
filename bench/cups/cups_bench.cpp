// A 1 MiB job handed to a CUPS queue: through a port with the cups: sink (the bytes into the
// port, the job's end, the worker's submission, until the queue's backend has written it),
// against `lp -o raw` of the same file directly, until the backend has written it. Both go to
// a private cupsd of the benchmark's own whose raw queue copies each job into a file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/printer/printers.h"
#include "tests/cups/private_cupsd.h"

namespace {

using namespace machine::printer;
constexpr std::size_t JOB = 1 << 20;

std::vector<uint8_t> job_bytes() {
    std::vector<uint8_t> bytes;
    for (int i = 0; bytes.size() < JOB; ++i) {
        const std::string line = "\tline " + std::to_string(i) + " of the benchmark's job\r\n";
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    bytes.resize(JOB);
    return bytes;
}

cups_test::PrivateCupsd& cupsd() {
    static cups_test::PrivateCupsd service;
    static const std::string started = service.start();
    if (!started.empty()) std::fprintf(stderr, "%s\n", started.c_str());
    return service;
}

// Until the backend has written `count` jobs.
bool captured(std::size_t count) {
    return cups_test::within_ms(60'000, [&] { return cupsd().captured().size() >= count; });
}

void BM_CupsSink1MiB(benchmark::State& state) {
    auto& service = cupsd();
    const auto bytes = job_bytes();
    machine::Machine m(machine::TimeSource::virtual_time());
    PrinterConfig config;
    config.ports[0].sink = {host::SinkSpec::Kind::cups, "cap", true};
    Printers printers(m, std::move(config));
    auto& port = printers.port(0);
    std::size_t jobs = service.captured().size();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (uint8_t b : bytes) port.print(b);
        port.service();
        if (port.drain(60'000) != 0 || !captured(++jobs)) state.SkipWithError("not delivered");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * JOB));
}
BENCHMARK(BM_CupsSink1MiB)->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

void BM_Lp1MiB(benchmark::State& state) {
    auto& service = cupsd();
    const auto bytes = job_bytes();
    const std::string file =
        (std::filesystem::temp_directory_path() / ("zol-bench-cups-" + std::to_string(::getpid())))
            .string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::size_t jobs = service.captured().size();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        service.run("lp -d cap -o raw '" + file + "' >/dev/null");
        if (!captured(++jobs)) state.SkipWithError("not delivered");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * JOB));
    std::filesystem::remove(file);
}
BENCHMARK(BM_Lp1MiB)->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
