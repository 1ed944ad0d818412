/*
 * Looks words up in OPTION_WORDS and words their help; a pointer returned refers to the constant
 * table itself, so nobody frees it.
 */
#include "frontends/session/option_words.h"

namespace session {

const OptionWord* find_option_word(std::string_view name) {
    if (name.starts_with("--")) name.remove_prefix(2);
    for (const OptionWord& w : OPTION_WORDS)
        if (w.name == name) return &w;
    return nullptr;
}

std::string usage_of(const OptionWord& word) {
    std::string out = "--" + std::string(word.name);
    if (!word.value.empty()) out += " " + std::string(word.value);
    return out;
}

std::string help_of(const OptionWord& word) {
    std::string out(word.help);
    // Some rows without a fallback, such as scale, state their default in the help text instead.
    if (!word.fallback.empty()) out += " (default: " + std::string(word.fallback) + ")";
    return out;
}

}  // namespace session
