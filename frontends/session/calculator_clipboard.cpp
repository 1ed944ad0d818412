#include "frontends/session/calculator_clipboard.h"

#include "frontends/session/words.h"

namespace session {

namespace {

constexpr char SIGN_CHANGE = '\\';  // the Calculator's key for +/-

constexpr std::string_view BLANKS = " \t\r\n";  // a pasted line may end in any of them

// A minus or none, then digits with at most one point among or after them, one digit at least.
bool is_number(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

std::optional<std::string> calculator_copy(std::string_view display) {
    const std::string_view shown = trim(display, BLANKS);
    if (!is_number(shown)) return std::nullopt;
    return std::string(shown);
}

std::optional<std::vector<desktop::PcKey>> calculator_paste(std::string_view text) {
    std::string_view number = trim(text, BLANKS);
    if (!is_number(number)) return std::nullopt;
    const bool negative = number.front() == '-';
    if (negative) number.remove_prefix(1);
    std::vector<desktop::PcKey> keys;
    for (const char c : number) keys.push_back(*desktop::pc_key_for(c));
    if (negative) keys.push_back(*desktop::pc_key_for(SIGN_CHANGE));
    return keys;
}

}  // namespace session
