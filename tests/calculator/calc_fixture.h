#pragma once
// A freshly loaded accessory with the real Calculator, its start-up run; each case then resets
// the calculator and presses keys straight from the test. Keys are written as the keypad shows
// them, separated by blanks; a number stands for its digit and point keys ("12.5", "+/-",
// "EC", "M+").
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/session/session.h"

namespace calc_test {

// The keypad objects a token stands for: one for a key, one per character for a number.
std::vector<int16_t> keys_of(const std::string& token);
std::vector<std::string> tokens_of(const std::string& keys);

// display_text as the display shows it: without the blanks it is right-aligned with.
std::string display();
// The character the memory indicator shows: ' ' or 'm'.
char indicator();
// entry_text up to its first blank or terminator.
std::string entry();

// The accessory's whole data segment, to try keys and put everything back.
std::vector<uint8_t> save_state();
void restore_state(const std::vector<uint8_t>& saved);

class CalcTest : public ::testing::Test {
  protected:
    explicit CalcTest(int16_t colour_planes = 4);
    void SetUp() override;
    // Presses the keys of each token; the display after each token.
    std::vector<std::string> press(const std::string& keys);

    session::Session session_;
};

}  // namespace calc_test
