// The cost of a large folder on drive C:. The spooler opens, reads and closes its file for
// every 2048-byte block, so each block looks the file's DOS name up again: a 200 KB job from a
// folder of 50,000 entries, through the accessory's whole loop into LPT1's file sink, beside
// the same job from a folder that holds only it; and one DOS open, 2 KiB read and close in
// each. The folders are made once and left to settle (their times older than the drive's
// granularity guard) before anything is timed, as a folder that is not being written is.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/print_session/print_session.h"
#include "machine/dos/dos_services.h"

namespace {

namespace fs = std::filesystem;
using bench_print::read_file;

constexpr std::size_t JOB_BYTES = 200'000;

std::string job_text() {
    std::string text;
    for (int line = 0; text.size() < JOB_BYTES; ++line)
        text += "line " + std::to_string(line) + " of a job in a crowded folder\r\n";
    text.resize(JOB_BYTES);
    return text;
}

// A drive folder holding JOB.TXT and `others` more files, made once per size.
class Folder {
  public:
    explicit Folder(int others) {
        dir_ = fs::temp_directory_path() /
               ("zol-bench-drive-" + std::to_string(::getpid()) + "-" + std::to_string(others));
        fs::create_directories(dir_ / "drive");
        std::ofstream(dir_ / "drive" / "JOB.TXT", std::ios::binary) << job_text();
        for (int i = 0; i < others; ++i)
            std::ofstream(dir_ / "drive" / ("F" + std::to_string(i) + ".TXT")) << "x";
        made_ = std::chrono::steady_clock::now();
    }
    ~Folder() { fs::remove_all(dir_); }
    fs::path drive() const { return dir_ / "drive"; }
    fs::path sink() const { return dir_ / "lpt1.prn"; }
    void settle() const { bench_print::settle_since(made_); }

  private:
    fs::path dir_;
    std::chrono::steady_clock::time_point made_;
};

const Folder& folder(int others) {
    static const Folder crowded(50'000), alone(0);
    const Folder& f = others == 0 ? alone : crowded;
    f.settle();
    return f;
}

void BM_PrintFromFolder(benchmark::State& state) {
    const Folder& f = folder(static_cast<int>(state.range(0)));
    fs::remove(f.sink());
    bench_print::PrintSession printing(f.drive(), f.sink());
    const auto print_once = [&] { printing.print("C:\\JOB.TXT", true); };
    print_once();
    if (read_file(f.sink()) != job_text()) {
        state.SkipWithError("the job printed other bytes than its file holds");
        return;
    }
    for (auto _ : state) print_once();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * JOB_BYTES));
    state.counters["folder_reads"] =
        static_cast<double>(printing.session().dos().drive().folder_reads());
}

void BM_OpenReadCloseInFolder(benchmark::State& state) {
    const Folder& f = folder(static_cast<int>(state.range(0)));
    machine::Machine m;
    machine::dos::DosConfig config;
    config.drive_c = f.drive();
    machine::dos::Dos dos(m, config);
    constexpr uint16_t GUEST = 0x2000;
    m.memory().map_owned(GUEST, 0x1000, "bench guest");
    const std::string path = "C:\\JOB.TXT";
    m.memory().write({0, GUEST}, {reinterpret_cast<const uint8_t*>(path.c_str()), path.size() + 1});
    for (auto _ : state) {
        machine::Registers open{.ax = 0x3d00, .dx = 0, .ds = GUEST};
        m.interrupt(0x21, open);
        if (open.carry) std::abort();
        machine::Registers read{.ax = 0x3f00, .bx = open.ax, .cx = 2048, .dx = 0x100, .ds = GUEST};
        m.interrupt(0x21, read);
        machine::Registers close{.ax = 0x3e00, .bx = open.ax};
        m.interrupt(0x21, close);
    }
    state.counters["folder_reads"] = static_cast<double>(dos.drive().folder_reads());
}

BENCHMARK(BM_PrintFromFolder)->Arg(0)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenReadCloseInFolder)->Arg(0)->Arg(50'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
