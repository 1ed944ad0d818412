#pragma once
// The small text rules every reader of options shares: a whole number in a range, words split
// at blanks, blanks trimmed, and the quoting that writes a value so that the splitter reads it back
// unchanged.
//
// One quoting rule holds for the command's words, a script's start and print lines and the
// config file: double quotes hold blanks and `#`; a backslash keeps the next character as it
// is when that is a backslash, a double quote, `#` or a blank, and is itself otherwise (so
// that `C:\TABS.TXT` needs no quotes). The writer quotes every value that needs it, doubling
// its `\` and `"`; what it writes reads back byte for byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// A whole decimal number, nothing before or after it; `signed_or_hex` also takes a leading
// minus or a 0x prefix. Nothing on overflow.
enum class NumberForm { decimal, signed_or_hex };
std::optional<int64_t> parse_integer(std::string_view text, NumberForm form = NumberForm::decimal);
// A decimal number from `low` to `high`; else the message "WHAT is LOW to HIGH".
std::optional<int64_t> number_in_range(std::string_view text, int64_t low, int64_t high,
                                       std::string_view what, std::string& error);

// Words split at blanks and tabs under the quoting rule; false when a quote is not closed.
bool split_words(std::string_view text, std::vector<std::string>& words);
// Where a comment starts (a `#` outside quotes and not escaped), or the text's size.
std::size_t comment_start(std::string_view text);
// The text without the blanks at either end.
std::string_view trim(std::string_view text, std::string_view blanks = " \t\r");
// The value as one word that split_words reads back unchanged: as it is when it holds only
// letters, digits and / : . _ = + , @ % ~ - (and backslashes before those), else in double
// quotes with its `\` and `"` escaped.
std::string quote_word(std::string_view value);
// The value in double quotes whatever it holds, for files where every text is quoted.
std::string quoted(std::string_view value);

}  // namespace session
