#pragma once
// The Print Spooler's own records and routines, shared by its files. The queue holds up to
// twelve jobs in five parallel arrays indexed by position; position 0 is the job being printed
// whenever spool_count > 0, and PrintState describes it. Each job's path lives in one of twelve
// 72-byte buffers of the path pool, free while its first byte is 0.
#include <cstddef>
#include <cstdint>

#include "accessory/forms/object_tree.h"
#include "accessory/platform/app_types.h"
#include "accessory/platform/far.h"
#include "accessory/spooler/spooler.h"

inline constexpr int16_t SPOOL_JOBS = PRINT_QUEUE_JOBS;
inline constexpr uint16_t SPOOL_PATH_SIZE = 72;  // 71 characters and the terminator
inline constexpr uint16_t SPOOL_LINE_SIZE = 15;  // 14 characters and the terminator
inline constexpr uint16_t SPOOL_BLOCK = 2048;

// The objects of the spooler's form.
inline constexpr int16_t SPOOL_ROOT = 0;
inline constexpr int16_t SPOOL_LIST = 1;
inline constexpr int16_t SPOOL_FIRST_LINE = 2;
inline constexpr int16_t SPOOL_LAST_LINE = SPOOL_BACKGROUND_LAST;
inline constexpr int16_t SPOOL_ADD = 14;
inline constexpr int16_t SPOOL_DELETE = 15;
inline constexpr int16_t SPOOL_OBJECTS = 16;

inline constexpr uint8_t SPOOL_TAB = 9, SPOOL_LF = 10, SPOOL_FF = 12, SPOOL_CR = 13;

// The queue (spool_count is in spooler.h). spool_path holds the near address of the job's
// buffer in the pool, 0 for an unoccupied position.
extern uint16_t spool_path[SPOOL_JOBS];
extern int16_t spool_delete[SPOOL_JOBS];
extern int16_t spool_format[SPOOL_JOBS];
extern uint16_t spool_copies[SPOOL_JOBS];
extern uint16_t spool_printer[SPOOL_JOBS];
extern char spool_paths[SPOOL_JOBS][SPOOL_PATH_SIZE];

// The form, its list texts and the selector's strings.
extern FormObject spool_form[SPOOL_OBJECTS];
extern char spool_lines[SPOOL_JOBS][SPOOL_LINE_SIZE];
extern char select_path[68];
extern char select_name[14];
extern char add_path[82];

// The job being printed.
struct PrintState {
    uint16_t bytes_left;                   // of the current block
    uint16_t next;                         // near address of the next byte, inside print_buffer
    uint16_t position_low, position_high;  // file offset of the next block
    FarAddr path;
    FarAddr buffer;
    int16_t at_end;  // the last block has been read, or the file failed
    int16_t format;  // 1: tabs expanded, page ejected at the end
    int16_t column;  // for tab stops; 0 at the start and after each carriage return
    uint16_t printer;
    int16_t failed;  // a block could not be opened or read: the file is not deleted
};
static_assert(sizeof(PrintState) == 26);
static_assert(offsetof(PrintState, position_low) == 4 && offsetof(PrintState, path) == 8 &&
              offsetof(PrintState, at_end) == 16 && offsetof(PrintState, printer) == 22);

extern PrintState print_state;
extern uint8_t print_buffer[SPOOL_BLOCK];
// The last character each printer accepted from the spooler; 0 at load.
extern uint8_t spool_last_char[3];
// spool_ff_pending (spooler.h): an end-of-page form feed each printer refused and still owes,
// offered before anything else.
// Jobs that left the queue printed to their end (not those the user deleted), wrapping.
extern uint16_t spool_printed;

// Form and list (spool_form.cpp).
void spool_build_lines();
void spool_redraw_object(int16_t object);
void spool_update_buttons();
void spool_set_line_state(int16_t object, uint16_t state);
Rect spool_object_rect(int16_t object);  // screen rectangle of an object

// Queue and path pool (spool_queue.cpp).
char* spool_job_path(int16_t k);  // the job's path text, null for an unoccupied position
char* spool_free_path();          // a free pool buffer, or null when all twelve are in use
void spool_remove(int16_t k);

// Printing (spool_print.cpp).
void spool_start_file(const char* path, int16_t format, uint16_t printer);
void spool_fill_buffer();
void spool_form_feed();

// Selection and buttons (spool_select.cpp, spool_names.cpp).
void spool_select_in_rect(int16_t exclude, Rect rect, uint16_t mask, int16_t set);
void spool_rubber_select(int16_t x, int16_t y);
int16_t spool_is_text_file(const char* name);
int16_t spool_is_dos_name(const char* name);
void spool_split_path(const char* path, char* dir, char* name);
int16_t spool_file_exists(const char* dir, const char* name);
