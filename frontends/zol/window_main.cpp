// zol-window: the ZOL desktop with the accessory in a window of the host, on real time. zol
// starts it in its own place with the same command line; it alone loads the window's
// libraries (SDL and what SDL brings).
#include <cstdio>

#include <iostream>

#include "frontends/print_service/desktop_lock.h"
#include "frontends/print_service/print_socket.h"
#include "frontends/script/recorder.h"
#include "frontends/script/runner.h"
#include "frontends/sdl/interactive.h"
#include "frontends/sdl/video.h"
#include "frontends/session/exit_codes.h"
#include "frontends/session/options.h"
#include "frontends/zol/command_line.h"
#include "machine/dos/dos_clock.h"

namespace {

int run_in_window(zol::CommandLine& line) {
    if (const auto missing = sdl::missing_display(); !missing.empty()) {
        std::fprintf(stderr, "zol: %s; run zol --headless --script FILE instead\n",
                     missing.c_str());
        return session::EXIT_FAILED;
    }
    // The window's display is tried first: a display out of reach is said before anything
    // else happens (no drive seeded, no print socket taken, nothing queued).
    std::string error;
    const auto video = sdl::Video::start(error);
    if (!video) {
        std::fprintf(stderr, "zol: cannot open a window %s\n", error.c_str());
        return 1;
    }
    // One desktop a user: a second one says so and ends before it queues or prints anything.
    std::string refusal;
    const auto desk_lock = print_service::DesktopLock::take(
        print_service::default_socket_path(line.instance), line.instance, refusal);
    if (!desk_lock) {
        std::fprintf(stderr, "zol: %s\n", refusal.c_str());
        return 1;
    }
    if (const auto failed = zol::seed_data_drive(line); !failed.empty()) {
        std::fputs(failed.c_str(), stderr);
        return 1;
    }
    line.session.virtual_time = false;
    script::LoadedScript played;
    if (!line.window.play.empty()) {
        if (const int code = script::load_script(line.window.play, std::cerr, played, line.shots))
            return code;
        played.trusted = line.given.has(session::Word::trust_script);
        if (const int code = script::apply_start(played, line.given, line.session, std::cerr))
            return code;
    }
    if (!line.window.record.empty()) {
        // The DOS clock starts on a whole second, which the recording's start line can say.
        if (!line.given.has(session::Word::date))
            line.session.dos.start_date = machine::dos::host_local_date();
        if (!line.given.has(session::Word::time)) {
            auto now = machine::dos::host_local_time();
            now.hundredths = 0;
            line.session.dos.start_time = now;
        }
    }
    for (const auto& device : session::describe_devices(line.session))
        std::printf("%s\n", device.c_str());
    session::Session session(line.session);
    sdl::InteractiveOptions options;
    options.presenter.scale = line.window.scale;
    options.presenter.fullscreen = line.window.fullscreen;
    options.quit_after_ms = line.window.quit_after_ms;
    options.window_shot = line.window.window_shot;
    options.quit_without_asking = line.window.yes;
    options.instance = line.instance;
    options.resume = line.window.resume;
    options.notifier = std::make_shared<host::notify::Notifier>();
    auto window = sdl::Interactive::open(session, options, error);
    if (!window) {
        std::fprintf(stderr, "zol: cannot open a window (%s); run zol --headless instead\n",
                     error.c_str());
        return 1;
    }
    if (!line.window.record.empty()) {
        if (auto recorder = script::Recorder::open(line.window.record, error)) {
            recorder->begin(script::start_words(line.session, line.window.record,
                                                line.given.has(session::Word::drive)));
            window->record(std::move(recorder));
        } else {
            std::fprintf(stderr, "zol: %s; the session goes on without recording\n", error.c_str());
        }
    }
    if (!line.window.play.empty()) window->play(std::move(played));
    return window->run();
}

}  // namespace

int main(int argc, char** argv) {
    zol::ParsedCommandLine parsed = zol::parse_command_line(argc, argv);
    if (!parsed.run) {
        std::fputs(parsed.message.c_str(), parsed.exit_code == 0 ? stdout : stderr);
        return parsed.exit_code;
    }
    if (parsed.line.headless) {
        std::fputs("zol-window opens a window; zol --headless plays scripts\n", stderr);
        return session::USAGE_ERROR;
    }
    return run_in_window(parsed.line);
}
