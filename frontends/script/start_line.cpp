#include "frontends/script/start_line.h"

#include <cstdio>
#include <vector>

#include "frontends/session/options.h"

namespace script {

namespace {

std::string quoted(const std::string& value) {
    if (value.find_first_of(" \t\"") == std::string::npos && !value.empty()) return value;
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Words split at blanks; double quotes hold blanks, a backslash the next character.
bool split(const std::string& text, std::vector<std::string>& words) {
    std::string word;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
            in_word = true;
        } else if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return !quoted;
}

}  // namespace

std::string start_words(const session::SessionOptions& o) {
    std::string out;
    char text[32];
    if (o.dos.start_date) {
        std::snprintf(text, sizeof text, "%d/%d/%d", o.dos.start_date->month, o.dos.start_date->day,
                      o.dos.start_date->year);
        out += std::string("--date ") + text + " ";
    }
    if (o.dos.start_time) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", o.dos.start_time->hour,
                      o.dos.start_time->minute, o.dos.start_time->second);
        out += std::string("--time ") + text + " ";
    }
    out += "--planes " + std::to_string(o.desktop.colour_planes);
    if (!o.dos.drive_c.empty()) out += " --drive " + quoted("C=" + o.dos.drive_c.string());
    for (int i = 0; i < 3; ++i) {
        const auto& port = o.printers.ports[static_cast<std::size_t>(i)];
        out += " --lpt" + std::to_string(i + 1) + " " + quoted(host::describe(port.sink));
    }
    // The printer settings hold for every port alike, as the options give them.
    const auto& first = o.printers.ports[0];
    if (first.chars_per_second) out += " --lpt-speed " + std::to_string(first.chars_per_second);
    if (first.buffer_bytes) out += " --lpt-buffer " + std::to_string(first.buffer_bytes);
    if (first.idle_us) out += " --lpt-idle " + std::to_string(first.idle_us / 1'000'000);
    return out;
}

std::string apply_start_words(const std::string& text, const session::GivenOptions& given,
                              session::SessionOptions& options) {
    std::vector<std::string> words;
    if (!split(text, words)) return "start: a quote is not closed";
    session::OptionTexts texts;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& option = words[i];
        if (i + 1 == words.size()) return "start: " + option + " needs a value";
        std::string* value = texts.text_of(option);
        if (value == nullptr) return "start: unknown option " + option;
        *value = words[i + 1];
    }
    const std::string error = session::apply_option_texts(texts, given, options);
    return error.empty() ? "" : "start: " + error;
}

}  // namespace script
