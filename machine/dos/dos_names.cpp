/*
 * Converts between host file names, names typed by the guest and DOS's 8.3 form, and matches names
 * against wildcard patterns. Host names are either taken whole or rejected with an empty string,
 * and a rejected one can be given a numbered alias; guest names are cut to length instead.
 * Matching compares two blank-padded forms character by character, so both sides must already be
 * upper case.
 */
#include "machine/dos/dos_names.h"

#include <cctype>
#include <utility>

namespace machine::dos {

namespace {

bool is_name_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    // isalnum follows the C locale and may accept bytes from 0x80 up; the comparison keeps those
    // out.
    if (std::isalnum(u)) return u < 0x80;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A name split at its first dot: "A.B.C" -> "A", "B.C"; no dot, no extension.
std::pair<std::string_view, std::string_view> base_and_extension(std::string_view name) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// BASE.EXT upper-cased (BASE alone without an extension), or "" when a character is not
// `allowed`.
template <typename Allowed>
std::string upper_name(std::string_view base, std::string_view ext, Allowed allowed) {
    std::string name;
    for (char c : base) {
        if (!allowed(c)) return "";
        name += upper(c);
    }
    if (!ext.empty()) name += '.';
    for (char c : ext) {
        if (!allowed(c)) return "";
        name += upper(c);
    }
    return name;
}

}  // namespace

std::string host_to_dos_name(std::string_view host) {
    const auto [base, ext] = base_and_extension(host);
    // The split is at the first dot, so "A.B.C" has the extension "B.C"; it passes the length test
    // but fails in upper_name, because a dot is no name character. A leading dot leaves the base
    // empty.
    if (base.empty() || base.size() > 8 || ext.size() > 3) return "";
    if (ext.empty() && host.ends_with('.')) return "";  // "NAME." is no DOS name
    return upper_name(base, ext, is_name_char);
}

namespace {

// One character of a short alias: a UTF-8 sequence counts once.
void add_alias_char(std::string& to, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 && u < 0xC0) return;  // the rest of a UTF-8 sequence
    to += is_name_char(c) ? upper(c) : '_';
}

}  // namespace

std::string short_alias(std::string_view host, int n) {
    // The largest tail, "~999999", has 7 characters and still leaves one for the base; a longer
    // one could make 8 - tail.size() wrap around.
    if (n < 1 || n > 999999) return "";
    // Leading dots are dropped first, or the rest of ".profile" would count as an extension; it
    // becomes "PROFIL~1".
    const auto start = host.find_first_not_of('.');
    host = start == std::string_view::npos ? "" : host.substr(start);
    const auto dot = host.rfind('.');
    const std::string_view base = host.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : host.substr(dot + 1);
    std::string b, e;
    for (char c : base)
        if (c != ' ' && c != '.') add_alias_char(b, c);
    for (char c : ext)
        if (c != ' ' && e.size() < 3) add_alias_char(e, c);
    // A base of nothing but blanks still needs a character before the tail: "_~1".
    if (b.empty()) b = "_";
    const std::string tail = "~" + std::to_string(n);
    std::string name = b.substr(0, 8 - tail.size()) + tail;
    if (!e.empty()) name += "." + e;
    return name;
}

std::string upper_case(std::string_view host) {
    std::string s(host);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string in_quotes(std::string_view host_name) {
    return "\"" + std::string(host_name) + "\"";
}

std::string guest_component(std::string_view component, bool wildcards) {
    const auto [base, ext] = base_and_extension(component);
    if (base.empty() || ext.find('.') != std::string_view::npos) return "";
    // Cutting comes before the character check, so a refused character beyond the eighth or third
    // place goes unnoticed. "LONGFILENAME.TEXT" becomes "LONGFILE.TEX".
    return upper_name(base.substr(0, 8), ext.substr(0, 3), [wildcards](char c) {
        return is_name_char(c) || (wildcards && (c == '*' || c == '?'));
    });
}

bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::array<char, 11> padded_name(std::string_view name) {
    std::array<char, 11> padded;
    padded.fill(' ');
    const auto dot = name.find('.');
    const auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                for (std::size_t j = i; j < width; ++j) padded[at + j] = '?';
                return;
            }
            padded[at + i] = part[i];
        }
    };
    fill(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) fill(name.substr(dot + 1), 8, 3);
    return padded;
}

bool name_matches(std::string_view pattern, std::string_view name) {
    const auto p = padded_name(pattern);
    const auto n = padded_name(name);
    // "*" alone leaves the extension blank, so it matches "README" but not "A.TXT"; "*.*" matches
    // both.
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

}  // namespace machine::dos
