// Bytes per second of a formatted job through the whole road: a print request by message,
// the accessory's loop polling the desktop, 2048-byte blocks read from drive C: and eight
// characters a step into LPT1's file sink. Beside it, `expand -t 8` on the same file: with
// CRLF line ends both give the same bytes (the spooler adds one form feed), which the
// benchmark checks before it measures. Both are timed in real time: expand runs as a child
// process, whose CPU time the benchmark cannot see.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/print_session/listing.h"
#include "bench/print_session/print_session.h"

namespace {

namespace fs = std::filesystem;
using bench_print::listing;
using bench_print::read_file;

// A table of figures: CRLF lines of tab-separated columns of different widths, so that a tab
// stands for one to eight spaces, as in a report saved from a spreadsheet.
std::string table(std::size_t bytes) {
    static const char* const items[] = {"bolts",   "washers, steel", "nut",   "hinge, brass",
                                        "bracket", "screws 4x40",    "rivet", "spring"};
    std::string text = "item\tstore\tcount\tprice\r\n";
    for (unsigned i = 0; text.size() < bytes; ++i) {
        text += std::string(items[i % 8]) + "\t" + std::to_string(i % 97) + "\t" +
                std::to_string((i * 7919) % 100000) + "\t" + std::to_string(i % 1000) + "." +
                std::to_string(10 + i % 90) + "\r\n";
    }
    text.resize(bytes - 2);
    return text + "\r\n";
}

using TextMaker = std::string (*)(std::size_t bytes);

struct Files {
    Files(std::size_t bytes, TextMaker text) : bytes(bytes), text(text) {
        static int count = 0;
        dir = fs::temp_directory_path() /
              ("zol-bench-spool-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(dir / "drive");
        input = dir / "drive" / "LISTING.TXT";
        std::ofstream(input, std::ios::binary) << text(bytes);
        sink = dir / "lpt1.prn";
        expanded = dir / "expanded.txt";
        bench_print::settle_since(std::chrono::steady_clock::now());
    }
    ~Files() { fs::remove_all(dir); }
    std::size_t bytes;
    TextMaker text;
    fs::path dir, input, sink, expanded;
};

// One file of each size and text for all repetitions, made on first use.
const Files& files(std::size_t bytes, TextMaker text) {
    static std::vector<std::unique_ptr<Files>> made;
    for (const auto& f : made)
        if (f->bytes == bytes && f->text == text) return *f;
    return *made.emplace_back(std::make_unique<Files>(bytes, text));
}

void expand_once(const Files& f) {
    const std::string command =
        "expand -t 8 '" + f.input.string() + "' > '" + f.expanded.string() + "'";
    if (std::system(command.c_str()) != 0) std::abort();
}

// The same road for a formatted job (checked against expand) or an unformatted one (checked
// against the file itself), which shows what the tab expansion costs: a tab goes out one
// space a step.
void spool_whole_loop(benchmark::State& state, bool raw, TextMaker text = listing) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const Files& f = files(bytes, text);
    fs::remove(f.sink);  // the check below reads this session's output alone
    bench_print::PrintSession printing(f.dir / "drive", f.sink);
    const auto print_once = [&] { printing.print("C:\\LISTING.TXT", raw); };
    print_once();  // and check what it printed
    expand_once(f);
    const std::string expected = raw ? read_file(f.input) : read_file(f.expanded) + "\f";
    if (read_file(f.sink) != expected) {
        state.SkipWithError("the spooler's output differs from what it should print");
        return;
    }
    for (auto _ : state) print_once();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_SpoolerWholeLoop(benchmark::State& state) {
    spool_whole_loop(state, false);
}
void BM_SpoolerWholeLoopRaw(benchmark::State& state) {
    spool_whole_loop(state, true);
}

void BM_SpoolerWholeLoopTable(benchmark::State& state) {
    spool_whole_loop(state, false, table);
}

void expand_tabs(benchmark::State& state, TextMaker text) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const Files& f = files(bytes, text);
    for (auto _ : state) expand_once(f);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
void BM_ExpandTabs8(benchmark::State& state) {
    expand_tabs(state, listing);
}
void BM_ExpandTabs8Table(benchmark::State& state) {
    expand_tabs(state, table);
}

// Each figure is the median of five repetitions: a single run of expand, a child process,
// scatters by a third on a busy machine.
void timed_as_throughput(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SpoolerWholeLoop)->Arg(64 << 10)->Arg(1 << 20)->Apply(timed_as_throughput);
BENCHMARK(BM_SpoolerWholeLoopRaw)->Arg(64 << 10)->Arg(1 << 20)->Apply(timed_as_throughput);
BENCHMARK(BM_ExpandTabs8)->Arg(64 << 10)->Arg(1 << 20)->Apply(timed_as_throughput);
BENCHMARK(BM_SpoolerWholeLoopTable)->Arg(1 << 20)->Apply(timed_as_throughput);
BENCHMARK(BM_ExpandTabs8Table)->Arg(1 << 20)->Apply(timed_as_throughput);

}  // namespace

BENCHMARK_MAIN();
