// Sinks into files: one file appended to for the whole session, or a folder with one file
// per host job (lpt1-0001.prn, lpt1-0002.prn, ...), numbered on after what is there already.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/sinks/sinks.h"

namespace host {

// On failure the count still tells how many bytes went out before it, so a caller can keep the
// rest.
SinkWrite write_all(int fd, std::span<const uint8_t> bytes) {
    SinkWrite result;
    while (result.written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
        if (n < 0 && errno == EINTR) continue;
        // A result of zero ends the loop as a failure, since retrying it could go on for ever.
        if (n <= 0) {
            result.failed = true;
            result.error = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        result.written += static_cast<std::size_t>(n);
    }
    return result;
}

// On success, number is the one the file got, and the caller moves past it. The path holds the
// last name tried even on failure, for the error text.
int create_job_file(const std::string& folder, const std::string& prefix, const char* extension,
                    unsigned& number, std::string& path) {
    for (int tries = 0; tries < 10000; ++tries, ++number) {
        path = folder + job_file_name(prefix, number, extension);
        // O_EXCL makes the test for an existing file and its creation one step, so a file made by
        // another process since the folder was scanned is passed over, not overwritten.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

namespace {

class FileSink : public Sink {
  public:
    FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~FileSink() override { ::close(fd_); }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        SinkWrite w = write_all(fd_, bytes);
        if (w.failed) w.error = path_ + ": " + w.error;
        return w;
    }

  private:
    int fd_;
    std::string path_;
};

// The file is opened at a job's first write, so a job that writes nothing leaves no file. A failed
// open keeps the descriptor at -1, and the next write tries again.
class FolderSink : public Sink {
  public:
    FolderSink(std::string folder, std::string prefix, unsigned next)
        : folder_(std::move(folder)), prefix_(std::move(prefix)), next_(next) {}
    ~FolderSink() override { end_job(); }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        if (fd_ < 0 && !open_next()) return {0, true, error_};
        SinkWrite w = write_all(fd_, bytes);
        if (w.failed) w.error = path_ + ": " + w.error;
        return w;
    }
    void end_job() override {
        // Makes a second call harmless, as when the destructor follows a job that has already
        // ended.
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
    }

  private:
    bool open_next() {
        fd_ = create_job_file(folder_, prefix_, ".prn", next_, path_);
        if (fd_ >= 0) {
            ++next_;
            return true;
        }
        error_ = path_ + ": " + std::strerror(errno);
        return false;
    }

    std::string folder_, prefix_, path_, error_;
    unsigned next_;
    int fd_ = -1;
};

}  // namespace

std::string job_file_name(const std::string& prefix, unsigned number, const char* extension) {
    char name[32];
    // Four digits are a minimum: 7 gives -0007 and 10000 gives -10000.
    std::snprintf(name, sizeof name, "-%04u", number);
    return prefix + name + extension;
}

// Takes the highest number in use plus one, so gaps are not filled. A folder that cannot be opened
// gives 1.
unsigned next_job_number(const std::string& folder, const std::string& prefix,
                         const char* extension) {
    unsigned highest = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            unsigned n = 0;
            char tail[8] = {};
            // The tail is cut at seven characters to fit its buffer, so the extension must be no
            // longer. With prefix lpt1, lpt1-0007.prn gives 7 and .prn, while lpt1-0007.prn.bak
            // fails the comparison and lpt10-0001.prn fails at the dash.
            const std::string pattern = prefix + "-%u%7s";
            if (std::sscanf(e->d_name, pattern.c_str(), &n, tail) == 2 &&
                std::strcmp(tail, extension) == 0 && n > highest)
                highest = n;
        }
        ::closedir(dir);
    }
    return highest + 1;
}

SinkOpened open_file_sink(const std::string& path) {
    // O_APPEND puts each write at the file's current end, so earlier sessions' output is kept.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {nullptr, path + ": " + std::strerror(errno)};
    return {std::make_unique<FileSink>(fd, path), ""};
}

SinkOpened open_folder_sink(const std::string& folder, int port) {
    std::string with_slash = folder;
    // File names are joined straight onto the folder, so the slash must be there.
    if (with_slash.empty() || with_slash.back() != '/') with_slash += '/';
    // Ports count from 0 and names from 1: port 0 is lpt1.
    const std::string prefix = "lpt" + std::to_string(port + 1);
    if (const std::string problem = check_sink({SinkSpec::Kind::folder, with_slash});
        !problem.empty())
        return {nullptr, problem};
    return {std::make_unique<FolderSink>(with_slash, prefix,
                                         next_job_number(with_slash, prefix, ".prn")),
            ""};
}

}  // namespace host
