// The file functions of DOS on drive C:.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/dos/dos_errors.h"
#include "machine/dos/dos_names.h"
#include "machine/dos/dos_services.h"

namespace machine::dos {

namespace {
constexpr uint32_t DOS_PATH_MAX = 127;
}

// The zero-terminated path at DS:DX; none when it is not valid memory or not terminated.
std::optional<std::string> Dos::guest_path(const Registers& r) {
    const auto text = machine_.memory().read_text({r.dx, r.ds}, DOS_PATH_MAX, "dos path");
    if (!text.terminated) return std::nullopt;
    return text.text;
}

void Dos::open(Registers& r) {
    // The low three bits of AL choose the access (0 read, 1 write, 2 both), so 0x42 opens for both
    // and the sharing bits are ignored.
    const uint8_t access = r.al() & 0x07;
    if (access > 2) return dos_fail(r, ERROR_INVALID_ACCESS_CODE);
    const auto path = guest_path(r);
    if (!path) return dos_fail(r, ERROR_PATH_NOT_FOUND);
    OpenedFile opened = drive_.open(*path, access);
    // A file missing when it is opened again may be one whose reading had not reached its end; the
    // user then hears that its job stops short.
    if (opened.error == ERROR_FILE_NOT_FOUND) note_gone(*path);
    if (opened.error) return refuse(r, opened.error, *path, opened.refused);
    const uint16_t handle =
        files_.add({std::move(opened.fd), access, 0, std::move(opened.key), *path});
    if (handle == 0) return dos_fail(r, ERROR_TOO_MANY_OPEN_FILES);
    r.ax = handle;
    dos_ok(r);
}

// A file read from is kept open by the drive, so the next block of a file being printed
// opens it again without looking for it anew.
void Dos::close(Registers& r) {
    std::optional<OpenFile> file = files_.take(r.bx);
    if (!file) return dos_fail(r, ERROR_INVALID_HANDLE);
    if (file->access == 0) drive_.put_back({0, "", std::move(file->fd), std::move(file->key)});
    dos_ok(r);
}

void Dos::refuse(Registers& r, uint16_t error, const std::string& path, const std::string& why) {
    if (!why.empty() && on_refusal_) on_refusal_(path + ": " + why);
    dos_fail(r, error);
}

void Dos::read(Registers& r) {
    OpenFile* file = files_.get(r.bx);
    if (!file) return dos_fail(r, ERROR_INVALID_HANDLE);
    if (file->access == 1) return dos_fail(r, ERROR_ACCESS_DENIED);
    // Answered before the buffer is looked at and before note_read, where 0 < 0 would turn a
    // finished reading back into an unfinished one.
    if (r.cx == 0) {
        r.ax = 0;
        return dos_ok(r);
    }
    const auto buffer = machine_.memory().resolve({r.dx, r.ds}, r.cx, "dos read buffer");
    if (buffer.empty()) return dos_fail(r, ERROR_ACCESS_DENIED);
    // pread takes the position from the table entry and leaves the descriptor's own offset alone,
    // so seek need only change that entry.
    const ssize_t n = ::pread(file->fd.get(), buffer.data(), buffer.size(), file->position);
    if (n < 0) return dos_fail(r, ERROR_ACCESS_DENIED);
    // Must come before the position moves, as note_read knows a new reading by its start at 0. A
    // short read marks the end: 700 bytes read by 512 give 512, then 188 with the end seen; a file
    // of exactly 512 needs one more read, of 0 bytes.
    note_read(*file, file->position, n < r.cx);
    file->position += static_cast<uint32_t>(n);
    r.ax = static_cast<uint16_t>(n);
    dos_ok(r);
}

// DOS adds the offset to the origin without a check: a pointer before the start or past the
// end is kept, and reading there gives nothing.
void Dos::seek(Registers& r) {
    OpenFile* file = files_.get(r.bx);
    if (!file) return dos_fail(r, ERROR_INVALID_HANDLE);
    const uint32_t offset = uint32_t{r.cx} << 16 | r.dx;
    uint32_t origin = 0;
    switch (r.al()) {
        case 0:
            break;
        case 1:
            origin = file->position;
            break;
        case 2: {
            struct stat st {};
            if (::fstat(file->fd.get(), &st) != 0) return dos_fail(r, ERROR_ACCESS_DENIED);
            origin = static_cast<uint32_t>(st.st_size);
            break;
        }
        default:
            return dos_fail(r, ERROR_INVALID_FUNCTION);
    }
    // Unsigned sums wrap, which is how a negative offset works: CX:DX of FFFF:FFF6 is -10, and
    // from 100 it gives 90.
    file->position = origin + offset;
    r.dx = static_cast<uint16_t>(file->position >> 16);
    r.ax = static_cast<uint16_t>(file->position & 0xffff);
    dos_ok(r);
}

// A read from the start is a new reading of the file: what it is now is what is printed.
void Dos::note_read(const OpenFile& file, uint32_t from, bool at_end) {
    constexpr std::size_t REMEMBERED = 64;  // more files than the spooler has jobs
    const std::optional<FileIdentity> now = identity_of(file.fd.get());
    if (!now) return;
    const auto known = std::find_if(reads_.begin(), reads_.end(),
                                    [&](const ReadAs& read) { return read.key == file.key; });
    if (known != reads_.end() && from != 0) {
        // Once set, the change mark stays until a new reading starts; the identity compared with
        // is the one first recorded, not that of the last block.
        known->changed = known->changed || known->identity != *now;
        known->at_end = at_end;
        return;
    }
    // Erasing the old record first frees its place, so a file read again pushes out no other. New
    // records go to the back, which makes the front one the oldest reading when the list is full.
    if (known != reads_.end()) reads_.erase(known);
    if (reads_.size() == REMEMBERED) reads_.erase(reads_.begin());
    reads_.push_back({file.key, *now, false, file.path, at_end});
}

void Dos::note_gone(const std::string& path) {
    // Compared by path text, since the file is no longer there to be looked up by key. Readings
    // that reached the end are passed over: nothing of them was cut short.
    const auto known = std::find_if(reads_.begin(), reads_.end(), [&](const ReadAs& read) {
        return read.path == path && !read.at_end;
    });
    if (known == reads_.end()) return;
    reads_.erase(known);
    if (on_refusal_) on_refusal_(path + " was deleted while it was printed: its job stops short");
}

std::optional<Dos::ReadAs> Dos::take_read(std::string_view path) {
    const std::optional<FileKey> key = drive_.key_of(path);
    if (!key) return std::nullopt;
    const auto known = std::find_if(reads_.begin(), reads_.end(),
                                    [&](const ReadAs& read) { return read.key == *key; });
    if (known == reads_.end()) return std::nullopt;
    ReadAs read = *known;
    reads_.erase(known);
    return read;
}

void Dos::keep(const std::string& path, const std::string& why) {
    if (on_refusal_) on_refusal_(path + " is kept: " + why);
}

// False means the file was kept because it changed since it was read, and keep has reported it.
// True means just that the drive was asked: the caller still has to look at removed.error.
bool Dos::remove_read(const std::string& path, const std::optional<ReadAs>& read,
                      Removal& removed) {
    constexpr const char* CHANGED = "it was changed or replaced after it was printed";
    if (read && read->changed) {
        keep(path, CHANGED);
        removed = {ERROR_ACCESS_DENIED, ""};
        return false;
    }
    removed = drive_.remove(path, read ? &read->identity : nullptr);
    // The drive's refusal counts as a change only if its text equals CHANGED exactly; any other
    // goes back to the caller to report.
    if (removed.error && read && removed.refused == CHANGED) {
        keep(path, CHANGED);
        removed.refused.clear();
        return false;
    }
    return true;
}

void Dos::remove(Registers& r) {
    const auto path = guest_path(r);
    if (!path) return dos_fail(r, ERROR_PATH_NOT_FOUND);
    if (has_wildcards(*path)) return dos_fail(r, ERROR_FILE_NOT_FOUND);
    // The record leaves the list here whatever the verdict; a waiting delete takes it along for
    // its later check.
    std::optional<ReadAs> read = take_read(*path);
    DeleteCheck check = hold_ ? hold_() : nullptr;
    const DeleteVerdict verdict = check ? check() : DeleteVerdict{DeleteVerdict::Is::may_go, ""};
    if (verdict.is == DeleteVerdict::Is::kept) {
        keep(*path, verdict.why);
        // The guest is told the delete worked although the file stays; the reason goes to the
        // host's callback alone.
        return dos_ok(r);
    }
    if (verdict.is == DeleteVerdict::Is::waiting) {
        // The guest gets its answer now, so what would refuse the delete is looked for now: a
        // failed lookup, a directory, a read-only file.
        const Lookup found = drive_.find(*path);
        if (found.error) return refuse(r, found.error, *path, found.refused);
        if (found.entry.attributes & (ATTR_DIRECTORY | ATTR_READ_ONLY))
            return dos_fail(r, ERROR_ACCESS_DENIED);
        held_.push_back({*path, std::move(check), std::move(read)});
        return dos_ok(r);
    }
    Removal removed;
    if (!remove_read(*path, read, removed)) return dos_fail(r, removed.error);
    if (removed.error) return refuse(r, removed.error, *path, removed.refused);
    dos_ok(r);
}

std::vector<std::string> Dos::finish_held_deletes() {
    std::vector<std::string> still;
    // Each check is asked once per call. A delete still waiting stays in the list and is returned
    // by path; a decided one leaves it, whether the file went or not.
    std::erase_if(held_, [&](const HeldDelete& h) {
        const DeleteVerdict verdict = h.check();
        if (verdict.is == DeleteVerdict::Is::waiting) {
            still.push_back(h.path);
            return false;
        }
        if (verdict.is == DeleteVerdict::Is::kept) {
            keep(h.path, verdict.why);
        } else {
            Removal removed;  // gone meanwhile, or no longer deletable: nothing to do
            remove_read(h.path, h.read, removed);
        }
        return true;
    });
    return still;
}

// Fills the disk transfer area as DOS does: attribute at 21, time 22, date 24, size 26 and
// the name (zero-terminated, 13 bytes) at 30; the first 21 bytes are DOS's own.
void Dos::find_first(Registers& r) {
    const auto path = guest_path(r);
    if (!path) return dos_fail(r, ERROR_PATH_NOT_FOUND);
    const Listing listing = drive_.list(*path, static_cast<uint8_t>(r.cx));
    if (listing.error) return dos_fail(r, listing.error);
    if (listing.entries.empty()) {
        // A name DOS may not use is not listed; asked for by itself, it says why.
        const std::string why = has_wildcards(*path) ? "" : drive_.find(*path).refused;
        return refuse(r, ERROR_NO_MORE_FILES, *path, why);
    }
    const DirEntry& e = listing.entries.front();
    // 30 bytes before the name plus 13 for it make 43. All start as zero, and copying at most 12
    // characters leaves byte 42 as the terminator.
    std::array<uint8_t, 43> area{};
    area[21] = e.attributes;
    const auto put_word = [&](std::size_t at, uint16_t v) {
        area[at] = static_cast<uint8_t>(v), area[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put_word(22, e.time);
    put_word(24, e.date);
    put_word(26, static_cast<uint16_t>(e.size));
    put_word(28, static_cast<uint16_t>(e.size >> 16));
    std::memcpy(&area[30], e.name.data(), std::min<std::size_t>(e.name.size(), 12));
    machine_.memory().write(dta_, area, "dos disk transfer area");
    r.ax = 0;
    dos_ok(r);
}

}  // namespace machine::dos
