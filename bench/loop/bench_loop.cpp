// The cost of one pass of the accessory's event loop: a pass whose wait is answered at once
// (the printing poll), and a pass that switches to the host and back (a timer wait).
#include <benchmark/benchmark.h>

#include "frontends/session/session.h"
#include "tests/support/fake_tools.h"

extern int16_t spool_count;

namespace {

int printing_passes() {
    return fake_tools::count("spool_print_step");
}

void BM_PassAnsweredAtOnce(benchmark::State& state) {
    fake_tools::reset();
    session::Session s;
    s.start();
    s.desktop().set_call_logging(false);
    spool_count = 1;
    fake_tools::settings().timer_interval_ms = 0;
    s.scheduler().run_for_ms(60000);
    uint64_t passes = 0;
    for (auto _ : state) {
        fake_tools::trace().clear();
        s.scheduler().run_for_ms(100);  // 400 polls at 250 us each
        passes += static_cast<uint64_t>(printing_passes());
    }
    state.counters["ns_per_pass"] = benchmark::Counter(
        static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["switches"] = static_cast<double>(s.machine().switches());
}
BENCHMARK(BM_PassAnsweredAtOnce)->Unit(benchmark::kMicrosecond);

void BM_PassThatSwitches(benchmark::State& state) {
    fake_tools::reset();
    session::Session s;
    s.start();
    s.desktop().set_call_logging(false);
    fake_tools::settings().timer_interval_ms = 1000;
    uint64_t passes = 0;
    for (auto _ : state) {
        const auto before = s.machine().switches();
        s.scheduler().run_for_ms(1000);  // one timer wait: suspend, resume, a full pass
        passes += s.machine().switches() - before;
        fake_tools::trace().clear();
    }
    state.counters["ns_per_pass"] = benchmark::Counter(
        static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PassThatSwitches);

}  // namespace

BENCHMARK_MAIN();
