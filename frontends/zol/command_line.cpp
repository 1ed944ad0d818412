#include "frontends/zol/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "frontends/session/options.h"
#include "frontends/session/words.h"
#include "host/cups/cups_service.h"

namespace zol {

namespace {

constexpr const char* VERSION = "zol " ZOL_VERSION;

}  // namespace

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

void add_option_words(CLI::App& app, session::OptionValues& values, uint16_t place) {
    using session::Word;
    for (const session::OptionWord& w : session::OPTION_WORDS) {
        if (!(w.places & place)) continue;
        const std::string name = "--" + std::string(w.name);
        const std::string help = session::help_of(w);
        if (w.word == Word::help) {
            app.set_help_flag(name + ",-h", help);
        } else if (w.word == Word::version) {
            app.set_version_flag(name, VERSION, help);
        } else if (w.value.empty()) {
            app.add_flag(name, values[w.word], help);
        } else {
            app.add_option(name, values[w.word], help)->type_name(std::string(w.value));
        }
    }
}

std::string apply_session_options(const session::OptionValues& values, bool headless,
                                  session::SessionOptions& options) {
    if (!values.given(session::Word::drive) && !headless) {
        const auto data = session::user_data_folder();
        if (data.empty())
            return "zol: no data folder (neither XDG_DATA_HOME nor HOME is set); give --drive "
                   "C=DIR\n";
        if (auto failed = session::use_data_folder(options, data); !failed.empty())
            return "zol: " + failed + "\n";
    }
    const std::string error =
        session::apply_option_texts(session::with_fallbacks(values), {}, options);
    return error.empty() ? "" : "zol: " + error + "\n";
}

namespace {

// The window's words, parsed; an error text for the user, or "".
std::string window_options(const session::OptionValues& v, WindowOptions& w) {
    using session::Word;
    std::string error;
    if (v.given(Word::scale)) {
        const auto n = session::number_in_range(v[Word::scale], 1, 16, "the scale", error);
        if (!n) return "--scale: " + error;
        w.scale = static_cast<int>(*n);
    }
    if (v.given(Word::quit_after)) {
        const auto n = session::number_in_range(v[Word::quit_after], 0, INT32_MAX,
                                                "the time in milliseconds", error);
        if (!n) return "--quit-after: " + error;
        w.quit_after_ms = *n;
    }
    w.fullscreen = v.flag(Word::fullscreen);
    w.yes = v.flag(Word::yes);
    w.window_shot = v[Word::window_shot];
    w.record = v[Word::record];
    w.play = v[Word::play];
    return "";
}

// Every wrong command line ends so: the message and the usage error's exit code.
ParsedCommandLine usage_error(ParsedCommandLine parsed, std::string message) {
    parsed.exit_code = USAGE_ERROR;
    parsed.message = "zol: " + std::move(message) + "\n";
    return parsed;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    using session::Word;
    ParsedCommandLine parsed;
    CLI::App app{
        "The ZOL desktop with its desk accessory: Calculator, Clock, Print Spooler.\n"
        "Also: zol print FILE [--printer N] [--copies N] [--raw] [--delete]",
        "zol"};
    app.footer("DATA is $XDG_DATA_HOME/zol, or ~/.local/share/zol without XDG_DATA_HOME.");
    session::OptionValues& values = parsed.line.values;
    add_option_words(app, values, session::COMMAND_LINE);
    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every usage error exits 2, whichever check found it.
        if (app.exit(e, out, err) == 0) {
            parsed.message = out.str();
            return parsed;
        }
        return usage_error(std::move(parsed),
                           std::string(e.what()) + " (zol --help lists the options)");
    }
    CommandLine& line = parsed.line;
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
    if (line.headless && line.script.empty())
        return usage_error(std::move(parsed),
                           "--headless needs --script FILE (or - for standard input)");
    if (!line.headless && !line.script.empty())
        return usage_error(std::move(parsed), "--script runs only with --headless");
    if (!line.shots.empty() && line.script.empty() && w.play.empty())
        return usage_error(std::move(parsed),
                           "--shots is for a played script (--script or --play)");
    if (std::error_code ec; !line.shots.empty() && !std::filesystem::is_directory(line.shots, ec))
        return usage_error(std::move(parsed), "--shots " + line.shots + " is not a folder");
    if (line.headless && !(w.record.empty() && w.play.empty()))
        return usage_error(std::move(parsed),
                           "--record and --play are for the window; headless, use --script");
    if (!w.record.empty() && !w.play.empty())
        return usage_error(std::move(parsed), "--record and --play do not go together");
    line.given = session::given_options(values);
    if (auto failed = apply_session_options(values, line.headless, line.session); !failed.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = failed;
        return parsed;
    }
    parsed.run = true;
    return parsed;
}

}  // namespace zol
