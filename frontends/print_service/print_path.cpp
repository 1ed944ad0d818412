/*
 * Resolves typed text into a path on drive C: or a reason for refusing it. A purely lexical test
 * picks the route. A drive letter or a backslash sends the text through a spelling check that does
 * not look at the disk, while other text is resolved against the caller's working folder and must
 * name an existing regular file under the drive's folder. Both routes end in the same length
 * check, so the limit applies to the finished DOS spelling.
 */
#include "frontends/print_service/print_path.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace print_service {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// C:/A.TXT counts as a DOS path through its drive letter, but DIR/A.TXT has neither mark and is
// treated as a host path.
bool looks_like_dos_path(const std::string& typed) {
    const bool drive =
        typed.size() >= 2 && typed[1] == ':' && std::isalpha(static_cast<unsigned char>(typed[0]));
    return drive || typed.find('\\') != std::string::npos;
}

DosPath checked(std::string path) {
    if (path.size() > DOS_PATH_MAX)
        return {"", "the DOS path " + path + " is longer than the spooler's 71 characters"};
    return {std::move(path), ""};
}

DosPath from_dos(const std::string& typed) {
    std::string path = upper(typed);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() >= 2 && path[1] == ':') {
        if (path[0] != 'C') return {"", "only drive C: exists, not " + path.substr(0, 2)};
    } else {
        path.insert(0, path[0] == '\\' ? "C:" : "C:\\");
    }
    const std::size_t start = path.size() > 2 && path[2] == '\\' ? 3 : 2;
    std::size_t from = start;
    // The bound is <= so that a trailing backslash yields one last empty name, which fits_8_3
    // refuses. A doubled backslash is caught the same way.
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('\\', from), path.size());
        const std::string name = path.substr(from, to - from);
        if (name != "." && name != ".." && !fits_8_3(name))
            return {"", "\"" + name + "\" in " + path + " is not a DOS name (8.3)"};
        from = to + 1;
    }
    return checked(path);
}

DosPath from_host(const std::string& typed, const fs::path& cwd, const machine::dos::Drive& drive) {
    if (drive.folder().empty()) return {"", "drive C: has no folder on this desktop"};
    std::error_code ec;
    const fs::path given = fs::path(typed).is_absolute() ? fs::path(typed) : cwd / typed;
    // Links and .. are resolved before the comparison with the root, so a link inside the folder
    // that leads out of it counts as outside.
    const fs::path file = fs::weakly_canonical(given, ec);
    const fs::path& root = drive.folder();
    const fs::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return {"", typed + " is outside drive C: (" + root.string() + ")"};
    if (!fs::is_regular_file(file, ec)) return {"", typed + " is not a file"};
    // The names DOS shows for it, short aliases of long names included.
    const machine::dos::DosPathOf of = drive.dos_path_of(relative);
    if (!of.refused.empty()) return {"", typed + ": " + of.refused};
    return checked(of.path);
}

}  // namespace

bool fits_8_3(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    // A.B.C splits at its first dot into A and B.C, whose three characters pass the length test;
    // the search for a second dot is what refuses it.
    return std::none_of(name.begin(), name.end(),
                        [](char c) {
                            return c == '*' || c == '?' || c == '\\' || c == '/' || c == ':' ||
                                   c == ' ' || static_cast<unsigned char>(c) < 32;
                        }) &&
           ext.find('.') == std::string::npos;
}

DosPath dos_path_for(const std::string& typed, const fs::path& cwd,
                     const machine::dos::Drive& drive) {
    if (typed.empty()) return {"", "no file given"};
    return looks_like_dos_path(typed) ? from_dos(typed) : from_host(typed, cwd, drive);
}

}  // namespace print_service
