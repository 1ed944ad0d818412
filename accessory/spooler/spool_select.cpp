// What the user does in the spooler's window: choosing list lines by click, shift-click and
// rubber band, adding a file through the file selector, and removing the chosen jobs.
#include "accessory/forms/desk.h"
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"
#include "accessory/platform/strings.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit char spool_split_dir[68] = {};
ACC_DATA constinit char spool_split_name[68] = {};
ACC_DATA constinit char spool_alert_not_text[] =
    "[1][The Print Spooler is only able to|directly print text files.  If you wish|to print a "
    "graphic file in background,|go to the PLOTRA application, and select|the Print in "
    "Background option.][  OK  ]";
ACC_DATA constinit char spool_alert_not_found[] =
    "[1][I am sorry, but I am unable|to find the file requested.][  OK  ]";

static constexpr int16_t SPOOL_RUBBER_MIN = 6;
static constexpr int16_t SPOOL_SHIFT_KEYS = 0x0003;

static bool spool_is_line(int16_t object) {
    return object >= SPOOL_FIRST_LINE && object <= SPOOL_LAST_LINE;
}
static bool spool_line_has_job(int16_t object) {
    return spool_is_line(object) && spool_path[object - SPOOL_FIRST_LINE] != 0;
}
static Rect spool_root_rect() {
    const FormObject& root = spool_form[SPOOL_ROOT];
    return {root.x, root.y, root.width, root.height};
}

void spool_select_in_rect(int16_t exclude, Rect rect, uint16_t mask, int16_t set) {
    for (int16_t i = SPOOL_FIRST_LINE; spool_is_line(i); i = spool_form[i].next) {
        if (i == exclude || !spool_line_has_job(i)) continue;
        Rect line = spool_object_rect(i);
        if (rect_intersect(rect.x, rect.y, rect.w, rect.h, line) == 0) continue;
        const uint16_t state = spool_form[i].state;
        const uint16_t changed = set == 1 ? (state | mask) : (state & ~mask);
        if (changed != state) spool_set_line_state(i, changed);
    }
}

// Only a press on the background draws a rubber box; it only adds to the selection.
void spool_rubber_select(int16_t x, int16_t y) {
    const int16_t found = obj_find(spool_tree, SPOOL_ROOT, 8, x, y);
    if (found != SPOOL_ROOT && found != SPOOL_LIST) return;
    int16_t w = 0, h = 0;
    box_rubber(x, y, SPOOL_RUBBER_MIN, SPOOL_RUBBER_MIN, w, h);
    spool_select_in_rect(found, {x, y, w, h}, OS_SELECTED, 1);
}

void spool_list_click(int16_t x, int16_t y, int16_t, int16_t shift) {
    const bool extend = (shift & SPOOL_SHIFT_KEYS) != 0;
    const int16_t found = obj_find(spool_tree, SPOOL_ROOT, 8, x, y);
    if (spool_line_has_job(found)) {
        const uint16_t state = spool_form[found].state;
        uint16_t changed = state ^ OS_SELECTED;
        if (!extend) {
            changed = state | OS_SELECTED;
            if (changed != state) spool_select_in_rect(found, spool_root_rect(), OS_SELECTED, 0);
        }
        if (changed != state) spool_set_line_state(found, changed);
    } else {
        spool_select_in_rect(found, spool_root_rect(), OS_SELECTED, 0);
    }
    int16_t mx = 0, my = 0, buttons = 0, keys = 0;
    mouse_state(mx, my, buttons, keys);
    if ((buttons & 1) != 0) spool_rubber_select(mx, my);
}

static void spool_add_name() {
    select_name[0] = 0;
    const int16_t ok = file_select(select_path, select_name);
    select_path[sizeof select_path - 1] = 0;  // whatever the selector left there
    select_name[sizeof select_name - 1] = 0;
    spool_split_path(select_path, spool_split_dir, spool_split_name);
    const int16_t found = spool_file_exists(spool_split_dir, select_name);
    if (ok == 0) return;
    // A path the pool cannot hold cannot be printed either.
    const int16_t length =
        static_cast<int16_t>(str_length(spool_split_dir) + str_length(select_name));
    if (found == 0 || length >= static_cast<int16_t>(SPOOL_PATH_SIZE)) {
        alert_show(1, spool_alert_not_found);
        return;
    }
    if (select_name[0] == 0 || select_path[0] == 0) return;
    add_path[0] = 0;
    str_append(add_path, sizeof add_path, spool_split_dir);
    str_append(add_path, sizeof add_path, select_name);
    if (spool_is_text_file(select_name) == 0) {
        alert_show(1, spool_alert_not_text);
        return;
    }
    spool_request(str_length(add_path), far_of(add_path), 1, 0, 0);
}

// Jobs leave from the first selected line on; the line then shows the next job and is looked
// at again. Only the first removal at position 0 is the job being printed, and only it decides
// whether an unformatted page still needs its eject. A job queued with delete has its file
// deleted as it leaves: the sender handed the file over for the spooler to dispose of.
static void spool_delete_selected() {
    int16_t removed = 0, first = 0, eject = 0;
    int16_t i = SPOOL_FIRST_LINE;
    while (spool_is_line(i)) {
        FormObject& line = spool_form[i];
        if ((line.state & OS_SELECTED) == 0) {
            i = line.next;
            continue;
        }
        line.state = 0;
        const int16_t k = i - SPOOL_FIRST_LINE;
        if (k >= spool_count) continue;  // no job behind it: nothing to remove
        if (k == 0 && first == 0) {
            first = 1;
            eject = spool_format[0] == 0 ? 1 : 0;
        }
        spool_remove(k);
        removed += 1;
    }
    if (removed == 0) return;
    if (first == 1) {
        print_state.at_end = 1;
        print_state.bytes_left = 0;
        if (eject == 1) spool_form_feed();
        if (spool_count > 0) spool_start_file(spool_job_path(0), spool_format[0], spool_printer[0]);
    }
    spool_redraw_object(SPOOL_LIST);
}

void spool_button(int16_t object) {
    if (object == SPOOL_ADD) {
        spool_add_name();
    } else if (object == SPOOL_DELETE) {
        spool_delete_selected();
    }
}
