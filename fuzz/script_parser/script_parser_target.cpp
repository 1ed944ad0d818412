// The script parser fuzz target: any text through parse_script. It must end without a crash
// or a sanitizer report, and every error and every command must name a line of the text.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "frontends/script/script.h"
#include "fuzz/support/fuzz_target.h"
#include "fuzz/support/random_bytes.h"

namespace {

// Pieces fuzz_random_input strings together: plausible words beside spoiled ones, such as
// 99999999999999999999, which is too big for 64 bits. The line-break entries can split a line in
// the middle, so a text may hold more lines than were drawn.
constexpr const char* WORDS[] = {
    "menu",     "click",      "drag",      "key",        "keycode",    "wait",
    "date",     "time",       "show",      "screenshot", "close",      "accessories",
    "expect",   "window",     "top",       "text",       "state",      "rect",
    "seen",     "faults",     "print",     "quit",       "open",       "closed",
    "none",     "shift",      "right",     "double",     "Calculator", "Clock",
    "\"",       "\"TEXT\"",   "0",         "-1",         "65535",      "99999999999999999999",
    "0x1C0D",   "0x",         "500ms",     "3s",         "2m",         "1h",
    "ms",       "12/31/2099", "2/29/2024", "23:59:59",   "25:61:61",   "--printer",
    "--copies", "--raw",      "--delete",  "#",          "\\#",        "\\x4",
    "\\xZZ",    "\\",         "\\n",       "\\e",        "out.png",    " ",
    "\t",       "\n",         "\r\n",      "\r",
};

}  // namespace

// The text is a view straight onto the input bytes: it may be empty or hold zero bytes, and
// nothing terminates it, so only its size marks the end.
void fuzz_one(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const script::Script script = script::parse_script(text);
    // One more than the newlines: an empty text has 1 line and "quit\n" has 2, so a report at the
    // very end still fits. A lone "\r" starts no new line here.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const script::ScriptError& e : script.errors) {
        if (e.line < 1 || e.line > lines) {
            std::fprintf(stderr, "error on line %d of %d: %s\n", e.line, lines, e.message.c_str());
            fuzz::fuzz_fail("an error names a line outside the text");
        }
        if (e.message.empty()) fuzz::fuzz_fail("an error without a message");
    }
    // Commands are checked even when the script also has errors.
    for (const script::Command& c : script.commands)
        if (c.line < 1 || c.line > lines)
            fuzz::fuzz_fail("a command names a line outside the text");
}

const int fuzz_random_inputs = 4000;

// Lines of the script's own words, numbers and escapes, with a few raw bytes.
std::vector<uint8_t> fuzz_random_input(std::mt19937_64& random) {
    fuzz::RandomBytes out(random);
    const int lines = 1 + static_cast<int>(out.below(8));
    for (int l = 0; l < lines; ++l) {
        const int words = static_cast<int>(out.below(7));
        // With no words drawn, the line stays blank.
        for (int w = 0; w < words; ++w) {
            if (out.below(10) == 0)
                out.any_u8();
            else
                out.text(WORDS[out.below(std::size(WORDS))]);
            // One time in four the space is left out, so neighbours fuse: "500ms" and "3s" become
            // "500ms3s".
            if (out.below(4) != 0) out.u8(' ');
        }
        // Only the last line may lack its newline, so texts end both ways.
        if (l + 1 < lines || out.below(2)) out.u8('\n');
    }
    return out.bytes();
}
