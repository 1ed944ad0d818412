#pragma once
// Tools of the test's own for the accessory's shell: each entry point records its call in a
// trace and answers from settings the test controls, so the event loop and the dispatcher can
// be checked call by call without the real Calculator, Clock and Print Spooler.
#include <cstdint>
#include <string>
#include <vector>

namespace fake_tools {

struct Settings {
    uint32_t timer_interval_ms = 60000;  // what clock_timer_interval answers
    int16_t print_step_result = 1;       // what spool_print_step answers
    int16_t keys[256] = {};              // what calc_key answers, by character
};

Settings& settings();
std::vector<std::string>& trace();
// Forgets the trace and the settings, and gives the fake forms fresh resource values.
void reset();
// Calls in the trace that start with `prefix`.
int count(const std::string& prefix);

}  // namespace fake_tools
