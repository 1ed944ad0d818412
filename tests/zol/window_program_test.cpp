// Where zol finds its window program: beside it in a build folder, under libexec/zol when
// installed, and only where the file may be run.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontends/zol/window_program.h"
#include "tests/support/temp_folder.h"

namespace zol {
namespace {

namespace fs = std::filesystem;

TEST(WindowProgram, IsFoundBesideZolOrInLibexecAndOnlyIfItRuns) {
    struct Case {
        const char* name;
        const char* beside;  // a zol-window beside bin/zol: "run", "plain" (not executable), ""
        bool in_libexec;
        const char* found;  // relative to the prefix, "" for none
    };
    const Case cases[] = {
        {"build folder", "run", false, "bin/zol-window"},
        {"installed", "", true, "libexec/zol/zol-window"},
        {"beside wins", "run", true, "bin/zol-window"},
        {"a file that cannot run is passed over", "plain", true, "libexec/zol/zol-window"},
        {"nowhere", "plain", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempFolder prefix;
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "libexec/zol");
        const auto program = [&](const char* where, bool runs) {
            prefix.write(where, "#!/bin/sh\n");
            fs::permissions(prefix / where, runs ? fs::perms::owner_all : fs::perms::owner_read);
        };
        program("bin/zol", true);
        if (*c.beside) program("bin/zol-window", std::string(c.beside) == "run");
        if (c.in_libexec) program("libexec/zol/zol-window", true);
        const auto found = find_window_program(prefix / "bin/zol");
        if (*c.found) {
            ASSERT_TRUE(found);
            EXPECT_TRUE(fs::equivalent(*found, prefix / c.found)) << found->string();
        } else {
            EXPECT_FALSE(found);
        }
    }
}

}  // namespace
}  // namespace zol
