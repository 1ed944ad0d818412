// The Clock's embedded form, its texts and colour sets, and its start-up. Sizes are stored in
// resource form: whole cells in the low byte, extra pixels in the high byte (0x0301 is one
// cell and 3 pixels; row 2 starts at 0x0401, one cell and 4 pixels down).
#include "accessory/clock/clock_form.h"
#include "accessory/clock/clock.h"
#include "accessory/forms/desk.h"
#include "accessory/platform/segment.h"

// Defines the Clock's object tree as a table in the data segment and gets it ready to show.
// clock_init_form fixes up the table, blanks the texts, builds the two mode specs, recolours
// objects and texts when there are two or more colour planes, and resets the alarm. The display
// and input code then change the same table through clock_objects and write into clock_texts. The
// mode is read from the tree itself, so the mode object's spec and the mode specs must change
// together.
static constexpr int16_t CLOCK_ROW2 = 0x0401;
// The root's height is these two added, 0x0401 + 0x0301 = 0x0702, and is written out in the table,
// so a change to either must be made there too.
static constexpr int16_t CLOCK_CELL_H = 0x0301;

// clang-format off
ACC_DATA constinit FormObject clock_form[CLOCK_OBJECTS] = {
    // next head tail type          flags                    state        spec                         x   y           w   h
    {-1,   1,  18, OBJ_IBOX,    0,                       0,           0,                           0,  0,          16, 0x0702},
    { 2,  -1,  -1, OBJ_BOX,     0,                       0,           clock_box(0, -4, 0x1201),    0,  0,          16, 0x0401},
    { 3,  -1,  -1, OBJ_BOX,     0,                       0,           clock_box(0, -4, 0x1201),    0,  CLOCK_ROW2, 16, 0x0401},
    { 4,  -1,  -1, OBJ_BOXCHAR, OF_SELECTABLE,           0,           clock_box(9, 0, 0x1100),     0,  0,          2,  CLOCK_CELL_H},
    { 5,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box(' ', 0, 0x1203),   2,  0,          1,  CLOCK_CELL_H},
    { 6,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE,           0,           0,                           3,  0,          3,  CLOCK_CELL_H},
    { 7,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box(':', 0, 0x1103),   6,  0,          1,  CLOCK_CELL_H},
    { 8,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE,           0,           1,                           7,  0,          3,  CLOCK_CELL_H},
    { 9,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box(' ', 0, 0x1103),   10, 0,          1,  CLOCK_CELL_H},
    {10,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE,           0,           2,                           11, 0,          3,  CLOCK_CELL_H},
    {11,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box(' ', 0, 0x1203),   14, 0,          1,  CLOCK_CELL_H},
    {12,  -1,  -1, OBJ_BOXCHAR, OF_SELECTABLE,           OS_DISABLED, clock_box(11, 0, 0x1100),    14, 0,          2,  CLOCK_CELL_H},
    {13,  -1,  -1, OBJ_BOXTEXT, 0,                       0,           3,                           0,  CLOCK_ROW2, 3,  CLOCK_CELL_H},
    {14,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE,           0,           4,                           3,  CLOCK_ROW2, 3,  CLOCK_CELL_H},
    {15,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box('/', 0, 0x1405),   6,  CLOCK_ROW2, 1,  CLOCK_CELL_H},
    {16,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE,           0,           5,                           7,  CLOCK_ROW2, 3,  CLOCK_CELL_H},
    {17,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box('/', 0, 0x1405),   10, CLOCK_ROW2, 1,  CLOCK_CELL_H},
    {18,  -1,  -1, OBJ_BOXCHAR, 0,                       0,           clock_box(' ', 0, 0x1405),   14, CLOCK_ROW2, 2,  CLOCK_CELL_H},
    { 0,  -1,  -1, OBJ_BOXTEXT, OF_SELECTABLE | OF_LAST, 0,           6,                           11, CLOCK_ROW2, 3,  CLOCK_CELL_H},
};

// k is both the entry's place in clock_infos and its text's place in clock_texts. The month,
// object 13, has spec 4 and so goes with entry 4 and clock_text4.
#define CLOCK_TEXT_INFO(k, colour) \
    {{k, 0}, {0xffff, 0xffff}, {0xffff, 0xffff}, 3, 6, 2, colour, 0, 0, 13, 13}
ACC_DATA constinit TextInfo clock_infos[CLOCK_TEXTS] = {
    CLOCK_TEXT_INFO(0, 0x1103), CLOCK_TEXT_INFO(1, 0x1103), CLOCK_TEXT_INFO(2, 0x1103),
    CLOCK_TEXT_INFO(3, 0x1405), CLOCK_TEXT_INFO(4, 0x1405), CLOCK_TEXT_INFO(5, 0x1405),
    CLOCK_TEXT_INFO(6, 0x1405),
};
#undef CLOCK_TEXT_INFO
// clang-format on

ACC_DATA constinit char clock_text0[] = " 1";
ACC_DATA constinit char clock_text1[] = " 2";
ACC_DATA constinit char clock_text2[] = " m";
// No show operation writes this text, so object 12 stays blank.
ACC_DATA constinit char clock_text3[] = "   ";
ACC_DATA constinit char clock_text4[] = " 4";
ACC_DATA constinit char clock_text5[] = " 5";
ACC_DATA constinit char clock_text6[] = " 6";
// Writers reach the texts through these pointers and change characters 0 and 1 only, which leaves
// each terminator in place.
ACC_DATA constinit char* clock_texts[CLOCK_TEXTS] = {
    clock_text0, clock_text1, clock_text2, clock_text3, clock_text4, clock_text5, clock_text6,
};

ACC_DATA constinit uint32_t mode_spec_time = 0;
ACC_DATA constinit uint32_t mode_spec_alarm = 0;

// The colour sets of a screen with two colour planes and with three or more.
struct ClockColours {
    uint16_t mode_time, mode_alarm, alarm_switch;
    uint16_t fillers_4_10, separator_6, filler_8, separators_14_16, filler_17;
    uint16_t time_texts, date_texts;
};
// Ten words without padding; the sets below are filled by position, so their values must follow
// the order of the fields.
static_assert(sizeof(ClockColours) == 20);
static constexpr ClockColours CLOCK_COLOURS_2 = {0x1170, 0x1170, 0x1170, 0x1273, 0x1173,
                                                 0x1173, 0x1172, 0x1172, 0x1173, 0x1172};
static constexpr ClockColours CLOCK_COLOURS_3 = {0x1170, 0x1270, 0x1170, 0x1273, 0x1173,
                                                 0x1173, 0x1475, 0x1475, 0x1173, 0x1175};

// Replaces the low word only, so character and thickness survive: 0x09001100 with colour 0x1170
// becomes 0x09001170.
static void clock_recolour(uint32_t& packed, uint16_t colour) {
    packed = (packed & 0xffff0000u) | colour;
}

// Needs both mode specs already built, since it changes only their colour words. With two planes
// both get 0x1170 and still differ by character, 9 against 10, so the mode can be told.
static void clock_apply_colours(const ClockColours& c) {
    FormObject* t = clock_form;
    clock_recolour(mode_spec_time, c.mode_time);
    clock_recolour(mode_spec_alarm, c.mode_alarm);
    // Copied after recolouring; with the old colour the object would match neither mode spec.
    t[CLOCK_MODE].spec = mode_spec_time;
    t[CLOCK_ALARM].state = 0;  // on and off are told apart by colour
    // Must be the off colour clock_alarm_switch writes, 0x1170, and differ from that of
    // CLOCK_ALARM_ON_SPEC, 0x1270, because the switch reads on or off from the whole spec.
    clock_recolour(t[CLOCK_ALARM].spec, c.alarm_switch);
    // The bare numbers here are positions in clock_form, so inserting or moving an object means
    // renumbering them.
    clock_recolour(t[4].spec, c.fillers_4_10);
    clock_recolour(t[10].spec, c.fillers_4_10);
    clock_recolour(t[6].spec, c.separator_6);
    clock_recolour(t[8].spec, c.filler_8);
    clock_recolour(t[14].spec, c.separators_14_16);
    clock_recolour(t[16].spec, c.separators_14_16);
    clock_recolour(t[17].spec, c.filler_17);
    for (int k = 0; k < 3; ++k) clock_infos[k].colour = c.time_texts;
    for (int k = 3; k < CLOCK_TEXTS; ++k) clock_infos[k].colour = c.date_texts;
}

FarAddr clock_init_form() {
    const FarAddr root = form_fix_up(clock_form, CLOCK_OBJECTS, clock_infos, clock_texts);
    // Every field shows blank until the first refresh.
    for (char* text : clock_texts) text[0] = text[1] = ' ';
    mode_spec_time = clock_box(9, 0, 0x1100);
    mode_spec_alarm = clock_box(10, 0, 0x1200);
    // Below two planes neither set applies: the table's colours stay, and the alarm switch keeps
    // OS_DISABLED, which marks it off there.
    if (colour_planes == 2) clock_apply_colours(CLOCK_COLOURS_2);
    if (colour_planes >= 3) clock_apply_colours(CLOCK_COLOURS_3);
    // The alarm starts off at 12:00 am, and no field is chosen.
    alarm_on = 0;
    alarm_hour = 0;
    alarm_minute = 0;
    // 0 is the root's number, no settable field, and clock_digit ignores digits while it stands.
    clock_field = 0;
    return root;
}

FormObject* clock_objects() {
    return clock_form;
}
// False until clock_init_form has run, as mode_spec_alarm is still 0 then.
bool clock_in_alarm_mode() {
    return clock_form[CLOCK_MODE].spec == mode_spec_alarm;
}
// The shown hour and minute follow at the next refresh, because the show operations ask for the
// mode each time.
void clock_mode_reset() {
    clock_form[CLOCK_MODE].spec = mode_spec_time;
}
