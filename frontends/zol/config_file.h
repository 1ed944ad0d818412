#pragma once
// zol.conf: the options a user wants every time, one `name = value` a line in the command
// line's own words, read through CLI11's config support by every way zol runs (the window,
// --headless, --play, zol print). The command line wins over the file, a script's start line
// over the file for what it may set.
//
//   # zol.conf
//   drive = "C=/home/u/texts"
//   lpt1 = "cups:office"       # a comment
//   fullscreen = true
//
// A value is one word under the options' quoting rule (double quotes for blanks and `#`). A
// line that is not right (a name that is no option or none for the file, a value that would
// be refused on the command line, a name given twice) stops the start with the file, the
// line and the reason, as a usage error; nothing is ignored.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

#include "frontends/session/option_words.h"

namespace zol {

// $XDG_CONFIG_HOME/zol/zol.conf, else $HOME/.config/zol/zol.conf; empty when neither is set.
std::filesystem::path default_config_path();

// The reader CLI11 is given: checks each line against the option table as it reads it.
class ConfigReader : public CLI::Config {
  public:
    explicit ConfigReader(std::string file) : file_(std::move(file)) {}
    std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;
    // The file is written by config_text, not by CLI11.
    std::string to_config(const CLI::App*, bool, bool, std::string) const override { return ""; }

  private:
    std::string file_;
};

// A line of a config file: the word's name, " = " and its value, quoted where it needs.
std::string config_line(session::Word word, const std::string& value);

}  // namespace zol
