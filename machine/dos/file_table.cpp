#include "machine/dos/file_table.h"

#include <unistd.h>

namespace machine::dos {

FileTable::~FileTable() {
    for (auto& [handle, file] : files_) ::close(file.fd);
}

uint16_t FileTable::add(OpenFile file) {
    if (open_count() >= limit_) return 0;
    uint16_t handle = FIRST_HANDLE;
    while (files_.contains(handle)) ++handle;
    files_[handle] = file;
    return handle;
}

OpenFile* FileTable::get(uint16_t handle) {
    auto it = files_.find(handle);
    return it == files_.end() ? nullptr : &it->second;
}

bool FileTable::close(uint16_t handle) {
    auto it = files_.find(handle);
    if (it == files_.end()) return false;
    ::close(it->second.fd);
    files_.erase(it);
    return true;
}

}  // namespace machine::dos
