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
        {{"zol", "--headless", "--shots", "/tmp", "--script", "a.zol"}, true, 0},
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
    // DATA is looked for literally, not as a real folder, and the wording around these pieces is
    // free to change.
    for (const char* named : {"DATA/drive-c", "file:DATA/lpt1.txt", "~/.local/share/zol",
                              "$XDG_DATA_HOME/zol", "--yes"})
        EXPECT_NE(parsed.message.find(named), std::string::npos) << named;
}

// The help names what each value looks like, and the defaults from the option table.
TEST(CommandLine, HelpNamesTheValuesAndDefaults) {
    const char* args[] = {"zol", "--help"};
    const auto parsed = parse_command_line(2, args);
    for (const char* named :
         {"--lpt-speed CPS|off", "--scale N", "--planes 1|2|4", "--lpt-idle SECONDS",
          "(default: 5)", "(default: 2048)", "--date M/D/YYYY"})
        EXPECT_NE(parsed.message.find(named), std::string::npos) << named;
}

// Every usage error says it is zol's and exits 2, the command-line library's as well.
TEST(CommandLine, UsageErrorsSayZolAndTheReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    const Case cases[] = {
        {{"zol", "--frobnicate"}, "zol: "},
        {{"zol", "--lpt-speed"}, "zol: --lpt-speed"},
        {{"zol", "--scale", "0"}, "zol: --scale: N is 1 to 16, not \"0\""},
        {{"zol", "--date", "2/30/2020"}, "zol: --date: February 2020 has 29 days"},
        {{"zol", "--headless", "--script", "x", "--planes", "3"}, "zol: --planes: "},
        {{"zol", "--shots", "/tmp"}, "zol: --shots is for a played script"},
        {{"zol", "--headless", "--script", "x", "--shots", "/no/such/folder"},
         "zol: --shots /no/such/folder is not a folder"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_FALSE(parsed.run);
        EXPECT_EQ(parsed.exit_code, USAGE_ERROR) << c.says;
        EXPECT_EQ(parsed.message.rfind(c.says, 0), 0u) << parsed.message;
    }
}

// zol print is a subcommand of the same line: its words, its help, its errors with the range.
TEST(CommandLine, ZolPrintTakesItsWordsAndSaysWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        int code;
        const char* says;  // the start of the message; "" when it runs
    };
    const Case cases[] = {
        {{"zol", "print", "C:\\A.TXT", "--printer", "3", "--copies", "2", "--raw", "--delete",
          "--id", "abc-1"},
         0,
         ""},
        {{"zol", "print", "--copies", "0", "A.TXT"},
         2,
         "zol print: --copies: copies must be 1 to 32767, not \"0\""},
        {{"zol", "print", "A.TXT", "--printer", "4"},
         2,
         "zol print: --printer: the printer must be 1, 2 or 3, not \"4\""},
        {{"zol", "print", "A.TXT", "--timeout", "0"},
         2,
         "zol print: --timeout: SECONDS is 1 to 3600"},
        {{"zol", "print", "A.TXT", "--id", "no way"}, 2, "zol print: --id: a request id must be"},
        {{"zol", "print"}, 2, "zol print: FILE is required"},
        {{"zol", "print", "A.TXT", "--frobnicate"}, 2, "zol print: "},
        {{"zol", "print", "--help"}, 0, "Hand FILE to the running desktop's spooler"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_command_line(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(parsed.exit_code, c.code) << parsed.message;
        EXPECT_EQ(parsed.message.rfind(c.says, 0), 0u) << parsed.message;
        if (*c.says == 0) {
            ASSERT_TRUE(parsed.run && parsed.line.print);
            const auto& args = parsed.line.print_request.args;
            EXPECT_EQ(args.file, "C:\\A.TXT");
            EXPECT_EQ(args.printer, 2);
            EXPECT_EQ(args.copies, 2);
            EXPECT_TRUE(args.raw && args.delete_after);
            EXPECT_EQ(args.id, "abc-1");
            EXPECT_EQ(parsed.line.print_request.timeout_s, 10);
        }
    }
}

}  // namespace
}  // namespace zol
