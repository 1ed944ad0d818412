/*
 * Builds one DOS search pattern from a path of folder names and puts it to the drive, both for the
 * listing and for the names it hides.
 */
#include "desktop/dialogs/file_source.h"

#include <algorithm>

namespace desktop {

namespace {
// Each folder adds its name and a backslash: LETTERS, OLD gives C:\LETTERS\OLD\*.*, and an empty
// list the root, C:\*.*.
std::string all_of(const std::vector<std::string>& folders) {
    std::string pattern = "C:\\";
    for (const auto& f : folders) pattern += f + "\\";
    return pattern + "*.*";
}
}  // namespace

std::vector<std::string> DriveSource::hidden(const std::vector<std::string>& folders) {
    return drive_.hidden(all_of(folders));
}

std::optional<std::vector<FolderEntry>> DriveSource::list(const std::vector<std::string>& folders) {
    const auto listing = drive_.list(all_of(folders), machine::dos::ATTR_DIRECTORY);
    if (listing.error) return std::nullopt;
    std::vector<FolderEntry> out;
    out.reserve(listing.entries.size());
    for (const auto& e : listing.entries)
        if (e.name != "." && e.name != "..")
            out.push_back({e.name, (e.attributes & machine::dos::ATTR_DIRECTORY) != 0});
    // Of two different kinds the folder goes first; names decide only within a kind.
    std::stable_sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.folder != b.folder ? a.folder : a.name < b.name;
    });
    return out;
}

}  // namespace desktop
