#pragma once
// The Calculator and the host's clipboard, one rule for every front-end. Copying takes the
// number the display shows, as it shows it (a point, no grouping, its blanks trimmed), and
// nothing while it shows no number ("error"). Pasting types a number as the keys a user would
// press: its digits and point, and a leading minus as the sign change after the digits. Blanks
// and line ends around the number are let go; any other text (a plus, grouping, an exponent,
// a second point, no digit at all) types nothing, and the front-end rings the bell once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/input/pc_keyboard.h"

namespace session {

// The text to copy from the display's text, or none.
std::optional<std::string> calculator_copy(std::string_view display);
// The keys that type `text` into the Calculator, or none when it is not a number.
std::optional<std::vector<desktop::PcKey>> calculator_paste(std::string_view text);

}  // namespace session
