/*
 * Runs a script against a session and turns the result into an exit code. run_script_file loads
 * and checks the script, applies its start line to the options, and only then builds the session
 * and the driver. run_commands pulls one command at a time from a NextCommand, so a file and a
 * list in memory share the same loop, and run_command maps each command to a driver call. The
 * first failure, a quit or a signal ends the loop. After it the print jobs that were not delivered
 * are counted and reported, which can change the exit code of a script that passed.
 */
#include "frontends/script/runner.h"

#include "frontends/session/exit_codes.h"
#include "frontends/session/keep_at_quit.h"
#include "frontends/session/quit_signals.h"

#include <filesystem>

namespace script {

using Kind = Command::Kind;

// The meaning of c.n depends on the kind: coordinates, an object number, a date and so on. Values
// are narrowed here without a range check, so they must fit their target types already.
Outcome run_command(const Command& c, Driver& d, std::ostream& out) {
    const auto& n = c.n;
    const auto i16 = [](int64_t v) { return static_cast<int16_t>(v); };
    switch (c.kind) {
        case Kind::menu:
            return d.menu(c.text);
        case Kind::click_at:
            return d.click(i16(n[0]), i16(n[1]), c.shift, c.right, c.double_click);
        case Kind::click_object:
            return d.click_object(c.text, static_cast<int>(n[0]));
        case Kind::drag:
            return d.drag(i16(n[0]), i16(n[1]), i16(n[2]), i16(n[3]), c.shift);
        case Kind::press:
            return d.press(i16(n[0]), i16(n[1]), c.shift);
        case Kind::move:
            return d.move(i16(n[0]), i16(n[1]));
        case Kind::release:
            return d.release(i16(n[0]), i16(n[1]));
        case Kind::key:
            return d.key(c.text);
        case Kind::keycode:
            // A negative second number means that no shift state was given, and only then does
            // c.shift count. Zero is a state of its own: it goes to keycode_with_state.
            if (n[1] >= 0)
                return d.keycode_with_state(static_cast<uint16_t>(n[0]),
                                            static_cast<uint16_t>(n[1]));
            return d.keycode(static_cast<uint16_t>(n[0]), c.shift);
        case Kind::wait:
            return d.wait_ms(n[0]);
        case Kind::date:
            return d.date(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
        case Kind::time:
            return d.time(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
        case Kind::show: {
            std::string text;
            Outcome r = d.show(c.text, text);
            // Written before the outcome is looked at, so whatever text show produced appears even
            // when it fails.
            out << text;
            return r;
        }
        case Kind::screenshot:
            return d.screenshot(c.text);
        case Kind::close_accessories:
            return d.close_accessories();
        case Kind::expect_window:
            return d.expect_window(c.text, c.open);
        case Kind::expect_top:
            return d.expect_top(c.text);
        case Kind::expect_text:
            return d.expect_text(c.text, static_cast<int>(n[0]), c.expected);
        case Kind::expect_state:
            return d.expect_state(c.text, static_cast<int>(n[0]), static_cast<uint16_t>(n[1]));
        case Kind::expect_rect:
            return d.expect_rect(c.text, {i16(n[0]), i16(n[1]), i16(n[2]), i16(n[3])});
        case Kind::expect_seen:
            return d.expect_seen(c.expected);
        case Kind::expect_faults:
            return d.expect_faults(static_cast<std::size_t>(n[0]));
        case Kind::print:
            return d.print(c.text);
        // run_commands ends at a quit before it gets here; in a direct call both kinds do nothing
        // and succeed.
        case Kind::quit:
        case Kind::start:  // applied before the session started
            return {};
    }
    return {};
}

// next returns false both at the end of the script and at a line it cannot give, and the message
// in error tells the two apart. Whoever supplies next must leave that message empty at a normal
// end, or the run counts as failed.
RunResult run_commands(const NextCommand& next, Driver& driver, std::ostream& out,
                       std::ostream& err, const std::string& name) {
    Command c;
    ScriptError error;
    while (next(c, error)) {
        // Looked at after a command is fetched but before it runs, so the line named in the
        // message is the first one that was not carried out.
        if (const int signal = session::QuitSignals::received()) {
            err << "zol: " << name << ":" << c.line << ": stopped here by signal " << signal
                << "\n";
            return RunResult::stopped;
        }
        if (c.kind == Kind::quit) return RunResult::quit;
        const Outcome r = run_command(c, driver, out);
        // Flushed after each command, so that its output is out before an error about it is
        // written to the other stream.
        out.flush();
        if (!r.ok) {
            err << name << ":" << c.line << ": " << r.error << "\n";
            return RunResult::failed;
        }
    }
    if (session::QuitSignals::received()) return RunResult::stopped;  // during the last line
    if (error.message.empty()) return RunResult::passed;
    err << name << ":" << error.line << ": " << error.message << "\n";
    return RunResult::failed;
}

RunResult run_script(const Script& script, Driver& driver, std::ostream& out, std::ostream& err,
                     const std::string& name) {
    std::size_t at = 0;
    // Each call copies one command and moves on. It leaves the error untouched, so running out of
    // commands counts as passed.
    const auto next = [&](Command& c, ScriptError&) {
        if (at == script.commands.size()) return false;
        c = script.commands[at++];
        return true;
    };
    return run_commands(next, driver, out, err, name);
}

namespace {

// A null file means the script could not be opened at all, and error says why. Otherwise all the
// errors found are listed, not just the first, and the file is handed to loaded even when it has
// some; the return code alone says whether it may be run.
int checked(LoadedScript& loaded, std::unique_ptr<ScriptFile> file, const std::string& error,
            std::ostream& err) {
    if (!file) {
        err << "zol: " << error << "\n";
        return session::USAGE_ERROR;
    }
    for (const ScriptError& e : file->errors())
        err << loaded.name << ":" << e.line << ": " << e.message << "\n";
    const bool ok = file->ok();
    loaded.file = std::move(file);
    return ok ? session::EXIT_DONE : session::USAGE_ERROR;
}

}  // namespace

int load_script(const std::string& path, std::ostream& err, LoadedScript& loaded,
                const std::filesystem::path& shots) {
    loaded.name = path == "-" ? "stdin" : path;
    // Beside the script, as a recording writes them beside itself; standard input has no place.
    std::error_code ec;
    // A folder given by the caller comes first. Otherwise the path is made absolute before its
    // parent is taken: "a.txt" alone has an empty parent, while from /work it becomes /work/a.txt
    // and gives /work. Passing ec keeps a failure here from throwing.
    loaded.shots = !shots.empty() ? shots
                   : path == "-"  ? std::filesystem::path(".")
                                  : std::filesystem::absolute(path, ec).parent_path();
    std::string error;
    return checked(loaded, ScriptFile::open(path, error), error, err);
}

int load_script_text(const std::string& name, const std::string& text, std::ostream& err,
                     LoadedScript& loaded) {
    loaded.name = name;
    loaded.shots = ".";
    std::string error;
    return checked(loaded, ScriptFile::from_text(text, error), error, err);
}

// Needs a loaded file, and has to come before the session is built, since it changes the options
// the session is made from. A script without a start line leaves them as they are and gives 0.
int apply_start(const LoadedScript& loaded, const session::GivenOptions& given,
                session::SessionOptions& options, std::ostream& err) {
    const auto& start = loaded.file->start();
    if (!start) return 0;
    StartContext context;
    if (loaded.name != "stdin") context.folder = std::filesystem::path(loaded.name).parent_path();
    // A script named without a folder has an empty parent path, which stands for the current
    // folder, as it does for standard input.
    if (context.folder.empty()) context.folder = ".";
    context.trusted = given.has(session::Word::trust_script);
    std::vector<std::string> ignored;
    const std::string failed = apply_start_words(start->text, given, options, context, &ignored);
    // Words that were ignored are reported even if the start line then fails; by themselves they
    // do not stop the run.
    for (const std::string& line : ignored)
        err << loaded.name << ":" << start->line << ": " << line << "\n";
    if (failed.empty()) return 0;
    err << loaded.name << ":" << start->line << ": " << failed << "\n";
    return session::USAGE_ERROR;
}

int run_script_file(const std::string& path, session::SessionOptions options, std::ostream& out,
                    std::ostream& err, const session::GivenOptions& given,
                    const std::filesystem::path& shots) {
    std::error_code ec;
    if (!shots.empty() && !std::filesystem::is_directory(shots, ec)) {
        err << "zol: --shots " << shots.string() << " is not a folder\n";
        return session::USAGE_ERROR;
    }
    LoadedScript loaded;
    // Errors in the script or its start line end the run here, before a session exists.
    if (const int code = load_script(path, err, loaded, shots); code != 0) return code;
    loaded.trusted = given.has(session::Word::trust_script);
    if (const int code = apply_start(loaded, given, options, err); code != 0) return code;
    // Made before the session and therefore destroyed after it, so it is in place while the
    // session starts, runs and closes, and when received() is read for the exit code.
    const session::QuitSignals signals;  // a quit asked for ends the run as its end does
    session::Session session(options);
    session.desktop().set_call_logging(false);  // the log is for tests; a long run would grow it
    Driver driver(session, [&out](const std::string& line) { out << line << "\n"; });
    driver.set_shot_folder(loaded.shots);
    driver.trust_script(loaded.trusted);
    // What happens to the printers is said on standard error and in the transcript.
    const auto tell = [&](const std::string& line) {
        err << "zol: " << line << "\n";
        session.desktop().say(line);
    };
    // Set before the start, so that reports from the accessory's first run are passed on too.
    session.printers().on_report(tell);
    driver.start();
    const RunResult result =
        run_commands([&](Command& c, ScriptError& e) { return loaded.file->next(c, e); }, driver,
                     out, err, loaded.name);
    // What it asked to print and was not delivered: each loss is said, and the exit says it.
    std::vector<std::string> lost;
    // Counted before session.finish() below, so the number is the queue as the script left it.
    if (const int queued = session.queued_print_jobs(); queued > 0)
        lost.push_back(std::to_string(queued) +
                       (queued == 1 ? " print job was" : " print jobs were") +
                       " still in the spooler's queue at the end of the script, not printed "
                       "or printed only in part (a longer wait at the end prints them)");
    if (const std::size_t dropped = driver.prints_not_queued(); dropped > 0)
        lost.push_back(std::to_string(dropped) +
                       (dropped == 1 ? " print request was" : " print requests were") +
                       " answered but not queued, the spooler's lines all taken");
    // What finish returns is added to the same list, so each of its lines also counts as a loss
    // for the exit code.
    for (const auto& line : session.finish()) lost.push_back(line);
    for (const auto& line : lost) tell(line);
    // What it could not deliver is kept for the next desktop of its drive.
    for (const auto& line : session::keep_at_quit(session, session::jobs_to_keep(session, {}),
                                                  session::kept_queue_file(""), true))
        err << "zol: " << line << "\n";
    // tell refers to locals of this function and is destroyed before the session, so the printers
    // must let go of it before the return.
    session.printers().on_report(nullptr);
    // A signal comes first, in the shell's convention of 128 plus its number: an interrupt, signal
    // 2, gives 130. A failed command then outranks lost prints, which decide the code only for a
    // run that passed or quit.
    if (result == RunResult::stopped) return 128 + session::QuitSignals::received();
    if (result == RunResult::failed) return session::EXIT_FAILED;
    return lost.empty() ? session::EXIT_DONE : session::EXIT_NOT_DELIVERED;
}

}  // namespace script
