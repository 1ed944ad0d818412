/*
 * Checks the rules that turn host names and guest input into 8.3 names, from tables of cases and
 * without a machine or a drive. A host name that already fits is only upper-cased; one that does
 * not can get a numbered alias instead. What a guest types is cut to fit, and patterns are then
 * compared with the finished names. In the first three conversions an empty string means that
 * there is no valid result.
 */
#include <gtest/gtest.h>

#include "machine/dos/dos_names.h"

namespace {

using namespace machine::dos;

TEST(DosNames, HostNamesShownOnlyWhenTheyFit83) {
    struct Case {
        const char* host;
        const char* dos;
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT"},
        {"NoExt", "NOEXT"},
        {"a-b_c~1.$$$", "A-B_C~1.$$$"},
        {"ninechars.txt", ""},
        {"file.text", ""},
        {"a.b.c", ""},
        {".profile", ""},
        {"trail.", ""},
        {"with space.txt", ""},
        {"plus+.txt", ""},
        {"caf\xc3\xa9.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(host_to_dos_name(c.host), c.dos) << c.host;
}

TEST(DosNames, ShortAliasesOfLongNames) {
    struct Case {
        const char* host;
        int n;
        const char* alias;
    };
    // The base and the tail `~n` share eight characters, so a longer number leaves less of the
    // name: `~10` leaves five, MYLON, and `~999999` leaves one. `~1000000` would leave none, so
    // there is no alias. The last dot starts the extension, earlier dots and blanks are dropped,
    // and other characters DOS does not allow become `_`.
    const Case cases[] = {
        {"My Long Name.text", 1, "MYLONG~1.TEX"},
        {"My Long Name.text", 2, "MYLONG~2.TEX"},
        {"My Long Name.text", 10, "MYLON~10.TEX"},
        {"My Long Name.text", 999999, "M~999999.TEX"},
        {"My Long Name.text", 1000000, ""},
        {"My Long Name.text", 0, ""},
        {"ninechars.txt", 1, "NINECH~1.TXT"},
        {"a b.txt", 1, "AB~1.TXT"},  // fits 8.3 once the blank goes, but is not 8.3
        {"plus+sign,semi;.txt", 1, "PLUS_S~1.TXT"},
        {"two.dots.txt", 1, "TWODOT~1.TXT"},
        {".profile", 1, "PROFIL~1"},
        {"archive.tar.gz", 1, "ARCHIV~1.GZ"},
        {"caf\xc3\xa9 menu.txt", 1, "CAF_ME~1.TXT"},  // one `_` for the two bytes of the e
        {"trail.", 1, "TRAIL~1"},
        {"...", 1, "_~1"},
        {"x.ab cd", 1, "X~1.ABC"},
    };
    for (const auto& c : cases) {
        const std::string alias = short_alias(c.host, c.n);
        EXPECT_EQ(alias, c.alias) << c.host << " " << c.n;
        if (!alias.empty()) {
            // An alias must come through the guest's own conversion unchanged, or a program that
            // opens a name it was shown would look for another one.
            EXPECT_EQ(guest_component(alias, false), alias) << "a DOS name";
        }
    }
}

TEST(DosNames, GuestNamesAreCutAndUpperCased) {
    struct Case {
        const char* guest;
        bool wildcards;
        const char* dos;
    };
    // Unlike host names, guest names that are too long are cut, not refused: eight characters and
    // three. Wildcards pass only when the caller allows them.
    const Case cases[] = {
        {"verylongname.text", false, "VERYLONG.TEX"},
        {"a.txt", false, "A.TXT"},
        {"*.txt", false, ""},
        {"*.txt", true, "*.TXT"},
        {"a.b.c", false, ""},
        {".txt", false, ""},
        {"bad|name", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(guest_component(c.guest, c.wildcards), c.dos) << c.guest;
}

TEST(DosNames, WildcardsMatchAsDosMatchesThem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "A.TXT", true},
        {"*.*", "NOEXT", true},
        {"*", "NOEXT", true},
        {"*", "A.TXT", false},  // `*` leaves the extension blank
        {"A?.TXT", "A.TXT", true},
        {"A?.TXT", "AB.TXT", true},
        {"A?.TXT", "ABC.TXT", false},
        {"*.T*", "X.TXT", true},
        {"R*ME.TXT", "README.TXT", true},  // everything after `*` in a field is ignored
        {"????.*", "README.TXT", false},
        {"README.TXT", "README.TXT", true},
        {"*.", "NOEXT", true},
        {"*.", "A.TXT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
