// Drawing costs: one form drawn from machine memory (as obj_draw does it), one key redrawn
// (obj_change), a full repaint of the desktop's own parts, and a screenshot written as PNG.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "desktop/desktop.h"
#include "desktop/objects/object_draw.h"
#include "desktop/screen/png.h"
#include "desktop/screen/screen_painter.h"
#include "tests/desktop_drawing/form_builder.h"

namespace {

using namespace desktop;

void BM_DrawTypicalForm(benchmark::State& state) {
    machine::Machine machine;
    drawing_test::FormBuilder forms(machine);
    const auto root = drawing_test::typical_form(forms, 100, 100);
    // Form and screen are made once, outside the timed loop, so each pass draws the same form over
    // the pixels the last pass left.
    Screen screen(4);
    for (auto _ : state) {
        // The tree is built anew in each pass, so its construction over the machine's memory
        // counts towards the measured cost.
        Tree tree(machine.memory(), root);
        draw_objects(screen, tree, 0, 8, SCREEN_RECT);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(BM_DrawTypicalForm);

void BM_RedrawOneKey(benchmark::State& state) {
    machine::Machine machine;
    drawing_test::FormBuilder forms(machine);
    const auto root = drawing_test::typical_form(forms, 100, 100);
    Screen screen(4);
    for (auto _ : state) {
        Tree tree(machine.memory(), root);
        // Object 3 is redrawn on its own, with the tree's construction in the timing here too, so
        // the two form figures compare like with like.
        redraw_object(screen, tree, 3, SCREEN_RECT);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(BM_RedrawOneKey);

void BM_RepaintDesktop(benchmark::State& state) {
    machine::Machine machine;
    Desktop desk(machine);
    const int16_t kind = WIN_HAS_TITLE | WIN_HAS_CLOSER | WIN_HAS_MOVER;
    for (int i = 0; i < 3; ++i) {
        const int16_t h = desk.windows().create(1, kind, WORK_AREA);
        // Each window is 200 wide and starts 120 to the right of the one before (40, 160, 280), so
        // neighbours overlap by 80.
        desk.windows().open(h, {static_cast<int16_t>(40 + 120 * i), 60, 200, 200});
    }
    ScreenPainter painter(desk);
    for (auto _ : state) {
        painter.repaint_all();
        benchmark::DoNotOptimize(desk.display().screen().pixels().data());
    }
}
BENCHMARK(BM_RepaintDesktop);

void BM_ScreenshotPng(benchmark::State& state) {
    machine::Machine machine;
    Desktop desk(machine);
    ScreenPainter painter(desk);
    // Painted once before timing, so the image written holds the desktop's own parts.
    painter.repaint_all();
    const std::string path =
        (std::filesystem::temp_directory_path() / "zol_bench_screenshot.png").string();
    // Every pass writes to the same path, so the time covers both encoding and file output and one
    // file is left to remove.
    for (auto _ : state) benchmark::DoNotOptimize(write_png(desk.display().screen(), path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotPng);

}  // namespace

BENCHMARK_MAIN();
