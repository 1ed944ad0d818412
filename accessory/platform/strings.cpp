#include "accessory/platform/strings.h"

int16_t str_length(const char* text) {
    int16_t n = 0;
    while (n < STR_MAX_LENGTH && text[n] != 0) ++n;
    return n;
}

int16_t str_append(char* destination, uint16_t capacity, const char* source) {
    uint16_t end = 0;
    while (end < capacity && destination[end] != 0) ++end;
    // No terminator was found; a capacity of 0 also ends here, before any byte is touched.
    if (end == capacity) return 0;
    for (uint16_t i = 0;; ++i) {
        // Only the terminator's byte is left: appending "cd" to "ab" with capacity 4 gives "abc"
        // and 0.
        if (end + 1 == capacity && source[i] != 0) {
            destination[end] = 0;
            return 0;
        }
        destination[end++] = source[i];
        if (source[i] == 0) return 1;
    }
}

int32_t long_multiply(int32_t a, int32_t b) {
    // Unsigned multiplication wraps, whereas signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int16_t long_compare(int32_t a, int32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
