#include "machine/dos/drive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "machine/dos/dos_errors.h"
#include "machine/dos/dos_names.h"

namespace machine::dos {

namespace fs = std::filesystem;

namespace {

void pack_time(std::time_t t, DirEntry& entry) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
    entry.date = static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    entry.time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

}  // namespace

Drive::Drive(fs::path folder) {
    std::error_code ec;
    if (!folder.empty()) root_ = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root_, ec)) root_.clear();
}

bool Drive::inside(const fs::path& real) const {
    auto r = root_.begin();
    auto p = real.begin();
    for (; r != root_.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return true;
}

std::vector<DirEntry> Drive::entries_of(const fs::path& folder) const {
    std::vector<DirEntry> entries;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        DirEntry e;
        e.name = host_to_dos_name(item.path().filename().string());
        if (e.name.empty()) continue;
        e.host = item.path();
        e.entry = item.path();
        struct stat st {};
        if (::stat(e.host.c_str(), &st) != 0) continue;  // a dangling link
        if (S_ISDIR(st.st_mode)) {
            e.attributes = ATTR_DIRECTORY;
        } else if (S_ISREG(st.st_mode)) {
            e.attributes = ATTR_ARCHIVE;
            e.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xffffffff));
        } else {
            continue;  // devices, sockets and pipes are not files of the drive
        }
        if (::access(e.host.c_str(), W_OK) != 0) e.attributes |= ATTR_READ_ONLY;
        pack_time(st.st_mtime, e);
        entries.push_back(std::move(e));
    }
    // Two host names that read the same in upper case: the first in host order counts.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        return a.name != b.name ? a.name < b.name : a.host.filename() < b.host.filename();
    });
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](const DirEntry& a, const DirEntry& b) { return a.name == b.name; }),
        entries.end());
    return entries;
}

Drive::Split Drive::split(std::string_view path) const {
    Split s;
    if (root_.empty()) {
        s.error = ERROR_PATH_NOT_FOUND;
        return s;
    }
    if (path.size() >= 2 && path[1] == ':') {
        if (path[0] != 'C' && path[0] != 'c') {
            s.error = ERROR_PATH_NOT_FOUND;
            return s;
        }
        path.remove_prefix(2);
    }
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.remove_prefix(1);
    for (;;) {
        const auto sep = path.find_first_of("\\/");
        if (sep == std::string_view::npos) break;
        const std::string_view name = path.substr(0, sep);
        path.remove_prefix(sep + 1);
        if (name == ".") continue;
        if (name == "..") {
            if (s.folders.empty()) {
                s.error = ERROR_PATH_NOT_FOUND;  // above the drive's root
                return s;
            }
            s.folders.pop_back();
            continue;
        }
        std::string folder = guest_component(name, false);
        if (folder.empty()) {
            s.error = ERROR_PATH_NOT_FOUND;
            return s;
        }
        s.folders.push_back(std::move(folder));
    }
    s.last = std::string(path);
    return s;
}

Lookup Drive::walk(const std::vector<std::string>& folders) const {
    Lookup at;
    at.entry.host = root_;
    at.entry.attributes = ATTR_DIRECTORY;
    for (const auto& name : folders) {
        const auto entries = entries_of(at.entry.host);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DirEntry& e) { return e.name == name; });
        if (it == entries.end() || !(it->attributes & ATTR_DIRECTORY)) {
            at.error = ERROR_PATH_NOT_FOUND;
            return at;
        }
        std::error_code ec;
        const fs::path real = fs::canonical(it->host, ec);
        if (ec || !inside(real)) {
            at.error = ERROR_ACCESS_DENIED;
            return at;
        }
        at.entry = *it;
        at.entry.host = real;
    }
    return at;
}

Lookup Drive::find(std::string_view dos_path) const {
    const Split s = split(dos_path);
    if (s.error) return {s.error, {}};
    Lookup folder = walk(s.folders);
    if (folder.error) return folder;
    if (s.last.empty() || s.last == "." || s.last == "..") return {ERROR_PATH_NOT_FOUND, {}};
    const std::string name = guest_component(s.last, false);
    if (name.empty()) return {ERROR_FILE_NOT_FOUND, {}};
    const auto entries = entries_of(folder.entry.host);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const DirEntry& e) { return e.name == name; });
    if (it == entries.end()) return {ERROR_FILE_NOT_FOUND, {}};
    std::error_code ec;
    const fs::path real = fs::canonical(it->host, ec);
    if (ec || !inside(real)) return {ERROR_ACCESS_DENIED, {}};
    Lookup found{0, *it};
    found.entry.host = real;
    return found;
}

Listing Drive::list(std::string_view dos_pattern, uint8_t attributes) const {
    const Split s = split(dos_pattern);
    if (s.error) return {s.error, {}};
    const Lookup folder = walk(s.folders);
    if (folder.error) return {ERROR_PATH_NOT_FOUND, {}};
    const std::string pattern = guest_component(s.last, true);
    Listing listing;
    if (pattern.empty()) return listing;
    for (auto& e : entries_of(folder.entry.host)) {
        if ((e.attributes & ATTR_DIRECTORY) && !(attributes & ATTR_DIRECTORY)) continue;
        if (!name_matches(pattern, e.name)) continue;
        std::error_code ec;
        const fs::path real = fs::canonical(e.host, ec);
        if (ec || !inside(real)) continue;  // a link out of the drive is not shown
        e.host = real;
        listing.entries.push_back(std::move(e));
    }
    return listing;
}

}  // namespace machine::dos
