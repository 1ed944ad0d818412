#pragma once
// A session that prints files of drive C: into LPT1's file sink through the accessory's whole
// loop, a print request at a time: the road the print benchmarks time. Its options are the
// command's defaults (a port's idle time of 5 s among them), as a user runs zol.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accessory/spooler/spooler.h"
#include "bench/print_session/files.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/options.h"
#include "frontends/session/session.h"

namespace bench_print {

// The options a session gets from the command with nothing given (no config file either):
// what a user runs, the benchmarks' starting point.
inline session::SessionOptions user_defaults() {
    session::SessionOptions o;
    if (!session::apply_option_texts(session::with_fallbacks({}), {}, o).empty()) std::abort();
    return o;
}

class PrintSession {
  public:
    PrintSession(const std::filesystem::path& drive, const std::filesystem::path& sink)
        : session_(options(drive, sink)), requester_(started(session_).desktop(), "bench") {}

    // Returns when the spooler is done with the file and the sink holds all it printed.
    void print(const std::string& dos_path, bool raw) {
        if (!requester_.send({dos_path, 0, 1, raw}).empty()) std::abort();
        while (requester_.waiting() > 0 || spool_count > 0) {
            session_.scheduler().run_for_ms(1000);
            requester_.take_replies();
        }
        session_.printers().flush();
    }
    session::Session& session() { return session_; }

  private:
    static session::SessionOptions options(const std::filesystem::path& drive,
                                           const std::filesystem::path& sink) {
        session::SessionOptions o = user_defaults();
        o.dos.drive_c = drive;
        o.printers.ports[0].sink = {host::SinkSpec::Kind::file, sink.string()};
        return o;
    }
    static session::Session& started(session::Session& s) {
        s.desktop().set_call_logging(false);  // as a long run would
        s.start();
        return s;
    }

    session::Session session_;
    print_service::PrintRequester requester_;
};

}  // namespace bench_print
