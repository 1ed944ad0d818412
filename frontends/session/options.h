#pragma once
// What the command-line front-ends parse into SessionOptions for DOS and the printers (the
// session's words of the option table, option_words.h, whose defaults they take), and the
// per-user defaults: drive C: in the user's data folder (seeded from the bundled sample
// folder on first use) and LPT1 printing into a file there. Parsers answer a value or an
// error text for the user; nothing here exits or prints. The session itself never reads the
// environment: only `user_data_folder` does, for the front-ends.
#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/session/option_words.h"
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
// The idle time that ends a host job, whole seconds (0: one job for the session), in us.
Parsed<uint64_t> parse_idle(std::string_view text);
// How long a pipe: command may read nothing before it is said to be stuck, whole seconds (the
// answer in milliseconds).
Parsed<uint32_t> parse_lpt_timeout(std::string_view text);
// The simulated printer's input buffer in bytes (0: none).
Parsed<uint32_t> parse_buffer(std::string_view text);
// "KIND@WHEN[+FOR]": KIND busy, offline, paperout or timeout; WHEN a byte count ("2048") or
// a time ("10s", "250ms"); FOR how long ("5s", "1ms"; without it, until cleared).
Parsed<machine::printer::ScheduledFault> parse_fault(std::string_view text);
// "M/D/YYYY" and "HH:MM[:SS]", as DOS would accept them; the error names the reason
// ("February 2021 has 28 days").
Parsed<machine::dos::DosDate> parse_date(std::string_view text);
Parsed<machine::dos::DosTime> parse_time(std::string_view text);
// 1, 2 or 4.
Parsed<int16_t> parse_planes(std::string_view text);

// Which of the session's words a front-end gave itself (or, for a script, which it may not
// take from the script): those are not taken from elsewhere.
class GivenOptions {
  public:
    GivenOptions() = default;
    GivenOptions(std::initializer_list<Word> words) {
        for (const Word w : words) with(w);
    }
    GivenOptions& with(Word w) {
        words_.set(static_cast<std::size_t>(w));
        return *this;
    }
    bool has(Word w) const { return words_.test(static_cast<std::size_t>(w)); }

  private:
    std::bitset<WORD_COUNT> words_;
};
// The words given in `values`.
GivenOptions given_options(const OptionValues& values);
// The words of the session: those apply_option_texts reads.
bool is_session_word(Word w);
// `values` with each session word not given set to its table default.
OptionValues with_fallbacks(OptionValues values);

// Puts the session's words of `values` into `options`, leaving alone those in `kept`: they
// are the caller's own, so their texts are not even checked (a recording's folders need not
// exist where it is played). "" when all were good, else "--option: what is wrong".
std::string apply_option_texts(const OptionValues& values, const GivenOptions& kept,
                               SessionOptions& options);

// The session's words for `options`, as apply_option_texts reads them back: date and time
// (when set), planes, drive C: (when set), the three printers and their settings.
OptionValues session_texts(const SessionOptions& options);

// Why `text` is no good value for the word, or "": a flag is true or false, a session word's
// text is parsed as the session would, a number must lie within the table's bounds.
std::string check_word_value(Word w, std::string_view text);

// The bundled sample folder of text files.
std::filesystem::path sample_drive_folder();
// $XDG_DATA_HOME/zol, else $HOME/.local/share/zol; empty when neither is set.
std::filesystem::path user_data_folder();
// Creates `drive` with the sample folder's files when it does not exist yet; an error text,
// or "" when the folder is there.
std::string seed_drive(const std::filesystem::path& sample, const std::filesystem::path& drive);
// Drive C: in data/drive-c and LPT1 appending to data/lpt1.txt, the folder not touched yet.
void point_at_data_folder(SessionOptions& options, const std::filesystem::path& data);
// The same with data/drive-c seeded; an error text or "".
std::string use_data_folder(SessionOptions& options, const std::filesystem::path& data);
// Lines telling the user where drive C: and the printers are, for the start of a run.
std::vector<std::string> describe_devices(const SessionOptions& options);

}  // namespace session
