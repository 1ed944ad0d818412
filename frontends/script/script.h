#pragma once
// The headless runner's scripts: one command a line, `#` starting a comment (write `\#` to
// type one), blank lines ignored. The whole script is checked before anything runs, so a
// mistake on any line stops the run before it starts, naming the line.
//
//   menu TEXT                  choose the Desk entry whose trimmed text is TEXT
//   click X Y [shift] [right] [double]
//   click WINDOW OBJ           the centre of object OBJ in the named window's form
//   drag X1 Y1 X2 Y2 [shift]
//   press X Y [shift]          the left button goes down and stays down
//   move X Y                   the mouse moves, the buttons as they are
//   release X Y                the left button comes up there
//   key TEXT                   types the characters; \n \t \e \\ \# \xHH escapes
//   keycode 0x1C0D [shift|0xSS]   one BIOS key word, with left shift or a whole shift state
//   wait DURATION              500ms, 3s, 2m, 1h of virtual time
//   date M/D/YYYY   time HH:MM:SS
//   show WINDOW                the window's rectangle and its form's objects
//   screenshot NAME.png        into the screenshot folder (see below)
//   close accessories          the desktop takes the accessories' windows away
//   expect window WINDOW open|closed     expect top WINDOW|none
//   expect text WINDOW OBJ "TEXT"        expect state WINDOW OBJ STATE
//   expect rect WINDOW X Y W H           expect seen TEXT
//   expect faults N
//   print PATH [--printer 1-3] [--copies N] [--raw] [--delete]   a request to the spooler
//   quit
//   start OPTIONS              first command only: the session's options as zol takes them
//                              (--date, --time, --planes, --drive, --lpt1..3, --lpt-speed);
//                              those given on zol's own command line win
//
// Limits, each an error naming the line, so that no script, however absurd, exhausts memory
// or runs for ever (scripts are shared, and played by people who did not write them):
//   - a line is at most 64 KiB; a script is read a line at a time, whatever its length;
//   - a wait is at most ten years of virtual time (87600h), and so are all of a script's
//     waits together;
//   - coordinates and the numbers of expect rect are -32768 to 32767, object numbers 0 to
//     32767, a state 0 to 0xFFFF;
//   - a screenshot is a plain file name ending in .png (no folder, no "..", no leading dot),
//     written into the screenshot folder: beside the script (the current folder for standard
//     input) unless zol --shots names another, and never over a file this run did not write;
//   - the first 100 mistakes are named, the rest counted.
// `expect seen` looks at the transcript since its last match; of that, the last 65536 lines
// (at most 4 MiB) are kept, older ones are dropped and the failure says so.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

struct Command {
    enum class Kind {
        menu,
        click_at,
        click_object,
        drag,
        press,
        move,
        release,
        key,
        keycode,
        wait,
        date,
        time,
        show,
        screenshot,
        close_accessories,
        expect_window,
        expect_top,
        expect_text,
        expect_state,
        expect_rect,
        expect_seen,
        expect_faults,
        print,
        quit,
        start
    };
    Kind kind = Kind::quit;
    int line = 0;
    std::string text;            // entry text, window name, typed characters, file name
    std::string expected;        // expect text / seen
    std::array<int64_t, 4> n{};  // numbers: coordinates, object, key word, milliseconds...
    bool shift = false, right = false, double_click = false, open = false;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<Command> commands;
    std::vector<ScriptError> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::size_t LINE_MAX_BYTES = 64 * 1024;
inline constexpr int64_t WAIT_MAX_MS = 87'600LL * 3'600'000;  // ten years of 365 days
inline constexpr std::size_t ERRORS_SHOWN = 100;

// The mistakes of a script: the first ERRORS_SHOWN in full, then only how many more.
class ErrorList {
  public:
    void add(ScriptError error);
    // The errors, the last one saying how many were not shown.
    std::vector<ScriptError> take();

  private:
    std::vector<ScriptError> shown_;
    std::size_t more_ = 0;
    int last_line_ = 0;
};

// Reads a script a line at a time, with what holds across lines: the line numbers, the start
// line only first, the waits adding up to at most WAIT_MAX_MS.
class LineParser {
  public:
    enum class Result { nothing, command, error };
    // The next line, without its newline; `too_long` when the reader cut it at LINE_MAX_BYTES.
    Result next(std::string_view line, bool too_long, Command& command, ScriptError& error);
    // The same for a script being checked: its mistake into `errors`, its command to `take`.
    void check(std::string_view line, bool too_long, ErrorList& errors,
               const std::function<void(Command&)>& take);

  private:
    int number_ = 0;
    bool any_command_ = false;
    int64_t waited_ms_ = 0;
};

// A whole script text, parsed as LineParser does.
Script parse_script(std::string_view source);
// The options of the script's start line, if it has one.
const Command* start_command(const Script& script);

// Pieces the parser uses, for their own tests.
bool parse_duration_ms(std::string_view text, int64_t& ms);
// Decodes the escapes of a key text; false with a message for a bad escape.
bool decode_keys(std::string_view text, std::string& out, std::string& error);
// Why `name` cannot be a screenshot's name (see the limits above), or "".
std::string screenshot_name_error(std::string_view name);

}  // namespace script
