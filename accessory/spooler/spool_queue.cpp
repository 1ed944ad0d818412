// The queue of print jobs and the pool of path buffers. Jobs keep the order in which they
// came; removing one moves every later job, and the selection of its list line, one position
// up. A path buffer never moves: the job points at it, and freeing it zeroes its first byte.
#include "accessory/platform/dos.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit int16_t spool_count = 0;
ACC_DATA constinit uint16_t spool_path[SPOOL_JOBS] = {};
ACC_DATA constinit int16_t spool_delete[SPOOL_JOBS] = {};
ACC_DATA constinit int16_t spool_format[SPOOL_JOBS] = {};
ACC_DATA constinit uint16_t spool_copies[SPOOL_JOBS] = {};
ACC_DATA constinit uint16_t spool_printer[SPOOL_JOBS] = {};
ACC_DATA constinit char spool_paths[SPOOL_JOBS][SPOOL_PATH_SIZE] = {};

void spool_exports(SpoolExport (&exports)[SPOOL_EXPORTS]) {
    const auto entry = [](const char* name, const void* record, std::size_t size) {
        return SpoolExport{name, far_of(record).offset, static_cast<uint16_t>(size)};
    };
    exports[0] = entry("spool_count", &spool_count, sizeof spool_count);
    exports[1] = entry("spool_path", spool_path, sizeof spool_path);
    exports[2] = entry("spool_delete", spool_delete, sizeof spool_delete);
    exports[3] = entry("spool_format", spool_format, sizeof spool_format);
    exports[4] = entry("spool_copies", spool_copies, sizeof spool_copies);
    exports[5] = entry("spool_printer", spool_printer, sizeof spool_printer);
    exports[6] = entry("spool_paths", spool_paths, sizeof spool_paths);
    exports[7] = entry("print_state", &print_state, sizeof print_state);
    exports[8] = entry("spool_printed", &spool_printed, sizeof spool_printed);
}

char* spool_job_path(int16_t k) {
    if (k < 0 || k >= SPOOL_JOBS || spool_path[k] == 0) return nullptr;
    return static_cast<char*>(near_of({spool_path[k], ACC_DATA_SEGMENT}, SPOOL_PATH_SIZE));
}

char* spool_free_path() {
    for (auto& buffer : spool_paths)
        if (buffer[0] == 0) return buffer;
    return nullptr;
}

void spool_remove(int16_t k) {
    if (k < 0 || k >= spool_count) return;
    spool_count -= 1;
    if (char* path = spool_job_path(k)) {
        if (spool_delete[k] != 0) os_delete(far_of(path));  // a failure is ignored
        path[0] = 0;
    }
    if (k == 0 && spool_format[0] != 0) spool_form_feed();
    for (int16_t i = k; i < SPOOL_JOBS - 1; ++i) {
        spool_path[i] = spool_path[i + 1];
        spool_delete[i] = spool_delete[i + 1];
        spool_format[i] = spool_format[i + 1];
        spool_copies[i] = spool_copies[i + 1];
        spool_printer[i] = spool_printer[i + 1];
        spool_form[SPOOL_FIRST_LINE + i].state = spool_form[SPOOL_FIRST_LINE + i + 1].state;
    }
    const int16_t last = SPOOL_JOBS - 1;
    spool_path[last] = 0;
    spool_delete[last] = 0;
    spool_format[last] = 0;
    spool_copies[last] = 0;
    spool_printer[last] = 0;
    spool_form[SPOOL_LAST_LINE].state = 0;
    spool_update_buttons();
}
