#pragma once
// Small helpers for benchmarks that print files from a drive folder they made themselves.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace bench_print {

// Waits until files written at `written` are as a file saved a while before it is printed: the
// drive keeps a folder's names once its times are two seconds old (file systems keep times in
// ticks of up to two seconds), and reads them anew before.
inline void settle_since(std::chrono::steady_clock::time_point written) {
    std::this_thread::sleep_until(written + std::chrono::milliseconds(2100));
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bench_print
