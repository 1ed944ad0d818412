/*
 * Encodes and decodes the three messages of a print connection: the desktop's greeting, the
 * client's request and the desktop's answer. The decoders are strict and write their result only
 * once the whole message has passed, so a caller's old value survives a refusal. Requests are read
 * from a growing buffer, while greetings and answers are read as whole lines. The checks on ids,
 * printer and copies are shared with the path that builds a request from option words, so both
 * refuse the same bounds. Printers count from 1 on the wire and from 0 in PrintArgs.
 */
#include "frontends/print_service/print_protocol.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "frontends/session/words.h"

namespace print_service {

namespace {

constexpr std::string_view MAGIC = "zol-print ";
constexpr std::size_t KEYS = 7;
// The position of a key here is its identity: set_field switches on it, encode_request lists its
// values in the same order, and decode_request indexes its seen flags by it. Moving or adding a
// key means changing set_field and encode_request together with this table.
constexpr std::array<std::string_view, KEYS> KEY_NAMES = {"id",     "file", "cwd",   "printer",
                                                          "copies", "raw",  "delete"};
constexpr int PLACE_MAX = 9999;

std::string version_text() {
    return std::string(MAGIC) + std::to_string(PROTOCOL_VERSION);
}

// "zol-print N" of another version: says which, so the user knows to update one side.
std::string version_error(std::string_view seen) {
    if (seen.substr(0, MAGIC.size()) == MAGIC)
        return version_mismatch("client", "desktop", seen.substr(MAGIC.size()));
    return "not a zol print request";
}

// A whole number in its one spelling (no sign, no leading zero).
std::optional<int> plain_number(std::string_view text) {
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    const auto v = session::parse_integer(text);
    if (!v || *v > INT32_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

// Leaves out untouched unless the text is a number from low to high, both included.
bool number(std::string_view text, int low, int high, int& out) {
    const auto v = plain_number(text);
    if (!v || *v < low || *v > high) return false;
    out = *v;
    return true;
}

bool flag(std::string_view text, bool& out) {
    if (text != "0" && text != "1") return false;
    out = text == "1";
    return true;
}

// Sets the field `key` from `value`; an error text, or "".
std::string set_field(std::size_t key, std::string_view value, PrintArgs& a) {
    switch (key) {
        case 0:  // id
            if (!valid_request_id(value)) return "a request id must be 1 to 64 of A-Z a-z 0-9 - _";
            a.id = value;
            return "";
        case 1:  // file
            if (value.empty()) return "no file given";
            a.file = value;
            return "";
        case 2:  // cwd
            a.cwd = value;
            return "";
        case 3: {  // printer
            const auto n = plain_number(value);
            // Text that is no number becomes -1, below the lowest printer, so the bounds check
            // returns before *n is read. A good printer=3 is stored as 2.
            if (std::string e = check_print_bounds(n ? *n - 1 : -1, 1); !e.empty()) return e;
            a.printer = *n - 1;
            return "";
        }
        case 4: {  // copies
            const auto n = plain_number(value);
            // Zero stands in for text that is no number; the bounds refuse it, so *n below always
            // has a value.
            if (std::string e = check_print_bounds(0, n ? *n : 0); !e.empty()) return e;
            a.copies = *n;
            return "";
        }
        case 5:
            return flag(value, a.raw) ? "" : "raw must be 0 or 1";
        default:
            return flag(value, a.delete_after) ? "" : "delete must be 0 or 1";
    }
}

// A character an answer's text may not hold: the line would break or show garbage.
bool control(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

bool printable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), control);
}

// A port's kind in the greeting: one short lower-case word ("file", "cups").
bool port_kind_word(std::string_view kind) {
    return !kind.empty() && kind.size() <= 16 && std::all_of(kind.begin(), kind.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) != 0;
    });
}

}  // namespace

bool valid_instance_name(std::string_view name) {
    return name.size() <= 32 && valid_request_id(name);
}

std::string check_print_bounds(int printer, int copies) {
    using session::option_word;
    using session::Word;
    const auto& lpt = option_word(Word::printer);
    const auto& times = option_word(Word::copies);
    // The table's bounds are those the user types, counted from 1, and printer counts from 0,
    // hence the -1 on both sides.
    if (printer < lpt.low - 1 || printer > lpt.high - 1) {
        std::string ports;
        // Bounds of 1 to 3 give "1, 2 or 3": the comma follows 1, " or " comes before the last
        // number, and nothing follows it.
        for (int64_t n = lpt.low; n <= lpt.high; ++n)
            ports += std::to_string(n) + (n + 1 == lpt.high ? " or " : n == lpt.high ? "" : ", ");
        return "the printer must be " + ports;
    }
    if (copies < times.low || copies > times.high)
        return "copies must be " + std::to_string(times.low) + " to " + std::to_string(times.high);
    return "";
}

// Printer, copies and id keep what args already held when their option is not given, so defaults
// set by the caller stand; raw and delete_after are overwritten either way. The numbers are stored
// before they are checked, so args is meaningful only when "" is returned.
std::string print_args_from(const session::OptionValues& values, PrintArgs& args) {
    using session::Word;
    // A number that is none counts as out of bounds.
    const auto number_of = [&](Word w) {
        const auto n = session::parse_integer(values[w]);
        return n && *n <= INT32_MAX ? static_cast<int>(*n) : -1;
    };
    const auto refused = [&](Word w, const std::string& reason) {
        return "--" + std::string(session::option_word(w).name) + ": " + reason + ", not \"" +
               values[w].substr(0, 40) + "\"";
    };
    if (values.given(Word::printer)) {
        // A typed 0 becomes -1 and text that is no number becomes -2; both lie below the lowest
        // printer and are refused.
        args.printer = number_of(Word::printer) - 1;
        if (std::string bad = check_print_bounds(args.printer, 1); !bad.empty())
            return refused(Word::printer, bad);
    }
    if (values.given(Word::copies)) {
        args.copies = number_of(Word::copies);
        if (std::string bad = check_print_bounds(0, args.copies); !bad.empty())
            return refused(Word::copies, bad);
    }
    if (values.given(Word::id)) {
        if (!valid_request_id(values[Word::id]))
            return "--id: a request id must be 1 to 64 of A-Z a-z 0-9 - _";
        args.id = values[Word::id];
    }
    args.raw = values.flag(Word::raw);
    args.delete_after = values.flag(Word::delete_after);
    return "";
}

std::string version_mismatch(std::string_view other, std::string_view self, std::string_view seen) {
    return "the " + std::string(other) + " speaks zol print version " +
           std::string(seen.substr(0, 8)) + " and this " + std::string(self) + " version " +
           std::to_string(PROTOCOL_VERSION);
}

bool valid_request_id(std::string_view id) {
    return !id.empty() && id.size() <= ID_MAX && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

std::string encode_request(const PrintArgs& a) {
    const std::array<std::string, KEYS> values = {a.id,
                                                  a.file,
                                                  a.cwd,
                                                  std::to_string(a.printer + 1),
                                                  std::to_string(a.copies),
                                                  a.raw ? "1" : "0",
                                                  a.delete_after ? "1" : "0"};
    std::string out = version_text();
    // The zero is pushed as a character because appending the literal "\0" would add nothing: it
    // reads as an empty C string.
    out.push_back('\0');
    for (std::size_t k = 0; k < KEYS; ++k) {
        out += KEY_NAMES[k];
        out += '=';
        out += values[k];
        out.push_back('\0');
    }
    // This second zero in a row forms the empty field that ends the request.
    out.push_back('\0');
    return out;
}

// Keeps no state between calls: while it returns incomplete, the caller appends what arrives and
// passes the whole buffer again from its start. The size limit comes first, so a client that never
// ends its request is refused once the buffer exceeds REQUEST_MAX.
Decoded decode_request(std::string_view bytes, PrintArgs& args, std::string& error) {
    error.clear();
    if (bytes.size() > REQUEST_MAX) {
        error = "the request is longer than " + std::to_string(REQUEST_MAX) + " bytes";
        return Decoded::bad;
    }
    PrintArgs a;
    std::array<bool, KEYS> seen{};
    std::size_t from = 0;
    for (bool first = true;; first = false) {
        const std::size_t end = bytes.find('\0', from);
        const std::string_view field =
            bytes.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        if (first) {
            // The version is checked as soon as its bytes are there.
            const std::string expected = version_text();
            // Only the part received so far is compared, so "zol-pr" is still good while "GET" is
            // refused at once. "zol-print 23" matches over the expected length and is refused when
            // its zero arrives, since the whole field must then be equal.
            const std::size_t n = std::min(field.size(), expected.size());
            if (field.substr(0, n) != std::string_view(expected).substr(0, n) ||
                (end != std::string_view::npos && field != expected)) {
                error = version_error(field);
                return Decoded::bad;
            }
        }
        if (end == std::string_view::npos) return Decoded::incomplete;
        from = end + 1;
        if (first) continue;
        if (field.empty()) break;  // the end of the request
        // Splits at the first equals sign, so a value may hold more of them: file=A=B.TXT gives
        // the key file and the value A=B.TXT. Without any sign the key is the whole field, which
        // the error then quotes.
        const std::size_t equals = field.find('=');
        const std::string_view key = field.substr(0, equals);
        const auto* named = std::find(KEY_NAMES.begin(), KEY_NAMES.end(), key);
        if (equals == std::string_view::npos || named == KEY_NAMES.end()) {
            error = "unknown field \"" + std::string(key.substr(0, 32)) + "\"";
            return Decoded::bad;
        }
        const auto k = static_cast<std::size_t>(named - KEY_NAMES.begin());
        if (seen[k]) {
            error = "the field " + std::string(key) + " is given twice";
            return Decoded::bad;
        }
        seen[k] = true;
        if (std::string e = set_field(k, field.substr(equals + 1), a); !e.empty()) {
            error = std::move(e);
            return Decoded::bad;
        }
    }
    // from now stands just past the empty field, so any difference means the client sent more than
    // one request's bytes.
    if (from != bytes.size()) {
        error = "bytes follow the request";
        return Decoded::bad;
    }
    for (std::size_t k = 0; k < KEYS; ++k) {
        if (!seen[k]) {
            error = "the field " + std::string(KEY_NAMES[k]) + " is missing";
            return Decoded::bad;
        }
    }
    args = std::move(a);
    return Decoded::complete;
}

std::string encode_greeting(const PortKinds& ports) {
    std::string out = version_text();
    for (std::size_t n = 0; n < ports.size(); ++n) {
        // decode_greeting refuses the whole line over one malformed kind, so such a kind is
        // replaced by a word that passes its check.
        const std::string kind = port_kind_word(ports[n]) ? ports[n] : "unknown";
        out += " LPT" + std::to_string(n + 1) + "=" + kind;
    }
    return out + "\n";
}

// Expects the line without its line end: a newline left on the third kind would fail the
// lower-case test. The ports must come as LPT1, LPT2, LPT3, each after a single space.
bool decode_greeting(std::string_view line, PortKinds& ports, std::string& error) {
    const std::string expected = version_text();
    // The space after the version is checked too, or version 23 would pass for version 2.
    if (line.substr(0, expected.size()) != expected ||
        (line.size() > expected.size() && line[expected.size()] != ' ')) {
        // The search starts after the space inside the magic, so the word ends behind the version:
        // "zol-print 3 LPT1=file" gives "zol-print 3".
        std::string_view word = line.substr(0, line.find(' ', MAGIC.size()));
        error = word.substr(0, MAGIC.size()) == MAGIC
                    ? version_mismatch("desktop", "client", word.substr(MAGIC.size()))
                    : "what answers on the socket is not a zol desktop";
        return false;
    }
    PortKinds got;
    std::string_view rest = line.substr(expected.size());
    for (std::size_t n = 0; n < got.size(); ++n) {
        const std::string prefix = " LPT" + std::to_string(n + 1) + "=";
        if (rest.substr(0, prefix.size()) != prefix) {
            error = "the desktop's greeting does not name its ports";
            return false;
        }
        rest.remove_prefix(prefix.size());
        const std::string_view kind = rest.substr(0, rest.find(' '));
        if (!port_kind_word(kind)) {
            error = "the desktop's greeting names a port of no known kind";
            return false;
        }
        got[n] = kind;
        rest.remove_prefix(kind.size());
    }
    if (!rest.empty()) {
        error = "the desktop's greeting goes on after its ports";
        return false;
    }
    ports = std::move(got);
    return true;
}

namespace {
// In the order of Answer::State's enumerators, since encode_answer and decode_answer cast between
// a position here and the enum.
constexpr std::array<std::string_view, 4> STATE_NAMES = {"QUEUED", "WAITING", "SENT", "REFUSED"};
}

std::string encode_answer(const Answer& answer) {
    std::string text = answer.text;
    // A line break in the text would end the answer early, and decode_answer refuses control
    // characters. Bytes from 0x80 up stay, so UTF-8 text passes unchanged.
    std::replace_if(text.begin(), text.end(), control, '?');
    return std::string(STATE_NAMES[static_cast<std::size_t>(answer.state)]) + " " +
           std::to_string(answer.place) + " " + text + "\n";
}

// Only the first two spaces separate fields, so the text may hold spaces of its own. It may also
// be empty, but the second space must be there.
bool decode_answer(std::string_view line, Answer& answer) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const auto* named = std::find(STATE_NAMES.begin(), STATE_NAMES.end(), line.substr(0, space));
    if (named == STATE_NAMES.end()) return false;
    const auto state = static_cast<Answer::State>(named - STATE_NAMES.begin());
    const std::size_t second = line.find(' ', space + 1);
    if (second == std::string_view::npos) return false;
    const bool queued = state == Answer::State::queued, waiting = state == Answer::State::waiting;
    int place = 0;
    // The range depends on the state: QUEUED takes 1 to 9999, WAITING 0 to 9999, and SENT and
    // REFUSED only 0. "QUEUED 0 C:\A.TXT" is therefore refused, while "WAITING 0 C:\A.TXT" is
    // read.
    if (!number(line.substr(space + 1, second - space - 1), queued ? 1 : 0,
                queued || waiting ? PLACE_MAX : 0, place))
        return false;
    const std::string_view text = line.substr(second + 1);
    if (!printable(text)) return false;
    answer = {state, place, std::string(text)};
    return true;
}

}  // namespace print_service
