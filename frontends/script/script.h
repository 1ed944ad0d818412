#pragma once
// The headless runner's scripts: one command a line, `#` starting a comment (write `\#` to
// type one), blank lines ignored. The whole script is parsed before anything runs, so a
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
//   screenshot FILE.png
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
#include <array>
#include <cstdint>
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

Script parse_script(std::string_view source);
// The options of the script's start line, if it has one.
const Command* start_command(const Script& script);

// Pieces the parser uses, for their own tests.
bool parse_duration_ms(std::string_view text, int64_t& ms);
// Decodes the escapes of a key text; false with a message for a bad escape.
bool decode_keys(std::string_view text, std::string& out, std::string& error);

}  // namespace script
