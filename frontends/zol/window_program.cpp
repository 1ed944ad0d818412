/*
 * Locates the zol-window executable relative to the running binary's own path, then execs it over
 * the current process. Control comes back to the caller only on failure, carrying a text that says
 * which step failed.
 */
#include "frontends/zol/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zol {

namespace fs = std::filesystem;

std::optional<fs::path> find_window_program(const fs::path& self) {
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate :
         {folder / "zol-window", folder / ZOL_WINDOW_FROM_BIN / "zol-window"}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::string run_window_program(char** argv) {
    std::error_code error;
    // The link names the executable file itself, so the search does not depend on the working
    // directory or on what argv[0] held.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "cannot tell where zol is: " + error.message();
    const auto program = find_window_program(self);
    if (!program) return "zol-window is neither beside " + self.string() + " nor in libexec";
    std::string name = program->string();
    argv[0] = name.data();
    ::execv(name.c_str(), argv);
    return name + ": " + std::strerror(errno);
}

}  // namespace zol
