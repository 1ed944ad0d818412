#pragma once
// zol's option words in one table: each word's name, the form of its value, its help, its
// default and where it may be written. The command line (and `zol print`'s), the config file,
// a script's start and print lines, --help and the manual page are all made from it, so that
// a word is added, renamed or documented in one place. The rows follow `Word`'s order.
//
// A word's value is kept as the text the user wrote (OptionValues); what it means is parsed
// once everything is read, by the reader that uses it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace session {

enum class Word : uint8_t {
    // how zol runs
    help,
    version,
    headless,
    script,
    shots,
    list_printers,
    config,
    no_config,
    print_config,
    instance,
    // the session: drive C:, the printers, the screen, the clock
    drive,
    lpt1,
    lpt2,
    lpt3,
    lpt_speed,
    lpt_buffer,
    lpt_idle,
    lpt_timeout,
    planes,
    date,
    time,
    // the window
    scale,
    fullscreen,
    quit_after,
    window_shot,
    yes,
    record,
    play,
    no_resume,
    trust_script,
    // zol print, and a script's print line
    printer,
    copies,
    raw,
    delete_after,
    timeout,
    id,
};
inline constexpr std::size_t WORD_COUNT = static_cast<std::size_t>(Word::id) + 1;

// Where a word may be written (bits of OptionWord::places).
enum Place : uint16_t {
    COMMAND_LINE = 1 << 0,   // zol's own command line
    CONFIG_FILE = 1 << 1,    // zol.conf (the print words in its [print] section)
    START_LINE = 1 << 2,     // a script's start line
    PRINT_COMMAND = 1 << 3,  // zol print's command line
    PRINT_LINE = 1 << 4,     // a script's print line
    // From a script, only with --trust-script: a shared recording must not choose where
    // bytes go, which folder is drive C: or which files are deleted.
    TRUSTED_ONLY = 1 << 5,
};

struct OptionWord {
    Word word;
    std::string_view name;      // without the leading "--"
    std::string_view value;     // the form of its value for the help ("CPS|off"); "": a flag
    std::string_view fallback;  // the value when the word is not given; "": none
    uint16_t places;
    std::string_view help;      // one sentence or two, without the default
    int64_t low = 0, high = 0;  // a number's bounds (both 0: not checked here)
};

// clang-format off
inline constexpr std::array<OptionWord, WORD_COUNT> OPTION_WORDS = {{
    {Word::help, "help", "", "", COMMAND_LINE | PRINT_COMMAND,
     "Print this help and exit"},
    {Word::version, "version", "", "", COMMAND_LINE,
     "Print zol's version and exit"},
    {Word::headless, "headless", "", "", COMMAND_LINE,
     "Run without a window, on virtual time, playing a script (exit 1: a command or "
     "expectation failed, 2: a mistake in the script, 3: what it printed was not all "
     "delivered)"},
    {Word::script, "script", "FILE", "", COMMAND_LINE,
     "The script to play with --headless (- reads standard input)"},
    {Word::shots, "shots", "DIR", "", COMMAND_LINE,
     "The folder a played script's screenshots go into (default: beside the script; from "
     "standard input, the current folder). A screenshot is a plain NAME.png and never "
     "replaces a file the run did not write"},
    {Word::list_printers, "list-printers", "", "", COMMAND_LINE,
     "List the print queues of the host's print service (CUPS) and exit"},
    {Word::config, "config", "FILE", "", COMMAND_LINE | PRINT_COMMAND,
     "Read the options from FILE instead of CONFIG"},
    {Word::no_config, "no-config", "", "", COMMAND_LINE | PRINT_COMMAND,
     "Read no config file"},
    {Word::print_config, "print-config", "", "", COMMAND_LINE,
     "Write the options in force as a config file to standard output and exit"},
    {Word::instance, "instance", "NAME", "", COMMAND_LINE | PRINT_COMMAND,
     "A desktop of its own beside the user's one desktop, with its own print socket and kept "
     "print jobs; zol print --instance NAME hands it files (NAME: A-Z a-z 0-9 - _, at most 32)"},

    {Word::drive, "drive", "C=DIR", "", COMMAND_LINE | CONFIG_FILE | START_LINE | TRUSTED_ONLY,
     "Drive C: as a host folder (window default: DATA/drive-c, seeded with sample text files; "
     "headless: an empty drive). On a replay's command line it wins over the recording's drive"},
    {Word::lpt1, "lpt1", "SINK", "", COMMAND_LINE | CONFIG_FILE | START_LINE | TRUSTED_ONLY,
     "LPT1: file:PATH (appends), file:FOLDER/ (a file per job), pipe:COMMAND (run once per "
     "job), cups:QUEUE or cups: (the default printer; ?raw sends every job raw), pdf:FILE.pdf "
     "or pdf:FOLDER/ (pages as PDF; ?paper=a4), or none (window default: file:DATA/lpt1.txt; "
     "headless: none)"},
    {Word::lpt2, "lpt2", "SINK", "none", COMMAND_LINE | CONFIG_FILE | START_LINE | TRUSTED_ONLY,
     "LPT2, as --lpt1"},
    {Word::lpt3, "lpt3", "SINK", "none", COMMAND_LINE | CONFIG_FILE | START_LINE | TRUSTED_ONLY,
     "LPT3, as --lpt1"},
    {Word::lpt_speed, "lpt-speed", "CPS|off", "off", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "Simulated printer speed, 1 to 1000000 characters per second, or off"},
    {Word::lpt_buffer, "lpt-buffer", "BYTES", "2048", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "The simulated printer's input buffer in bytes, 0 for none", 0, 16 * 1024 * 1024},
    {Word::lpt_idle, "lpt-idle", "SECONDS", "5", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "Seconds a port is idle before its output is handed on as one job, 0 for one job for "
     "the whole session", 0, 86'400},
    {Word::lpt_timeout, "lpt-timeout", "SECONDS", "30", COMMAND_LINE | CONFIG_FILE,
     "Seconds a pipe: command may read nothing of what waits for it before the port says it "
     "is stuck and goes off line", 1, 86'400},
    {Word::planes, "planes", "1|2|4", "4", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "Colour planes of the screen"},
    {Word::date, "date", "M/D/YYYY", "", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "DOS start date (default: the host's)"},
    {Word::time, "time", "HH:MM[:SS]", "", COMMAND_LINE | CONFIG_FILE | START_LINE,
     "DOS start time (default: the host's)"},

    {Word::scale, "scale", "N", "", COMMAND_LINE | CONFIG_FILE,
     "Whole scale factor of the window, 1 to 16 (default: the largest that fits)", 1, 16},
    {Word::fullscreen, "fullscreen", "", "", COMMAND_LINE | CONFIG_FILE,
     "Start full screen (F11 toggles)"},
    {Word::quit_after, "quit-after", "MS", "", COMMAND_LINE,
     "Close the window after this many milliseconds", 0, INT32_MAX},
    {Word::window_shot, "window-shot", "FILE", "", COMMAND_LINE,
     "At the end, write what the window shows (PNG)"},
    {Word::yes, "yes", "", "", COMMAND_LINE | CONFIG_FILE,
     "Close the window without asking, even with print jobs queued"},
    {Word::record, "record", "FILE", "", COMMAND_LINE,
     "Write the window session as a script for --headless or --play (F12 adds a screenshot)"},
    {Word::play, "play", "FILE", "", COMMAND_LINE,
     "Play a script in the window in real time (Escape stops it)"},
    {Word::no_resume, "no-resume", "", "", COMMAND_LINE,
     "Start with an empty print queue: the print jobs kept at the last quit stay kept, and "
     "this session's follow them"},
    {Word::trust_script, "trust-script", "", "", COMMAND_LINE,
     "Let the played script choose what a shared one may not: its start line the printers and "
     "a drive C: outside the script's folder, its print lines --delete"},

    {Word::printer, "printer", "N", "1", PRINT_COMMAND | PRINT_LINE | CONFIG_FILE,
     "The port: 1, 2 or 3 for LPT1, LPT2 or LPT3", 1, 3},
    {Word::copies, "copies", "N", "1", PRINT_COMMAND | PRINT_LINE,
     "How many times to print the file, 1 to 32767", 1, 32767},
    {Word::raw, "raw", "", "", PRINT_COMMAND | PRINT_LINE,
     "Send the bytes unchanged: no tab expansion, no form feed at the end"},
    {Word::delete_after, "delete", "", "", PRINT_COMMAND | PRINT_LINE | TRUSTED_ONLY,
     "Delete the file once it has been printed"},
    {Word::timeout, "timeout", "SECONDS", "10", PRINT_COMMAND | CONFIG_FILE,
     "How long to wait for the desktop, connecting included, 1 to 3600", 1, 3600},
    {Word::id, "id", "ID", "", PRINT_COMMAND,
     "The request's id (A-Z a-z 0-9 - _, at most 64): a request sent again with the id of an "
     "earlier one is not printed twice (default: a new id)"},
}};
// clang-format on

constexpr bool rows_in_word_order() {
    for (std::size_t i = 0; i < WORD_COUNT; ++i)
        if (static_cast<std::size_t>(OPTION_WORDS[i].word) != i) return false;
    return true;
}
static_assert(rows_in_word_order(), "OPTION_WORDS follows Word's order");

constexpr const OptionWord& option_word(Word w) {
    return OPTION_WORDS[static_cast<std::size_t>(w)];
}
// The row named `name` ("lpt1" or "--lpt1"), or nullptr.
const OptionWord* find_option_word(std::string_view name);
// "--lpt-speed CPS|off", "--yes": the word as the help shows it.
std::string usage_of(const OptionWord& word);
// The help with its default: "... (default: 2048)".
std::string help_of(const OptionWord& word);

// The words' values as written, "" for a word not given; a flag given is "true".
struct OptionValues {
    std::array<std::string, WORD_COUNT> text;
    std::string& operator[](Word w) { return text[static_cast<std::size_t>(w)]; }
    const std::string& operator[](Word w) const { return text[static_cast<std::size_t>(w)]; }
    bool given(Word w) const { return !(*this)[w].empty(); }
    // A flag's value: given and not "false".
    bool flag(Word w) const { return given(w) && (*this)[w] != "false"; }
    // The value given, else the row's fallback.
    std::string_view or_fallback(Word w) const {
        return given(w) ? std::string_view((*this)[w]) : option_word(w).fallback;
    }
};

}  // namespace session
