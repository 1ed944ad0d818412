/*
 * Lets one desktop at a time own a socket path, through an flock on a file of that name with .lock
 * added. take() keeps the descriptor open in the object it returns, and the lock lasts as long as
 * that object.
 */
#include "frontends/print_service/desktop_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frontends/print_service/print_socket.h"

namespace print_service {

std::unique_ptr<DesktopLock> DesktopLock::take(const std::filesystem::path& socket,
                                               const std::string& instance, std::string& refusal) {
    if (std::string error = prepare_socket_folder(socket); !error.empty()) {
        refusal = error;
        return nullptr;
    }
    const std::string path = socket.string() + ".lock";
    // There is no O_TRUNC: opening must not wipe the process id of a desktop that holds the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        refusal = path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The calls below may change errno, so the reason for the failed lock is saved first.
        const int error = errno;
        char pid[32] = {};
        (void)!::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            refusal = path + ": " + std::strerror(error);
            return nullptr;
        }
        const std::string named = instance.empty() ? "" : " --instance " + instance;
        refusal = "a desktop" + (instance.empty() ? "" : " named " + instance) +
                  " is already running (pid " + std::string(pid, std::strcspn(pid, "\n")) +
                  "); use zol print" + named + " to hand it files";
        return nullptr;
    }
    const std::string text = std::to_string(::getpid()) + "\n";
    (void)!::ftruncate(fd, 0);
    (void)!::pwrite(fd, text.data(), text.size(), 0);
    return std::unique_ptr<DesktopLock>(new DesktopLock(fd));
}

// The file stays on disk: were it deleted, a new desktop could lock a fresh file while another
// still held the old one.
DesktopLock::~DesktopLock() {
    ::close(fd_);
}

}  // namespace print_service
