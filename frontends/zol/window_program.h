#pragma once
// Finding and starting zol-window, the program that opens the desktop in a window: beside
// zol in a build folder, or under libexec/zol next to the bin folder zol is installed in.
#include <filesystem>
#include <optional>
#include <string>

namespace zol {

// Where zol-window is for the zol program at `self`; none when neither place holds it.
std::optional<std::filesystem::path> find_window_program(const std::filesystem::path& self);

// Replaces this process with zol-window given the same arguments; returns why it could not.
std::string run_window_program(char** argv);

}  // namespace zol
