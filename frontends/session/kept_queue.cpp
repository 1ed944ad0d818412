/*
 * Stores undelivered print jobs in a text file, grouped in blocks by drive folder. keep_jobs and
 * take_kept_jobs share one path: take the FileLock, parse the file with read_blocks, pull out the
 * drive's blocks with take_blocks_of, and put the rest back with write_blocks. The lock must be
 * held from the read to the write, or two processes could each write back a list that lacks the
 * other's change. Blocks are matched by the text drive_key makes, so each lookup has to go through
 * it.
 */
#include "frontends/session/kept_queue.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frontends/session/words.h"

namespace session {

namespace fs = std::filesystem;

namespace {

constexpr const char* HEADER = "zol-queue 1";
constexpr std::size_t DOS_PATH_MAX = 71;

// One drive's block: its folder and its jobs, in the file's order.
struct Block {
    std::string drive;
    std::vector<KeptJob> jobs;
};

// A line break in a folder name would end its drive line early, so it is written as a backslash
// and n. Backslashes are doubled so that a name that really holds a backslash followed by n reads
// back unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Resolves links and dots, so that different spellings of one folder find the same block. If that
// fails, the path is used as given.
std::string drive_key(const fs::path& drive) {
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(drive, ec);
    return (ec ? drive : canonical).string();
}

bool number(const std::string& text, int64_t low, int64_t high, int64_t& out) {
    const auto v = parse_integer(text);
    if (!v || *v < low || *v > high) return false;
    out = *v;
    return true;
}

// A job line after "job "; false for one that is not exactly a job (it is passed over).
bool parse_job(const std::string& line, KeptJob& job) {
    // The path is the last field and runs to the end of the line, which lets it hold spaces; the
    // fields before it are split at blanks.
    const std::size_t path_at = line.find(" path=");
    if (path_at == std::string::npos) return false;
    job.dos_path = line.substr(path_at + 6);
    // Four characters is the shortest path accepted: "C:\" and one more.
    if (job.dos_path.size() < 4 || job.dos_path.size() > DOS_PATH_MAX ||
        job.dos_path.rfind("C:\\", 0) != 0)
        return false;
    std::istringstream fields(line.substr(0, path_at));
    std::string field;
    int seen = 0;
    while (fields >> field) {
        const std::size_t eq = field.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
        int64_t v = 0;
        // A known key with a bad value fails its own test and ends in the last branch, so copies=0
        // refuses the whole line instead of being adjusted.
        if (key == "printer" && number(value, 0, 2, v)) {
            job.printer = static_cast<int>(v);
        } else if (key == "copies" && number(value, 1, 32767, v)) {
            job.copies = static_cast<int>(v);
        } else if (key == "raw" && number(value, 0, 1, v)) {
            job.raw = v == 1;
        } else if (key == "delete" && number(value, 0, 1, v)) {
            job.delete_after = v == 1;
        } else if (key == "cut" && number(value, 0, UINT32_MAX, v)) {
            job.cut_after = static_cast<uint32_t>(v);
        } else {
            return false;
        }
        ++seen;
    }
    return seen == 5;
}

// The file's blocks; a file that is missing has none. Lines that are not understood are
// passed over, so a damaged file loses only what is damaged.
std::vector<Block> read_blocks(const fs::path& file) {
    std::vector<Block> blocks;
    std::ifstream in(file);
    std::string line;
    // A file whose first line is not exactly the header counts as having no blocks.
    if (!std::getline(in, line) || line != HEADER) return blocks;
    while (std::getline(in, line)) {
        if (line.rfind("drive ", 0) == 0) {
            // Later job lines belong to this block; those before the first drive line have no
            // folder and are passed over.
            blocks.push_back({unescaped(line.substr(6)), {}});
        } else if (KeptJob job; line.rfind("job ", 0) == 0 && !blocks.empty() &&
                                parse_job(line.substr(4), job)) {
            blocks.back().jobs.push_back(job);
        }
    }
    return blocks;
}

std::string write_blocks(const fs::path& file, const std::vector<Block>& blocks) {
    std::error_code ec;
    std::string text = std::string(HEADER) + "\n";
    int jobs = 0;
    for (const Block& b : blocks) {
        // keep_jobs relies on this to remove a drive: it adds a block with no jobs, and the block
        // is not written.
        if (b.jobs.empty() || !fs::is_directory(b.drive, ec)) continue;
        text += "drive " + escaped(b.drive) + "\n";
        for (const KeptJob& j : b.jobs) {
            text += "job printer=" + std::to_string(j.printer) +
                    " copies=" + std::to_string(j.copies) + " raw=" + (j.raw ? "1" : "0") +
                    " delete=" + (j.delete_after ? "1" : "0") +
                    " cut=" + std::to_string(j.cut_after) + " path=" + j.dos_path + "\n";
            ++jobs;
        }
    }
    // With no job left to write, the file is removed instead of being left with only its header. A
    // file already missing is no error.
    if (jobs == 0) {
        fs::remove(file, ec);
        return ec ? file.string() + ": " + ec.message() : "";
    }
    // The new file is in the same folder as the old one because rename cannot cross file systems.
    // The process id keeps the names of two processes apart.
    const fs::path temporary = file.string() + ".new" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return temporary.string() + ": " + std::strerror(errno);
    std::size_t done = 0;
    // write may take only part of the text, or be interrupted by a signal before taking any; the
    // loop goes on from what was done.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool synced = done == text.size() && ::fsync(fd) == 0;
    // Kept now because close may change errno before the message is made.
    const int saved = errno;
    ::close(fd);
    if (!synced || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string error = file.string() + ": " + std::strerror(synced ? errno : saved);
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself is made lasting with the folder.
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

// The lock on the file's folder for one reading and writing; -1 when it cannot be had.
class FileLock {
  public:
    // Waits until any other holder lets go. The lock is on a file of its own because write_blocks
    // renames a new file over the queue: a lock on the queue file would stay with the replaced
    // one. The folder is created first, since the lock file needs it even before any job was kept.
    explicit FileLock(const fs::path& file) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        fd_ = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) error_ = file.string() + ".lock: " + std::strerror(errno);
    }
    // Closing the descriptor releases the lock; the lock file itself stays in the folder.
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// Takes the blocks of one drive out of `blocks`: their jobs, oldest first.
std::vector<KeptJob> take_blocks_of(std::vector<Block>& blocks, const std::string& key) {
    std::vector<KeptJob> jobs;
    for (auto it = blocks.begin(); it != blocks.end();) {
        if (it->drive == key) {
            // If a drive has several blocks, their jobs are joined in file order.
            jobs.insert(jobs.end(), it->jobs.begin(), it->jobs.end());
            it = blocks.erase(it);
        } else {
            ++it;
        }
    }
    return jobs;
}

}  // namespace

fs::path kept_queue_file(const std::string& instance) {
    fs::path folder;
    // A relative XDG_STATE_HOME is ignored and HOME is tried, so the file does not depend on the
    // current folder.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/') {
        folder = fs::path(xdg) / "zol";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = fs::path(home) / ".local" / "state" / "zol";
    } else {
        return {};
    }
    return folder / (instance.empty() ? "queue" : "queue." + instance);
}

std::string keep_jobs(const fs::path& file, const fs::path& drive, const std::vector<KeptJob>& jobs,
                      bool after_those_kept) {
    if (file.empty()) return "no folder to keep them in (neither XDG_STATE_HOME nor HOME is set)";
    const FileLock lock(file);
    if (!lock.error().empty()) return lock.error();
    std::vector<Block> blocks = read_blocks(file);
    const std::string key = drive_key(drive);
    // The old blocks are taken out in both cases; after_those_kept only decides whether their jobs
    // go back in ahead of the new ones.
    std::vector<KeptJob> kept = take_blocks_of(blocks, key);
    if (!after_those_kept) kept.clear();
    kept.insert(kept.end(), jobs.begin(), jobs.end());
    blocks.push_back({key, std::move(kept)});
    return write_blocks(file, blocks);
}

std::vector<KeptJob> take_kept_jobs(const fs::path& file, const fs::path& drive,
                                    std::string& error) {
    error.clear();
    // Checked before locking, so a start with nothing kept creates neither the folder nor a lock
    // file.
    if (file.empty() || !fs::exists(file)) return {};
    const FileLock lock(file);
    if (!lock.error().empty()) {
        error = lock.error();
        return {};
    }
    std::vector<Block> blocks = read_blocks(file);
    const std::string key = drive_key(drive);
    std::vector<KeptJob> taken = take_blocks_of(blocks, key);
    if (taken.empty()) return {};
    error = write_blocks(file, blocks);
    // If the file could not be written again, the jobs are still in it. Returning them as well
    // would print them now and once more at a later start.
    if (!error.empty()) return {};
    return taken;
}

// Reads without the lock: writers replace the file by a rename, so an open file is one whole
// version, old or new.
std::vector<KeptJob> kept_jobs(const fs::path& file, const fs::path& drive) {
    std::vector<KeptJob> jobs;
    const std::string key = drive_key(drive);
    for (const Block& b : read_blocks(file))
        if (b.drive == key) jobs.insert(jobs.end(), b.jobs.begin(), b.jobs.end());
    return jobs;
}

std::string describe(const KeptJob& job) {
    std::string text = job.dos_path;
    std::vector<std::string> notes;
    if (job.copies > 1) notes.push_back(std::to_string(job.copies) + " copies");
    // Printers count from 0, so 1 is shown as LPT2; the first port goes unmentioned.
    if (job.printer != 0) notes.push_back("LPT" + std::to_string(job.printer + 1));
    if (job.raw) notes.push_back("raw");
    if (job.delete_after) notes.push_back("deleted after");
    if (job.cut_after > 0) notes.push_back("cut after " + std::to_string(job.cut_after) + " bytes");
    // The first note opens the bracket and the return closes it, so a job without notes is its
    // path alone.
    for (std::size_t i = 0; i < notes.size(); ++i) text += (i == 0 ? " (" : ", ") + notes[i];
    return notes.empty() ? text : text + ")";
}

}  // namespace session
