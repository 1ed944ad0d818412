#pragma once
// The Clock's entry points, as the shell calls them, and the alarm and field it keeps. The
// Clock shows the DOS time in 12-hour form and the DOS date, refreshed at the start of every
// minute, rings the bell at the alarm time, and sets time, date and alarm from typed digits.
// It has no timer of its own: all its work happens inside these calls.
#include <cstdint>

#include "accessory/platform/far.h"

// Objects 0 to this one, the root and the two frames, are background: clicks there do nothing.
inline constexpr int16_t CLOCK_BACKGROUND_LAST = 2;

FarAddr clock_init_form();
// ms to the next whole minute; 0 while the spooler has work (the shell tells whether it has).
uint32_t clock_timer_interval(int16_t printing);
// The minute's work: the time shown again (after a 500 ms wait) and the alarm checked. While
// the spooler has work the loop ticks at every pass it processes, so the time is shown again
// only when its minute has changed since it was last shown.
void clock_tick(int16_t printing);
void clock_input(int16_t code);  // a typed character or a clicked object number
void clock_show_fields();        // refreshes hour, minute, am/pm, month, day and year
void clock_mode_reset();         // the mode switch back to the time display, without drawing
// A click on `object` was released outside it, so tracking left the object in its outside
// state: the Clock draws it again as its own state says (the alarm switch on or off).
void clock_watch_outside(int16_t object);

extern int16_t alarm_on, alarm_hour, alarm_minute;  // clock_init_form sets them to 0
extern int16_t clock_field;

// The tool's form and window: the fixed-up tree, the window (0 while closed), the window's
// title and the menu entry, texts that stay in place, and the entry's id from the desktop.
extern FarAddr clock_tree;
extern int16_t clock_window;
extern char clock_title[];
extern char clock_menu_text[];
extern int16_t clock_menu_id;
