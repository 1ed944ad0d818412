// The one PC keyboard table: every front-end finds each key under exactly one name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/input/pc_keyboard.h"

namespace {

// Checks the shared key table against its three lookups: by usage, by code and by typed character.
TEST(PcKeyboard, EachKeyHasItsOwnUsageAndCodeAndIsFoundByBoth) {
    std::set<int> usages;
    std::set<std::string> codes;
    for (const desktop::PcKeyRow& key : desktop::pc_keyboard()) {
        SCOPED_TRACE(std::string(key.code));
        EXPECT_TRUE(usages.insert(key.usage).second) << "usage used twice";
        EXPECT_TRUE(codes.insert(std::string(key.code)).second) << "code used twice";
        // Pointers are compared, so a lookup must return the table's own row and not a copy.
        EXPECT_EQ(desktop::pc_key_by_usage(key.usage), &key);
        EXPECT_EQ(desktop::pc_key_by_code(key.code), &key);
    }
    EXPECT_EQ(desktop::pc_key_by_usage(225), nullptr);  // left shift: no key word
    EXPECT_EQ(desktop::pc_key_by_code("ShiftLeft"), nullptr);
}

TEST(PcKeyboard, EveryCharacterAKeyTypesFindsThatKeyAgain) {
    for (const desktop::PcKeyRow& key : desktop::pc_keyboard()) {
        // Keypad keys and IntlBackslash may type characters that the lookup finds on another key,
        // so they are left out.
        if (key.keypad || key.code == "IntlBackslash") continue;
        for (const char c : {key.plain, key.shifted}) {
            if (c == 0) continue;
            SCOPED_TRACE(std::string(key.code) + " " + std::to_string(c));
            const auto typed = desktop::pc_key_for(c);
            ASSERT_TRUE(typed);
            // The high byte is the scan code, the low byte the character; the cast keeps a
            // negative char from failing the comparison.
            EXPECT_EQ(typed->code >> 8, key.scan);
            EXPECT_EQ(typed->code & 0xff, static_cast<uint8_t>(c));
        }
    }
}

}  // namespace
