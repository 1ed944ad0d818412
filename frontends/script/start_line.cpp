/*
 * Session options become the text of a start line here, and such a text becomes options again.
 * Writing takes every option's text, drops or shortens the drive, and joins those that are given
 * in a fixed order. Reading takes the words in pairs, sorts out what the context does not allow,
 * and gathers the rest. Nothing reaches `options` before the last step, so a bad quote, an unknown
 * name or a missing value leaves them as they were.
 */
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

std::string start_words(const session::SessionOptions& o, const std::filesystem::path& recording,
                        bool drive_given) {
    session::OptionValues v = session::session_texts(o);
    if (!drive_given) {
        v[Word::drive].clear();
    } else if (!recording.empty() && !o.dos.drive_c.empty()) {
        std::error_code ec;
        // Both paths are resolved through links before they are compared, and weakly_canonical
        // accepts a tail that does not exist yet. For a recording /a/b/run and a drive
        // /a/b/drive-c the result is C=drive-c; a first part of ".." means outside, and the full
        // path stays.
        const auto folder = std::filesystem::weakly_canonical(
            std::filesystem::absolute(recording, ec).parent_path(), ec);
        const auto drive = std::filesystem::weakly_canonical(o.dos.drive_c, ec);
        const auto inside = drive.lexically_relative(folder);
        if (!ec && !inside.empty() && *inside.begin() != "..")
            v[Word::drive] = "C=" + inside.string();
    }
    std::string out;
    for (const Word w : {Word::date, Word::time, Word::planes, Word::drive, Word::lpt1, Word::lpt2,
                         Word::lpt3, Word::lpt_speed, Word::lpt_buffer, Word::lpt_idle})
        if (v.given(w)) out += (out.empty() ? "" : " ") + option(w, v[w]);
    return out;
}

namespace {

// Whether a start line's drive lies inside the script's folder: a relative path that does not
// climb out of it, resolved through links.
bool inside_folder(const std::string& drive_text, const std::filesystem::path& folder) {
    // Two characters, as in "C=", come before the path, so a shorter text names no folder.
    if (drive_text.size() < 3) return false;
    const std::filesystem::path drive(drive_text.substr(2));
    if (drive.is_absolute() || folder.empty()) return false;
    std::error_code ec;
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    // With the folder /s, "../x" resolves to /x, which seen from /s is "../x" and so outside;
    // "a/../b" stays inside. A link in the folder that points elsewhere counts as outside.
    const auto resolved = std::filesystem::weakly_canonical(folder / drive, ec);
    const auto inside = resolved.lexically_relative(base);
    return !ec && !inside.empty() && *inside.begin() != "..";
}

}  // namespace

std::string apply_start_words(const std::string& text, const session::GivenOptions& given,
                              session::SessionOptions& options, const StartContext& context,
                              std::vector<std::string>* ignored) {
    std::vector<std::string> words;
    if (!session::split_words(text, words)) return "start: a quote is not closed";
    session::OptionValues values;
    session::GivenOptions kept = given;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& name = words[i];
        const session::OptionWord* word = session::find_option_word(name);
        if (!name.starts_with("--") || word == nullptr || !(word->places & session::START_LINE))
            return "start: unknown option " + name;
        if (i + 1 == words.size()) return "start: " + name + " needs a value";
        std::string value = words[i + 1];
        // A relative drive is taken from the script's folder, not from the working directory. One
        // that stays inside skips the trust test below, unless the user gave a drive.
        if (word->word == Word::drive && value.size() > 2 && !context.folder.empty() &&
            std::filesystem::path(value.substr(2)).is_relative()) {
            const bool inside = inside_folder(value, context.folder);
            value = value.substr(0, 2) + (context.folder / value.substr(2)).string();
            if (inside && !given.has(Word::drive)) {
                values[word->word] = value;
                continue;
            }
        }
        if ((word->places & session::TRUSTED_ONLY) && !context.trusted) {
            // Said only where it changes something: "--lpt2 none" on a replay without LPT2
            // asks for nothing.
            const bool same = session::session_texts(options)[word->word] == value;
            if (ignored && !given.has(word->word) && !same)
                ignored->push_back("start: " + name + " " + quote_word(words[i + 1]) +
                                   " ignored: a script does not choose the printers or a drive "
                                   "outside its folder (give " +
                                   name + " on the command line, or --trust-script)");
            // Marked in the copy, so that `given` still tells what the user chose when a later
            // word is looked at.
            kept.with(word->word);
            continue;
        }
        values[word->word] = value;
    }
    const std::string error = session::apply_option_texts(values, kept, options);
    return error.empty() ? "" : "start: " + error;
}

}  // namespace script
