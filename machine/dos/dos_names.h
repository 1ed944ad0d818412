#pragma once
// 8.3 names as DOS sees them: upper case, a base of 1 to 8 characters and an extension of up
// to 3, from DOS's set of name characters. Host names that do not fit are shown under a short
// alias (which one a folder gives is decided in folder_names.h); names from the guest are cut
// to 8.3 as DOS cuts them. Patterns use DOS's `*` and `?`.
#include <array>
#include <string>
#include <string_view>

namespace machine::dos {

// The longest DOS name: "BASENAME.EXT".
inline constexpr std::size_t MAX_DOS_NAME = 12;

// The DOS name of a host entry ("readme.txt" -> "README.TXT"), or "" when it does not fit.
std::string host_to_dos_name(std::string_view host_name);
// The `n`th short alias DOS makes of a long name: the base without blanks and dots cut to leave
// room for "~n", and the first three characters of the last extension, upper case, with `_`
// for each character DOS refuses ("My Long Name.text", 1 -> "MYLONG~1.TEX"; 10 -> "MYLON~10.TEX").
// "" when `n` is not 1 to 999999.
std::string short_alias(std::string_view host_name, int n);
// The host name in upper case (ASCII letters only): names that are equal so are one DOS name.
std::string upper_case(std::string_view host_name);
// A host name in double quotes, as messages to the user show it.
std::string in_quotes(std::string_view host_name);
// A name component from the guest, upper-cased and cut to 8.3; "" when it holds a character
// DOS refuses. With `wildcards`, `*` and `?` are kept.
std::string guest_component(std::string_view component, bool wildcards);
bool has_wildcards(std::string_view name);
// The 11-character blank-padded form ("A.TXT" -> "A       TXT"); `*` fills its field with `?`.
std::array<char, 11> padded_name(std::string_view name);
// DOS's match: `?` matches any character of the padded form, a blank included.
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace machine::dos
