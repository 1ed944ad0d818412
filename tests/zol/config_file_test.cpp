// zol.conf: read by every way zol runs, beaten by the command line, refused line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontends/script/start_line.h"
#include "frontends/zol/command_line.h"
#include "tests/support/temp_folder.h"

namespace zol {
namespace {

namespace fs = std::filesystem;
using session::Word;

// A private XDG_CONFIG_HOME and XDG_DATA_HOME for each test, the old ones back afterwards.
class ConfigFileTest : public ::testing::Test {
  protected:
    // The fixture members are built before SetUp runs, so home_ already has its path here. The old
    // values are saved before the variables are overwritten.
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            // getenv returns null for an unset variable, and its storage may change at the next
            // setenv, so the text is copied. An empty optional keeps unset apart from set but
            // empty.
            const char* was = std::getenv(name);
            saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
        }
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        // The folder has to exist before a test names it: a drive whose folder is missing is
        // refused, as the /no/such/folder case below shows.
        fs::create_directories(home_ / "drive");
    }
    // googletest runs this after a failed ASSERT too, so an aborted test does not leave its
    // folders in the environment of the next one.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // The path follows from XDG_CONFIG_HOME as SetUp sets it, so a parse without --config finds
    // this file.
    void config(const std::string& text) const { home_.write("config/zol/zol.conf", text); }
    // Takes the vector by value so that the program name can go in front as argv[0]. The pointers
    // are borrowed: a c_str() of a temporary in the argument list lives until the full expression
    // ends, which covers the call.
    static ParsedCommandLine parse(std::vector<const char*> args) {
        args.insert(args.begin(), "zol");
        return parse_command_line(static_cast<int>(args.size()), args.data());
    }
    std::string drive() const { return (home_ / "drive").string(); }

    test_support::TempFolder home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The file applies to the window, a headless run and zol print alike; the command line wins.
TEST_F(ConfigFileTest, TheFileGivesWhatTheCommandLineDoesNot) {
    // The drive value becomes "C=<folder>" in quotes. The lpt2 value needs quotes for its blanks,
    // and the # after the closing quote starts a comment.
    config(
        "# mine\n"
        "drive = \"C=" +
        drive() +
        "\"\n"
        "lpt2 = \"pipe:lp -d office\"   # the office\n"
        "lpt-speed = 300\n"
        "fullscreen = true\n"
        "printer = 2\n"
        "timeout = 30\n");
    const auto window = parse({"--lpt-speed", "100"});
    ASSERT_TRUE(window.run) << window.message;
    EXPECT_EQ(window.line.session.dos.drive_c, home_ / "drive");
    // Ports count from 0, so lpt2 is ports[1]. The pipe: prefix went into the sink's kind, and the
    // target holds the rest.
    EXPECT_EQ(window.line.session.printers.ports[1].sink.target, "lp -d office");
    EXPECT_EQ(window.line.session.printers.ports[1].chars_per_second, 100u);
    EXPECT_TRUE(window.line.window.fullscreen);
    // `given` has to hold the command line's words alone, because apply_start_words is handed it
    // to tell which settings a start line must leave as they are.
    EXPECT_TRUE(window.line.given.has(Word::lpt_speed));
    EXPECT_FALSE(window.line.given.has(Word::lpt2)) << "the file's words are not the line's own";

    const auto headless = parse({"--headless", "--script", "x.zol"});
    ASSERT_TRUE(headless.run) << headless.message;
    // With no --lpt-speed on this line the file's 300 stands. The one setting covers the ports
    // together: the window run above saw its 100 on ports[1], this one looks at ports[0].
    EXPECT_EQ(headless.line.session.printers.ports[0].chars_per_second, 300u);
    EXPECT_EQ(headless.line.session.printers.ports[1].sink.kind, host::SinkSpec::Kind::pipe);

    const auto print = parse({"print", "A.TXT"});
    ASSERT_TRUE(print.run) << print.message;
    ASSERT_TRUE(print.line.print);
    // Printers are written from 1 and stored from 0: the file's 2 gives 1, and --printer 3 below
    // gives 2.
    EXPECT_EQ(print.line.print_request.args.printer, 1);
    EXPECT_EQ(print.line.print_request.timeout_s, 30);
    const auto own = parse({"print", "--printer", "3", "--timeout", "5", "A.TXT"});
    ASSERT_TRUE(own.run) << own.message;
    EXPECT_EQ(own.line.print_request.args.printer, 2);
    EXPECT_EQ(own.line.print_request.timeout_s, 5);

    // --no-config reads none; --config reads another.
    const auto none = parse({"--no-config", "--headless", "--script", "x.zol"});
    ASSERT_TRUE(none.run) << none.message;
    EXPECT_EQ(none.line.session.printers.ports[1].sink.kind, host::SinkSpec::Kind::none);
    // With the file's printer = 2 not read, the default is the first printer, stored as 0.
    EXPECT_EQ(parse({"print", "--no-config", "A.TXT"}).line.print_request.args.printer, 0);
    home_.write("other.conf", "lpt3 = none\nlpt-idle = 9\n");
    const std::string other = (home_ / "other.conf").string();
    const auto named = parse({"--config", other.c_str(), "--headless", "--script", "x.zol"});
    ASSERT_TRUE(named.run) << named.message;
    // lpt-idle is written in seconds and kept in microseconds, so 9 becomes 9,000,000.
    EXPECT_EQ(named.line.session.printers.ports[0].idle_us, 9'000'000u);
    // other.conf says nothing of lpt2, so a none here shows that --config replaces zol.conf and
    // does not add to it: the pipe would otherwise still be set.
    EXPECT_EQ(named.line.session.printers.ports[1].sink.kind, host::SinkSpec::Kind::none);
}

// A recording's start line sets what it may over the file's, never over the command line's.
TEST_F(ConfigFileTest, AStartLineWinsOverTheFileButNotOverTheCommandLine) {
    config("lpt-speed = 300\nplanes = 2\n");
    // Not const, since apply_start_words changes the session in place.
    auto parsed = parse({"--headless", "--script", "x.zol", "--planes", "1"});
    ASSERT_TRUE(parsed.run) << parsed.message;
    // An empty string means the words were accepted. The speed is not in `given`, so 100 replaces
    // the file's 300; planes is, so the line's 1 outlasts both the file's 2 and the start line's
    // 4.
    ASSERT_EQ(script::apply_start_words("--lpt-speed 100 --planes 4", parsed.line.given,
                                        parsed.line.session),
              "");
    EXPECT_EQ(parsed.line.session.printers.ports[0].chars_per_second, 100u);
    EXPECT_EQ(parsed.line.session.desktop.colour_planes, 1);
}

// Nothing in the file is ignored: each wrong line stops the start, naming file and line.
TEST_F(ConfigFileTest, AWrongLineIsRefusedWithItsFileLineAndReason) {
    struct Case {
        const char* text;
        // Starts at the colon after the file name, since the temporary path is known at run time.
        // It is matched as a substring, so the real message may go on after it.
        const char* says;
    };
    const Case cases[] = {
        {"lpt1 = none\nfrobnicate = 1\n", ":2: no option is called \"frobnicate\""},
        {"headless = true\n", ":1: --headless is for the command line, not the config file"},
        {"lpt-speed = fast\n", ":1: lpt-speed = fast: a speed is 1 to 1000000"},
        {"date = 2/30/2020\n", ":1: date = 2/30/2020: February 2020 has 29 days"},
        {"scale = 17\n", ":1: scale = 17: N is 1 to 16"},
        {"fullscreen = maybe\n", ":1: fullscreen = maybe: a flag is true or false"},
        {"lpt2 = pipe:lp -d office\n", ":1: lpt2 takes one value; write values with blanks"},
        {"lpt2 = \"pipe:lp\n", ":1: a quote is not closed"},
        {"lpt2 =\n", ":1: lpt2 takes one value"},
        {"just words\n", ":1: a line is name = value"},
        {"[print]\n", ":1: zol.conf has no sections"},
        {"planes = 2\n\nplanes = 4\n", ":3: planes is set twice (first on line 1)"},
        {"copies = 2\n", ":1: --copies is for the command line, not the config file"},
        {"drive = \"C=/no/such/folder\"\n", ":1: drive = C=/no/such/folder: /no/such/folder"},
    };
    const std::string file = (home_ / "config" / "zol" / "zol.conf").string();
    for (const Case& c : cases) {
        config(c.text);
        // A window run, a headless run and zol print. Each must refuse the whole file, even for a
        // setting it has no use for, such as scale when printing.
        for (const std::vector<const char*>& args : {std::vector<const char*>{},
                                                     {"--headless", "--script", "x.zol"},
                                                     {"print", "A.TXT"}}) {
            const auto parsed = parse(args);
            EXPECT_FALSE(parsed.run) << c.text;
            EXPECT_EQ(parsed.exit_code, USAGE_ERROR) << c.text;
            // rfind from position 0 can match at the start alone, so this is a prefix test.
            EXPECT_EQ(parsed.message.rfind("zol", 0), 0u) << parsed.message;
            EXPECT_NE(parsed.message.find(": " + file + c.says), std::string::npos)
                << c.text << " -> " << parsed.message;
        }
    }
    // A file named with --config must exist, while a missing zol.conf is no error: the window run
    // tests below start without one. Adding --no-config does not excuse the missing file.
    const std::string missing = (home_ / "missing.conf").string();
    const auto named = parse({"--config", missing.c_str()});
    EXPECT_EQ(named.exit_code, USAGE_ERROR);
    EXPECT_NE(named.message.find(missing), std::string::npos) << named.message;
    EXPECT_EQ(parse({"--config", missing.c_str(), "--no-config"}).exit_code, USAGE_ERROR);
}

// --print-config writes what is in force, defaults and all, as a file that reads back the same.
TEST_F(ConfigFileTest, PrintConfigWritesAFileThatReadsBackTheSame) {
    // After the C++ escapes the file holds \" around my office, which stands for a quote inside
    // the value. The # is within the quotes, so it is text and not a comment.
    config("lpt2 = \"pipe:lp -d \\\"my office\\\" # 2\"\nlpt-buffer = 0\nyes = true\n");
    const auto first = parse({"--print-config", "--drive", ("C=" + drive()).c_str(), "--date",
                              "2/29/2024", "--scale", "3"});
    // run is false for a refusal as well; exit code 0 is what marks the message as the printed
    // settings.
    ASSERT_FALSE(first.run);
    ASSERT_EQ(first.exit_code, 0) << first.message;
    // The lines come from all three sources: lpt2, lpt-buffer and yes from the file, date and
    // scale from the command line, the others from the defaults.
    for (const std::string line :
         {"lpt2 = \"pipe:lp -d \\\"my office\\\" # 2\"\n", "lpt-buffer = 0\n", "yes = true\n",
          "lpt-idle = 5\n", "date = \"2/29/2024\"\n", "scale = 3\n", "printer = 1\n",
          "timeout = 10\n", "fullscreen = false\n", "lpt1 = \"none\"\n"})
        EXPECT_NE(first.message.find(line), std::string::npos) << line << "\n" << first.message;

    home_.write("printed.conf", first.message);
    const std::string printed = (home_ / "printed.conf").string();
    // --config keeps zol.conf out, so the same text can come from printed.conf and the defaults
    // alone.
    const auto again = parse({"--config", printed.c_str(), "--print-config"});
    ASSERT_EQ(again.exit_code, 0) << again.message;
    EXPECT_EQ(again.message, first.message);
    // Equal text could hide a mistake made the same way in writing and reading, so the values are
    // checked in the session too, with the escapes undone.
    const auto run = parse({"--config", printed.c_str()});
    ASSERT_TRUE(run.run) << run.message;
    EXPECT_EQ(run.line.session.printers.ports[1].sink.target, "lp -d \"my office\" # 2");
    EXPECT_EQ(run.line.session.printers.ports[0].buffer_bytes, 0u);
    EXPECT_EQ(run.line.session.dos.drive_c, home_ / "drive");
    EXPECT_EQ(run.line.window.scale, 3);
}

// Reading a window run's command line makes nothing on the host: the data folder's drive is
// made from the sample files only when the window seeds it, once its display and lock are had.
TEST_F(ConfigFileTest, AWindowRunsDriveIsSeededByTheWindowNotByParsing) {
    const auto run = parse({});
    ASSERT_TRUE(run.run) << run.message;
    const fs::path drive = home_ / "data" / "zol" / "drive-c";
    EXPECT_EQ(run.line.session.dos.drive_c, drive);
    // Has to come before seed_data_drive, which makes the folder. An empty string from that call
    // means it succeeded.
    EXPECT_FALSE(fs::exists(drive));
    EXPECT_EQ(seed_data_drive(run.line), "");
    EXPECT_TRUE(fs::exists(drive / "README.TXT"));
}

// A window run's defaults in force are the data folder's drive and LPT1 file; they read back.
TEST_F(ConfigFileTest, PrintConfigNamesTheDataFolderOfAWindowRun) {
    const auto first = parse({"--print-config"});
    ASSERT_EQ(first.exit_code, 0) << first.message;
    const fs::path data = home_ / "data" / "zol";
    for (const std::string& line :
         {"drive = \"C=" + (data / "drive-c").string() + "\"\n",
          "lpt1 = \"file:" + (data / "lpt1.txt").string() + "\"\n",
          std::string("lpt-buffer = 2048\n"), std::string("planes = \"4\"\n")})
        EXPECT_NE(first.message.find(line), std::string::npos) << line << "\n" << first.message;
    EXPECT_EQ(parse({"--print-config", "--headless"}).message.find("drive ="), std::string::npos)
        << "a headless run has no drive unless given";
    // The printed text now becomes zol.conf itself, so what were defaults are read as explicit
    // settings and must print unchanged.
    config(first.message);
    EXPECT_EQ(parse({"--print-config"}).message, first.message);
}

}  // namespace
}  // namespace zol
