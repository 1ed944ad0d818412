/*
 * Writes uploaded files into the drive's folder and later asks the drive for their DOS names.
 * `add` checks and writes one file and remembers it in `pending_`; `name_added` then names the
 * whole batch, removes refused files that the batch created, and empties the list.
 */
#include "frontends/web/upload.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace web {

namespace fs = std::filesystem;

namespace {

bool usable_host_name(std::string_view name) {
    // The length 2 is given so that the NUL counts as one of the forbidden characters.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

std::string DriveUploads::add(std::string_view host_name, std::span<const uint8_t> bytes) {
    const std::string shown(host_name);
    if (bytes.size() > MAX_UPLOAD_BYTES)
        return shown + " is too large for drive C: (" + std::to_string(bytes.size()) +
               " bytes; at most " + std::to_string(MAX_UPLOAD_BYTES) + ")";
    if (!usable_host_name(host_name)) return "\"" + shown + "\" cannot be a file's name";
    if (drive_.folder().empty()) return "drive C: has no folder";
    const fs::path path = drive_.folder() / fs::path(shown);
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(path, error));
    // `symlink_status` does not follow links, so a link of that name is refused here, even one to
    // a regular file, and the write never goes through it.
    if (existed && !fs::is_regular_file(fs::symlink_status(path, error)))
        return shown + ": drive C: holds something else of that name";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) return shown + " could not be written to drive C:";
    for (const Pending& p : pending_)
        if (p.host == shown) return "";  // the same file again in one batch
    pending_.push_back({shown, !existed});
    return "";
}

std::vector<Added> DriveUploads::name_added() {
    std::vector<Added> named;
    std::vector<fs::path> refused;
    for (const Pending& p : pending_) {
        const machine::dos::DosPathOf of = drive_.dos_path_of(fs::path(p.host));
        if (of.refused.empty()) {
            named.push_back({true, p.host + " is " + of.path});
            continue;
        }
        named.push_back({false, of.refused});
        // A file that was there before the batch is kept even when its name is refused.
        if (p.created) refused.push_back(drive_.folder() / fs::path(p.host));
    }
    // Only after every name was asked, so each was judged beside all the others.
    std::error_code error;
    for (const fs::path& path : refused) fs::remove(path, error);
    pending_.clear();
    return named;
}

}  // namespace web
