// The cost of a large folder on drive C:. The spooler opens, reads and closes its file for
// every 2048-byte block, so each block looks the file's DOS name up again: a 200 KB job from a
// folder of 50,000 entries, through the accessory's whole loop into LPT1's file sink, beside
// the same job from a folder that holds only it; and one DOS open, 2 KiB read and close in
// each. The folders are made once and left to settle (their times older than the drive's
// granularity guard) before anything is timed, as a folder that is not being written is.
// And the first listing of a folder of 100,000 names, all 8.3 or all long (each long name
// then takes a short alias), with the heap it holds and its peak beside the names' own bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/print_session/print_session.h"
#include "machine/dos/dos_services.h"
#include "machine/dos/drive.h"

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

constexpr int LISTED = 100'000;

// A folder of `count` files named as a user would: "REPORT07.TXT" or "Quarterly report 07.txt".
class NamedFolder {
  public:
    explicit NamedFolder(bool long_names, int count = LISTED) {
        dir_ = fs::temp_directory_path() /
               ("zol-bench-list-" + std::to_string(::getpid()) +
                (long_names ? "-long-" : "-short-") + std::to_string(count));
        fs::create_directories(dir_);
        for (int i = 0; i < count; ++i) {
            char name[40];
            if (long_names)
                std::snprintf(name, sizeof name, "Quarterly report %06d.txt", i);
            else
                std::snprintf(name, sizeof name, "R%07d.TXT", i);
            const int fd = ::open((dir_ / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0) std::abort();
            ::close(fd);
            name_bytes_ += std::strlen(name) + 1;
        }
        made_ = std::chrono::steady_clock::now();
    }
    ~NamedFolder() { fs::remove_all(dir_); }
    const fs::path& path() const { return dir_; }
    std::size_t name_bytes() const { return name_bytes_; }
    void settle() const { bench_print::settle_since(made_); }

  private:
    fs::path dir_;
    std::size_t name_bytes_ = 0;
    std::chrono::steady_clock::time_point made_;
};

long kib_of(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[128];
    long kib = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kib = std::atol(line + std::strlen(field));
    if (f) std::fclose(f);
    return kib;
}

// The peak resident growth of one first listing, in a child of its own so that the
// process's high-water mark starts where the child does. A small folder of the same names is
// listed first, so that the code the listing runs is paged in before it is measured and the
// growth is the listing's own memory.
double listing_peak_bytes(const fs::path& folder, const fs::path& warm_up) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        benchmark::DoNotOptimize(machine::dos::Drive(warm_up).list("*.*", 0));
        ::malloc_trim(0);  // freed blocks go back, so the listing grows the resident set
        const long before = kib_of("VmRSS:");
        {
            machine::dos::Drive drive(folder);
            benchmark::DoNotOptimize(drive.list("*.*", 0));
        }
        const long grown = kib_of("VmHWM:") - before;
        (void)!::write(pipe_fds[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    long grown = 0;
    (void)!::read(pipe_fds[0], &grown, sizeof grown);
    ::close(pipe_fds[0]);
    ::waitpid(child, nullptr, 0);
    return static_cast<double>(grown) * 1024;
}

void BM_FirstListingOfAFolder(benchmark::State& state) {
    const bool long_names = state.range(0) != 0;
    static const NamedFolder short_folder(false), long_folder(true);
    static const NamedFolder short_few(false, 50), long_few(true, 50);
    const NamedFolder& folder = long_names ? long_folder : short_folder;
    folder.settle();
    const double peak =
        listing_peak_bytes(folder.path(), (long_names ? long_few : short_few).path());
    std::size_t listed = 0, held = 0;
    for (auto _ : state) {
        const std::size_t heap_before = ::mallinfo2().uordblks;
        machine::dos::Drive drive(folder.path());
        listed = drive.list("*.*", 0).entries.size();
        held = ::mallinfo2().uordblks - heap_before;
    }
    if (listed != static_cast<std::size_t>(LISTED)) state.SkipWithError("names went missing");
    // Per name: the bytes of the name itself, the heap the drive keeps for it, and the peak
    // of the first listing (the drive's names and the listing handed back).
    state.counters["name_bytes"] = static_cast<double>(folder.name_bytes()) / LISTED;
    state.counters["held_per_name"] = static_cast<double>(held) / LISTED;
    state.counters["peak_per_name"] = peak / LISTED;
}

BENCHMARK(BM_PrintFromFolder)->Arg(0)->Arg(50'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenReadCloseInFolder)->Arg(0)->Arg(50'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstListingOfAFolder)
    ->ArgName("long_names")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
