#include "desktop/dialogs/file_source.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace desktop {

namespace {

bool valid_dos_char(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Splits "NAME.EXT" into base and extension; a name without a dot has an empty extension.
std::pair<std::string, std::string> split_name(const std::string& name) {
    const auto dot = name.find('.');
    if (dot == std::string::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part (base or extension) against its pattern: "?" matches any one character or the end,
// "*" the rest.
bool part_matches(const std::string& part, const std::string& pattern, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        const char p = i < pattern.size() ? pattern[i] : ' ';
        const char c = i < part.size() ? part[i] : ' ';
        if (p == '*') return true;
        if (p == '?') continue;
        if (std::toupper(static_cast<unsigned char>(p)) != c) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> dos_name(const std::string& host_name) {
    if (host_name.empty() || host_name == "." || host_name == "..") return std::nullopt;
    std::string upper;
    for (const char c : host_name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::count(upper.begin(), upper.end(), '.') > 1) return std::nullopt;
    const auto [base, ext] = split_name(upper);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
    if (upper.back() == '.') return std::nullopt;
    for (const char c : base + ext)
        if (!valid_dos_char(c)) return std::nullopt;
    return upper;
}

bool matches_pattern(const std::string& name, const std::string& pattern) {
    const auto [base, ext] = split_name(name);
    const auto [pbase, pext] = split_name(pattern);
    const bool pattern_has_dot = pattern.find('.') != std::string::npos;
    return part_matches(base, pbase, 8) && part_matches(ext, pattern_has_dot ? pext : "", 3);
}

std::optional<std::vector<FolderEntry>> HostFolderSource::list(
    const std::vector<std::string>& folders) {
    std::error_code ec;
    std::filesystem::path at = root_;
    for (const std::string& wanted : folders) {
        bool found = false;
        for (const auto& e : std::filesystem::directory_iterator(at, ec)) {
            if (e.is_symlink(ec) || !e.is_directory(ec)) continue;
            if (dos_name(e.path().filename().string()) == wanted) {
                at = e.path();
                found = true;
                break;
            }
        }
        if (!found || ec) return std::nullopt;
    }
    std::vector<FolderEntry> out;
    for (const auto& e : std::filesystem::directory_iterator(at, ec)) {
        if (e.is_symlink(ec)) continue;
        const auto name = dos_name(e.path().filename().string());
        if (!name) continue;
        if (e.is_directory(ec)) {
            out.push_back({*name, true});
        } else if (e.is_regular_file(ec)) {
            out.push_back({*name, false});
        }
    }
    if (ec) return std::nullopt;
    std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    return out;
}

}  // namespace desktop
