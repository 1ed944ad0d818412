#pragma once
// Files the user hands to the page (dropped or picked) become files of drive C:'s folder under
// their own host names, and DOS sees them as it sees the files of any host folder: through the
// drive's names and refusals (machine/dos/folder_names.h), so a file has the DOS name the
// native program gives it ("My Notes.txt" is MYNOTE~1.TXT) and a name DOS cannot tell from
// another is refused as it is there. A file that DOS refuses is taken away again, so that a
// refusal leaves the drive as it was. A batch is written first and named after, so its files
// get the names they would have had lying in the folder together.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos/drive.h"

namespace web {

inline constexpr uint64_t MAX_UPLOAD_BYTES = 8 * 1024 * 1024;

struct Added {
    bool ok = false;
    std::string message;  // for the user: the DOS name, or why there is none
};

class DriveUploads {
  public:
    // The drive must outlive this; its folder is where the files go.
    explicit DriveUploads(const machine::dos::Drive& drive) : drive_(drive) {}

    // Writes a file under its host name (over a file of that very name); "" when written,
    // else why not (too large, a name no folder can hold, a failed write).
    std::string add(std::string_view host_name, std::span<const uint8_t> bytes);
    // What DOS calls each file added since the last call, in the order they were added.
    std::vector<Added> name_added();

  private:
    struct Pending {
        std::string host;
        bool created = false;  // no file of that name was there before
    };
    const machine::dos::Drive& drive_;
    std::vector<Pending> pending_;
};

}  // namespace web
