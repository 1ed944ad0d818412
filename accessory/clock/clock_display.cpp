// The Clock's fields as DOS gives them, the timer work once a minute, and the alarm. Every
// show operation writes its text in place and redraws its object alone; nothing is drawn
// while the window is closed.
#include "accessory/clock/clock.h"
#include "accessory/clock/clock_form.h"
#include "accessory/forms/desk.h"
#include "accessory/forms/windows.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/dos.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit int16_t alarm_on = 0;
ACC_DATA constinit int16_t alarm_hour = 0;
ACC_DATA constinit int16_t alarm_minute = 0;
// The hour and minute the last tick showed, 0xffff when the time is not on show.
ACC_DATA constinit uint16_t clock_shown_hm = 0xffff;

static constexpr int CLOCK_TEXT_HOUR = 0, CLOCK_TEXT_MINUTE = 1, CLOCK_TEXT_AMPM = 2;
static constexpr int CLOCK_TEXT_MONTH = 4, CLOCK_TEXT_DAY = 5, CLOCK_TEXT_YEAR = 6;
static constexpr uint32_t CLOCK_REFRESH_WAIT_MS = 500;
static constexpr int CLOCK_ALARM_BELLS = 5;

void two_digits(int16_t v, int16_t zero_fill, char* text) {
    const auto u = static_cast<uint16_t>(v);
    text[0] = static_cast<char>('0' + u / 10);
    text[1] = static_cast<char>('0' + u % 10);
    if (zero_fill == 0 && text[0] == '0') text[0] = ' ';
}

void clock_show_object(int16_t k) {
    int16_t x = 0, y = 0;
    obj_offset(clock_tree, k, x, y);
    const FormObject& object = clock_objects()[k];
    window_redraw(clock_window, clock_tree, k, 0, {x, y, object.width, object.height});
}

// The hour (0-23) and minute the time fields show: the alarm's in alarm mode, else DOS's.
static int16_t clock_shown_hour() {
    return clock_in_alarm_mode() ? alarm_hour : static_cast<int16_t>(os_time_hm() >> 8);
}
static int16_t clock_shown_minute() {
    return clock_in_alarm_mode() ? alarm_minute : static_cast<int16_t>(os_time_hm() & 0xff);
}

void show_hour() {
    int16_t h = clock_shown_hour();
    if (h > 12) h = static_cast<int16_t>(h - 12);
    if (h == 0) h = 12;
    two_digits(h, 0, clock_texts[CLOCK_TEXT_HOUR]);
    clock_show_object(CLOCK_HOUR);
}

void show_minute() {
    two_digits(clock_shown_minute(), 1, clock_texts[CLOCK_TEXT_MINUTE]);
    clock_show_object(CLOCK_MINUTE);
}

void show_ampm() {
    char* text = clock_texts[CLOCK_TEXT_AMPM];
    text[0] = clock_shown_hour() <= 11 ? 'a' : 'p';
    text[1] = 'm';
    clock_show_object(CLOCK_AMPM);
}

void show_month() {
    two_digits(static_cast<int16_t>(os_date_md() >> 8), 0, clock_texts[CLOCK_TEXT_MONTH]);
    clock_show_object(CLOCK_MONTH);
}

void show_day() {
    two_digits(static_cast<int16_t>(os_date_md() & 0xff), 0, clock_texts[CLOCK_TEXT_DAY]);
    clock_show_object(CLOCK_DAY);
}

void show_year() {
    two_digits(static_cast<int16_t>((os_date_year() - 1900) % 100), 1,
               clock_texts[CLOCK_TEXT_YEAR]);
    clock_show_object(CLOCK_YEAR);
}

void show_field(int16_t k) {
    switch (k) {
        case CLOCK_HOUR:
            show_hour();
            break;
        case CLOCK_MINUTE:
            show_minute();
            break;
        case CLOCK_MONTH:
            show_month();
            break;
        case CLOCK_DAY:
            show_day();
            break;
        case CLOCK_YEAR:
            show_year();
            break;
        default:
            break;
    }
}

void clock_show_fields() {
    show_hour();
    show_minute();
    show_ampm();
    show_month();
    show_day();
    show_year();
}

uint32_t clock_timer_interval(int16_t printing) {
    if (printing != 0) return 0;
    const uint32_t second = os_time_sh() >> 8;  // the hundredths are ignored
    return (60 - second) * 1000;
}

// Rings at every tick that falls in the alarm's minute, on the 24-hour values.
static void alarm_check() {
    const uint16_t hm = os_time_hm();
    if ((hm & 0xff) != alarm_minute || (hm >> 8) != alarm_hour) return;
    for (int i = 0; i < CLOCK_ALARM_BELLS; ++i) os_beep();
}

void clock_tick(int16_t printing) {
    if (clock_window == 0 || clock_objects()[CLOCK_MODE].spec != mode_spec_time) {
        clock_shown_hm = 0xffff;
    } else {
        const uint16_t hm = printing != 0 ? os_time_hm() : 0xffff;
        if (printing == 0 || hm != clock_shown_hm) {
            wait_timer(CLOCK_REFRESH_WAIT_MS);
            clock_show_fields();
        }
        clock_shown_hm = hm;
    }
    if (alarm_on != 0) alarm_check();
}
