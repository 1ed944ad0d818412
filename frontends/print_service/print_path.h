#pragma once
// Turns what the user typed after `zol print` into the DOS path the spooler is handed: a DOS
// path on drive C: is taken as it is (upper-cased), a host path must name a file inside the
// drive's folder and is spelled from the drive's root with the names DOS gives it (a long host
// name by its short alias). Paths the spooler could not take (more than 71 characters, names
// outside 8.3, other drives, outside the folder, names DOS cannot tell apart) are errors for
// the user.
#include <filesystem>
#include <string>

#include "machine/dos/drive.h"

namespace print_service {

struct DosPath {
    std::string path;   // "C:\DIR\FILE.TXT" when there is no error
    std::string error;  // for the user
};

inline constexpr std::size_t DOS_PATH_MAX = 71;

DosPath dos_path_for(const std::string& typed, const std::filesystem::path& cwd,
                     const machine::dos::Drive& drive);

// 1 to 8 characters, optionally a dot and 1 to 3 more, none of them a wildcard or separator.
bool fits_8_3(const std::string& name);

}  // namespace print_service
