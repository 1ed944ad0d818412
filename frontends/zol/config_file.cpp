/*
 * Finds the config file, turns its lines into CLI11 items and writes such lines back. from_config
 * hands each line that is not blank or a comment to read_line, which checks it against the option
 * table and either fills an item or gives back a reason. The first reason ends the reading as a
 * thrown CLI::ConfigError with the file and line number, so no partial list comes back.
 */
#include "frontends/zol/config_file.h"

#include <cstdlib>
#include <map>

#include "frontends/session/options.h"
#include "frontends/session/words.h"

namespace zol {

namespace fs = std::filesystem;

fs::path default_config_path() {
    // A relative or empty XDG_CONFIG_HOME counts as unset, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "zol" / "zol.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "zol" / "zol.conf";
    return {};
}

namespace {

// The item of one line, or the reason it is wrong.
std::string read_line(std::string_view line, CLI::ConfigItem& item) {
    // The first = ends the name, so a value may hold more of them: drive = "C=/home/u/texts" gives
    // drive and the quoted rest.
    const std::size_t equals = line.find('=');
    if (line.starts_with('['))
        return "zol.conf has no sections: write name = value, as the command line's --name value";
    if (equals == std::string_view::npos) return "a line is name = value";
    const std::string name(session::trim(line.substr(0, equals)));
    const session::OptionWord* word = session::find_option_word(name);
    if (name.starts_with("--") || word == nullptr) return "no option is called \"" + name + "\"";
    if (!(word->places & session::CONFIG_FILE))
        return "--" + name + " is for the command line, not the config file";
    std::vector<std::string> words;
    const std::string_view rest = line.substr(equals + 1);
    if (!session::split_words(rest.substr(0, session::comment_start(rest)), words))
        return "a quote is not closed";
    if (words.size() != 1)
        return name + " takes one value" +
               (words.empty() ? std::string() : "; write values with blanks in double quotes");
    if (std::string bad = session::check_word_value(word->word, words[0]); !bad.empty())
        return name + " = " + words[0] + ": " + bad;
    // The words of zol print are its subcommand's.
    item.parents.clear();
    // A word the main command line takes too stays there; one that is only zol print's goes under
    // the subcommand.
    if ((word->places & session::PRINT_COMMAND) && !(word->places & session::COMMAND_LINE))
        item.parents.push_back("print");
    item.name = name;
    item.inputs = {words[0]};
    return "";
}

}  // namespace

std::vector<CLI::ConfigItem> ConfigReader::from_config(std::istream& input) const {
    std::vector<CLI::ConfigItem> items;
    std::map<std::string, int> first_line;
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        const std::string_view text = session::trim(line);
        if (text.empty() || text.starts_with('#')) continue;
        CLI::ConfigItem item;
        std::string bad = read_line(text, item);
        if (bad.empty()) {
            const auto [at, fresh] = first_line.emplace(item.name, number);
            if (!fresh)
                bad =
                    item.name + " is set twice (first on line " + std::to_string(at->second) + ")";
        }
        if (!bad.empty()) throw CLI::ConfigError(file_ + ":" + std::to_string(number) + ": " + bad);
        items.push_back(std::move(item));
    }
    // getline also ends the loop on a read error, which would otherwise pass for the end of the
    // file.
    if (input.bad()) throw CLI::ConfigError(file_ + ": cannot be read");
    return items;
}

std::string config_line(session::Word word, const std::string& value) {
    const session::OptionWord& w = session::option_word(word);
    // Flags and words with a range go bare; other text is quoted, since a blank or # in it would
    // split or cut the value on reading.
    const bool bare = w.value.empty() || w.low != 0 || w.high != 0;
    return std::string(w.name) + " = " + (bare ? value : session::quoted(value)) + "\n";
}

}  // namespace zol
