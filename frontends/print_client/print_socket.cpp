/*
 * Finds and checks the folder of the print socket, owns descriptors through Fd, and packs a
 * request into bytes. encode and decode must agree on seven fields in a fixed order, each ended by
 * a zero byte, with the first naming the format, so a change to the fields has to be made in both.
 */
#include "frontends/print_client/print_socket.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace print_client {

namespace fs = std::filesystem;

namespace {
constexpr char MAGIC[] = "zol-print 1";
}

fs::path default_socket_path() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return fs::path(runtime) / "zol-print.sock";
    return fs::path("/tmp") / ("zol-" + std::to_string(::getuid())) / "print.sock";
}

std::string prepare_socket_folder(const fs::path& socket) {
    const fs::path folder = socket.parent_path();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create " + folder.string();
    // lstat looks at the entry itself, so a symbolic link in the folder's place fails the
    // directory test even if it leads to a directory.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return folder.string() + " is not a folder";
    if (st.st_uid != ::getuid()) return folder.string() + " belongs to another user";
    if ((st.st_mode & 0077) != 0)
        return folder.string() + " is open to other users (mode must be 0700)";
    return "";
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

// The fields, each followed by a zero byte.
std::string encode(const PrintArgs& a) {
    std::string out;
    for (const std::string& field :
         {std::string(MAGIC), a.file, a.cwd, std::to_string(a.printer), std::to_string(a.copies),
          std::string(a.raw ? "1" : "0"), std::string(a.delete_after ? "1" : "0")}) {
        out += field;
        out.push_back('\0');
    }
    return out;
}

bool decode(const std::string& bytes, PrintArgs& a) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\0', from);
        if (end == std::string::npos) return false;
        // Two zero bytes in a row give an empty field, so an empty working folder keeps its place
        // among the seven.
        fields.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    if (fields.size() != 7 || fields[0] != MAGIC) return false;
    auto number = [](const std::string& s, int& out) {
        char* end = nullptr;
        const long v = std::strtol(s.c_str(), &end, 10);
        // Text after the digits, as in "12x", leaves end short of the terminator. The bounds make
        // the cast to int exact; they are not the valid ranges of printer or copies.
        if (s.empty() || *end != 0 || v < -1000000 || v > 1000000) return false;
        out = static_cast<int>(v);
        return true;
    };
    // These are filled in before the numbers are checked, so `a` is meaningful only when the
    // result is true.
    a.file = fields[1];
    a.cwd = fields[2];
    a.raw = fields[5] == "1";
    a.delete_after = fields[6] == "1";
    return number(fields[3], a.printer) && number(fields[4], a.copies);
}

}  // namespace print_client
