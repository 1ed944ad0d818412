// The spooler's form: a list box of twelve lines, one job a line, and the buttons "Add Name..."
// and "Delete Name". The lines are rebuilt from the queue; redraws of the list and buttons are
// asked for with a redraw message the accessory sends itself, which the dispatcher clips to the
// window's visible rectangles when it comes back.
#include "accessory/forms/desk.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/dos.h"
#include "accessory/platform/segment.h"
#include "accessory/spooler/spool_internal.h"
#include "accessory/spooler/spooler.h"

ACC_DATA constinit char spool_lines[SPOOL_JOBS][SPOOL_LINE_SIZE] = {};
ACC_DATA constinit char spool_add_text[] = "Add Name...";
ACC_DATA constinit char spool_delete_text[] = "Delete Name";
ACC_DATA constinit char* spool_text_table[SPOOL_JOBS + 2] = {
    spool_lines[0],  spool_lines[1],  spool_lines[2], spool_lines[3],   spool_lines[4],
    spool_lines[5],  spool_lines[6],  spool_lines[7], spool_lines[8],   spool_lines[9],
    spool_lines[10], spool_lines[11], spool_add_text, spool_delete_text};

ACC_DATA constinit char select_path[68] = {};
ACC_DATA constinit char select_name[14] = {};
ACC_DATA constinit char add_path[82] = {};
ACC_DATA constinit MessageBuffer spool_redraw_message = {};

static constexpr uint32_t SPOOL_ROOT_SPEC = 0x00000100;    // thickness 0, colour word 0x0100
static constexpr uint32_t SPOOL_LIST_SPEC = 0x00FE1100;    // thickness -2, colour word 0x1100
static constexpr uint32_t SPOOL_ROOT_SPEC_4 = 0x00000173;  // two planes: pattern 7, colour 3
static constexpr uint32_t SPOOL_ROOT_SPEC_8 = 0x00000175;  // three or more: colour 5
static constexpr uint16_t SPOOL_BUTTON_FLAGS = OF_SELECTABLE | OF_EXIT;

// In resource form: positions and sizes in character cells, a text object's spec the index of
// its text.
#define SPOOL_LINE(k) \
    { static_cast<int16_t>((k) == 11 ? 1 : 3 + (k)), -1, -1, OBJ_STRING, 0, 0, (k), 1, (k), 14, 1 }
// clang-format off
ACC_DATA constinit FormObject spool_form[SPOOL_OBJECTS] = {
    {-1, 1, 15, OBJ_BOX, 0, 0, SPOOL_ROOT_SPEC, 0, 0, 20, 18},
    {14, 2, 13, OBJ_BOX, 0, 0, SPOOL_LIST_SPEC, 2, 1, 16, 12},
    SPOOL_LINE(0), SPOOL_LINE(1), SPOOL_LINE(2), SPOOL_LINE(3), SPOOL_LINE(4), SPOOL_LINE(5),
    SPOOL_LINE(6), SPOOL_LINE(7), SPOOL_LINE(8), SPOOL_LINE(9), SPOOL_LINE(10), SPOOL_LINE(11),
    {15, -1, -1, OBJ_BUTTON, SPOOL_BUTTON_FLAGS, 0, 12, 2, 14, 16, 1},
    {0, -1, -1, OBJ_BUTTON, SPOOL_BUTTON_FLAGS | OF_LAST, 0, 13, 2, 16, 16, 1},
};
// clang-format on
#undef SPOOL_LINE

FarAddr spool_init_form() {
    const FarAddr tree = form_fix_up(spool_form, SPOOL_OBJECTS, nullptr, spool_text_table);
    for (auto& line : spool_lines) line[0] = 0;  // every list line starts empty
    if (colour_planes == 2) {
        spool_form[SPOOL_ROOT].spec = SPOOL_ROOT_SPEC_4;
    } else if (colour_planes >= 3) {
        spool_form[SPOOL_ROOT].spec = SPOOL_ROOT_SPEC_8;
    }
    for (int16_t k = 0; k < SPOOL_JOBS; ++k) {
        spool_path[k] = 0;
        spool_delete[k] = 0;
        spool_format[k] = 0;
        spool_paths[k][0] = 0;
    }
    spool_count = 0;
    spool_form[SPOOL_ADD].state = 0;
    spool_form[SPOOL_DELETE].state = OS_DISABLED;
    const char start[] = "A:*.*";
    for (uint16_t i = 0; i < sizeof start; ++i) select_path[i] = start[i];
    select_path[0] = static_cast<char>(select_path[0] + os_current_drive());
    spool_build_lines();
    return tree;
}

// A space, the base name in 8 columns, the dot and extension in 4, a space: at most 8 name
// characters and 3 extension characters are shown, so a longer name never leaves its line.
static void spool_build_line(char* line, const char* path) {
    if (path == nullptr || path[0] == 0) {
        line[0] = 0;
        return;
    }
    const char* name = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    uint16_t n = 0;
    line[n++] = ' ';
    const char* p = name;
    for (; *p != 0 && *p != '.'; ++p)
        if (n < 9) line[n++] = *p;
    while (n < 9) line[n++] = ' ';
    if (*p == '.') {
        for (uint16_t taken = 0; *p != 0 && taken < 4; ++p, ++taken) line[n++] = *p;
    }
    while (n < 14) line[n++] = ' ';
    line[n] = 0;
}

void spool_build_lines() {
    for (int16_t k = 0; k < SPOOL_JOBS; ++k) spool_build_line(spool_lines[k], spool_job_path(k));
}

Rect spool_object_rect(int16_t object) {
    Rect r = {0, 0, spool_form[object].width, spool_form[object].height};
    obj_offset(spool_tree, object, r.x, r.y);
    return r;
}

void spool_redraw_object(int16_t object) {
    spool_build_lines();
    if (spool_window == 0) return;
    const Rect r = spool_object_rect(object);
    spool_redraw_message = {{MSG_REDRAW, app_id, 0, spool_window, r.x, r.y, r.w, r.h}};
    app_send(app_id, &spool_redraw_message);
}

static void spool_set_button(int16_t button, uint16_t state) {
    spool_form[button].state = state;
    spool_redraw_object(button);
}

void spool_update_buttons() {
    if (spool_count < SPOOL_JOBS && spool_form[SPOOL_ADD].state != 0)
        spool_set_button(SPOOL_ADD, 0);
    if (spool_count == 0 && spool_form[SPOOL_DELETE].state != OS_DISABLED)
        spool_set_button(SPOOL_DELETE, OS_DISABLED);
    if (spool_count == SPOOL_JOBS && spool_form[SPOOL_ADD].state != OS_DISABLED)
        spool_set_button(SPOOL_ADD, OS_DISABLED);
    if (spool_count != 0 && spool_form[SPOOL_DELETE].state != 0) spool_set_button(SPOOL_DELETE, 0);
}

// The state is kept in the form at once; the desktop redraws the line in it.
void spool_set_line_state(int16_t object, uint16_t state) {
    const Rect r = spool_object_rect(object);
    spool_form[object].state = state;
    obj_change(spool_tree, object, r, static_cast<int16_t>(state));
}
