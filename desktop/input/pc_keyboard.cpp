#include "frontends/headless/pc_keys.h"

#include <string_view>

namespace headless {

namespace {

// Scan codes of the US layout, by row: each key's unshifted and shifted character.
struct KeyRow {
    uint8_t first_scan;
    std::string_view plain, shifted;
};
constexpr KeyRow ROWS[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
constexpr uint8_t SPACE = 0x39, ENTER = 0x1C, TAB = 0x0F, ESCAPE = 0x01, BACKSPACE = 0x0E;

uint16_t word(uint8_t scan, char c) {
    return static_cast<uint16_t>((scan << 8) | static_cast<uint8_t>(c));
}

}  // namespace

std::optional<PcKey> pc_key_for(char c) {
    switch (c) {
        case ' ':
            return PcKey{word(SPACE, c), 0};
        case '\r':
        case '\n':
            return PcKey{word(ENTER, '\r'), 0};
        case '\t':
            return PcKey{word(TAB, c), 0};
        case '\x1b':
            return PcKey{word(ESCAPE, c), 0};
        case '\b':
            return PcKey{word(BACKSPACE, c), 0};
        default:
            break;
    }
    for (const KeyRow& row : ROWS) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            const auto scan = static_cast<uint8_t>(row.first_scan + i);
            if (row.plain[i] == c) return PcKey{word(scan, c), 0};
            if (row.shifted[i] == c) return PcKey{word(scan, c), SHIFT_LEFT};
        }
    }
    // Control letters: the letter's key with control held.
    if (c >= 1 && c <= 26) {
        const char letter = static_cast<char>('a' + c - 1);
        for (const KeyRow& row : ROWS)
            for (std::size_t i = 0; i < row.plain.size(); ++i)
                if (row.plain[i] == letter)
                    return PcKey{word(static_cast<uint8_t>(row.first_scan + i), c), SHIFT_CONTROL};
    }
    return std::nullopt;
}

}  // namespace headless
