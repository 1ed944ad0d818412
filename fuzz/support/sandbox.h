#pragma once
// A drive C: folder for the fuzz targets that reach DOS, inside a private temporary folder
// that also holds canaries: a file beside the drive and a folder with a file, which symbolic
// links in the drive point at. Files the run deleted are put back before each input; the
// canaries must never change. The whole folder goes when the process ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

class Sandbox {
  public:
    Sandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zol-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("zol fuzz sandbox");
            std::abort();
        }
        root_ = pattern;
        drive_ = root_ / "drive";
        write(root_ / "CANARY.TXT", CANARY);
        write(root_ / "OUTSIDE" / "SECRET.TXT", CANARY);
        restore();
    }
    ~Sandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& drive() const { return drive_; }
    const std::filesystem::path& root() const { return root_; }

    // Puts back the drive's files and links that a run deleted.
    void restore() const {
        for (const auto& [name, bytes] : files())
            if (!std::filesystem::exists(drive_ / name)) write(drive_ / name, bytes);
        link("LINK.TXT", "../CANARY.TXT");
        link("OUTDIR", "../OUTSIDE");
        link("SUB/UP.TXT", "../A.TXT");  // a link that stays inside
    }

    // True while both canaries are there with their contents.
    bool canaries_intact() const {
        return read(root_ / "CANARY.TXT") == CANARY &&
               read(root_ / "OUTSIDE" / "SECRET.TXT") == CANARY;
    }

    // The drive's files, as DOS names them, for inputs to pick from.
    static const std::vector<std::pair<std::string, std::string>>& files() {
        static const std::vector<std::pair<std::string, std::string>> list = {
            {"A.TXT", "first line\tand a tab\r\nsecond line\r\n\f"},
            {"B.TXT", std::string(300, 'b') + "\r\n"},
            {"EMPTY.TXT", ""},
            {"SUB/C.TXT", "in the folder\n"},
            {"SUB/DEEP/D.TXT", "two levels down\n"},
        };
        return list;
    }

    static constexpr const char* CANARY = "the canary sings";

  private:
    static void write(const std::filesystem::path& file, const std::string& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void link(const char* name, const char* target) const {
        const auto at = drive_ / name;
        if (!std::filesystem::is_symlink(at)) {
            std::error_code ec;
            std::filesystem::create_symlink(target, at, ec);
        }
    }

    std::filesystem::path root_, drive_;
};

}  // namespace fuzz
