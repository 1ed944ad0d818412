/*
 * Lets tests drive the calculator with readable key strings and read back what it shows. press
 * splits a string into tokens, turns each into keypad object numbers, presses them and records the
 * display. The calculator's state is global, in the accessory's data block, so save_state and
 * restore_state copy that block whole.
 */
#include "tests/calculator/calc_fixture.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "accessory/calculator/calc_state.h"
#include "accessory/calculator/calculator.h"
#include "accessory/platform/segment.h"

namespace calc_test {

namespace {

session::SessionOptions options_with(int16_t colour_planes) {
    session::SessionOptions options;
    options.desktop.colour_planes = colour_planes;
    return options;
}

// Byte by byte: the block may hold the sanitizer's red zones between records.
__attribute__((no_sanitize("address"))) void copy_bytes(volatile uint8_t* to,
                                                        const volatile uint8_t* from,
                                                        std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace

std::vector<int16_t> keys_of(const std::string& token) {
    static const std::map<std::string, int16_t> named = {
        {"+", 15},
        {"-", 20},
        {"*", 5},
        {"/", 10},
        {"=", 27},
        {"%", 24},
        {"+/-", 4},
        {"C", 3},
        {"EC", 2},
        {"MC", 6},
        {"MR", 11},
        {"M+", 16},
        {"M-", 21},
        // Objects without a key of their own: the indicator and the bar.
        {"IND", 25},
        {"BAR", 26}};
    // Names are matched whole before any splitting, so "+/-" is one key and not three characters.
    if (auto it = named.find(token); it != named.end()) return {it->second};
    std::vector<int16_t> keys;
    for (char ch : token) {
        if (ch == '.') {
            // "12.5" becomes the keys for 1 and 2, then 23, then the key for 5.
            keys.push_back(23);
        } else {
            // A bad character fails the test but does not stop it; the loop goes on with the
            // remaining characters.
            EXPECT_TRUE(ch >= '0' && ch <= '9') << "not a key: " << token;
            keys.push_back(calc_key_from_char(ch));
        }
    }
    return keys;
}

std::vector<std::string> tokens_of(const std::string& keys) {
    std::istringstream in(keys);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

std::string display() {
    std::string text(display_text);
    // On an all-blank display find_first_not_of gives npos, and the erase leaves an empty string.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

char indicator() {
    // The character sits in the top byte of the spec: 0x6D000000 gives 'm'.
    return static_cast<char>(calc_form[CALC_INDICATOR].spec >> 24);
}

std::string entry() {
    std::string text;
    for (char ch : entry_text) {
        if (ch == ' ' || ch == 0) break;
        text += ch;
    }
    return text;
}

std::vector<uint8_t> save_state() {
    const auto block = acc_data_block();
    std::vector<uint8_t> saved(block.size());
    copy_bytes(saved.data(), block.data(), block.size());
    return saved;
}

void restore_state(const std::vector<uint8_t>& saved) {
    const auto block = acc_data_block();
    // The smaller size bounds the copy, so neither buffer is overrun if the lengths differ.
    copy_bytes(block.data(), saved.data(), std::min(block.size(), saved.size()));
}

CalcTest::CalcTest(int16_t colour_planes) : session_(options_with(colour_planes)) {}

void CalcTest::SetUp() {
    session_.desktop().set_call_logging(false);
    session_.start();
    // Comes after start, which has to load the accessory first; each case then begins from a
    // cleared calculator.
    calc_reset();
}

std::vector<std::string> CalcTest::press(const std::string& keys) {
    std::vector<std::string> shown;
    for (const auto& token : tokens_of(keys)) {
        for (int16_t key : keys_of(token)) calc_press(key);
        // One entry per token, not per key: "12.5 + 3" presses six keys and returns three
        // displays.
        shown.push_back(display());
    }
    return shown;
}

}  // namespace calc_test
