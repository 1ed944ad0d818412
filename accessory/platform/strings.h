#pragma once
// Small general routines of the platform layer: zero-terminated texts in the data segment and
// the 32-bit arithmetic the clock's timer computation and the event loop use. far_copy, the
// copy between far addresses, is in cpu.h.
#include <cstdint>

inline constexpr int16_t STR_MAX_LENGTH = 32767;

// The length of a zero-terminated text; scanning stops after STR_MAX_LENGTH bytes.
int16_t str_length(const char* text);
// Appends `source` and its terminator to the text in `destination`, a buffer of `capacity`
// bytes. 1 when all of it fitted; 0 when it was cut short (the result is still terminated,
// and a destination without a terminator inside its buffer is left as it was).
int16_t str_append(char* destination, uint16_t capacity, const char* source);

// The low 32 bits of the product, and -1, 0 or 1 as a is below, equal to or above b.
int32_t long_multiply(int32_t a, int32_t b);
int16_t long_compare(int32_t a, int32_t b);
