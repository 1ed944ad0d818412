/*
 * Each write checks the name, compares whatever stands at the path with the device and inode
 * remembered for that name, and lets the caller's writer fill a temporary file in the same folder.
 * A first picture is then placed by a call that refuses an occupied name, a repeat by a plain
 * rename that replaces. The file's identity is recorded after the move has succeeded; link and
 * rename both keep the inode, so the numbers read from the temporary stay true.
 */
#include "frontends/script/shot_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontends/script/script.h"

namespace script {

namespace {

std::string refusal(const std::string& path) {
    return path +
           " is there already and is not a screenshot of this run: it is left as it is and the "
           "screenshot is not written (remove it, or give zol --shots another folder)";
}

// Puts `from` at `to` unless something is there; 0, or the errno.
int link_unless_there(const std::string& from, const std::string& to) {
    // link() fails with EEXIST when anything holds the name, even a dangling link, so test and
    // placement are one step.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
        // A file system without hard links.
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two mean that the kernel or file system lacks the flag, so the next way is tried;
    // another errno, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string ShotFolder::write(const std::string& name, const Writer& write) {
    if (std::string why = screenshot_name_error(name); !why.empty()) return why;
    const std::string path = (folder_ / name).string();
    const auto earlier = written_.find(name);
    struct stat st {};
    // lstat sees a link itself, which then fails the regular-file test. A name written earlier but
    // now held by another inode is refused too; a missing file passes.
    if (::lstat(path.c_str(), &st) == 0 &&
        (earlier == written_.end() || !S_ISREG(st.st_mode) || st.st_dev != earlier->second.device ||
         st.st_ino != earlier->second.inode))
        return refusal(path);

    // A new file of our own beside it, filled and then put in its place.
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = (folder_ / (".zol-shot-" + std::to_string(::getpid()) + "-" +
                                std::to_string(attempt) + ".tmp"))
                        .string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        // A leftover with the same process number moves on to the next number, up to 100.
        if (errno != EEXIST || attempt == 100)
            return "cannot write the screenshot " + path + ": " + std::strerror(errno);
    }
    std::string error;
    if (!write(temporary, error)) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Read after the writer has run, so a writer that recreates the file is recorded by its final
    // inode.
    if (::stat(temporary.c_str(), &st) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot write the screenshot " + path + ": " + why;
    }
    int failed = 0;
    if (earlier != written_.end()) {  // this run's own picture, checked above: replaced
        failed = std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    } else {
        failed = link_unless_there(temporary, path);
    }
    if (failed != 0) {
        ::unlink(temporary.c_str());
        return failed == EEXIST
                   ? refusal(path)
                   : "cannot write the screenshot " + path + ": " + std::strerror(failed);
    }
    written_[name] = {st.st_dev, st.st_ino};
    return "";
}

}  // namespace script
