// Setting time, date and alarm from the Clock's window. A click (or a typed code equal to an
// object number) chooses a field, and two typed digits give its new value; the am/pm field
// moves the hour by twelve; the mode switch and the alarm switch toggle. A refused value rings
// the bell once. Dates are checked by DOS, hours and minutes here.
#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/forms/desk.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/dos.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t clock_field = 0;
ACC_DATA constinit int16_t first_digit_typed = 0;

static char* clock_field_text(int16_t field) {
    switch (field) {
        case CLOCK_HOUR:
            return clock_texts[0];
        case CLOCK_MINUTE:
            return clock_texts[1];
        case CLOCK_MONTH:
            return clock_texts[4];
        case CLOCK_DAY:
            return clock_texts[5];
        default:
            return clock_texts[6];
    }
}

void clock_set_state(int16_t k, uint16_t s) {
    const FormObject* t = clock_objects();
    const Rect clip = {static_cast<int16_t>(t[0].x + t[k].x), static_cast<int16_t>(t[0].y + t[k].y),
                       t[0].width, t[0].height};
    obj_change(clock_tree, k, clip, static_cast<int16_t>(s));
}

// A pending first digit is dropped whenever a field is chosen, and the field it was typed for
// shows its real value again.
void select_field(int16_t k) {
    const int16_t pending = first_digit_typed;
    first_digit_typed = 0;
    if (pending != 0) show_field(clock_field);  // before any redraw could show the digit
    const FormObject* t = clock_objects();
    for (int16_t j = 0; j < CLOCK_OBJECTS; ++j)
        if (t[j].state == OS_SELECTED) clock_set_state(j, 0);
    clock_set_state(k, OS_SELECTED);
}

static int16_t clock_value(int16_t d, const char* text) {
    return static_cast<int16_t>((text[0] - '0') * 10 + d);
}

// The hour is typed in 12-hour form and keeps the half of the day it had.
int16_t set_hour(int16_t d, const char* text) {
    int16_t v = clock_value(d, text);
    if (v < 1 || v > 12) return 0;
    if (v == 12) v = 0;
    if (clock_in_alarm_mode()) {
        if (alarm_hour >= 12) v = static_cast<int16_t>(v + 12);
        alarm_hour = v;
    } else {
        if ((os_time_hm() >> 8) >= 12) v = static_cast<int16_t>(v + 12);
        os_set_hour(v);
    }
    return 1;
}

int16_t set_minute(int16_t d, const char* text) {
    const int16_t v = clock_value(d, text);
    if (v < 0 || v > 59) return 0;
    if (clock_in_alarm_mode()) {
        alarm_minute = v;
    } else {
        os_set_minute(v);
    }
    return 1;
}

// The date is never the alarm's: DOS checks it in both modes. A blank where the first digit
// should be makes the value negative, which is refused before DOS sees it.
int16_t set_month(int16_t d, const char* text) {
    const int16_t v = clock_value(d, text);
    return v < 0 ? 0 : os_set_month(v);
}
int16_t set_day(int16_t d, const char* text) {
    const int16_t v = clock_value(d, text);
    return v < 0 ? 0 : os_set_day(v);
}
int16_t set_year(int16_t d, const char* text) {
    const int16_t v = clock_value(d, text);
    return v < 0 ? 0 : os_set_year(v);
}

// 0 after a first digit, 1 after a second digit whose value was set, -1 if it was refused.
int16_t enter_digit(int16_t field, int16_t d) {
    char* text = clock_field_text(field);
    if (first_digit_typed == 0) {
        first_digit_typed = 1;
        text[0] = static_cast<char>('0' + d);  // waits there, not drawn, for the second
        return 0;
    }
    first_digit_typed = 0;
    int16_t r = 0;
    switch (field) {
        case CLOCK_HOUR:
            r = set_hour(d, text);
            break;
        case CLOCK_MINUTE:
            r = set_minute(d, text);
            break;
        case CLOCK_MONTH:
            r = set_month(d, text);
            break;
        case CLOCK_DAY:
            r = set_day(d, text);
            break;
        default:
            r = set_year(d, text);
            break;
    }
    return r == 1 ? 1 : -1;
}

static void clock_digit(int16_t d) {
    if (clock_field == 0) return;  // no field chosen since start-up
    const int16_t rc = enter_digit(clock_field, d);
    if (rc == 0) return;
    clock_set_state(clock_field, 0);
    show_field(clock_field);
    if (rc == -1) os_beep();
}

void toggle_ampm() {
    if (clock_in_alarm_mode()) {
        alarm_hour = static_cast<int16_t>(alarm_hour < 12 ? alarm_hour + 12 : alarm_hour - 12);
    } else {
        const auto h = static_cast<int16_t>(os_time_hm() >> 8);
        os_set_hour(static_cast<int16_t>(clock_texts[2][0] == 'a' ? h + 12 : h - 12));
    }
    show_ampm();
}

static void clock_mode_switch() {
    FormObject& mode = clock_objects()[CLOCK_MODE];
    mode.spec = mode.spec == mode_spec_time ? mode_spec_alarm : mode_spec_time;
    clock_show_object(CLOCK_MODE);
    show_hour();
    show_minute();
    show_ampm();
}

void clock_alarm_state_from_alarm() {
    if (colour_planes < 2) clock_objects()[CLOCK_ALARM].state = alarm_on != 0 ? 0 : OS_DISABLED;
}

static void clock_alarm_switch() {
    FormObject& sw = clock_objects()[CLOCK_ALARM];
    if (colour_planes >= 2) {
        const bool on = sw.spec == CLOCK_ALARM_ON_SPEC;
        alarm_on = on ? 0 : 1;
        sw.spec = (sw.spec & 0xffff0000u) | (on ? 0x1170 : 0x1270);
    } else {
        alarm_on = alarm_on == 0 ? 1 : 0;
        clock_alarm_state_from_alarm();
    }
    clock_show_object(CLOCK_ALARM);
}

void clock_watch_outside(int16_t object) {
    if (object != CLOCK_ALARM || colour_planes >= 2) return;
    clock_alarm_state_from_alarm();
    clock_show_object(CLOCK_ALARM);
}

void clock_input(int16_t c) {
    if (c >= '0' && c <= '9') {
        clock_digit(static_cast<int16_t>(c - '0'));
        return;
    }
    switch (c) {
        case CLOCK_HOUR:
        case CLOCK_MINUTE:
        case CLOCK_MONTH:
        case CLOCK_DAY:
        case CLOCK_YEAR:
            select_field(c);
            clock_field = c;
            break;
        case CLOCK_AMPM:
            toggle_ampm();
            break;
        case CLOCK_MODE:
            clock_mode_switch();
            break;
        case CLOCK_ALARM:
            clock_alarm_switch();
            break;
        default:
            break;
    }
}
