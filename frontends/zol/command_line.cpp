#include "frontends/zol/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>

#include "frontends/session/options.h"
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

void add_session_options(CLI::App& app, session::OptionTexts& t) {
    app.add_option("--drive", t.drive,
                   "Drive C: as a host folder, C=DIR (window default: DATA/drive-c, seeded "
                   "with sample text files; headless: an empty drive)");
    app.add_option("--lpt1", t.lpt[0],
                   "LPT1: file:PATH (appends), file:FOLDER/ (a file per job), pipe:COMMAND (run "
                   "once per job), cups:QUEUE or cups: (the default printer; ?raw sends every "
                   "job raw), or none (window default: file:DATA/lpt1.txt; headless: off line)");
    app.add_option("--lpt2", t.lpt[1], "LPT2, as --lpt1");
    app.add_option("--lpt3", t.lpt[2], "LPT3, as --lpt1");
    app.add_option("--lpt-speed", t.speed, "Simulated printer speed in characters per second");
    app.add_option("--lpt-buffer", t.buffer,
                   "The simulated printer's input buffer in bytes (default 2048; 0: none)");
    app.add_option("--lpt-idle", t.idle,
                   "Seconds a port is idle before its output is handed on as one job "
                   "(default 5; 0: one job for the whole session)");
    app.add_option("--planes", t.planes, "Colour planes of the screen")
        ->type_name("INT")
        ->check(CLI::IsMember({"1", "2", "4"}));
    app.add_option("--date", t.date, "DOS start date, M/D/YYYY");
    app.add_option("--time", t.time, "DOS start time, HH:MM[:SS]");
}

std::string apply_session_options(const session::OptionTexts& t, bool headless,
                                  session::SessionOptions& options) {
    for (auto& port : options.printers.ports) {
        port.idle_us = 5'000'000;
        port.buffer_bytes = 2048;
    }
    if (t.drive.empty() && !headless) {
        const auto data = session::user_data_folder();
        if (data.empty())
            return "zol: no data folder (neither XDG_DATA_HOME nor HOME is set); give --drive "
                   "C=DIR\n";
        if (auto failed = session::use_data_folder(options, data); !failed.empty())
            return "zol: " + failed + "\n";
    }
    const std::string error = session::apply_option_texts(t, {}, options);
    return error.empty() ? "" : "zol: " + error + "\n";
}

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CLI::App app{
        "The ZOL desktop with its desk accessory: Calculator, Clock, Print Spooler.\n"
        "Also: zol print FILE [--printer N] [--copies N] [--raw] [--delete]",
        "zol"};
    app.set_version_flag("--version", VERSION);
    app.footer("DATA is $XDG_DATA_HOME/zol, or ~/.local/share/zol without XDG_DATA_HOME.");
    app.add_flag("--headless", parsed.line.headless,
                 "Run without a window, on virtual time, playing a script (exit 1: a command "
                 "or expectation failed, 2: a mistake in the script, 3: what it printed was "
                 "not all delivered)");
    app.add_option("--script", parsed.line.script,
                   "The script to play with --headless (- reads standard input)");
    app.add_option("--shots", parsed.line.shots,
                   "The folder a played script's screenshots go into (default: beside the "
                   "script; standard input: the current folder); a screenshot is a plain "
                   "NAME.png and never replaces a file the run did not write")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--list-printers", parsed.line.list_printers,
                 "List the print queues of the host's print service (CUPS) and exit");
    auto& w = parsed.line.window;
    app.add_option("--scale", w.scale, "Whole scale factor of the window (default: fits)")
        ->check(CLI::Range(1, 16));
    app.add_flag("--fullscreen", w.fullscreen, "Start full screen (F11 toggles)");
    app.add_option("--quit-after", w.quit_after_ms, "Close the window after this many ms");
    app.add_option("--window-shot", w.window_shot, "At the end, write what the window shows");
    app.add_flag("--yes", w.yes, "Close the window without asking, even with print jobs queued");
    app.add_option("--record", w.record,
                   "Write the window session as a script for --headless or --play (F12 adds a "
                   "screenshot)");
    app.add_option("--play", w.play, "Play a script in the window in real time (Escape stops it)");
    session::OptionTexts texts;
    add_session_options(app, texts);
    std::ostringstream out, err;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; every usage error exits 2, whichever check found it.
        parsed.exit_code = app.exit(e, out, err) == 0 ? 0 : USAGE_ERROR;
        parsed.message = out.str() + err.str();
        return parsed;
    }
    if (parsed.line.list_printers) {
        parsed.message = list_printers(parsed.exit_code);
        return parsed;
    }
    if (parsed.line.headless && parsed.line.script.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = "zol: --headless needs --script FILE (or - for standard input)\n";
        return parsed;
    }
    if (!parsed.line.shots.empty() && parsed.line.script.empty() && w.play.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = "zol: --shots is for a played script (--script or --play)\n";
        return parsed;
    }
    if (!parsed.line.headless && !parsed.line.script.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = "zol: --script runs only with --headless\n";
        return parsed;
    }
    if (parsed.line.headless && !(w.record.empty() && w.play.empty())) {
        parsed.exit_code = 2;
        parsed.message = "zol: --record and --play are for the window; headless, use --script\n";
        return parsed;
    }
    if (!w.record.empty() && !w.play.empty()) {
        parsed.exit_code = 2;
        parsed.message = "zol: --record and --play do not go together\n";
        return parsed;
    }
    parsed.line.given = session::given_options(texts);
    if (auto failed = apply_session_options(texts, parsed.line.headless, parsed.line.session);
        !failed.empty()) {
        parsed.exit_code = USAGE_ERROR;
        parsed.message = failed;
        return parsed;
    }
    parsed.run = true;
    return parsed;
}

}  // namespace zol
