#pragma once
// Drive C: as a host folder. DOS paths (`C:` optional, `\` or `/` between names, 8.3 names
// in any case) are looked up name by name among the DOS names of each folder (folder_names.h),
// and every access goes from a descriptor of the drive's root, one folder descriptor to the
// next, never by a host path: each step opens one name of the folder it is in without
// following a symbolic link (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the
// kernel has it, openat with O_NOFOLLOW otherwise), and a file is deleted by its name in its
// folder's descriptor. So a path names only what lies inside the folder, even while the host
// swaps folders and links under it: `..` above the root is "path not found", an absolute host
// path is a path from the drive's root, and symbolic links, devices, sockets and pipes are not
// entries of the drive. Files of 4 GiB or more, which DOS cannot address, are refused when
// opened, and so are names DOS cannot tell apart; a refusal says why.
//
// The names of a folder are kept between look-ups and used again while the folder's inode,
// modification and change times are what they were when it was read (and those times were
// older than the host's timestamp granularity could confuse), so a look-up in a large folder
// does not read it again, and a changed folder is always read again. Copies of a Drive share
// the root, the names and the aliases, so DOS, the file selector and `zol print` agree.
// A drive without a folder holds nothing. It never creates anything.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_fd.h"

namespace machine::dos {

inline constexpr uint8_t ATTR_READ_ONLY = 0x01;
inline constexpr uint8_t ATTR_HIDDEN = 0x02;
inline constexpr uint8_t ATTR_SYSTEM = 0x04;
inline constexpr uint8_t ATTR_DIRECTORY = 0x10;
inline constexpr uint8_t ATTR_ARCHIVE = 0x20;

// The largest file DOS's 32-bit file pointer addresses, plus one.
inline constexpr uint64_t DOS_FILE_LIMIT = uint64_t{1} << 32;

struct DirEntry {
    std::string name;  // the DOS name
    std::string host;  // the host name in its folder
    uint8_t attributes = 0;
    uint32_t size = 0;
    uint16_t time = 0, date = 0;  // DOS's packed forms of the modification time
};

struct Lookup {
    uint16_t error = 0;   // a DOS error code, 0 when found
    std::string refused;  // why, for the user, when the drive refused an entry that is there
    DirEntry entry;
};

struct Listing {
    uint16_t error = 0;  // path not found when the folder part does not exist
    std::vector<DirEntry> entries;
};

// Where an open file came from, to know it again when it is opened once more.
struct FileKey {
    uint64_t folder_device = 0, folder_inode = 0;
    std::string host;
    friend bool operator==(const FileKey&, const FileKey&) = default;
};

// Which file a name led to and what it held: its device and inode, size and modification
// time. Two equal identities are, as far as the host can tell, the same unchanged file.
struct FileIdentity {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modified_ns = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of an open file; none when it cannot be asked.
std::optional<FileIdentity> identity_of(int fd);

struct OpenedFile {
    uint16_t error = 0;
    std::string refused;
    host::HostFd fd;
    FileKey key;
};

struct Removal {
    uint16_t error = 0;
    std::string refused;
};

// The DOS path of a host file ("C:\LETTERS\MYLONG~1.TEX"), or why it has none.
struct DosPathOf {
    std::string path;
    std::string refused;
};

struct DriveOptions {
    bool openat2 = true;  // false: each step by openat, as on kernels without openat2
    // How much older than the moment they were read a folder's times must be for its names to
    // be used again unread (file systems keep times in ticks of up to two seconds).
    int64_t settle_ns = 2'000'000'000;
};

class Drive {
  public:
    explicit Drive(std::filesystem::path folder, DriveOptions options = {});
    const std::filesystem::path& folder() const { return root_; }

    // The entry a DOS path names (no wildcards): file not found, path not found or access
    // denied otherwise.
    Lookup find(std::string_view dos_path) const;
    // The entries of the pattern's folder that match its last name and the attributes (as
    // DOS's find first: plain and read-only files always, folders only when asked for),
    // sorted by name. Refused names are not listed.
    Listing list(std::string_view dos_pattern, uint8_t attributes) const;
    // Opens the file for reading (0), writing (1) or both (2). A file closed with `put_back`
    // and opened again for reading is the same descriptor, when its name still leads to it.
    // The names of the pattern's folder that DOS cannot use, a line for each group that
    // clashes, with why: "README.TXT, readme.txt: names differ only in case".
    std::vector<std::string> hidden(std::string_view dos_pattern) const;
    OpenedFile open(std::string_view dos_path, uint8_t access) const;
    void put_back(OpenedFile file) const;
    // Deletes the file; given `only`, only when its name still leads to that identity
    // (access denied otherwise, with the reason in `refused`).
    Removal remove(std::string_view dos_path, const FileIdentity* only = nullptr) const;
    // Where the file a DOS path names is, as `open` would give it; none when there is none.
    std::optional<FileKey> key_of(std::string_view dos_path) const;
    // The DOS path of the file at `host` (a path relative to the drive's folder).
    DosPathOf dos_path_of(const std::filesystem::path& host) const;

    // How many times a folder was read, for tests and benchmarks.
    uint64_t folder_reads() const;
    bool uses_openat2() const;

  private:
    struct State;
    struct Split {
        uint16_t error = 0;
        std::vector<std::string> folders;  // each 8.3, after `.` and `..`
        std::string last;                  // the last name as written, not yet checked
    };
    struct Place;
    Split split(std::string_view dos_path) const;
    Place walk(const std::vector<std::string>& folders) const;
    Place place_of(std::string_view dos_path, std::string& last) const;

    std::filesystem::path root_;  // canonical, or empty
    std::shared_ptr<State> state_;
};

}  // namespace machine::dos
