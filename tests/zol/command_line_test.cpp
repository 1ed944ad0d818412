// The zol command line: which runs it accepts, and which it turns away with an exit code.
#include <gtest/gtest.h>

#include <vector>

#include "frontends/zol/command_line.h"

namespace zol {
namespace {

// One exit code for every usage error, whichever check finds it.
TEST(CommandLine, HeadlessNeedsAScriptAndAScriptNeedsHeadless) {
    struct Case {
        std::vector<const char*> args;
        bool run;
        int code;
    };
    const Case cases[] = {
        {{"zol", "--headless", "--script", "a.zol"}, true, 0},
        {{"zol", "--headless", "--script", "-"}, true, 0},
        {{"zol", "--headless"}, false, 2},
        {{"zol", "--script", "a.zol"}, false, 2},
        {{"zol", "--frobnicate"}, false, 2},
        {{"zol", "--planes", "3"}, false, 2},
        {{"zol", "--scale", "big"}, false, 2},
        {{"zol", "--headless", "--script"}, false, 2},
        {{"zol", "--lpt-speed", "0"}, false, 2},
        {{"zol", "--help"}, false, 0},
        {{"zol", "--version"}, false, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(parsed.run, c.run) << c.args.back();
        if (c.run) {
            EXPECT_EQ(parsed.line.script, c.args.back());
        } else {
            EXPECT_EQ(parsed.exit_code, c.code) << c.args.back() << ": " << parsed.message;
        }
    }
}

TEST(CommandLine, HelpNamesTheDefaultDriveFolderAndPrinterFile) {
    const char* args[] = {"zol", "--help"};
    const auto parsed = parse_command_line(2, args);
    for (const char* named : {"DATA/drive-c", "file:DATA/lpt1.txt", "~/.local/share/zol",
                              "$XDG_DATA_HOME/zol", "--yes"})
        EXPECT_NE(parsed.message.find(named), std::string::npos) << named;
}

}  // namespace
}  // namespace zol
