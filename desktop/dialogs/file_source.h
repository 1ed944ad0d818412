#pragma once
// What the file selector lists: the folders and files of one drive, by DOS path. The host
// folder source shows a folder of the host as drive C:, with only the names that are valid
// 8.3 names, upper-cased; a path never leaves the folder (no "..", no symbolic links).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct FolderEntry {
    std::string name;  // 8.3, upper case
    bool folder = false;
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

class FileSource {
  public:
    virtual ~FileSource() = default;
    virtual char drive() const = 0;
    // The entries of `folders` (names from the drive's root down), sorted folders first and
    // then by name; nothing if there is no such folder.
    virtual std::optional<std::vector<FolderEntry>> list(
        const std::vector<std::string>& folders) = 0;
};

class HostFolderSource : public FileSource {
  public:
    explicit HostFolderSource(std::filesystem::path root, char drive = 'C')
        : root_(std::move(root)), drive_(drive) {}
    char drive() const override { return drive_; }
    std::optional<std::vector<FolderEntry>> list(const std::vector<std::string>& folders) override;

  private:
    std::filesystem::path root_;
    char drive_;
};

// The DOS form of a host name, or nothing if it is not a valid 8.3 name.
std::optional<std::string> dos_name(const std::string& host_name);
// DOS wildcard match of an 8.3 name against a pattern such as "*.TXT" or "MEMO?.*".
bool matches_pattern(const std::string& name, const std::string& pattern);

}  // namespace desktop
