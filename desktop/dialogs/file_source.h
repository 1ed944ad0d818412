#pragma once
// What the file selector lists: the folders and files of one drive, by DOS path. The drive
// source shows DOS's drive C:, so the selector offers exactly the names that DOS then opens:
// 8.3 names, upper-cased, never anything outside the drive's folder.
#include <optional>
#include <string>
#include <vector>

#include "machine/dos/drive.h"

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
    // The entries of `folders` (names from the drive's root down), folders first, then by
    // name; nothing if there is no such folder.
    virtual std::optional<std::vector<FolderEntry>> list(
        const std::vector<std::string>& folders) = 0;
    // What the folder holds but cannot list, a line a group with why; none by default.
    virtual std::vector<std::string> hidden(const std::vector<std::string>& folders) {
        (void)folders;
        return {};
    }
};

class DriveSource : public FileSource {
  public:
    explicit DriveSource(machine::dos::Drive drive) : drive_(std::move(drive)) {}
    char drive() const override { return 'C'; }
    std::optional<std::vector<FolderEntry>> list(const std::vector<std::string>& folders) override;
    std::vector<std::string> hidden(const std::vector<std::string>& folders) override;

  private:
    machine::dos::Drive drive_;
};

}  // namespace desktop
