// The Calculator's answer to a key: from the key entering the desktop to the display object
// drawn again in the framebuffer, with the key's flash on the way, as a share of a 60 Hz
// frame; and the engine alone, a key pressed and its display text rebuilt, with the window
// closed so nothing is drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "frontends/session/session.h"

namespace {

using Clock = std::chrono::steady_clock;

// What one iteration cost, as a share of a 60 Hz frame.
double frame_share(Clock::duration elapsed, int64_t iterations) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return iterations > 0 ? seconds * 60.0 / static_cast<double>(iterations) : 0.0;
}

// The display object's pixels on the screen.
std::vector<uint8_t> display_pixels(desktop::Desktop& d) {
    const FormObject& root = calc_form[0];
    const FormObject& display = calc_form[CALC_DISPLAY];
    std::vector<uint8_t> pixels;
    for (int y = 0; y < display.height; ++y) {
        for (int x = 0; x < display.width; ++x) {
            pixels.push_back(
                d.display().screen().at(root.x + display.x + x, root.y + display.y + y));
        }
    }
    return pixels;
}

constexpr const char KEYS[] = "12.5*3=";

void BM_KeyToDisplayDrawn(benchmark::State& state) {
    session::Session s;
    s.start();
    s.desktop().set_call_logging(false);
    s.desktop().input().choose_menu_entry(calc_menu_id);
    s.scheduler().run_for_ms(1000);
    if (calc_window == 0) {
        state.SkipWithError("the Calculator's window did not open");
        return;
    }
    const auto before = display_pixels(s.desktop());
    s.desktop().input().press_key('7');
    s.scheduler().service_guest();
    if (std::string(display_text).find('7') == std::string::npos ||
        display_pixels(s.desktop()) == before) {
        state.SkipWithError("the key did not reach the display on the screen");
        return;
    }
    std::size_t i = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        s.desktop().input().press_key(static_cast<uint16_t>(KEYS[i++ % (sizeof(KEYS) - 1)]));
        s.scheduler().service_guest();
    }
    state.counters["frame_share"] = frame_share(Clock::now() - start, state.iterations());
}
BENCHMARK(BM_KeyToDisplayDrawn)->Unit(benchmark::kMicrosecond);

void BM_KeyToDisplayText(benchmark::State& state) {
    session::Session s;
    s.start();
    s.desktop().set_call_logging(false);
    calc_reset();
    std::size_t i = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        calc_press(calc_key_from_char(KEYS[i++ % (sizeof(KEYS) - 1)]));
        benchmark::DoNotOptimize(display_text[14]);
    }
    state.counters["frame_share"] = frame_share(Clock::now() - start, state.iterations());
}
BENCHMARK(BM_KeyToDisplayText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
