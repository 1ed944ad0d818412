#pragma once
// The Print Spooler's entry points, as the shell calls them. Start-up fixes up the form and
// empties the queue; while jobs are queued each timer-only pass of the loop prints a few
// characters; clicks in the window select lines or press the two buttons; print requests from
// other applications are queued when they can be and always answered. The window is redrawn
// through redraw messages the accessory sends itself, never drawn here directly.
#include <cstdint>

#include "accessory/platform/far.h"

// Objects 0 to this one are the list: the root, the list box and its twelve lines. A click
// there goes to spool_list_click untracked.
inline constexpr int16_t SPOOL_BACKGROUND_LAST = 13;

extern int16_t spool_count;          // queued print jobs
extern int16_t spool_ff_pending[3];  // per printer: 1 while it is owed a form feed

FarAddr spool_init_form();   // the queue is empty afterwards
int16_t spool_print_step();  // 0 when the current job's file is finished
void spool_next_file();      // next copy or next job
// 1 while jobs are queued or a printer is still owed the form feed that ejects a job's last
// page: the loop polls then. With the queue empty, spool_pay_owed offers what is owed. Inline:
// every pass of the loop asks.
inline int16_t spool_work() {
    return spool_count != 0 || spool_ff_pending[0] != 0 || spool_ff_pending[1] != 0 ||
                   spool_ff_pending[2] != 0
               ? 1
               : 0;
}
void spool_pay_owed();
void spool_list_click(int16_t x, int16_t y, int16_t button, int16_t shift);
void spool_button(int16_t object);  // 14 "Add Name...", 15 "Delete Name"
void spool_request(int16_t path_length, FarAddr path, int16_t copies, int16_t delete_after,
                   int16_t options);
void spool_reply(int16_t sender);

// The records the host may read: the count, the five arrays of the jobs, the path pool, the
// job being printed, and how many jobs left the queue printed to their end. Each by name,
// with its offset and size in the data segment.
struct SpoolExport {
    const char* name;
    uint16_t offset;
    uint16_t size;
};
inline constexpr int SPOOL_EXPORTS = 9;
void spool_exports(SpoolExport (&exports)[SPOOL_EXPORTS]);

// The tool's form and window: the fixed-up tree, the window (0 while closed), the window's
// title and the menu entry, texts that stay in place, and the entry's id from the desktop.
extern FarAddr spool_tree;
extern int16_t spool_window;
extern char spool_title[];
extern char spool_menu_text[];
extern int16_t spool_menu_id;
