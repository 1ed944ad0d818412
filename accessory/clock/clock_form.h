#pragma once
// Inside the Clock: its form's object numbers and texts, the mode specs, and the operations
// that write a field's text and redraw it. The mode is no variable of its own: the Clock is in
// alarm mode exactly while the spec of CLOCK_MODE equals mode_spec_alarm.
#include <cstdint>

#include "accessory/forms/object_tree.h"

inline constexpr int16_t CLOCK_OBJECTS = 19;
inline constexpr int16_t CLOCK_TEXTS = 7;
inline constexpr int16_t CLOCK_MODE = 3;
inline constexpr int16_t CLOCK_HOUR = 5;
inline constexpr int16_t CLOCK_MINUTE = 7;
inline constexpr int16_t CLOCK_AMPM = 9;
inline constexpr int16_t CLOCK_ALARM = 11;
inline constexpr int16_t CLOCK_MONTH = 13;
inline constexpr int16_t CLOCK_DAY = 15;
inline constexpr int16_t CLOCK_YEAR = 18;

// Packed box value: character in bits 24-31, thickness in 16-23, colour word in 0-15.
inline constexpr uint32_t clock_box(uint8_t character, int8_t thickness, uint16_t colour) {
    return static_cast<uint32_t>(character) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(thickness)) << 16 | colour;
}
inline constexpr uint32_t CLOCK_ALARM_ON_SPEC = clock_box(11, 0, 0x1270);

extern FormObject clock_form[CLOCK_OBJECTS];
extern char* clock_texts[CLOCK_TEXTS];  // the text_table: field texts of two characters
extern uint32_t mode_spec_time, mode_spec_alarm;
extern int16_t first_digit_typed;

FormObject* clock_objects();  // the fixed-up tree (clock_tree)
bool clock_in_alarm_mode();

// v from 0 to 99 as two characters; a leading zero becomes a blank unless zero_fill.
void two_digits(int16_t v, int16_t zero_fill, char* text);
void clock_show_object(int16_t k);  // object k alone, where the window shows it
void show_hour();
void show_minute();
void show_ampm();
void show_month();
void show_day();
void show_year();
void show_field(int16_t k);  // the show operation of a settable field; others: nothing
// On a monochrome screen the alarm switch is disabled while the alarm is off.
void clock_alarm_state_from_alarm();

// Setting (clock_input's parts). A setter forms v from the field's first character and digit d
// and returns 1 when it set v, 0 when v was refused.
void clock_set_state(int16_t k, uint16_t s);  // state of object k, redrawn
void select_field(int16_t k);
int16_t enter_digit(int16_t field, int16_t d);  // 0 first digit, 1 set, -1 refused
int16_t set_hour(int16_t d, const char* text);
int16_t set_minute(int16_t d, const char* text);
int16_t set_month(int16_t d, const char* text);
int16_t set_day(int16_t d, const char* text);
int16_t set_year(int16_t d, const char* text);
void toggle_ampm();
