/*
 * Gives out the lowest free handle, so one that `take` freed is used again, and moves the file out
 * on `take`, so its descriptor stays open and passes to the caller.
 */
#include "machine/dos/file_table.h"

namespace machine::dos {

uint16_t FileTable::add(OpenFile file) {
    if (open_count() >= limit_) return 0;
    uint16_t handle = FIRST_HANDLE;
    while (files_.contains(handle)) ++handle;
    files_[handle] = std::move(file);
    return handle;
}

OpenFile* FileTable::get(uint16_t handle) {
    auto it = files_.find(handle);
    return it == files_.end() ? nullptr : &it->second;
}

std::optional<OpenFile> FileTable::take(uint16_t handle) {
    auto it = files_.find(handle);
    if (it == files_.end()) return std::nullopt;
    OpenFile file = std::move(it->second);
    files_.erase(it);
    return file;
}

}  // namespace machine::dos
