/*
 * Turns DOS paths into directory entries, open descriptors and deletions inside one host folder. A
 * path is first split as text, then walked folder by folder from the root's descriptor, and its
 * last name is looked up among the names of the folder reached. The shared State holds the root,
 * the names and aliases of each folder read, and one descriptor put back for reuse. Name records
 * are views into those kept names, so they must be used before the same folder is read again.
 * Failures travel as DOS error codes, with a reason when there is something to tell the user.
 */
#include "machine/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <utility>

#include "machine/dos/dos_errors.h"
#include "machine/dos/dos_names.h"
#include "machine/dos/folder_names.h"

#if defined(SYS_openat2) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
// This only says the headers know openat2; probe_openat2 still asks the running kernel.
#define ZOL_HAVE_OPENAT2 1
#else
#define ZOL_HAVE_OPENAT2 0
#endif

namespace machine::dos {

namespace fs = std::filesystem;

namespace {

using FolderId = std::pair<uint64_t, uint64_t>;  // device, inode

int64_t ns_of(const timespec& t) {
    // Widened before the multiplication, so a 32-bit time_t cannot overflow it.
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

struct Stamp {
    int64_t modified_ns = 0, changed_ns = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// DOS packs the year since 1980 in seven bits, hence the clamp to 1980..2107, and keeps seconds in
// steps of two. For 2024-03-15 13:45:30 the date is 44 << 9 | 3 << 5 | 15 = 0x586F and the time 13
// << 11 | 45 << 5 | 15 = 0x6DAF. The clamp changes the year alone: a file from May 1975 shows as
// May 1980.
void pack_time(std::time_t t, DirEntry& entry) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
    entry.date = static_cast<uint16_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    entry.time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
}

HostNames read_folder(int dir) {
    HostNames entries;
    // A fresh open of the folder, since fdopendir takes over its descriptor and closedir closes
    // it, while `dir` belongs to the caller. A dup would share the read position, and a second
    // listing would then start where the first one ended.
    const int own = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return entries;
    DIR* d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return entries;
    }
    while (const dirent* item = ::readdir(d)) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        unsigned type = item->d_type;
        // Some file systems leave the type unknown, so the entry itself is asked. Links are not
        // followed, which keeps them out of the list below; an entry that vanished meanwhile is
        // skipped.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dir, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR || type == DT_REG) entries.add(name, type == DT_DIR);
    }
    ::closedir(d);
    return entries;
}

}  // namespace

struct Drive::State {
    host::HostFd root;
    bool openat2 = false;
    // A change within one tick of the host's file times after a folder was read leaves its
    // times as they were: names read that close to a change are read again next time.
    int64_t settle_ns = 0;
    struct Names {
        Stamp stamp;
        bool settled = false;
        FolderNames names;
    };
    std::map<FolderId, AliasBook> aliases;  // outlive the names made with them
    std::map<FolderId, Names> folders;
    OpenedFile kept;  // the last file put back
    uint64_t reads = 0;

    // One name of the folder `dir`, never through a symbolic link.
    host::HostFd step(int dir, std::string_view name, int flags) const {
        // A slash would let one step cross several folders, and ".." would climb. ENOENT is set by
        // hand because open reads errno after a failed step.
        if (name.empty() || name == "." || name == ".." || name.find('/') != name.npos) {
            errno = ENOENT;
            return host::HostFd();
        }
        flags |= O_NOFOLLOW | O_CLOEXEC;
        const std::string path(name);
#if ZOL_HAVE_OPENAT2
        if (openat2) {
            open_how how{};
            how.flags = static_cast<uint64_t>(flags);
            how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
            return host::HostFd(
                static_cast<int>(::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how)));
        }
#endif
        return host::HostFd(::openat(dir, path.c_str(), flags));
    }

    // The names of the folder open at `dir`, read again unless the kept ones are still true.
    const FolderNames* names_of(int dir, FolderId& id) {
        // Fills `id` as well, which the callers use to build a FileKey. Answers null when the
        // descriptor is not an open folder. The times are taken before the folder is read, so a
        // change during the reading shows as a newer stamp at the next look-up.
        struct stat st {};
        if (::fstat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
        id = {st.st_dev, st.st_ino};
        const Stamp stamp{ns_of(st.st_mtim), ns_of(st.st_ctim)};
        auto it = folders.find(id);
        // Both conditions are needed: equal times prove nothing when the folder was read too soon
        // after its last change.
        if (it != folders.end() && it->second.settled && it->second.stamp == stamp)
            return &it->second.names;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // With settle_ns at 2 seconds, a folder changed at 10.0 s and read at 11.5 s is not
        // settled and is read again next time; read at 12.0 s or later, it is. A folder time in
        // the future gives a negative age, which does not settle with that setting.
        const bool settled =
            ns_of(now) - std::max(stamp.modified_ns, stamp.changed_ns) >= settle_ns;
        ++reads;
        Names& kept_names = folders[id];
        kept_names = {};  // the stale names go before the new ones are made
        kept_names = {stamp, settled, FolderNames(read_folder(dir), aliases[id])};
        // Map nodes stay where they are when other folders are added, so this pointer holds until
        // this same folder is read again.
        return &kept_names.names;
    }

    // One trial open of the root itself. A kernel without the call, or one that denies it, fails
    // here, and each step then uses openat. The root must be open before this is asked.
    bool probe_openat2() const {
#if ZOL_HAVE_OPENAT2
        open_how how{};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
        const int fd = static_cast<int>(::syscall(SYS_openat2, root.get(), ".", &how, sizeof how));
        if (fd < 0) return false;
        ::close(fd);
        return true;
#else
        return false;
#endif
    }
};

// A folder reached from the root: its descriptor and names, or why not.
struct Drive::Place {
    uint16_t error = 0;
    std::string refused;
    host::HostFd fd;  // a folder below the root, opened for this place
    int dir = -1;     // the folder's descriptor: fd's, or the drive's root (kept by the drive)
    FolderId id;
    const FolderNames* names = nullptr;
    // `dir` is only a copy of the descriptor's number, so the two are changed together.
    void enter(host::HostFd folder) {
        fd = std::move(folder);
        dir = fd.get();
    }
    static Place refusal(uint16_t error, std::string why = "") {
        Place p;
        p.error = error;
        p.refused = std::move(why);
        return p;
    }
};

// A folder that is not given, cannot be resolved, is not a directory or cannot be opened leaves
// root_ empty. No exception tells of it: split then answers path not found for every path.
Drive::Drive(fs::path folder, DriveOptions options) : state_(std::make_shared<State>()) {
    state_->settle_ns = options.settle_ns;
    std::error_code ec;
    if (!folder.empty()) root_ = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root_, ec)) root_.clear();
    if (root_.empty()) return;
    state_->root.reset(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!state_->root) root_.clear();
    state_->openat2 = options.openat2 && state_->probe_openat2();
}

uint64_t Drive::folder_reads() const {
    return state_->reads;
}

bool Drive::uses_openat2() const {
    return state_->openat2;
}

// Works on the text alone and touches no folder. `C:\LETTERS\.\..\A.TEX` pushes LETTERS, skips
// ".", pops LETTERS at ".." and ends with no folders and A.TEX as the last name. A folder
// cancelled by ".." is therefore not checked for existence.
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
    // There is no current folder: C:A.TEX and C:\A.TEX both start at the root.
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
    // May still be empty, "." or ".."; named rejects these for the calls that need a single file.
    s.last = std::string(path);
    return s;
}

Drive::Place Drive::walk(const std::vector<std::string>& folders) const {
    Place at;
    at.dir = state_->root.get();  // the root's own descriptor: nothing to open for a file there
    for (const auto& name : folders) {
        const FolderNames* names = at.dir >= 0 ? state_->names_of(at.dir, at.id) : nullptr;
        const auto record = names ? names->find(name) : std::nullopt;
        // An unknown name and a plain file in the middle of a path get the same answer.
        if (!record || !record->folder) return Place::refusal(ERROR_PATH_NOT_FOUND);
        if (!record->refused.empty())
            return Place::refusal(ERROR_ACCESS_DENIED,
                                  name + " is " + std::string(record->refused));
        // The result is not tested here. `dir` is checked before its next use, in the following
        // pass or after the loop, so a folder that vanished since its parent was read ends as path
        // not found.
        at.enter(state_->step(at.dir, record->host, O_RDONLY | O_DIRECTORY));
    }
    // Needed even for a path with no folders, as it loads the names of the last folder and sets
    // at.id.
    at.names = at.dir >= 0 ? state_->names_of(at.dir, at.id) : nullptr;
    if (!at.names) return Place::refusal(ERROR_PATH_NOT_FOUND);
    return at;
}

// `last` is written only when the split succeeds, so callers look at the error first.
Drive::Place Drive::place_of(std::string_view dos_path, std::string& last) const {
    const Split s = split(dos_path);
    if (s.error) return Place::refusal(s.error);
    last = s.last;
    return walk(s.folders);
}

namespace {

// The entry's attributes, size and time, as the host has them now; false when it is no
// longer a file or folder of the drive.
bool describe(int dir, std::string_view name, const DosNameRecord& record, DirEntry& e) {
    // The record holds a view; the copy supplies the terminating zero the system calls need and
    // outlives the kept names.
    std::string host(record.host);
    struct stat st {};
    if (::fstatat(dir, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    e.name = name;
    e.host = std::move(host);
    if (S_ISDIR(st.st_mode)) {
        e.attributes = ATTR_DIRECTORY;
    } else if (S_ISREG(st.st_mode)) {
        e.attributes = ATTR_ARCHIVE;
        // The size saturates: a 5 GiB file is listed with 4294967295 bytes, though open refuses
        // it.
        e.size = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, 0xffffffff));
    } else {
        return false;
    }
    // Asks whether this process, with its effective ids, may write, rather than looking at the
    // permission bits. Folders can get the flag too.
    if (::faccessat(dir, e.host.c_str(), W_OK, AT_EACCESS) != 0) e.attributes |= ATTR_READ_ONLY;
    pack_time(st.st_mtime, e);
    return true;
}

// The last name of a path in its folder: the record, or the error.
struct Named {
    uint16_t error = 0;
    std::string refused;
    std::string name;
    DosNameRecord record;  // its views last as long as the folder's names
};

// Sorts out the ways a last name can fail: no real name is path not found, an unusable or unknown
// one is file not found, and one the drive refuses is access denied with the reason. On success
// the record still points into `names`.
Named named(const FolderNames& names, const std::string& last) {
    if (last.empty() || last == "." || last == "..") return {ERROR_PATH_NOT_FOUND, "", "", {}};
    const std::string name = guest_component(last, false);
    if (name.empty()) return {ERROR_FILE_NOT_FOUND, "", "", {}};
    const auto record = names.find(name);
    if (!record) return {ERROR_FILE_NOT_FOUND, "", name, {}};
    if (!record->refused.empty())
        return {ERROR_ACCESS_DENIED, name + " is " + std::string(record->refused), name, {}};
    return {0, "", name, *record};
}

}  // namespace

Lookup Drive::find(std::string_view dos_path) const {
    std::string last;
    const Place at = place_of(dos_path, last);
    if (at.error) return {at.error, at.refused, {}};
    const Named n = named(*at.names, last);
    if (n.error) return {n.error, n.refused, {}};
    Lookup found;
    // The kept names may still list a file deleted a moment ago, so the host has the last word.
    if (!describe(at.dir, n.name, n.record, found.entry)) found.error = ERROR_FILE_NOT_FOUND;
    return found;
}

Listing Drive::list(std::string_view dos_pattern, uint8_t attributes) const {
    std::string last;
    const Place at = place_of(dos_pattern, last);
    // Whatever stopped the walk, a refused folder included, becomes path not found here, and the
    // reason is dropped.
    if (at.error) return {ERROR_PATH_NOT_FOUND, {}};
    const std::string pattern = guest_component(last, true);
    Listing listing;
    if (pattern.empty()) return listing;
    const auto listed = [&](const DosNamed& n) {
        return n.record.refused.empty() && (!n.record.folder || (attributes & ATTR_DIRECTORY)) &&
               name_matches(pattern, n.name);
    };
    // Counted first: the listing of a large folder is large, and a vector grown by doubling
    // would hold half as much again, and more while it moves.
    std::size_t count = 0;
    for (const DosNamed& n : at.names->all()) count += listed(n);
    listing.entries.reserve(count);
    // A file that vanished since the names were read fails in describe and is left out, so there
    // can be fewer entries than were counted.
    for (const DosNamed& n : at.names->all()) {
        DirEntry e;
        if (listed(n) && describe(at.dir, n.name, n.record, e))
            listing.entries.push_back(std::move(e));
    }
    return listing;
}

// Only the folder part of the pattern counts; its last name is not matched, and a path that fails
// gives no lines.
std::vector<std::string> Drive::hidden(std::string_view dos_pattern) const {
    std::string last;
    const Place at = place_of(dos_pattern, last);
    std::vector<std::string> lines;
    if (at.error) return lines;
    for (const HiddenNames& h : at.names->hidden()) {
        std::string line;
        for (const auto& host : h.hosts) line += (line.empty() ? "" : ", ") + host;
        lines.push_back(line + ": " + h.why);
    }
    return lines;
}

OpenedFile Drive::open(std::string_view dos_path, uint8_t access) const {
    std::string last;
    const Place at = place_of(dos_path, last);
    OpenedFile file;
    if (at.error) {
        file.error = at.error, file.refused = at.refused;
        return file;
    }
    const Named n = named(*at.names, last);
    // A folder is access denied with no reason attached, since n.refused is empty for it.
    if (n.error || n.record.folder) {
        file.error = n.error ? n.error : ERROR_ACCESS_DENIED, file.refused = n.refused;
        return file;
    }
    file.key = {at.id.first, at.id.second, std::string(n.record.host)};
    // st: what the descriptor handed out is, asked once.
    struct stat now {
    }, st{};
    OpenedFile& k = state_->kept;
    // The descriptor put back is reused for reading only, and only if the name leads at this
    // moment to the same device and inode. Without the comparison, a file replaced under the same
    // name would go on giving its old contents. The reused descriptor keeps the file position it
    // had.
    if (access == 0 && k.fd && k.key == file.key &&
        ::fstatat(at.dir, file.key.host.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstat(k.fd.get(), &st) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
        file.fd = std::move(k.fd);
    } else {
        static constexpr int modes[] = {O_RDONLY, O_WRONLY, O_RDWR};
        // Not blocking on a pipe that took the file's place; a file ignores the flag.
        file.fd = state_->step(at.dir, n.record.host, modes[access % 3] | O_NONBLOCK | O_NOCTTY);
        if (!file.fd) {
            // errno must still be the one step left. Failures other than a missing name, such as a
            // symbolic link in its place, become access denied.
            file.error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
            return file;
        }
        // Mode 0 is no regular file, so a descriptor that cannot be asked is refused by the next
        // test.
        if (::fstat(file.fd.get(), &st) != 0) st.st_mode = 0;
    }
    // Judges the descriptor already opened, not the name, so a swap on the host between look-up
    // and open cannot slip in a device or a pipe.
    if (!S_ISREG(st.st_mode)) {
        file.fd.reset();
        file.error = ERROR_ACCESS_DENIED;
        return file;
    }
    // A file of 4294967295 bytes still opens; one byte more is refused.
    if (static_cast<uint64_t>(st.st_size) >= DOS_FILE_LIMIT) {
        file.fd.reset();
        file.error = ERROR_ACCESS_DENIED;
        file.refused = n.name + " is " + std::to_string(st.st_size) +
                       " bytes long: files of 4 GiB or more are past what DOS can address";
    }
    return file;
}

void Drive::put_back(OpenedFile file) const {
    // There is a single slot: a later file replaces the earlier one, while an empty descriptor
    // leaves the slot as it was.
    if (file.fd) state_->kept = std::move(file);
}

namespace {
// The change time is left out, so a rename or a new permission does not alter the identity, while
// a write that moves the size or modification time does.
FileIdentity identity_of(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
}  // namespace

std::optional<FileIdentity> identity_of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return identity_of(st);
}

// Builds the key from the same parts as open, so the two can be compared. It opens nothing and
// trusts the kept names, so a file just deleted on the host may still get a key.
std::optional<FileKey> Drive::key_of(std::string_view dos_path) const {
    std::string last;
    const Place at = place_of(dos_path, last);
    if (at.error) return std::nullopt;
    const Named n = named(*at.names, last);
    if (n.error || n.record.folder) return std::nullopt;
    return FileKey{at.id.first, at.id.second, std::string(n.record.host)};
}

Removal Drive::remove(std::string_view dos_path, const FileIdentity* only) const {
    std::string last;
    const Place at = place_of(dos_path, last);
    if (at.error) return {at.error, at.refused};
    const Named n = named(*at.names, last);
    if (n.error) return {n.error, n.refused};
    const std::string host(n.record.host);
    struct stat st {};
    if (::fstatat(at.dir, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {ERROR_FILE_NOT_FOUND, ""};
    // The write test is needed because unlinking asks for permission on the folder, not on the
    // file; without it a read-only file would be deleted.
    if (!S_ISREG(st.st_mode) || ::faccessat(at.dir, host.c_str(), W_OK, AT_EACCESS) != 0)
        return {ERROR_ACCESS_DENIED, ""};
    // Compared right before the unlink, against the file the name leads to now rather than the one
    // first read.
    if (only && identity_of(st) != *only)
        return {ERROR_ACCESS_DENIED, "it was changed or replaced after it was printed"};
    // Lets go of the descriptor put back for this file, as an open one would keep the deleted
    // file's space in use. If the unlink then fails, the next open merely opens the file anew.
    if (state_->kept.key == FileKey{at.id.first, at.id.second, host}) state_->kept = {};
    // By its name in its folder's descriptor: whatever took the name, a link included, is
    // removed itself, inside the drive.
    if (::unlinkat(at.dir, host.c_str(), 0) != 0) return {ERROR_ACCESS_DENIED, ""};
    return {};
}

// Goes the other way from walk: host names in, DOS names out, folder by folder. The file is not
// opened, and every name but the last must be a folder.
DosPathOf Drive::dos_path_of(const fs::path& host) const {
    if (root_.empty()) return {"", "drive C: has no folder"};
    Place at;
    at.dir = state_->root.get();
    std::vector<std::string> parts;
    // Drops "." and the empty part a trailing slash leaves, so `./a/b` has two parts.
    for (const auto& part : host)
        if (part != "." && !part.empty()) parts.push_back(part.string());
    if (parts.empty()) return {"", "it is the drive's folder, not a file"};
    std::string path = "C:";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const FolderNames* names = at.dir >= 0 ? state_->names_of(at.dir, at.id) : nullptr;
        if (!names) return {"", in_quotes(parts[i]) + " is not in a folder of the drive"};
        const DosNameOf of = names->dos_name_of(parts[i]);
        if (of.name.empty()) return {"", in_quotes(parts[i]) + " has no DOS name: " + of.refused};
        path += "\\" + of.name;
        // The dereference relies on each name dos_name_of gives being found in the same
        // FolderNames.
        const bool folder = names->find(of.name)->folder;
        if (i + 1 == parts.size()) {
            if (folder) return {"", in_quotes(parts[i]) + " is a folder"};
            break;
        }
        if (!folder) return {"", in_quotes(parts[i]) + " is not a folder"};
        at.enter(state_->step(at.dir, parts[i], O_RDONLY | O_DIRECTORY));
    }
    return {path, ""};
}

}  // namespace machine::dos
