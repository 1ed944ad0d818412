/*
 * Works out where the print socket lies and checks that its folder, its file and the process at
 * the other end are the user's. The desktop goes through prepare_socket_folder() and the client
 * through check_socket_owner(); both end in private_folder_error(), so the two sides hold the
 * folder to one rule.
 */
#include "frontends/print_service/print_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace print_service {

namespace fs = std::filesystem;

// For user 1000 and instance "b" this gives zol-print.b.sock inside the runtime folder, or
// /tmp/zol-1000/print.b.sock when the variable is unset or empty.
fs::path default_socket_path(const std::string& instance) {
    const std::string name = instance.empty() ? "print.sock" : "print." + instance + ".sock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return fs::path(runtime) / ("zol-" + name);
    return fs::path("/tmp") / ("zol-" + std::to_string(::getuid())) / name;
}

namespace {

// The folder must be a real folder of the user's that nobody else may write or enter.
std::string private_folder_error(const fs::path& folder, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
    if (st.st_uid != ::getuid()) return folder.string() + " belongs to another user";
    // Any permission bit for group or others is refused: 0750 & 0077 leaves 0050.
    if ((st.st_mode & 0077) != 0)
        return folder.string() + " is open to other users (its mode must be 0700)";
    return "";
}

}  // namespace

std::string prepare_socket_folder(const fs::path& socket) {
    const fs::path folder = socket.parent_path();
    // A folder that exists already is no error here, because the checks below decide whether it
    // will do. Only the last part of the path is created; a missing parent makes this fail.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create " + folder.string();
    struct stat st {};
    // lstat does not follow a link, so a link in the folder's place fails the folder test even if
    // it points to a good folder.
    if (::lstat(folder.c_str(), &st) != 0) return folder.string() + " is not a folder";
    return private_folder_error(folder, st);
}

std::string check_socket_owner(const fs::path& socket) {
    const fs::path folder = socket.parent_path();
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return "no desktop is running (" + folder.string() + " does not exist)";
    if (std::string error = private_folder_error(folder, st); !error.empty())
        return error + "; nothing was sent";
    if (::lstat(socket.c_str(), &st) != 0)
        return "no desktop is running (nothing listens on " + socket.string() + ")";
    if (!S_ISSOCK(st.st_mode)) return socket.string() + " is not a socket; nothing was sent";
    if (st.st_uid != ::getuid())
        return socket.string() + " belongs to another user; nothing was sent";
    return "";
}

bool socket_address(const fs::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since one byte must stay zero to end the string;
    // the clearing above supplies it.
    if (path.native().size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return true;
}

bool peer_is_other_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer ||
           peer.uid != ::getuid();
}

}  // namespace print_service
