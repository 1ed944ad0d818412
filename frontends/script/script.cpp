/*
 * Turns script text into Command values and mistakes, one line at a time. parse_script, or another
 * reader, gives each raw line to LineParser, which numbers it, strips its comment, splits off the
 * first word and lets CommandParser choose the kind and fill the fields. CommandParser judges a
 * line by itself; LineParser adds the rules that hold across lines, so its lines must come in
 * order and through one object. Mistakes do not stop the parsing: ErrorList gathers them, names
 * the first ones and counts the rest. While a line is parsed its parts are views into it, and the
 * finished Command holds its own strings.
 */
#include "frontends/script/script.h"

#include <algorithm>
#include <cstdint>

#include "frontends/script/print_script.h"
#include "frontends/session/options.h"
#include "frontends/session/words.h"

namespace script {

namespace {

using Kind = Command::Kind;

// The line without its comment; quotes and backslashes protect a `#`.
std::string_view strip_comment(std::string_view line) {
    return line.substr(0, session::comment_start(line));
}

// Splits at blanks and tabs; several in a row, or some at the ends, give no empty word. The words
// are views into `s` and last only as long as its text does.
std::vector<std::string_view> words_of(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Joins words[from] up to but not including words[to] with single blanks, so a window name typed
// with three blanks inside comes out with one.
std::string join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

// `v` is written only on success; keycode relies on that to keep its -1 when the second word is no
// number. The form takes signs and hexadecimal, so callers check the range themselves.
bool integer(std::string_view s, int64_t& v) {
    const auto n = session::parse_integer(s, session::NumberForm::signed_or_hex);
    if (n) v = *n;
    return n.has_value();
}

// Numbers separated by `sep`, exactly `count` of them.
bool numbers(std::string_view s, char sep, std::size_t count, std::array<int64_t, 4>& n) {
    std::size_t i = 0;
    for (;;) {
        const auto at = s.find(sep);
        // The count is tested before `n` is written, so "1/2/3/4" stops at its fourth part when
        // three are wanted. "1/2" runs out with `i` at 2 and is refused below.
        if (i >= count || !integer(s.substr(0, at), n[i])) return false;
        ++i;
        if (at == std::string_view::npos) return i == count;
        s.remove_prefix(at + 1);
    }
}

// Parses what follows the command word of one line. The methods return true when `c` is complete,
// or false with `error` set; after a failure `c` may be half filled and must be dropped. `rest`
// and `words` view the caller's line, so the parser must not outlive it.
struct CommandParser {
    std::string_view rest;                // after the command word
    std::vector<std::string_view> words;  // of rest
    Command c;
    std::string error;

    // Returns false so that a check can be written as `return good || fail(message)`.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    // The trailing words, each a flag from `allowed`.
    bool flags(std::size_t from, std::initializer_list<std::string_view> allowed) {
        for (std::size_t i = from; i < words.size(); ++i) {
            bool known = false;
            for (auto a : allowed) known |= words[i] == a;
            if (!known) return fail("unknown word \"" + std::string(words[i]) + "\"");
            // A word that is not allowed has returned already, so these see only flags the command
            // takes. They add to what is set, so writing a flag twice changes nothing.
            c.shift |= words[i] == "shift";
            c.right |= words[i] == "right";
            c.double_click |= words[i] == "double";
        }
        return true;
    }
    // Reads the first `count` words into c.n and ignores the others, which the caller passes to
    // flags from the same index. `count` may be at most 4, the size of c.n.
    bool coordinates(std::size_t count) {
        if (words.size() < count) return fail("needs " + std::to_string(count) + " coordinates");
        for (std::size_t i = 0; i < count; ++i)
            if (!integer(words[i], c.n[i]) || c.n[i] < -32768 || c.n[i] > 32767)
                return fail("\"" + std::string(words[i]) + "\" is not a coordinate");
        return true;
    }
    // WINDOW NUMBER...: the last `count` words are numbers, each in its field's range, the
    // words before them the name.
    struct Field {
        const char* what;
        int64_t low, high;
    };
    static constexpr Field OBJECT{"an object number", 0, 32767};
    static constexpr Field STATE{"a state", 0, 0xffff};
    static constexpr Field COORDINATE{"a coordinate", -32768, 32767};
    // Counting from the end lets a window name hold blanks and digits. For STATE after OBJECT,
    // "Control Panel 3 0x10" gives four words and a count of 2, so `first` is 2: c.n gets 3 and
    // 16, c.text "Control Panel". At most four fields fit in c.n.
    bool window_and_numbers(std::initializer_list<Field> fields, const char* what) {
        const std::size_t count = fields.size();
        // The extra word leaves `first` at 1 or more, so the name is never empty.
        if (words.size() < count + 1) return fail(std::string("needs a window name and ") + what);
        const std::size_t first = words.size() - count;
        std::size_t i = 0;
        for (const Field& f : fields) {
            const std::string word(words[first + i]);
            if (!integer(word, c.n[i])) return fail("\"" + word + "\" is not a number");
            if (c.n[i] < f.low || c.n[i] > f.high)
                return fail("\"" + word + "\" is not " + f.what + " (" + std::to_string(f.low) +
                            " to " + std::to_string(f.high) + ")");
            ++i;
        }
        c.text = join(words, 0, first);
        return true;
    }
    // Two leading numbers mean a position: "click 10 20" is one, "click Calc 3" names a window and
    // its object. A window whose name begins with two numbers therefore cannot be clicked by
    // object; "click 10 20 3" fails on the unknown word "3". `probe` only tests, and coordinates
    // reads the words again with their range.
    bool click() {
        int64_t probe = 0;
        if (words.size() >= 2 && integer(words[0], probe) && integer(words[1], probe)) {
            c.kind = Kind::click_at;
            return coordinates(2) && flags(2, {"shift", "right", "double"});
        }
        c.kind = Kind::click_object;
        return window_and_numbers({OBJECT}, "an object number");
    }
    bool expect() {
        if (words.empty())
            return fail("expect what? (window, top, text, state, rect, seen, faults)");
        const std::string_view what = words[0];
        // `after` keeps the blanks inside the text as typed, for the forms that take a whole text;
        // `words` serves those that count words from the end.
        const std::string_view after = session::trim(rest.substr(rest.find(what) + what.size()));
        // `what` views the line and not the vector, so it stays valid when its word is removed.
        words.erase(words.begin());
        if (what == "window") {
            c.kind = Kind::expect_window;
            if (words.size() < 2 || (words.back() != "open" && words.back() != "closed"))
                return fail("expect window WINDOW open|closed");
            // The last word is the state and everything before it the name, so "Control Panel
            // open" asks about "Control Panel".
            c.open = words.back() == "open";
            c.text = join(words, 0, words.size() - 1);
            return true;
        }
        if (what == "top") {
            c.kind = Kind::expect_top;
            c.text = std::string(after);
            return !c.text.empty() || fail("expect top WINDOW|none");
        }
        if (what == "text") {
            c.kind = Kind::expect_text;
            // The text runs from the first quote to the one that ends the line. In `Calc 3 "12"`
            // the first quote is at 7 and the size is 11, so 11 - 7 - 2 = 2 characters are taken
            // from 8. A single quote mark would be both ends at once, which the size test refuses.
            // An empty `after` has no quote, so back() is not reached.
            const auto open_quote = after.find('"');
            if (open_quote == std::string_view::npos || after.back() != '"' ||
                after.size() - open_quote < 2)
                return fail("expect text WINDOW OBJ \"TEXT\"");
            std::string error_text;
            if (!decode_keys(after.substr(open_quote + 1, after.size() - open_quote - 2),
                             c.expected, error_text))
                return fail(error_text);
            // The words are split again from the part before the quote; otherwise words of the
            // quoted text would be taken for the object number.
            words = words_of(after.substr(0, open_quote));
            return window_and_numbers({OBJECT}, "an object number");
        }
        if (what == "state") {
            c.kind = Kind::expect_state;
            return window_and_numbers({OBJECT, STATE}, "an object number and a state");
        }
        if (what == "rect") {
            c.kind = Kind::expect_rect;
            return window_and_numbers({COORDINATE, COORDINATE, COORDINATE, COORDINATE},
                                      "x, y, width and height");
        }
        if (what == "seen") {
            c.kind = Kind::expect_seen;
            // Taken as written: quotes stay part of the text and escapes are not decoded, unlike
            // in expect text.
            c.expected = std::string(after);
            return !after.empty() || fail("expect seen TEXT");
        }
        if (what == "faults") {
            c.kind = Kind::expect_faults;
            return (words.size() == 1 && integer(words[0], c.n[0]) && c.n[0] >= 0) ||
                   fail("expect faults N, a count of 0 or more");
        }
        return fail("unknown expectation \"" + std::string(what) + "\"");
    }
    // Sets c.kind and fills the fields that kind uses. The command word must match exactly,
    // capitals included.
    bool command(std::string_view name) {
        if (name == "menu") {
            c.kind = Kind::menu;
            // The text is copied whole, so blanks inside it stay as typed, unlike those in names
            // built by join.
            c.text = std::string(rest);
            return !rest.empty() || fail("menu needs the entry's text");
        }
        if (name == "click") return click();
        if (name == "drag") {
            c.kind = Kind::drag;
            return coordinates(4) && flags(4, {"shift"});
        }
        if (name == "press") {
            c.kind = Kind::press;
            return coordinates(2) && flags(2, {"shift"});
        }
        if (name == "move" || name == "release") {
            c.kind = name == "move" ? Kind::move : Kind::release;
            // With no flag allowed, any third word is an error.
            return coordinates(2) && flags(2, {});
        }
        if (name == "key") {
            c.kind = Kind::key;
            if (rest.empty()) return fail("key needs the characters to type");
            return decode_keys(rest, c.text, error);
        }
        if (name == "keycode") {
            c.kind = Kind::keycode;
            if (words.empty() || !integer(words[0], c.n[0]) || c.n[0] < 0 || c.n[0] > 0xffff)
                return fail("keycode needs a key word from 0 to 0xFFFF");
            c.n[1] = -1;  // the shift state: by the flag
            // A second word that is a number is a whole shift state, and c.n[1] then holds 0 to
            // 0xFF. Any other leaves c.n[1] at -1 and must be the word shift, which flags checks.
            if (words.size() == 2 && integer(words[1], c.n[1]))
                return (c.n[1] >= 0 && c.n[1] <= 0xff) || fail("a shift state is 0 to 0xFF");
            return flags(1, {"shift"});
        }
        if (name == "wait") {
            c.kind = Kind::wait;
            if (words.size() != 1 || !parse_duration_ms(words[0], c.n[0]))
                return fail("wait needs one duration such as 500ms, 3s, 2m or 1h");
            // Limits this wait alone; LineParser::next limits the sum of them all.
            return c.n[0] <= WAIT_MAX_MS ||
                   fail("wait " + std::string(words[0]) +
                        " is longer than the longest wait, ten years (87600h)");
        }
        // Dates and times DOS would refuse are errors of the script, found before it runs.
        if (name == "date") {
            c.kind = Kind::date;
            if (words.size() != 1 || !numbers(words[0], '/', 3, c.n))
                return fail("date is written M/D/YYYY");
            // The form is settled and c.n filled by now; parse_date is asked only for its verdict
            // and its message.
            const auto date = session::parse_date(words[0]);
            return date || fail("no such date " + std::string(words[0]) + ": " + date.error);
        }
        if (name == "time") {
            c.kind = Kind::time;
            if (words.size() != 1 || !numbers(words[0], ':', 3, c.n))
                return fail("time is written HH:MM:SS");
            const auto time = session::parse_time(words[0]);
            return time || fail("no such time " + std::string(words[0]) + ": " + time.error);
        }
        if (name == "show") {
            c.kind = Kind::show;
            c.text = std::string(rest);
            return !rest.empty() || fail("show needs a window name");
        }
        if (name == "screenshot") {
            c.kind = Kind::screenshot;
            c.text = std::string(rest);
            if (rest.empty()) return fail("screenshot needs a file name");
            const std::string why = screenshot_name_error(rest);
            return why.empty() || fail(why);
        }
        if (name == "close") {
            c.kind = Kind::close_accessories;
            return (words.size() == 1 && words[0] == "accessories") || fail("close accessories");
        }
        if (name == "expect") return expect();
        if (name == "print") {  // checked here, so a bad line stops the script before it runs
            c.kind = Kind::print;
            c.text = std::string(rest);
            // Only the error is kept of this parse; the command carries the words themselves in
            // c.text.
            const std::string error = script::parse_print_words(rest).error;
            return error.empty() || fail(error);
        }
        if (name == "start") {  // its options are checked where they are applied
            c.kind = Kind::start;
            c.text = std::string(rest);
            return true;
        }
        if (name == "quit") {
            c.kind = Kind::quit;
            return words.empty() || fail("quit takes nothing");
        }
        return fail("unknown command \"" + std::string(name) + "\"");
    }
};

}  // namespace

bool parse_duration_ms(std::string_view text, int64_t& ms) {
    struct Unit {
        std::string_view suffix;
        int64_t ms;
    };
    // "ms" before "m" and "s", so that 500ms is not read as minutes.
    for (const Unit u : {Unit{"ms", 1}, Unit{"s", 1000}, Unit{"m", 60'000}, Unit{"h", 3'600'000}}) {
        // "500ms" ends in "s" too: with that unit tried first, "500m" would be left as its digits
        // and the text refused.
        if (!text.ends_with(u.suffix)) continue;
        int64_t v = 0;
        const std::string_view digits = text.substr(0, text.size() - u.suffix.size());
        // Digits only, because integer would also take a sign or hexadecimal. A bare unit such as
        // "ms" has none and is refused.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
            !integer(digits, v))
            return false;
        // Tested by division, before the product could overflow. The further 1000 leaves room to
        // multiply the milliseconds by 1000 within 64 bits. "2m" gives 2 * 60000 = 120000.
        if (v > INT64_MAX / u.ms / 1000) return false;
        ms = v * u.ms;
        return true;
    }
    return false;
}

// On failure `out` holds what was decoded before the bad escape. `out` is cleared first, so `text`
// must not be a view into it.
bool decode_keys(std::string_view text, std::string& out, std::string& error) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            error = "a lone backslash at the end";
            return false;
        }
        switch (text[i]) {
            case 'n':
                // expect text decodes with this function too, so \n stands for a carriage return
                // there as well, not a line feed.
                out += '\r';
                break;  // the Enter key
            case 't':
                out += '\t';
                break;
            case 'e':
                out += '\x1b';
                break;
            case '\\':
                out += '\\';
                break;
            case '#':
                out += '#';
                break;
            case '"':
                out += '"';
                break;
            case 'x': {
                int64_t v = 0;
                // `i` stands on the x, so both digits must lie at i + 1 and i + 2. In "\x41" that
                // is 1 + 2 = 3, below the size of 4; "41" gives 0x41, and the step of 2 leaves the
                // loop's own ++i to pass the last digit.
                if (i + 2 >= text.size() ||
                    !integer("0x" + std::string(text.substr(i + 1, 2)), v)) {
                    error = "\\x needs two hexadecimal digits";
                    return false;
                }
                out += static_cast<char>(v);
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + text[i];
                return false;
        }
    }
    return true;
}

// Looks only at the first command, since LineParser accepts no start after another command. The
// pointer is into script.commands and holds until that vector changes or goes away; null when
// there is no start line.
const Command* start_command(const Script& script) {
    if (script.commands.empty() || script.commands.front().kind != Kind::start) return nullptr;
    return &script.commands.front();
}

// The first reason that applies is given. Both kinds of slash count as a folder on every platform,
// and lengths are in bytes. "a.png", five bytes, is the shortest name that passes.
std::string screenshot_name_error(std::string_view name) {
    const auto is_control = [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
    };
    std::string why;
    if (name.find_first_of("/\\") != std::string_view::npos)
        why = "names a folder";
    else if (name.starts_with("."))
        why = "starts with a dot";
    else if (std::any_of(name.begin(), name.end(), is_control))
        why = "holds a control character";
    else if (name.size() < 5 || !name.ends_with(".png"))
        why = "does not end in .png";
    else if (name.size() > 255)
        why = "is longer than 255 characters";
    else
        return "";
    // The name is cut to 300 bytes here, since a line may hold one of nearly 64 KiB.
    return "screenshot \"" + std::string(name.substr(0, 300)) + "\" " + why +
           ": a screenshot is a plain file name ending in .png, written into the screenshot "
           "folder";
}

// The line is noted even for a mistake that is only counted, because take puts the last one on its
// closing message.
void ErrorList::add(ScriptError error) {
    last_line_ = error.line;
    if (shown_.size() < ERRORS_SHOWN) {
        shown_.push_back(std::move(error));
    } else {
        ++more_;
    }
}

std::vector<ScriptError> ErrorList::take() {
    // With 103 mistakes this returns 101 entries: the first 100 and one saying "3 more", at the
    // line of the last mistake. The list is left empty and can be filled again.
    std::vector<ScriptError> all = std::move(shown_);
    if (more_ > 0)
        all.push_back({last_line_, std::to_string(more_) + " more lines have mistakes (the first " +
                                       std::to_string(ERRORS_SHOWN) + " are named)"});
    shown_.clear();
    more_ = 0;
    return all;
}

LineParser::Result LineParser::next(std::string_view raw, bool too_long, Command& command,
                                    ScriptError& error) {
    // Counted before anything can return, so blank, comment and faulty lines keep the numbers in
    // step with the text.
    ++number_;
    if (too_long || raw.size() > LINE_MAX_BYTES) {
        error = {number_, "the line is longer than " + std::to_string(LINE_MAX_BYTES / 1024) +
                              " KiB, the longest a script takes"};
        return Result::error;
    }
    const std::string_view line = session::trim(strip_comment(raw));
    if (line.empty()) return Result::nothing;
    const auto space = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, space);
    CommandParser p{
        space == std::string_view::npos ? std::string_view{} : session::trim(line.substr(space)),
        {},
        {},
        {}};
    p.words = words_of(p.rest);
    p.c.line = number_;
    if (!p.command(name)) {
        error = {number_, std::move(p.error)};
        return Result::error;
    }
    // Only accepted commands set any_command_, so comments and blank lines may stand before start.
    // A second start is refused as well, the first having set it.
    if (p.c.kind == Kind::start && any_command_) {
        error = {number_, "start comes before every other command"};
        return Result::error;
    }
    if (p.c.kind == Kind::wait) {
        // Compared with what is left, so the sum cannot overflow. After 50000h, 37600h remain and
        // a wait of 40000h is refused; waited_ms_ then stays as it was.
        if (p.c.n[0] > WAIT_MAX_MS - waited_ms_) {
            error = {number_,
                     "the waits so far add up to more than ten years (87600h), the "
                     "longest a script may wait in all"};
            return Result::error;
        }
        waited_ms_ += p.c.n[0];
    }
    any_command_ = true;
    command = std::move(p.c);
    return Result::command;
}

// `take` may move from the command it is given, which is local to this call.
void LineParser::check(std::string_view line, bool too_long, ErrorList& errors,
                       const std::function<void(Command&)>& take) {
    Command command;
    ScriptError error;
    switch (next(line, too_long, command, error)) {
        case Result::command:
            take(command);
            break;
        case Result::error:
            errors.add(std::move(error));
            break;
        case Result::nothing:
            break;
    }
}

Script parse_script(std::string_view source) {
    Script script;
    LineParser parser;
    ErrorList errors;
    while (!source.empty()) {
        const auto end = source.find('\n');
        const std::string_view raw = source.substr(0, end);
        // The newline is dropped with its line. A text ending in one leaves nothing here, so no
        // extra empty line is parsed; a last line without a newline still is.
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        // No reader has cut this line, so `too_long` is false and next measures the line itself.
        parser.check(raw, false, errors,
                     [&](Command& command) { script.commands.push_back(std::move(command)); });
    }
    script.errors = errors.take();
    return script;
}

}  // namespace script
