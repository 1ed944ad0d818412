/*
 * Turns option texts into SessionOptions and back again, and sets up the per-user data folder. A
 * parser takes one text and answers a value or an error; apply_word picks the parser for a word,
 * and apply_option_texts runs it over the given words in table order, collecting the settings
 * shared by the printers in PortSettings until the sinks are in place. session_texts goes the
 * other way and writes texts that the same parsers can read. check_word_value reuses apply_word on
 * throwaway options, so checking and applying follow the same rules. The folder functions come
 * last: seed drive C: first, then point the options at it.
 */
#include "frontends/session/options.h"

#include <cstdio>
#include <cstdlib>

#include "frontends/session/words.h"

namespace session {

namespace fs = std::filesystem;
using host::SinkSpec;
using machine::printer::Condition;
using machine::printer::ScheduledFault;

namespace {

template <typename T>
Parsed<T> fail(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A whole unsigned decimal number, nothing before or after it.
std::optional<uint64_t> number(std::string_view text) {
    const auto v = parse_integer(text);
    if (!v) return std::nullopt;
    return static_cast<uint64_t>(*v);
}

// "10s" or "250ms" in microseconds.
std::optional<uint64_t> duration_us(std::string_view text) {
    // The "ms" test has to come before the "s" test, because "250ms" ends with "s" too and would
    // leave "250m", which is no number.
    if (text.ends_with("ms")) {
        const auto v = number(text.substr(0, text.size() - 2));
        // Comparing with the quotient before multiplying keeps the product within 64 bits; a
        // larger number falls through to nullopt like any malformed text.
        if (v && *v <= UINT64_MAX / 1000) return *v * 1000;
    } else if (text.ends_with("s")) {
        const auto v = number(text.substr(0, text.size() - 1));
        if (v && *v <= UINT64_MAX / 1'000'000) return *v * 1'000'000;
    }
    return std::nullopt;
}

// Numbers separated by `sep`: "6/15/2024" -> 6, 15, 2024.
std::vector<std::optional<uint64_t>> fields(std::string_view text, char sep) {
    std::vector<std::optional<uint64_t>> out;
    // Pushes one entry more than there are separators, so callers can check the shape by size
    // alone: "6/15" gives two fields. At the last field `at` is npos and substr takes the rest of
    // the text.
    for (;;) {
        const auto at = text.find(sep);
        out.push_back(number(text.substr(0, at)));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

Parsed<fs::path> parse_drive(std::string_view text) {
    // At least three characters, so that something follows "C=". The size test stands first
    // because the index tests rely on it.
    if (text.size() < 3 || (text[0] != 'C' && text[0] != 'c') || text[1] != '=')
        return fail<fs::path>("a drive is given as C=FOLDER (only drive C: exists)");
    const fs::path folder(text.substr(2));
    // With an error_code, is_directory answers false instead of throwing when the path cannot be
    // examined, so that case gets the same message as a missing folder.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail<fs::path>(folder.string() + ": no such folder");
    return {folder, ""};
}

// Picks the kind by prefix, strips the options that kind allows from the target, and leaves the
// final checks to host::check_sink. "none" returns early with a default SinkSpec.
Parsed<SinkSpec> parse_sink(std::string_view text) {
    SinkSpec spec;
    if (text == "none") return {spec, ""};
    if (text.starts_with("file:") && text.size() > 5) {
        spec.target = std::string(text.substr(5));
        // A trailing slash alone decides between a folder and a file; the disk is not consulted
        // here. The size test above ensures that back() has a character to read.
        spec.kind = spec.target.back() == '/' ? SinkSpec::Kind::folder : SinkSpec::Kind::file;
    } else if (text.starts_with("pipe:") && text.size() > 5) {
        spec = {SinkSpec::Kind::pipe, std::string(text.substr(5))};
    } else if (text.starts_with("cups:")) {
        spec.kind = SinkSpec::Kind::cups;
        spec.target = std::string(text.substr(5));
        // Strips the suffix before the character test below, which would otherwise refuse its
        // question mark: "office?raw" becomes "office" with raw set. An empty target passes, since
        // "cups:" alone is valid.
        if (spec.target.ends_with("?raw")) {
            spec.raw = true;
            spec.target.resize(spec.target.size() - 4);
        }
        if (spec.target.find_first_of("/?# ") != std::string::npos)
            return fail<SinkSpec>("a print queue's name has no /, ?, # or space: \"" + spec.target +
                                  "\"");
    } else if (text.starts_with("pdf:")) {
        spec.kind = SinkSpec::Kind::pdf;
        spec.target = std::string(text.substr(4));
        // Cuts at the first question mark, so a PDF's path cannot contain one. "out.pdf?paper=a4"
        // has q = 7, paper "paper=a4" and target "out.pdf". Without a question mark, a4 keeps its
        // default.
        if (const auto q = spec.target.find('?'); q != std::string::npos) {
            const std::string paper = spec.target.substr(q + 1);
            if (paper != "paper=a4" && paper != "paper=letter")
                return fail<SinkSpec>("a pdf: sink's paper is ?paper=a4 or ?paper=letter, not \"?" +
                                      paper + "\"");
            spec.a4 = paper == "paper=a4";
            spec.target.resize(q);
        }
        if (spec.target.empty() || spec.target == "/")
            return fail<SinkSpec>("a pdf: sink is pdf:FILE.pdf or pdf:FOLDER/");
        std::error_code ec;
        // An existing folder named without its slash would be taken for a file to write, so it is
        // refused with the spelling that works.
        if (!spec.target.ends_with('/') && fs::is_directory(spec.target, ec))
            return fail<SinkSpec>(spec.target + " is a folder: pdf:" + spec.target +
                                  "/ makes a PDF of each job in it");
    } else {
        return fail<SinkSpec>(
            "a printer is file:PATH, file:FOLDER/, pipe:COMMAND, cups:QUEUE, cups:, pdf:FILE.pdf, "
            "pdf:FOLDER/ or none, not \"" +
            std::string(text) + "\"");
    }
    if (const std::string problem = host::check_sink(spec); !problem.empty())
        return fail<SinkSpec>(problem);
    return {spec, ""};
}

Parsed<std::pair<int, SinkSpec>> parse_port(std::string_view text) {
    // Needs at least one character after the equals sign, and the prefix wholly in upper or lower
    // case: "Lpt1=none" is refused. The size test guards the indexes that follow.
    const bool named = text.size() > 5 && (text.starts_with("LPT") || text.starts_with("lpt")) &&
                       text[3] >= '1' && text[3] <= '3' && text[4] == '=';
    if (!named) return fail<std::pair<int, SinkSpec>>("a port is given as LPT1=SINK ... LPT3=SINK");
    auto sink = parse_sink(text.substr(5));
    if (!sink) return fail<std::pair<int, SinkSpec>>(sink.error);
    // The digit becomes a zero-based port index: "LPT2=none" gives '2' - '1' = 1.
    return {std::pair{text[3] - '1', *sink.value}, ""};
}

Parsed<uint32_t> parse_speed(std::string_view text) {
    // Zero stands for no simulated speed in the options, and "off" is the text that yields it.
    if (text == "off") return {0u, ""};
    const auto v = number(text);
    if (!v || *v == 0 || *v > 1'000'000)
        return fail<uint32_t>("a speed is 1 to 1000000 characters per second, or off");
    return {static_cast<uint32_t>(*v), ""};
}

namespace {

// A number within its word's bounds in the option table.
std::optional<int64_t> bounded(std::string_view text, Word word, std::string_view what,
                               std::string& error) {
    const OptionWord& w = option_word(word);
    return number_in_range(text, w.low, w.high, what, error);
}

}  // namespace

Parsed<uint64_t> parse_idle(std::string_view text) {
    std::string error;
    const auto v = bounded(text, Word::lpt_idle, "the idle time in seconds", error);
    if (!v) return fail<uint64_t>(error);
    return {static_cast<uint64_t>(*v) * 1'000'000, ""};
}

Parsed<uint32_t> parse_lpt_timeout(std::string_view text) {
    std::string error;
    const auto v = bounded(text, Word::lpt_timeout, "a printer time-out in seconds", error);
    if (!v) return fail<uint32_t>(error);
    // The product is computed in 32 bits, so the table's upper bound for this word must stay at or
    // below 4294967 seconds.
    return {static_cast<uint32_t>(*v) * 1000, ""};
}

Parsed<uint32_t> parse_buffer(std::string_view text) {
    std::string error;
    const auto v = bounded(text, Word::lpt_buffer, "a printer buffer in bytes", error);
    if (!v) return fail<uint32_t>(error);
    return {static_cast<uint32_t>(*v), ""};
}

// Splits at '@' into kind and moment, then at '+' into moment and duration. "paperout@2048+5s"
// gives paper_out, at_byte 2048 and duration_us 5000000. Without a '+', duration_us keeps its
// default.
Parsed<ScheduledFault> parse_fault(std::string_view text) {
    static constexpr std::pair<std::string_view, Condition> kinds[] = {
        {"busy", Condition::busy},
        {"offline", Condition::off_line},
        {"paperout", Condition::paper_out},
        {"timeout", Condition::time_out},
    };
    const std::string usage =
        "a fault is KIND@BYTES or KIND@TIME, then +DURATION if it ends "
        "(busy, offline, paperout, timeout; 10s, 250ms)";
    const auto at = text.find('@');
    if (at == std::string_view::npos) return fail<ScheduledFault>(usage);
    ScheduledFault fault;
    bool known = false;
    for (const auto& [name, condition] : kinds)
        if (text.substr(0, at) == name) fault.condition = condition, known = true;
    if (!known) return fail<ScheduledFault>(usage);
    std::string_view when = text.substr(at + 1);
    const auto plus = when.find('+');
    if (plus != std::string_view::npos) {
        const auto d = duration_us(when.substr(plus + 1));
        // A zero duration is refused, because a fault that ends by itself must last some time.
        if (!d || *d == 0) return fail<ScheduledFault>(usage);
        fault.duration_us = *d;
        when = when.substr(0, plus);
    }
    // A bare number is a byte count and one with a unit is a time, so "10" sets at_byte while
    // "10s" sets at_us to 10000000. Only one of the two is set.
    if (const auto bytes = number(when)) {
        fault.at_byte = *bytes;
    } else if (const auto t = duration_us(when)) {
        fault.at_us = *t;
    } else {
        return fail<ScheduledFault>(usage);
    }
    return {fault, ""};
}

Parsed<machine::dos::DosDate> parse_date(std::string_view text) {
    using machine::dos::DosDate;
    static constexpr std::string_view MONTHS[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
    const auto f = fields(text, '/');
    if (f.size() != 3 || !f[0] || !f[1] || !f[2])
        return fail<DosDate>("a date is M/D/YYYY, not \"" + std::string(text) + "\"");
    if (*f[0] < 1 || *f[0] > 12)
        return fail<DosDate>("there is no month " + std::to_string(*f[0]) +
                             " (a date is M/D/YYYY)");
    if (*f[2] < 1980 || *f[2] > 2099)
        return fail<DosDate>("DOS dates run from 1/1/1980 to 12/31/2099");
    // The casts and the MONTHS index below depend on the month and year checks having passed. The
    // day is tested last, because its limit depends on both.
    const int year = static_cast<int>(*f[2]), month = static_cast<int>(*f[0]);
    const int days = machine::dos::days_in_month(year, month);
    if (*f[1] < 1 || *f[1] > static_cast<uint64_t>(days)) {
        std::string month_name(MONTHS[month - 1]);
        // Only February's length varies with the year, so only its message names the year.
        if (month == 2) month_name += " " + std::to_string(year);
        return fail<DosDate>(month_name + " has " + std::to_string(days) + " days");
    }
    return {DosDate{year, month, static_cast<int>(*f[1])}, ""};
}

Parsed<machine::dos::DosTime> parse_time(std::string_view text) {
    using machine::dos::DosTime;
    const auto f = fields(text, ':');
    bool ok = (f.size() == 2 || f.size() == 3);
    // An unreadable field clears ok, and the return below comes before any field is dereferenced.
    // "12:30:" counts as three fields, the last one read from an empty text.
    for (const auto& v : f) ok = ok && v;
    if (!ok) return fail<DosTime>("a time is HH:MM or HH:MM:SS, not \"" + std::string(text) + "\"");
    if (*f[0] > 23) return fail<DosTime>("an hour is 0 to 23");
    if (*f[1] > 59) return fail<DosTime>("a minute is 0 to 59");
    if (f.size() == 3 && *f[2] > 59) return fail<DosTime>("a second is 0 to 59");
    return {DosTime{static_cast<int>(*f[0]), static_cast<int>(*f[1]),
                    f.size() == 3 ? static_cast<int>(*f[2]) : 0, 0},
            ""};
}

Parsed<int16_t> parse_planes(std::string_view text) {
    if (text == "1" || text == "2" || text == "4") return {static_cast<int16_t>(text[0] - '0'), ""};
    return fail<int16_t>("the screen has 1, 2 or 4 colour planes");
}

namespace {

// The one list behind is_session_word, with_fallbacks and apply_option_texts. A word added here
// also needs a case in apply_word, or its text is accepted and ignored. The order decides which
// error is reported when several texts are bad.
constexpr Word SESSION_WORDS[] = {
    Word::planes,   Word::drive,       Word::lpt1,       Word::lpt2, Word::lpt3, Word::lpt_speed,
    Word::lpt_idle, Word::lpt_timeout, Word::lpt_buffer, Word::date, Word::time};

}  // namespace

bool is_session_word(Word w) {
    for (const Word s : SESSION_WORDS)
        if (s == w) return true;
    return false;
}

GivenOptions given_options(const OptionValues& values) {
    GivenOptions given;
    for (const OptionWord& w : OPTION_WORDS)
        if (values.given(w.word)) given.with(w.word);
    return given;
}

OptionValues with_fallbacks(OptionValues values) {
    for (const Word w : SESSION_WORDS)
        if (!values.given(w)) values[w] = std::string(option_word(w).fallback);
    return values;
}

namespace {

// What the printer words give every port alike.
struct PortSettings {
    // An empty optional means the word was not given, so the ports keep what they had; zero is a
    // real value here.
    std::optional<uint32_t> cps, buffer, stall_ms;
    std::optional<uint64_t> idle_us;
};

// Parses a text into `into`; the reason when it is bad, else "".
template <typename Parse, typename Into>
std::string take(const std::string& text, Parse parse, Into& into) {
    auto parsed = parse(text);
    if (!parsed) return parsed.error;
    // Reached only on success, so a bad text leaves the target as it was.
    into = *parsed.value;
    return "";
}

// Puts one session word's text into `options` (the printer settings into `ports`).
std::string apply_word(Word w, const std::string& text, SessionOptions& options,
                       PortSettings& ports) {
    switch (w) {
        case Word::planes:
            return take(text, parse_planes, options.desktop.colour_planes);
        case Word::drive:
            return take(text, parse_drive, options.dos.drive_c);
        case Word::lpt1:
        case Word::lpt2:
        case Word::lpt3: {
            // Relies on lpt1, lpt2 and lpt3 being consecutive in Word: lpt3 gives index 2.
            // session_texts counts on the same order.
            const auto n = static_cast<std::size_t>(w) - static_cast<std::size_t>(Word::lpt1);
            return take(text, parse_sink, options.printers.ports[n].sink);
        }
        case Word::lpt_speed:
            return take(text, parse_speed, ports.cps);
        case Word::lpt_idle:
            return take(text, parse_idle, ports.idle_us);
        case Word::lpt_timeout:
            return take(text, parse_lpt_timeout, ports.stall_ms);
        case Word::lpt_buffer:
            return take(text, parse_buffer, ports.buffer);
        case Word::date:
            return take(text, parse_date, options.dos.start_date);
        case Word::time:
            return take(text, parse_time, options.dos.start_time);
        default:
            return "";
    }
}

}  // namespace

std::string apply_option_texts(const OptionValues& values, const GivenOptions& kept,
                               SessionOptions& options) {
    PortSettings settings;
    for (const Word w : SESSION_WORDS) {
        // Skips before parsing, so a kept word's text can't cause an error even if it is
        // malformed.
        if (!values.given(w) || kept.has(w)) continue;
        // Stops at the first bad text. Words applied before it have already changed `options`, so
        // a caller that gets an error should not go on using them as if untouched.
        if (std::string error = apply_word(w, values[w], options, settings); !error.empty())
            return "--" + std::string(option_word(w).name) + ": " + error;
    }
    // Must follow the loop above: stall_ms lives inside the sink, and applying an lpt word
    // replaces the whole sink, which would wipe a time-out set earlier.
    for (auto& port : options.printers.ports) {
        if (settings.cps) port.chars_per_second = *settings.cps;
        if (settings.idle_us) port.idle_us = *settings.idle_us;
        if (settings.buffer) port.buffer_bytes = *settings.buffer;
        if (settings.stall_ms) port.sink.stall_ms = *settings.stall_ms;
    }
    return "";
}

OptionValues session_texts(const SessionOptions& o) {
    OptionValues v;
    char text[32];
    if (o.dos.start_date) {
        std::snprintf(text, sizeof text, "%d/%d/%d", o.dos.start_date->month, o.dos.start_date->day,
                      o.dos.start_date->year);
        v[Word::date] = text;
    }
    if (o.dos.start_time) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", o.dos.start_time->hour,
                      o.dos.start_time->minute, o.dos.start_time->second);
        v[Word::time] = text;
    }
    v[Word::planes] = std::to_string(o.desktop.colour_planes);
    if (!o.dos.drive_c.empty()) v[Word::drive] = "C=" + o.dos.drive_c.string();
    for (std::size_t i = 0; i < 3; ++i)
        v[static_cast<Word>(static_cast<std::size_t>(Word::lpt1) + i)] =
            host::describe(o.printers.ports[i].sink);
    // The printer settings hold for every port alike, as the options give them.
    const auto& first = o.printers.ports[0];
    // Zero is written as "off" because parse_speed refuses "0".
    v[Word::lpt_speed] = first.chars_per_second ? std::to_string(first.chars_per_second) : "off";
    v[Word::lpt_buffer] = std::to_string(first.buffer_bytes);
    // Whole seconds are the unit parse_idle reads, so values that came from it survive the round
    // trip exactly. A finer value loses its fraction: 1500000 becomes "1".
    v[Word::lpt_idle] = std::to_string(first.idle_us / 1'000'000);
    v[Word::lpt_timeout] = std::to_string(first.sink.stall_ms / 1000);
    return v;
}

std::string check_word_value(Word w, std::string_view text) {
    const OptionWord& word = option_word(w);
    // An empty `value` in the table marks a flag, which takes no other text than these two.
    if (word.value.empty())
        return text == "true" || text == "false" ? "" : "a flag is true or false";
    if (text.empty()) return "the value is empty";
    std::string error;
    if (is_session_word(w)) {
        // The parsed result is thrown away; only the error counts. The drive's parser looks at the
        // disk, so the answer can change with the folders present.
        SessionOptions scratch;
        PortSettings settings;
        return apply_word(w, std::string(text), scratch, settings);
    }
    // Low and high both zero mean the table sets no bounds, and then any text that is not empty
    // passes.
    if (word.low != 0 || word.high != 0) {
        number_in_range(text, word.low, word.high, word.value, error);
        return error;
    }
    return "";
}

fs::path sample_drive_folder() {
    // Installed, the samples lie in <prefix>/share/zol beside <prefix>/bin/zol; a program of
    // the build tree takes them from the sources.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the program reach the prefix: /usr/bin/zol leads to
        // /usr/share/zol/sample-drive.
        const fs::path installed =
            program.parent_path().parent_path() / "share" / "zol" / "sample-drive";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return ZOL_SAMPLE_DRIVE;
}

fs::path user_data_folder() {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification asks, and HOME
    // is tried instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "zol";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zol";
    return {};
}

std::string seed_drive(const fs::path& sample, const fs::path& drive) {
    std::error_code ec;
    // An existing folder is left exactly as it is, so the user's own changes on drive C: are not
    // overwritten by the samples.
    if (fs::exists(drive, ec)) {
        return fs::is_directory(drive, ec) ? "" : drive.string() + ": not a folder";
    }
    // Creates missing parents as well, so the data folder itself need not exist. The copy runs
    // only if this worked, and ec then holds whichever step failed.
    fs::create_directories(drive, ec);
    if (!ec) fs::copy(sample, drive, fs::copy_options::recursive, ec);
    return ec ? drive.string() + ": " + ec.message() : "";
}

void point_at_data_folder(SessionOptions& options, const fs::path& data) {
    options.dos.drive_c = data / "drive-c";
    // Replaces the whole sink, including its stall_ms, so printer settings have to be applied
    // after this.
    options.printers.ports[0].sink = {SinkSpec::Kind::file, (data / "lpt1.txt").string()};
}

std::string use_data_folder(SessionOptions& options, const fs::path& data) {
    if (data.empty()) return "no data folder (neither XDG_DATA_HOME nor HOME is set)";
    // Seeding comes first, so on failure `options` has not been changed.
    const std::string error = seed_drive(sample_drive_folder(), data / "drive-c");
    if (!error.empty()) return error;
    point_at_data_folder(options, data);
    return "";
}

std::vector<std::string> describe_devices(const SessionOptions& options) {
    std::vector<std::string> lines;
    lines.push_back("drive C: " + (options.dos.drive_c.empty() ? std::string("(empty)")
                                                               : options.dos.drive_c.string()));
    for (int n = 0; n < machine::printer::PORTS; ++n)
        lines.push_back("LPT" + std::to_string(n + 1) + ": " +
                        host::describe(options.printers.ports[n].sink));
    return lines;
}

}  // namespace session
