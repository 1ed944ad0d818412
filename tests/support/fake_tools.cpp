#include "tests/support/fake_tools.h"

#include <array>

#include "accessory/calculator/calculator.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/object_tree.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spooler.h"

// The tools' state that the shell reads or writes; no printer is ever owed a form feed here.
int16_t spool_count = 0;
int16_t spool_ff_pending[3] = {};

// The tools' forms and windows as the shell opens them, in the data segment as the real ones.
ACC_DATA constinit FarAddr calc_tree = {};
ACC_DATA constinit FarAddr clock_tree = {};
ACC_DATA constinit FarAddr spool_tree = {};
ACC_DATA constinit int16_t calc_window = 0;
ACC_DATA constinit int16_t clock_window = 0;
ACC_DATA constinit int16_t spool_window = 0;
ACC_DATA constinit char calc_title[] = " Calculator ";
ACC_DATA constinit char clock_title[] = " Clock ";
ACC_DATA constinit char spool_title[] = " Print Spooler ";
ACC_DATA constinit char calc_menu_text[] = "  Calculator";
ACC_DATA constinit char clock_menu_text[] = "  Clock";
ACC_DATA constinit char spool_menu_text[] = "  Print Spooler";
ACC_DATA constinit int16_t calc_menu_id = 0;
ACC_DATA constinit int16_t clock_menu_id = 0;
ACC_DATA constinit int16_t spool_menu_id = 0;

// Forms of known root sizes with as many 16x16 children as the real ones, in the data segment
// so the desktop can read them.
namespace {
constexpr int FAKE_OBJECTS = 28;
using FakeForm = std::array<FormObject, FAKE_OBJECTS>;
// Has to be constexpr, since the constinit forms below must be built before any code runs.
constexpr FakeForm fake_form(int16_t width, int16_t height) {
    FakeForm form{};
    // The links are array indexes, -1 for none: the root has no sibling, and its children run from
    // 1 to 27.
    form[0] = {-1, 1, FAKE_OBJECTS - 1, OBJ_BOX, 0, 0, 0, 0, 0, width, height};
    for (int16_t i = 1; i < FAKE_OBJECTS; ++i) {
        // Siblings chain upwards and the last one points back to its parent: 1 to 2, 26 to 27,
        // then 27 to 0.
        const int16_t next = i + 1 < FAKE_OBJECTS ? static_cast<int16_t>(i + 1) : 0;
        form[i] = {next, -1, -1, OBJ_BOX, 0, 0, 0, 0, 0, 16, 16};
    }
    // Marks the end of the array for code that scans objects by index. It comes after the loop,
    // which writes each child whole.
    form[FAKE_OBJECTS - 1].flags = OF_LAST;
    return form;
}
}  // namespace

ACC_DATA constinit FakeForm fake_calc_form = fake_form(160, 200);
ACC_DATA constinit FakeForm fake_clock_form = fake_form(200, 40);
ACC_DATA constinit FakeForm fake_spool_form = fake_form(240, 120);

namespace fake_tools {

namespace {
Settings the_settings;
std::vector<std::string> the_trace;
void note(std::string call) {
    the_trace.push_back(std::move(call));
}
}  // namespace

Settings& settings() {
    return the_settings;
}
std::vector<std::string>& trace() {
    return the_trace;
}

void reset() {
    the_settings = {};
    the_trace.clear();
    // Left non-zero, this would have spool_work() report work in the next test.
    spool_count = 0;
}

int count(const std::string& prefix) {
    int n = 0;
    // rfind from position 0 can match only at the start, and the result adds 1 or 0. The prefix
    // "calc_press 1" also counts "calc_press 12".
    for (const auto& call : the_trace) n += call.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace fake_tools

using fake_tools::note;

FarAddr calc_init_form() {
    note("calc_init_form");
    return far_of(fake_calc_form.data());
}
void calc_reset() {
    note("calc_reset");
}
void calc_press(int16_t object) {
    note("calc_press " + std::to_string(object));
}
int16_t calc_key(int16_t c) {
    note("calc_key " + std::to_string(c));
    return fake_tools::settings().keys[c & 0xff];
}
void calc_memory_clear_indicator() {
    note("calc_memory_clear_indicator");
}

FarAddr clock_init_form() {
    note("clock_init_form");
    return far_of(fake_clock_form.data());
}
uint32_t clock_timer_interval(int16_t) {
    return fake_tools::settings().timer_interval_ms;
}
void clock_tick(int16_t) {
    note("clock_tick");
}
void clock_input(int16_t code) {
    note("clock_input " + std::to_string(code));
}
void clock_show_fields() {
    note("clock_show_fields");
}
void clock_mode_reset() {
    note("clock_mode_reset");
}
void clock_watch_outside(int16_t object) {
    note("clock_watch_outside " + std::to_string(object));
}

FarAddr spool_init_form() {
    note("spool_init_form");
    return far_of(fake_spool_form.data());
}
int16_t spool_print_step() {
    note("spool_print_step");
    return fake_tools::settings().print_step_result;
}
void spool_next_file() {
    note("spool_next_file");
}
void spool_pay_owed() {
    note("spool_pay_owed");
}
void spool_list_click(int16_t x, int16_t y, int16_t button, int16_t shift) {
    note("spool_list_click " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(button) + " " + std::to_string(shift));
}
void spool_button(int16_t object) {
    note("spool_button " + std::to_string(object));
}
void spool_request(int16_t length, FarAddr, int16_t copies, int16_t delete_after, int16_t options) {
    note("spool_request " + std::to_string(length) + " " + std::to_string(copies) + " " +
         std::to_string(delete_after) + " " + std::to_string(options));
}
void spool_reply(int16_t sender) {
    note("spool_reply " + std::to_string(sender));
}
void spool_exports(SpoolExport (&exports)[SPOOL_EXPORTS]) {
    exports[0] = {"spool_count", far_of(&spool_count).offset, sizeof spool_count};
}
