#include "frontends/script/start_line.h"

#include <cstdio>
#include <vector>

#include "frontends/session/options.h"
#include "frontends/session/words.h"

namespace script {

namespace {

using session::quote_word;
using session::Word;

std::string option(Word w, const std::string& value) {
    return "--" + std::string(session::option_word(w).name) + " " + quote_word(value);
}

}  // namespace

std::string start_words(const session::SessionOptions& o) {
    std::vector<std::string> words;
    char text[32];
    if (o.dos.start_date) {
        std::snprintf(text, sizeof text, "%d/%d/%d", o.dos.start_date->month, o.dos.start_date->day,
                      o.dos.start_date->year);
        words.push_back(option(Word::date, text));
    }
    if (o.dos.start_time) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", o.dos.start_time->hour,
                      o.dos.start_time->minute, o.dos.start_time->second);
        words.push_back(option(Word::time, text));
    }
    words.push_back(option(Word::planes, std::to_string(o.desktop.colour_planes)));
    if (!o.dos.drive_c.empty()) words.push_back(option(Word::drive, "C=" + o.dos.drive_c.string()));
    constexpr Word lpt[] = {Word::lpt1, Word::lpt2, Word::lpt3};
    for (std::size_t i = 0; i < 3; ++i)
        words.push_back(option(lpt[i], host::describe(o.printers.ports[i].sink)));
    // The printer settings hold for every port alike, as the options give them.
    const auto& first = o.printers.ports[0];
    if (first.chars_per_second)
        words.push_back(option(Word::lpt_speed, std::to_string(first.chars_per_second)));
    if (first.buffer_bytes)
        words.push_back(option(Word::lpt_buffer, std::to_string(first.buffer_bytes)));
    if (first.idle_us)
        words.push_back(option(Word::lpt_idle, std::to_string(first.idle_us / 1'000'000)));
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::string apply_start_words(const std::string& text, const session::GivenOptions& given,
                              session::SessionOptions& options) {
    std::vector<std::string> words;
    if (!session::split_words(text, words)) return "start: a quote is not closed";
    session::OptionValues values;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& name = words[i];
        const session::OptionWord* word = session::find_option_word(name);
        if (!name.starts_with("--") || word == nullptr || !(word->places & session::START_LINE))
            return "start: unknown option " + name;
        if (i + 1 == words.size()) return "start: " + name + " needs a value";
        values[word->word] = words[i + 1];
    }
    const std::string error = session::apply_option_texts(values, given, options);
    return error.empty() ? "" : "start: " + error;
}

}  // namespace script
