#pragma once
// A print service of the tests' own: cupsd in the foreground with a configuration in a fresh
// temporary folder (its own socket, nothing shared with a system print service), and one raw
// queue `cap` whose backend copies each job's bytes into OUT/job-ID.prn, so that what the
// service received can be compared byte for byte. CUPS_SERVER points at its socket while it
// lives. Starting waits for the service to answer, in short bounded waits.
#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_folder.h"

namespace cups_test {

class PrivateCupsd {
  public:
    PrivateCupsd();  // the folder and configuration only; CUPS_SERVER is set already
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts cupsd and makes the queue (once); an error text, or "".
    std::string start();
    void stop();
    bool running() const { return pid_ > 0; }

    const std::filesystem::path& socket() const { return socket_; }
    // Runs a CUPS command line tool against this service ("cupsdisable cap"); its output.
    std::string run(const std::string& command) const;
    // The jobs the backend wrote, by job id.
    std::map<int, std::string> captured() const;

  private:
    test_support::TempFolder temp_;
    std::filesystem::path dir_, socket_, out_;
    pid_t pid_ = -1;
    bool queue_made_ = false;
};

// Waits (really: the service is a real process) in short steps until `done` or `ms` passed.
template <class Done>
bool within_ms(int ms, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        ::poll(nullptr, 0, 5);
    }
    return true;
}

}  // namespace cups_test
