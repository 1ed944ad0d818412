// The script parser: what each command line becomes, and the errors that name their line.
#include <gmock/gmock.h>

#include "desktop/input/pc_keyboard.h"
#include "frontends/script/script.h"

namespace script {
namespace {

using Kind = Command::Kind;

// Parses a source that should hold exactly one command and returns it. The checks are EXPECT
// because gtest's ASSERT macros cannot be used in a function that returns a value; a failed parse
// therefore goes on and returns an empty Command instead of indexing an empty list.
Command only(std::string_view source) {
    const Script s = parse_script(source);
    EXPECT_TRUE(s.ok()) << (s.errors.empty() ? "" : s.errors[0].message);
    EXPECT_EQ(s.commands.size(), 1u);
    return s.commands.empty() ? Command{} : s.commands[0];
}

TEST(ScriptParser, CommandsAndTheirArguments) {
    // Blanks around the argument are dropped, but the one inside the name stays.
    Command c = only("menu   Print Spooler  ");
    EXPECT_EQ(c.kind, Kind::menu);
    EXPECT_EQ(c.text, "Print Spooler");

    // Coordinates may be negative, and the words after them set separate flags that can be
    // combined.
    c = only("click 10 -20 shift right double");
    EXPECT_EQ(c.kind, Kind::click_at);
    EXPECT_EQ(c.n[0], 10);
    EXPECT_EQ(c.n[1], -20);
    EXPECT_TRUE(c.shift && c.right && c.double_click);

    // Without two leading coordinates, the last word is the object number and everything before it
    // is the window's name, which may contain blanks.
    c = only("click Print Spooler 14");
    EXPECT_EQ(c.kind, Kind::click_object);
    EXPECT_EQ(c.text, "Print Spooler");
    EXPECT_EQ(c.n[0], 14);

    c = only("drag 1 2 3 4 shift");
    EXPECT_EQ(c.kind, Kind::drag);
    EXPECT_EQ(c.n[3], 4);
    EXPECT_TRUE(c.shift);

    c = only("press 5 6 shift");
    EXPECT_EQ(c.kind, Kind::press);
    EXPECT_EQ(c.n[1], 6);
    EXPECT_TRUE(c.shift);
    EXPECT_EQ(only("move 7 8").kind, Kind::move);
    EXPECT_EQ(only("release 7 8").n[0], 7);

    c = only("keycode 0x1C0D");
    EXPECT_EQ(c.n[0], 0x1C0D);

    // The numbers are stored in the order written: month, day, year. The 29th of February is
    // accepted here because 2024 is a leap year; the error table below refuses it for 2001.
    c = only("date 2/29/2024");
    EXPECT_EQ(c.kind, Kind::date);
    EXPECT_EQ(c.n[0], 2);
    EXPECT_EQ(c.n[2], 2024);

    c = only("time 23:59:58");
    EXPECT_EQ(c.n[0], 23);
    EXPECT_EQ(c.n[2], 58);

    // Inside quotes a # does not start a comment and leading blanks count. The window's name goes
    // into text, the quoted part into expected.
    c = only("expect text Calculator 1 \"   12 # not a comment\"");
    EXPECT_EQ(c.kind, Kind::expect_text);
    EXPECT_EQ(c.text, "Calculator");
    EXPECT_EQ(c.n[0], 1);
    EXPECT_EQ(c.expected, "   12 # not a comment");

    // The four numbers are taken from the end of the line, so the name before them can be two
    // words; n[0] is 16 and n[1] is 200.
    c = only("expect rect Print Spooler 16 200 300 180");
    EXPECT_EQ(c.text, "Print Spooler");
    EXPECT_EQ(c.n[1], 200);

    c = only("expect window Clock closed");
    EXPECT_FALSE(c.open);
    // The word none is handed on as plain text, not as a kind or flag of its own.
    c = only("expect top none");
    EXPECT_EQ(c.text, "none");
    c = only("expect state Clock 5 0x01");
    EXPECT_EQ(c.n[1], 1);
    // Here the rest of the line lands in expected, not in text.
    c = only("expect seen message 20");
    EXPECT_EQ(c.expected, "message 20");
    EXPECT_EQ(only("close accessories").kind, Kind::close_accessories);
    EXPECT_EQ(only("screenshot a b.png").text, "a b.png");
}

TEST(ScriptParser, CommentsBlankLinesAndLineNumbers) {
    const Script s = parse_script("# a script\n\n  menu Clock   # open it\r\nquit\n");
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].text, "Clock");
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].kind, Kind::quit);
    EXPECT_EQ(s.commands[1].line, 4);
}

TEST(ScriptParser, KeyTextsAndTheirEscapes) {
    EXPECT_EQ(only("key 12+3=").text, "12+3=");
    // With the C++ escaping taken off, the script line reads a\nb\tc\e\\\#\x41. The \n becomes a
    // carriage return, the character in the Enter key's word 0x1C0D, and \# gives a # that does
    // not begin a comment.
    EXPECT_EQ(only("key a\\nb\\tc\\e\\\\\\#\\x41").text, "a\rb\tc\x1b\\#A");
    EXPECT_EQ(only("key 5 # five").text, "5");
    std::string out, error;
    // Four ways to fail: an unknown letter, a backslash with nothing after it, one hex digit where
    // two are needed, and two characters that are not hex digits.
    EXPECT_FALSE(decode_keys("\\q", out, error));
    EXPECT_FALSE(decode_keys("end\\", out, error));
    EXPECT_FALSE(decode_keys("\\x4", out, error));
    EXPECT_FALSE(decode_keys("\\xZZ", out, error));
}

TEST(ScriptParser, Durations) {
    struct Case {
        const char* text;
        int64_t ms;  // -1: refused
    };
    // A duration is a whole decimal number followed directly by its unit. Zero is allowed; a sign,
    // a fraction, a hex number or a missing unit is refused.
    const Case cases[] = {{"500ms", 500}, {"3s", 3000}, {"2m", 120000}, {"1h", 3600000},
                          {"0s", 0},      {"5", -1},    {"ms", -1},     {"-3s", -1},
                          {"1.5s", -1},   {"3d", -1},   {"0x10s", -1}};
    for (const Case& c : cases) {
        int64_t ms = -1;
        const bool ok = parse_duration_ms(c.text, ms);
        EXPECT_EQ(ok, c.ms >= 0) << c.text;
        // The value is compared only after a success, so the test asks nothing of ms when the text
        // is refused.
        if (ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
}

struct BadLine {
    const char* line;
    const char* message_part;
};

TEST(ScriptParser, ErrorsNameTheLineAndSayWhat) {
    // Several numbers are chosen to look valid if cut to a narrower type. The year 4294969276 is
    // 2^32 + 1980 and would wrap to 1980, the object 4294967301 would wrap to 5, and the
    // coordinate 65552 would become 16 in 16 bits.
    const BadLine bad[] = {
        {"jump 3", "unknown command"},
        {"menu", "entry's text"},
        {"click 10", "window name"},
        {"click 10 20 sideways", "unknown word"},
        {"click 10 99999", "not a coordinate"},
        {"click Calculator x", "not a number"},
        {"drag 1 2 3", "4 coordinates"},
        {"press 1", "2 coordinates"},
        {"move 1 2 shift", "unknown word"},
        {"release 1 2 right", "unknown word"},
        {"key", "characters"},
        {"key \\q", "unknown escape"},
        {"keycode 0x10000", "0xFFFF"},
        {"keycode", "key word"},
        {"wait", "duration"},
        {"wait 5", "duration"},
        {"wait 1s 2s", "duration"},
        {"date 2024-02-29", "M/D/YYYY"},
        {"date 2/29", "M/D/YYYY"},
        {"date 2/30/2001", "no such date 2/30/2001"},
        {"date 2/29/2001", "no such date"},
        {"date 13/1/2001", "no such date"},
        {"date 1/1/1979", "no such date"},
        {"date 1/1/4294969276", "no such date"},
        {"time 24:00:00", "no such time"},
        {"time 12:60:00", "no such time"},
        {"time 12:00", "HH:MM:SS"},
        {"show", "window name"},
        {"screenshot", "file name"},
        {"screenshot /home/u/.bashrc", "names a folder"},
        {"screenshot ../up.png", "names a folder"},
        {"screenshot shots\\a.png", "names a folder"},
        {"screenshot .bashrc", "starts with a dot"},
        {"screenshot notes.txt", "does not end in .png"},
        {"close windows", "close accessories"},
        {"expect", "expect what"},
        {"expect weather fine", "unknown expectation"},
        {"expect window Clock ajar", "open|closed"},
        {"expect text Clock 5 unquoted", "\"TEXT\""},
        {"expect state Clock 5", "object number and a state"},
        // Numbers outside their field are mistakes, not wrapped into it.
        {"expect rect Print Spooler 65552 65608 65698 4295033142",
         "\"65552\" is not a coordinate (-32768 to 32767)"},
        {"expect rect Clock 0 0 100 -40000", "\"-40000\" is not a coordinate"},
        {"expect state Clock 5 0x10001", "\"0x10001\" is not a state (0 to 65535)"},
        {"expect state Clock 4294967301 1", "is not an object number"},
        {"expect text Clock -1 \"x\"", "\"-1\" is not an object number"},
        {"click Clock 65536", "\"65536\" is not an object number (0 to 32767)"},
        {"wait 9223372036854ms", "longer than the longest wait, ten years"},
        {"wait 87601h", "longer than the longest wait"},
        {"expect faults some", "faults N"},
        {"expect faults -1", "a count of 0 or more"},
        {"quit now", "quit takes nothing"},
    };
    // One good line goes first, so the row at index i stands on line i + 2. All rows go through a
    // single parse, which also shows that the parser carries on after a mistake.
    std::string source = "menu Clock\n";
    for (const BadLine& b : bad) source += std::string(b.line) + "\n";
    const Script s = parse_script(source);
    EXPECT_EQ(s.commands.size(), 1u) << "only the good first line";
    // The loop below indexes errors by row, so a differing count must stop the test. The table has
    // to stay within ERRORS_SHOWN rows, since beyond that the remaining mistakes are only counted
    // in one closing entry.
    ASSERT_EQ(s.errors.size(), std::size(bad));
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(s.errors[i].line, static_cast<int>(i) + 2) << bad[i].line;
        EXPECT_THAT(s.errors[i].message, ::testing::HasSubstr(bad[i].message_part)) << bad[i].line;
    }
}

// What bounds a script as a whole: the length of a line, all its waits together, how many
// mistakes are named.
TEST(ScriptParser, LimitsOfAWholeScript) {
    // "key " takes 4 bytes, so this line is exactly LINE_MAX_BYTES long, its line end not counted.
    // The second copy has one character more and is the only one refused.
    const std::string longest = "key " + std::string(LINE_MAX_BYTES - 4, '1');
    Script s = parse_script(longest + "\n" + longest + "1\nmenu Clock\n");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 2);
    EXPECT_THAT(s.errors[0].message, ::testing::HasSubstr("longer than 64 KiB"));
    EXPECT_EQ(s.commands.size(), 2u);

    s = parse_script("wait 80000h\nwait 7600h\nwait 1ms\nwait 0s\n");
    ASSERT_EQ(s.errors.size(), 1u) << "ten years in all, and not a millisecond more";
    EXPECT_EQ(s.errors[0].line, 3);
    EXPECT_THAT(s.errors[0].message, ::testing::HasSubstr("add up to more than ten years"));

    std::string mistakes;
    for (std::size_t i = 0; i < ERRORS_SHOWN + 5; ++i) mistakes += "hop\n";
    s = parse_script(mistakes);
    // Of the 105 bad lines the first 100 get an entry each, and one more entry sums up the other
    // 5. That last entry carries the number of the last bad line, 105.
    ASSERT_EQ(s.errors.size(), ERRORS_SHOWN + 1);
    EXPECT_EQ(s.errors.back().line, static_cast<int>(ERRORS_SHOWN) + 5);
    EXPECT_EQ(s.errors.back().message, "5 more lines have mistakes (the first 100 are named)");
}

TEST(PcKeys, CharactersBecomeBiosKeyWords) {
    struct Case {
        char c;
        uint16_t code, shift;
    };
    constexpr uint16_t SHIFT = desktop::PC_LEFT_SHIFT, CTRL = desktop::PC_CTRL;
    // A key word has the scan code in its high byte and the character in its low byte: a and A
    // share scan code 0x1E and differ in 0x61 and 0x41. Carriage return and line feed both give
    // the Enter key.
    const Case cases[] = {
        {'1', 0x0231, 0},
        {'0', 0x0B30, 0},
        {'a', 0x1E61, 0},
        {'A', 0x1E41, SHIFT},
        {'+', 0x0D2B, SHIFT},
        {'=', 0x0D3D, 0},
        {'*', 0x092A, SHIFT},
        {'/', 0x352F, 0},
        {'.', 0x342E, 0},
        {'%', 0x0625, SHIFT},
        {'\r', 0x1C0D, 0},
        {'\n', 0x1C0D, 0},
        {'\t', 0x0F09, 0},
        {'\x1b', 0x011B, 0},
        {' ', 0x3920, 0},
        {'\x03', 0x2E03, CTRL},
        {'\b', 0x0E08, 0},
        // The main key, not the extra one of 102-key keyboards that types the same.
        {'\\', 0x2B5C, 0},
        {'|', 0x2B7C, SHIFT},
    };
    for (const Case& c : cases) {
        const auto k = desktop::pc_key_for(c.c);
        // The lookup can come back empty, so it is checked before it is dereferenced. The
        // character is printed as a number because many of these are control characters.
        ASSERT_TRUE(k) << int(c.c);
        EXPECT_EQ(k->code, c.code) << int(c.c);
        EXPECT_EQ(k->shift, c.shift) << int(c.c);
    }
    // Neither the delete character nor a byte beyond ASCII has a key here, and the lookup says so
    // with an empty result.
    EXPECT_FALSE(desktop::pc_key_for('\x7f'));
    EXPECT_FALSE(desktop::pc_key_for('\xe9'));
}

}  // namespace
}  // namespace script
