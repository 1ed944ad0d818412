#pragma once
// What the command-line front-ends parse into SessionOptions for DOS and the printers, and
// the per-user defaults: drive C: in the user's data folder (seeded from the bundled sample
// folder on first use) and LPT1 printing into a file there. Parsers answer a value or an
// error text for the user; nothing here exits or prints. The session itself never reads the
// environment: only `user_data_folder` does, for the front-ends.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/session/session.h"

namespace session {

template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;  // for the user, when there is no value
    explicit operator bool() const { return value.has_value(); }
};

// "C=DIR" (the only drive there is); the folder must exist.
Parsed<std::filesystem::path> parse_drive(std::string_view text);
// "file:PATH", "file:FOLDER/" (a file per job), "pipe:COMMAND", "cups:QUEUE", "cups:" (the
// default destination), either with "?raw", "pdf:FILE.pdf", "pdf:FOLDER/" (a PDF per job),
// either with "?paper=a4", or "none"; a file's folder must exist.
Parsed<host::SinkSpec> parse_sink(std::string_view text);
// "LPT1=file:PATH" ... "LPT3=none": the port number (0..2) and its sink.
Parsed<std::pair<int, host::SinkSpec>> parse_port(std::string_view text);
// Characters per second, 1..1000000 ("0" or "off": no simulated speed).
Parsed<uint32_t> parse_speed(std::string_view text);
// The idle time that ends a host job, whole seconds (0: one job for the session).
Parsed<uint64_t> parse_idle(std::string_view text);
// The simulated printer's input buffer in bytes (0: none).
Parsed<uint32_t> parse_buffer(std::string_view text);
// "KIND@WHEN[+FOR]": KIND busy, offline, paperout or timeout; WHEN a byte count ("2048") or
// a time ("10s", "250ms"); FOR how long ("5s", "1ms"; without it, until cleared).
Parsed<machine::printer::ScheduledFault> parse_fault(std::string_view text);
// "M/D/YYYY" and "HH:MM[:SS]", as DOS would accept them.
Parsed<machine::dos::DosDate> parse_date(std::string_view text);
Parsed<machine::dos::DosTime> parse_time(std::string_view text);

// The session's options as a user writes them, in zol's option words (--drive, --date,
// --time, --planes, --lpt1 to --lpt3, --lpt-speed, --lpt-buffer, --lpt-idle): an empty text
// is an option not given.
struct OptionTexts {
    std::string drive, date, time, planes;
    std::array<std::string, 3> lpt;
    std::string speed, buffer, idle;
    // The text that holds an option word's value; nullptr for a word that is no option.
    std::string* text_of(std::string_view option);
};

// Which of the options a front-end gave itself: those are not taken from elsewhere.
struct GivenOptions {
    bool drive = false, date = false, time = false, planes = false, speed = false;
    bool buffer = false, idle = false;
    std::array<bool, 3> lpt = {false, false, false};
};
GivenOptions given_options(const OptionTexts& texts);

// Puts the given texts into `options`, leaving alone those in `kept`: they are the caller's
// own, so their texts are not even checked (a recording's folders need not exist where it is
// played). "" when all were good, else "--option: what is wrong" for the user.
std::string apply_option_texts(const OptionTexts& texts, const GivenOptions& kept,
                               SessionOptions& options);

// The bundled sample folder of text files.
std::filesystem::path sample_drive_folder();
// $XDG_DATA_HOME/zol, else $HOME/.local/share/zol; empty when neither is set.
std::filesystem::path user_data_folder();
// Creates `drive` with the sample folder's files when it does not exist yet; an error text,
// or "" when the folder is there.
std::string seed_drive(const std::filesystem::path& sample, const std::filesystem::path& drive);
// Drive C: in data/drive-c (seeded) and LPT1 appending to data/lpt1.txt; an error text or "".
std::string use_data_folder(SessionOptions& options, const std::filesystem::path& data);
// Lines telling the user where drive C: and the printers are, for the start of a run.
std::vector<std::string> describe_devices(const SessionOptions& options);

}  // namespace session
