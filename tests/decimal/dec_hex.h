#pragma once
// Decimals written as their ten bytes in hexadecimal, byte 0 first ("41 00 ... 10"), and the
// checks that every stored result must pass.
#include <cstdio>
#include <string>
#include <string_view>

#include "accessory/decimal/decimal.h"

inline int dec_hex_nibble(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

inline Decimal dec_from_hex(std::string_view text) {
    uint8_t bytes[10] = {};
    int count = 0;
    for (size_t i = 0; i + 1 < text.size() && count < 10;) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes[count++] = uint8_t(dec_hex_nibble(text[i]) << 4 | dec_hex_nibble(text[i + 1]));
        i += 2;
    }
    Decimal x{};
    x.sign_exp = bytes[0];
    for (int i = 0; i < 9; ++i) x.digits[i] = bytes[i + 1];
    return x;
}

inline std::string dec_to_hex(const Decimal& x) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X %02X %02X %02X %02X",
                  x.sign_exp, x.digits[0], x.digits[1], x.digits[2], x.digits[3], x.digits[4],
                  x.digits[5], x.digits[6], x.digits[7], x.digits[8]);
    return text;
}

// A zero (exponent 0), or every digit nibble a decimal digit.
inline bool dec_is_valid(const Decimal& x) {
    if ((x.sign_exp & DEC_EXPONENT) == 0) return true;
    for (uint8_t byte : x.digits)
        if ((byte >> 4) > 9 || (byte & 15) > 9) return false;
    return true;
}

// A zero, all digits 0, or digit 1 not 0.
inline bool dec_is_normal_or_zero(const Decimal& x) {
    if ((x.sign_exp & DEC_EXPONENT) == 0 || (x.digits[8] >> 4) != 0) return true;
    for (uint8_t byte : x.digits)
        if (byte != 0) return false;
    return true;
}
