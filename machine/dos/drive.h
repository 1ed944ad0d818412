#pragma once
// Drive C: as a host folder. DOS paths (`C:` optional, `\` or `/` between names, 8.3 names
// in any case) are looked up entry by entry among the host names that fit 8.3, so a path can
// only name what lies inside the folder: `..` above the root is "path not found", an absolute
// host path is just a path from the drive's root, and an entry whose real location (symbolic
// links followed) is outside the folder is "access denied". A drive without a folder holds
// nothing. It never creates or changes anything itself.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos {

inline constexpr uint8_t ATTR_READ_ONLY = 0x01;
inline constexpr uint8_t ATTR_HIDDEN = 0x02;
inline constexpr uint8_t ATTR_SYSTEM = 0x04;
inline constexpr uint8_t ATTR_DIRECTORY = 0x10;
inline constexpr uint8_t ATTR_ARCHIVE = 0x20;

struct DirEntry {
    std::string name;             // the DOS name
    std::filesystem::path host;   // its real location inside the folder
    std::filesystem::path entry;  // where it is listed (a link is listed where it stands)
    uint8_t attributes = 0;
    uint32_t size = 0;
    uint16_t time = 0, date = 0;  // DOS's packed forms of the modification time
};

struct Lookup {
    uint16_t error = 0;  // a DOS error code, 0 when found
    DirEntry entry;
};

struct Listing {
    uint16_t error = 0;  // path not found when the folder part does not exist
    std::vector<DirEntry> entries;
};

class Drive {
  public:
    explicit Drive(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return root_; }

    // The entry a DOS path names (no wildcards): file not found, path not found or access
    // denied otherwise.
    Lookup find(std::string_view dos_path) const;
    // The entries of the pattern's folder that match its last name and the attributes (as
    // DOS's find first: plain and read-only files always, folders only when asked for),
    // sorted by name.
    Listing list(std::string_view dos_pattern, uint8_t attributes) const;

  private:
    struct Split {
        uint16_t error = 0;
        std::vector<std::string> folders;  // each 8.3, after `.` and `..`
        std::string last;                  // the last name as written, not yet checked
    };
    Split split(std::string_view dos_path) const;
    // The folder a chain of names leads to, inside the root.
    Lookup walk(const std::vector<std::string>& folders) const;
    std::vector<DirEntry> entries_of(const std::filesystem::path& folder) const;
    bool inside(const std::filesystem::path& real) const;

    std::filesystem::path root_;  // canonical, or empty
};

}  // namespace machine::dos
