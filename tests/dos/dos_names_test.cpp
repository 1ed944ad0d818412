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

TEST(DosNames, GuestNamesAreCutAndUpperCased) {
    struct Case {
        const char* guest;
        bool wildcards;
        const char* dos;
    };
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
