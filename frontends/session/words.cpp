/*
 * Reads and writes the text of options. One character walk holds the quoting rule, and both the
 * word splitter and the comment finder hang a callback on it, so they agree on which blanks and #
 * marks are literal. The quoting functions write the inverse of that walk. Number parsing stands
 * apart, with the range check built on it.
 */
#include "frontends/session/words.h"

#include <charconv>

namespace session {

namespace {

// The characters a backslash escapes; before any other it is a plain backslash.
bool escapable(char c) {
    return c == '\\' || c == '"' || c == '#' || c == ' ' || c == '\t';
}

// Walks `text` under the quoting rule, calling `on(index, c, seen)` for each character kept
// in a word, each quote mark (a word even when empty: ""), each blank between words and the
// comment mark (then it stops). Answers whether the quotes were closed.
enum class Seen { kept, quote, blank, comment };
template <typename On>
bool scan(std::string_view text, On on) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Tested before the quote mark, so \" never toggles the quotes, inside them or out. A
        // backslash that ends the text or precedes an ordinary character falls through and is
        // kept.
        if (c == '\\' && i + 1 < text.size() && escapable(text[i + 1])) {
            ++i;
            on(i, text[i], Seen::kept);
        } else if (c == '"') {
            quoted = !quoted;
            on(i, c, Seen::quote);
        } else if (!quoted && (c == ' ' || c == '\t')) {
            on(i, c, Seen::blank);
        } else if (!quoted && c == '#') {
            on(i, c, Seen::comment);
            return true;
        } else {
            on(i, c, Seen::kept);
        }
    }
    return !quoted;
}

}  // namespace

std::optional<int64_t> parse_integer(std::string_view text, NumberForm form) {
    bool negative = false;
    int base = 10;
    if (form == NumberForm::signed_or_hex) {
        if (text.starts_with('-')) negative = true, text.remove_prefix(1);
        if (text.starts_with("0x") || text.starts_with("0X")) base = 16, text.remove_prefix(2);
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    // Stopping short of the end is a failure too: 12a parses as 12 and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // A negative magnitude may be one larger, so -9223372036854775808 passes but not
    // 9223372036854775808. The negation is done unsigned, where it cannot overflow.
    if (v > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

std::optional<int64_t> number_in_range(std::string_view text, int64_t low, int64_t high,
                                       std::string_view what, std::string& error) {
    const auto v = parse_integer(text);
    if (v && *v >= low && *v <= high) return v;
    error = std::string(what) + " is " + std::to_string(low) + " to " + std::to_string(high);
    if (!text.empty()) error += ", not \"" + std::string(text.substr(0, 40)) + "\"";
    return std::nullopt;
}

bool split_words(std::string_view text, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool in_word = false;
    const bool closed = scan(text, [&](std::size_t, char c, Seen seen) {
        if (seen == Seen::kept || seen == Seen::quote) {
            if (seen == Seen::kept) word += c;
            // A quote mark alone opens a word, so "" gives an empty one and a"b c"d gives the
            // single word ab cd.
            in_word = true;
        } else if (in_word) {
            words.push_back(std::move(word));
            word.clear();
            in_word = false;
        }
    });
    // The words completed before the open quote stay in the list; the unfinished one is dropped.
    if (!closed) return false;
    if (in_word) words.push_back(std::move(word));
    return true;
}

std::size_t comment_start(std::string_view text) {
    std::size_t at = text.size();
    // The result is ignored: inside an unclosed quote no # counts, and the text's size stands.
    scan(text, [&](std::size_t i, char, Seen seen) {
        if (seen == Seen::comment) at = i;
    });
    return at;
}

std::string_view trim(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string quote_word(std::string_view value) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/:._=+,@%~-").find(c) != std::string_view::npos;
    };
    // An empty value needs quotes, or it would vanish between blanks. So does a final backslash,
    // which would escape the blank after it.
    bool bare = !value.empty();
    for (std::size_t i = 0; i < value.size() && bare; ++i)
        bare = plain(value[i]) || (value[i] == '\\' && i + 1 < value.size() && plain(value[i + 1]));
    return bare ? std::string(value) : quoted(value);
}

std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        // Blanks and # are literal inside quotes and need no backslash.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace session
