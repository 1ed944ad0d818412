#include "frontends/session/calculator_clipboard.h"

namespace session {

namespace {

constexpr char SIGN_CHANGE = '\\';  // the Calculator's key for +/-

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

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
    const std::string_view shown = trimmed(display);
    if (!is_number(shown)) return std::nullopt;
    return std::string(shown);
}

std::optional<std::vector<desktop::PcKey>> calculator_paste(std::string_view text) {
    std::string_view number = trimmed(text);
    if (!is_number(number)) return std::nullopt;
    const bool negative = number.front() == '-';
    if (negative) number.remove_prefix(1);
    std::vector<desktop::PcKey> keys;
    for (const char c : number) keys.push_back(*desktop::pc_key_for(c));
    if (negative) keys.push_back(*desktop::pc_key_for(SIGN_CHANGE));
    return keys;
}

}  // namespace session
