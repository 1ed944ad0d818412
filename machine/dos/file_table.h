#pragma once
// DOS's open files: handles 5 and up (0 to 4 belong to the standard devices and are never
// given out), each a host file descriptor and DOS's 32-bit file pointer, with a limit on how
// many are open at once.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/host_fd.h"
#include "machine/dos/drive.h"

namespace machine::dos {

struct OpenFile {
    host::HostFd fd;
    uint8_t access = 0;  // 0 read, 1 write, 2 read and write
    uint32_t position = 0;
    FileKey key;            // where the drive found it
    std::string path = {};  // as the guest named it
};

class FileTable {
  public:
    static constexpr uint16_t FIRST_HANDLE = 5;

    explicit FileTable(int limit) : limit_(limit) {}

    // The new handle, or 0 when the limit is reached (the file is then closed).
    uint16_t add(OpenFile file);
    OpenFile* get(uint16_t handle);
    // The file of the handle, which is free again; none when it was not open.
    std::optional<OpenFile> take(uint16_t handle);
    int open_count() const { return static_cast<int>(files_.size()); }

  private:
    int limit_;
    std::map<uint16_t, OpenFile> files_;
};

}  // namespace machine::dos
