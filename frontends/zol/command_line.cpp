/*
 * Turns argv and an optional config file into the settings that zol runs with, or into a message
 * and an exit code. `parse_command_line` reads argv once to learn the config file and what the
 * user gave, then reads it again together with that file if there is one. The texts gathered in
 * the option values are then checked and parsed for the print request, the window or the session.
 * The option table drives the CLI11 set-up as well as the printed config, so both follow the same
 * words.
 */
#include "frontends/zol/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frontends/print_service/print_protocol.h"
#include "frontends/session/options.h"
#include "frontends/session/words.h"
#include "frontends/zol/config_file.h"
#include "host/cups/cups_service.h"

namespace zol {

namespace {

constexpr const char* VERSION = "zol " ZOL_VERSION;

}  // namespace

// No queues at all is an answer, not a failure: the exit code is 1 only when the listing itself
// reports an error.
std::string list_printers(int& exit_code) {
    const host::cups::Listing listing = host::cups::list_queues();
    exit_code = listing.error.empty() ? 0 : 1;
    if (!listing.error.empty()) return "zol: " + listing.error + "\n";
    if (listing.queues.empty()) return "no print queues on " + host::cups::server_name() + "\n";
    std::size_t width = 0;
    for (const auto& q : listing.queues) width = std::max(width, q.name.size());
    std::string out;
    for (const auto& q : listing.queues) {
        using Printer = host::cups::QueueState::Printer;
        // Pads each name to the longest plus two spaces, so the states line up: with a longest
        // name of 6, a name of 3 gets 6 + 2 - 3 = 5 spaces and its state starts at column 8,
        // counted from 0.
        std::string line = q.name + std::string(width + 2 - q.name.size(), ' ');
        line += q.state.printer == Printer::stopped      ? "stopped"
                : q.state.printer == Printer::processing ? "printing"
                                                         : "idle";
        if (!q.state.accepting) line += ", not accepting jobs";
        if (q.is_default) line += ", default";
        if (!q.state.message.empty()) line += " (" + q.state.message + ")";
        out += line + "\n";
    }
    return out;
}

// CLI11 keeps references to the entries of `values` and writes to them while parsing, so `values`
// must outlive every parse of `app`. `place` selects the words that belong to this app or
// subcommand. `with_config` is false when the caller registers --config itself through
// `set_config`, because CLI11 rejects the same name twice.
void add_option_words(CLI::App& app, session::OptionValues& values, uint16_t place,
                      bool with_config) {
    using session::Word;
    for (const session::OptionWord& w : session::OPTION_WORDS) {
        if (!(w.places & place) || (w.word == Word::config && !with_config)) continue;
        const std::string name = "--" + std::string(w.name);
        const std::string help = session::help_of(w);
        CLI::Option* option = nullptr;
        if (w.word == Word::help) {
            app.set_help_flag(name + ",-h", help);
        } else if (w.word == Word::version) {
            // Help and version leave `option` null: CLI11 handles them by throwing out of the
            // parse, and they store nothing in `values`.
            app.set_version_flag(name, VERSION, help);
        } else if (w.value.empty()) {
            option = app.add_flag(name, values[w.word], help);
        } else {
            option = app.add_option(name, values[w.word], help)->type_name(std::string(w.value));
        }
        // A word without the CONFIG_FILE place is refused when it turns up in the config file,
        // although the command line takes it.
        if (option) option->configurable((w.places & session::CONFIG_FILE) != 0);
    }
}

// Returns "" or a finished message with its "zol: " and line end, unlike the helpers whose bare
// text goes through `usage_error`. The data folder matters only when no drive was given and there
// is a window; a headless run never looks for it. The option texts are applied after the folder
// has been set.
std::string apply_session_options(const session::OptionValues& values, bool headless,
                                  session::SessionOptions& options) {
    if (!values.given(session::Word::drive) && !headless) {
        const auto data = session::user_data_folder();
        if (data.empty())
            return "zol: no data folder (neither XDG_DATA_HOME nor HOME is set); give --drive "
                   "C=DIR\n";
        session::point_at_data_folder(options, data);
    }
    const std::string error =
        session::apply_option_texts(session::with_fallbacks(values), {}, options);
    return error.empty() ? "" : "zol: " + error + "\n";
}

// Reads the drive folder out of `line.session`, so `apply_session_options` must have filled that
// in first. A drive the user named is left as it is, and so is a headless run's.
std::string seed_data_drive(const CommandLine& line) {
    if (line.headless || line.values.given(session::Word::drive)) return "";
    const std::string failed =
        session::seed_drive(session::sample_drive_folder(), line.session.dos.drive_c);
    return failed.empty() ? "" : "zol: " + failed + "\n";
}

// Starts from the session's own texts and adds the window's and the print request's values, so
// `line` must already be parsed. The lines come out in the order of the option table, limited to
// words that a config file may hold and that have a value.
std::string config_text(const CommandLine& line) {
    using session::Word;
    std::string out =
        "# The options zol runs with (zol --print-config). zol reads them from\n"
        "# $XDG_CONFIG_HOME/zol/zol.conf (else ~/.config/zol/zol.conf) or --config FILE.\n";
    session::OptionValues v = session::session_texts(line.session);
    const auto& w = line.window;
    // A scale of 0 stands for none set, so no line is written for it.
    if (w.scale != 0) v[Word::scale] = std::to_string(w.scale);
    v[Word::fullscreen] = w.fullscreen ? "true" : "false";
    v[Word::yes] = w.yes ? "true" : "false";
    // The request counts printers from 0 and the option from 1: a stored 0 is written as 1.
    v[Word::printer] = std::to_string(line.print_request.args.printer + 1);
    v[Word::timeout] = std::to_string(line.print_request.timeout_s);
    for (const session::OptionWord& word : session::OPTION_WORDS)
        if ((word.places & session::CONFIG_FILE) && v.given(word.word))
            out += config_line(word.word, v[word.word]);
    return out;
}

namespace {

// The window's words, parsed; an error text for the user, or "".
std::string window_options(const session::OptionValues& v, WindowOptions& w) {
    using session::Word;
    std::string error;
    // Both numbers are checked before either is parsed, because the parsing below dereferences its
    // result without a test.
    for (const Word word : {Word::scale, Word::quit_after}) {
        if (!v.given(word)) continue;
        if (std::string bad = session::check_word_value(word, v[word]); !bad.empty())
            return "--" + std::string(session::option_word(word).name) + ": " + bad;
    }
    if (v.given(Word::scale)) w.scale = static_cast<int>(*session::parse_integer(v[Word::scale]));
    if (v.given(Word::quit_after)) w.quit_after_ms = *session::parse_integer(v[Word::quit_after]);
    w.fullscreen = v.flag(Word::fullscreen);
    w.yes = v.flag(Word::yes);
    w.window_shot = v[Word::window_shot];
    w.record = v[Word::record];
    w.play = v[Word::play];
    // The option is negative and the field positive: without --no-resume, `resume` is true.
    w.resume = !v.flag(Word::no_resume);
    return "";
}

// zol print's words, parsed into its request; an error text, or "".
std::string print_request(const session::OptionValues& v, const std::string& file,
                          PrintRequest& request) {
    using session::Word;
    request.args.file = file;
    if (std::string bad = print_service::print_args_from(v, request.args); !bad.empty()) return bad;
    // The timeout is checked even when it was not given, since the fallback text takes the same
    // path as the user's.
    const std::string_view timeout = v.or_fallback(Word::timeout);
    if (std::string bad = session::check_word_value(Word::timeout, timeout); !bad.empty())
        return "--timeout: " + bad;
    request.timeout_s = static_cast<int>(*session::parse_integer(timeout));
    return "";
}

// The words of a command line as CLI11 reads them: zol's own and zol print's, the file
// among them. `config` is the file to read, if any, through CLI11's config support.
struct Reader {
    CLI::App app{"The ZOL desktop with its desk accessory: Calculator, Clock, Print Spooler.",
                 "zol"};
    CLI::App* print = nullptr;
    std::string file;

    // An empty `config` is the first pass, where --config is an ordinary word whose value is
    // stored in `values`. Otherwise CLI11 owns --config, with the chosen file as its default, and
    // fills from the file the options that argv left open. The options hold references to `file`
    // and `values`, so a Reader has to stay where it was built.
    Reader(session::OptionValues& values, const std::string& config) {
        app.footer(
            "DATA is $XDG_DATA_HOME/zol, or ~/.local/share/zol without XDG_DATA_HOME. CONFIG "
            "is $XDG_CONFIG_HOME/zol/zol.conf, or ~/.config/zol/zol.conf: name = value lines "
            "in the options' own words (lpt1 = \"cups:office\"); the command line wins over "
            "it. Exit status: 0 done, 1 failed, 2 a wrong command line or config file.");
        add_option_words(app, values, session::COMMAND_LINE, config.empty());
        print = app.add_subcommand("print", "Hand FILE to the running desktop's spooler");
        print->footer(
            "FILE is a DOS path on drive C: (C:\\DIR\\FILE.TXT) or a host file inside its "
            "folder.\nExit status: 0 queued or waiting for a free line, 1 refused or no "
            "answer, 2 a wrong command line.");
        add_option_words(*print, values, session::PRINT_COMMAND);
        print->add_option("FILE", file, "The file to print")->required()->type_name("");
        if (!config.empty()) {
            app.set_config("--config", config,
                           session::help_of(session::option_word(session::Word::config)));
            app.config_formatter(std::make_shared<ConfigReader>(config));
            app.allow_config_extras(CLI::config_extras_mode::error);  // nothing is ignored
        }
    }
};

// Every wrong command line ends so: the message and the usage error's exit code.
ParsedCommandLine usage_error(ParsedCommandLine parsed, std::string message) {
    parsed.exit_code = USAGE_ERROR;
    parsed.message = "zol: " + std::move(message) + "\n";
    return parsed;
}

// Reads argv into `values`; false with `parsed` holding the help or the error.
bool read(Reader& reader, int argc, const char* const* argv, ParsedCommandLine& parsed) {
    std::ostringstream out, err;
    try {
        reader.app.parse(argc, argv);
        return true;
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every usage error exits 2, whichever check found it.
        if (reader.app.exit(e, out, err) == 0) {
            parsed.message = out.str();
            return false;
        }
        const bool in_print = argc > 1 && std::string_view(argv[1]) == "print";
        // A config file's line says where it is; the command line's points to the help.
        const bool in_file = dynamic_cast<const CLI::ConfigError*>(&e) != nullptr;
        const std::string help =
            in_print ? " (zol print --help lists the options)" : " (zol --help lists the options)";
        parsed = usage_error(std::move(parsed), e.what() + (in_file ? "" : help));
        // Position 3 is just behind "zol", so "zol: text" becomes "zol print: text".
        if (in_print) parsed.message.insert(3, " print");
        return false;
    }
}

// The config file to read: --config's, else the user's unless --no-config; "" for none.
std::string config_file(const session::OptionValues& cli, std::string& error) {
    using session::Word;
    if (cli.given(Word::config) && cli.flag(Word::no_config))
        error = "--config and --no-config do not go together";
    std::error_code ec;
    if (cli.given(Word::config)) {
        if (!std::filesystem::is_regular_file(cli[Word::config], ec))
            error = "--config: " + cli[Word::config] + ": no such file";
        return cli[Word::config];
    }
    if (cli.flag(Word::no_config)) return "";
    const std::filesystem::path path = default_config_path();
    if (path.empty() || !std::filesystem::exists(path, ec)) return "";
    // Opening the file is the test for reading rights, and `errno` is used straight away, before
    // another call can change it.
    if (std::ifstream probe(path); !probe)
        error = path.string() + ": cannot be read: " + std::strerror(errno);
    return path.string();
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    using session::Word;
    ParsedCommandLine parsed;
    // The command line alone first: what it gave wins over the config file and a script's
    // start line, and it names the config file.
    session::OptionValues cli;
    auto reader = std::make_unique<Reader>(cli, "");
    if (!read(*reader, argc, argv, parsed)) return parsed;
    std::string error;
    const std::string config = config_file(cli, error);
    if (!error.empty()) return usage_error(std::move(parsed), error);
    session::OptionValues& values = parsed.line.values;
    // With no config file these values are final. With one, the second reader writes over the
    // copy, and the path given to --config stays in it because that reader does not bind the word
    // to `values`.
    values = cli;
    if (!config.empty()) {
        reader = std::make_unique<Reader>(values, config);
        if (!read(*reader, argc, argv, parsed)) return parsed;
    }
    CommandLine& line = parsed.line;
    // Taken from `cli`, not from `values`, so that words which came only from the config file do
    // not count as given on the command line.
    line.given = session::given_options(cli);
    line.instance = values[Word::instance];
    // Checked ahead of the print branch because both `zol print` and the desktop use the name.
    if (!line.instance.empty() && !print_service::valid_instance_name(line.instance)) {
        parsed =
            usage_error(std::move(parsed), "--instance: the name is 1 to 32 of A-Z a-z 0-9 - _");
        if (reader->print->parsed()) parsed.message.insert(3, " print");
        return parsed;
    }
    // The print branch returns before the window and script checks, none of which concern it.
    // `run` is set only here and at the very end; the other ways out leave a message instead.
    if (reader->print->parsed()) {
        line.print = true;
        if (std::string bad = print_request(values, reader->file, line.print_request);
            !bad.empty()) {
            parsed = usage_error(std::move(parsed), bad);
            parsed.message.insert(3, " print");  // "zol print: ..."
            return parsed;
        }
        parsed.run = true;
        return parsed;
    }
    line.headless = values.flag(Word::headless);
    line.list_printers = values.flag(Word::list_printers);
    line.script = values[Word::script];
    line.shots = values[Word::shots];
    if (line.list_printers) {
        parsed.message = list_printers(parsed.exit_code);
        return parsed;
    }
    auto& w = line.window;
    if (std::string failed = window_options(values, w); !failed.empty())
        return usage_error(std::move(parsed), failed);
    // Comes before the checks on which options go together, so a config can be printed without
    // passing them. The file is empty because only the printer and the timeout are wanted from the
    // request.
    if (values.flag(Word::print_config)) {
        if (std::string bad = print_request(values, "", line.print_request); !bad.empty())
            return usage_error(std::move(parsed), bad);
        if (auto failed = apply_session_options(values, line.headless, line.session);
            !failed.empty()) {
            parsed.exit_code = USAGE_ERROR;
            parsed.message = failed;
            return parsed;
        }
        // The drive it names is there, so that the text reads back as a config file.
        if (auto failed = seed_data_drive(line); !failed.empty()) {
            // Failing to seed the drive is a failure of the run, not a wrong command line, hence
            // the different exit code.
            parsed.exit_code = session::EXIT_FAILED;
            parsed.message = failed;
            return parsed;
        }
        parsed.message = config_text(line);
        return parsed;
    }
    if (line.headless && line.script.empty())
        return usage_error(std::move(parsed),
                           "--headless needs --script FILE (or - for standard input)");
    if (!line.headless && !line.script.empty())
        return usage_error(std::move(parsed), "--script runs only with --headless");
    if (!line.shots.empty() && line.script.empty() && w.play.empty())
        return usage_error(std::move(parsed),
                           "--shots is for a played script (--script or --play)");
    // With an error code passed in, `is_directory` does not throw: a path that cannot be examined
    // counts as no folder.
    if (std::error_code ec; !line.shots.empty() && !std::filesystem::is_directory(line.shots, ec))
        return usage_error(std::move(parsed), "--shots " + line.shots + " is not a folder");
    if (line.headless && !(w.record.empty() && w.play.empty()))
        return usage_error(std::move(parsed),
                           "--record and --play are for the window; headless, use --script");
    if (!w.record.empty() && !w.play.empty())
        return usage_error(std::move(parsed), "--record and --play do not go together");
    // The session's options come last, once the combinations have passed. The message is stored as
    // it is because it already begins with "zol: "; `usage_error` would add that a second time.
    if (auto failed = apply_session_options(values, line.headless, line.session); !failed.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = failed;
        return parsed;
    }
    parsed.run = true;
    return parsed;
}

}  // namespace zol
