// The command-line parsers for DOS and the printers, and the per-user data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontends/session/options.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace session;
using host::SinkSpec;
using machine::printer::Condition;

// Tables of texts go through the single parsers first: a result converts to true and holds a
// value, or converts to false and, where checked, holds an error. Later tests collect texts by
// option word and apply them together to a SessionOptions, where an empty string means success and
// a failure begins with the option's name. The last ones seed a data folder on the real file
// system and list the devices as text.
TEST(Options, IdleTimeAndPrinterBuffer) {
    struct Case {
        const char* text;
        std::optional<uint64_t> idle_us;
        std::optional<uint32_t> buffer;
    };
    // Both parsers read the same text, but their limits differ. Idle time is given in seconds and
    // kept in microseconds, so 86400 becomes 86,400,000,000, which needs 64 bits; 86401 is
    // refused. The buffer size is taken as it stands: 86401 passes, and 16777217, which is 2^24 +
    // 1, does not.
    const Case cases[] = {
        {"0", 0, 0u},
        {"5", 5'000'000, 5u},
        {"86400", 86'400'000'000, 86'400u},
        {"86401", std::nullopt, 86'401u},
        {"16777217", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"2s", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_idle(c.text).value, c.idle_us) << c.text;
        EXPECT_EQ(parse_buffer(c.text).value, c.buffer) << c.text;
    }
}

TEST(Options, PrinterTimeOut) {
    // Seconds become milliseconds, so "30" gives 30,000. Zero is refused here, although the idle
    // time accepts it, and fractions are not read.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"1", 1000u},         {"30", 30'000u},         {"86400", 86'400'000u},
        {"0", std::nullopt},  {"86401", std::nullopt}, {"1.5", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, ms] : cases) EXPECT_EQ(parse_lpt_timeout(text).value, ms) << text;
}

TEST(Options, Sinks) {
    struct Case {
        const char* text;
        bool ok;
        host::SinkSpec::Kind kind;
        const char* target;
        bool raw = false;
        bool a4 = false;
    };
    // For file: the closing slash decides between a file and a folder, while pdf: has one kind for
    // both. What follows the question mark is cut from the target and becomes a flag:
    // "cups:office?raw" gives target "office" with raw set. An empty name is accepted after cups:
    // but not after file:, pdf: or pipe:. Prefixes are case-sensitive, so "FILE:x" fails. Refused
    // rows leave kind and target unread.
    const Case cases[] = {
        {"file:/tmp/out.prn", true, host::SinkSpec::Kind::file, "/tmp/out.prn"},
        {"file:/tmp/", true, host::SinkSpec::Kind::folder, "/tmp/"},
        {"pipe:lp -d office", true, host::SinkSpec::Kind::pipe, "lp -d office"},
        {"cups:office", true, host::SinkSpec::Kind::cups, "office"},
        {"cups:office?raw", true, host::SinkSpec::Kind::cups, "office", true},
        {"cups:", true, host::SinkSpec::Kind::cups, ""},
        {"none", true, host::SinkSpec::Kind::none, ""},
        {"pdf:/tmp/out.pdf", true, host::SinkSpec::Kind::pdf, "/tmp/out.pdf"},
        {"pdf:/tmp/", true, host::SinkSpec::Kind::pdf, "/tmp/"},
        {"pdf:/tmp/out.pdf?paper=a4", true, host::SinkSpec::Kind::pdf, "/tmp/out.pdf", false, true},
        {"file:", false, {}, ""},
        {"pdf:", false, {}, ""},
        {"pdf:/tmp/out.pdf?paper=legal", false, {}, ""},
        {"pdf:/tmp", false, {}, ""},  // a folder named without its slash
        {"pdf:/no/such/folder/", false, {}, ""},
        {"file:/no/such/folder/out.prn", false, {}, ""},  // checked at the start
        {"file:/no/such/folder/", false, {}, ""},
        {"cups:a/b", false, {}, ""},
        {"pipe:", false, {}, ""},
        {"printer", false, {}, ""},
        {"FILE:x", false, {}, ""},
    };
    for (const auto& c : cases) {
        const auto p = parse_sink(c.text);
        // Has to be an assertion that ends the test, since the lines below dereference the value.
        ASSERT_EQ(bool(p), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(p.error.empty());
            continue;
        }
        EXPECT_EQ(p.value->kind, c.kind);
        EXPECT_EQ(p.value->target, c.target);
        EXPECT_EQ(p.value->raw, c.raw);
        EXPECT_EQ(p.value->a4, c.a4);
        // The description must give back the very text that was parsed. A new accepted row
        // therefore has to be spelled the way describe writes it, or it fails here even when it
        // parses correctly.
        EXPECT_EQ(describe(*p.value), c.text);
    }
    EXPECT_EQ(parse_sink("file:/no/such/folder/out.prn").error,
              "the folder /no/such/folder cannot be used: No such file or directory");
    const auto port = parse_port("LPT3=file:x.prn");
    ASSERT_TRUE(port);
    // Ports count from 0 inside the program: LPT3 is index 2, which is also its place in
    // printers.ports.
    EXPECT_EQ(port.value->first, 2);
    EXPECT_EQ(port.value->second.target, "x.prn");
    for (const char* bad : {"LPT4=none", "LPT0=none", "LPT1:none", "LPT1=", "PRN=none"})
        EXPECT_FALSE(parse_port(bad)) << bad;
}

TEST(Options, DatesAndTimesAsDosTakesThem) {
    struct DateCase {
        const char* text;
        bool ok;
        // Filled as year, month, day, while the text has the month first: "6/15/2024" is {2024, 6,
        // 15}.
        machine::dos::DosDate date;
    };
    // The pairs sit on both sides of a limit: 1/1/1980 and 12/31/2099 are the first and last days
    // accepted, and the days just outside them fail. February 29 passes in 2000, a leap year, and
    // fails in 2001. Leading zeros are allowed.
    const DateCase dates[] = {
        {"6/15/2024", true, {2024, 6, 15}},
        {"02/29/2000", true, {2000, 2, 29}},
        {"1/1/1980", true, {1980, 1, 1}},
        {"12/31/2099", true, {2099, 12, 31}},
        {"2/29/2001", false, {}},
        {"12/31/1979", false, {}},
        {"1/1/2100", false, {}},
        {"13/1/2024", false, {}},
        {"6/15", false, {}},
        {"6/15/2024/1", false, {}},
        {"-6/15/2024", false, {}},
        {"2024-06-15", false, {}},
    };
    for (const auto& c : dates) {
        const auto p = parse_date(c.text);
        ASSERT_EQ(bool(p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*p.value, c.date) << c.text;
        }
    }
    // A date that is not there says why.
    const std::pair<const char*, const char*> reasons[] = {
        {"2/30/2020", "February 2020 has 29 days"},
        {"2/29/2021", "February 2021 has 28 days"},
        {"4/31/2024", "April has 30 days"},
        {"13/1/2024", "there is no month 13"},
        {"1/1/2100", "DOS dates run from 1/1/1980 to 12/31/2099"},
        {"2024-06-15", "a date is M/D/YYYY"},
    };
    // Searches for the reason inside the message, so the wording around it may change without
    // breaking the test.
    for (const auto& [text, reason] : reasons)
        EXPECT_NE(parse_date(text).error.find(reason), std::string::npos)
            << text << ": " << parse_date(text).error;
    EXPECT_NE(parse_time("24:00").error.find("an hour is 0 to 23"), std::string::npos);
    EXPECT_NE(parse_time("12:60").error.find("a minute is 0 to 59"), std::string::npos);
    struct TimeCase {
        const char* text;
        bool ok;
        machine::dos::DosTime time;
    };
    // Seconds may be left out and are then 0: "14:20" gives {14, 20, 0, 0}. Minutes may not, so
    // "12" alone fails, as does a fourth part.
    const TimeCase times[] = {
        {"14:20", true, {14, 20, 0, 0}},
        {"23:59:59", true, {23, 59, 59, 0}},
        {"00:00:00", true, {0, 0, 0, 0}},
        {"24:00", false, {}},
        {"12:60", false, {}},
        {"12", false, {}},
        {"1:2:3:4", false, {}},
        {"12:3a", false, {}},
    };
    for (const auto& c : times) {
        const auto p = parse_time(c.text);
        ASSERT_EQ(bool(p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(*p.value, c.time) << c.text;
        }
    }
}

TEST(Options, SpeedsAndFaults) {
    EXPECT_EQ(*parse_speed("1000").value, 1000u);
    // The word "off" is stored as speed 0, so code that reads the speed must take 0 as no limit
    // set by the user.
    EXPECT_EQ(*parse_speed("off").value, 0u);
    EXPECT_FALSE(parse_speed("fast"));
    EXPECT_FALSE(parse_speed("2000000"));
    EXPECT_FALSE(parse_speed("0"));  // "off" says it; 0 is not a speed

    // A fault is a condition, a point after the @ and an optional duration after the +. A bare
    // number is a byte position, and a number with a unit is a time: "offline@2048+5s" sets
    // at_byte to 2048, leaves at_us empty and lasts 5,000,000 microseconds.
    auto f = parse_fault("offline@2048+5s");
    ASSERT_TRUE(f);
    EXPECT_EQ(f.value->condition, Condition::off_line);
    EXPECT_EQ(f.value->at_byte, 2048u);
    EXPECT_FALSE(f.value->at_us);
    EXPECT_EQ(f.value->duration_us, 5'000'000u);
    // Now the point is a time: 250ms becomes 250,000 microseconds. With no + part the duration is
    // 0.
    f = parse_fault("paperout@250ms");
    ASSERT_TRUE(f);
    EXPECT_EQ(f.value->condition, Condition::paper_out);
    EXPECT_EQ(f.value->at_us, 250'000u);
    EXPECT_EQ(f.value->duration_us, 0u);
    EXPECT_EQ(parse_fault("busy@0+1ms").value->condition, Condition::busy);
    EXPECT_EQ(parse_fault("timeout@10s").value->at_us, 10'000'000u);
    // A duration must carry a unit and be above zero, so "+5" and "+0s" both fail. A + with
    // nothing after it is an error too, not a missing duration.
    for (const char* bad : {"offline", "jam@10", "offline@", "offline@x", "offline@10+",
                            "offline@10+0s", "offline@10+5"})
        EXPECT_FALSE(parse_fault(bad)) << bad;
}

TEST(Options, DriveMustBeAnExistingFolderOnC) {
    test_support::TempFolder folder;
    const auto ok = parse_drive("C=" + folder.path().string());
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok.value, folder.path());
    // The drive letter is accepted in either case, but no letter other than C is tried with
    // success here, and the prefix cannot be left out.
    EXPECT_TRUE(parse_drive("c=" + folder.path().string()));
    EXPECT_FALSE(parse_drive("D=" + folder.path().string()));
    EXPECT_FALSE(parse_drive(folder.path().string()));
    EXPECT_FALSE(parse_drive("C=" + (folder / "missing").string()));
}

// Every option word reaches its place in the session's options; only given texts change
// anything, and a kept option keeps the caller's value.
TEST(OptionTexts, GivenTextsOverrideAndKeptOnesStay) {
    test_support::TempFolder drive;
    OptionValues texts;
    const std::pair<const char*, std::string> words[] = {
        {"--drive", "C=" + drive.path().string()},
        {"--date", "3/14/1988"},
        {"--time", "09:05"},
        {"--planes", "2"},
        {"--lpt1", "none"},
        {"--lpt2", "pipe:lp -d office"},
        {"--lpt3", "file:" + (drive / "lpt3.txt").string()},
        {"--lpt-speed", "400"},
        {"--lpt-buffer", "64"},
        {"--lpt-idle", "3"},
    };
    // The option as typed is looked up in the table, and its text is stored under the table's
    // word, which is the key apply_option_texts works with.
    for (const auto& [option, value] : words) {
        const OptionWord* word = find_option_word(option);
        ASSERT_NE(word, nullptr) << option;
        EXPECT_TRUE(is_session_word(word->word)) << option;
        texts[word->word] = value;
    }
    EXPECT_EQ(find_option_word("--colour"), nullptr);
    // Scale is a known option word, but it belongs to the window and not to the session.
    EXPECT_FALSE(is_session_word(Word::scale));

    SessionOptions all;
    // Port 1 starts with a sink of its own, so the "none" given for it must really overwrite
    // something; an untouched port would also read as none.
    all.printers.ports[0].sink = {host::SinkSpec::Kind::file, "/before"};
    // The second argument is the set of kept options, empty here, so all ten texts take effect.
    ASSERT_EQ(apply_option_texts(texts, {}, all), "");
    EXPECT_EQ(all.dos.drive_c, drive.path());
    EXPECT_EQ(all.dos.start_date, (machine::dos::DosDate{1988, 3, 14}));
    EXPECT_EQ(all.dos.start_time, (machine::dos::DosTime{9, 5, 0, 0}));
    EXPECT_EQ(all.desktop.colour_planes, 2);
    EXPECT_EQ(all.printers.ports[0].sink.kind, host::SinkSpec::Kind::none);
    EXPECT_EQ(all.printers.ports[1].sink.target, "lp -d office");
    EXPECT_EQ(all.printers.ports[2].sink.kind, host::SinkSpec::Kind::file);
    // The speed, buffer and idle options name no port, so one text reaches all of them; 3 seconds
    // arrive as 3,000,000 microseconds.
    for (const auto& port : all.printers.ports) {
        EXPECT_EQ(port.chars_per_second, 400u);
        EXPECT_EQ(port.buffer_bytes, 64u);
        EXPECT_EQ(port.idle_us, 3'000'000u);
    }
    const GivenOptions given = given_options(texts);
    for (const auto& [option, value] : words)
        EXPECT_TRUE(given.has(find_option_word(option)->word)) << option;

    // Nothing given changes nothing; what is kept stays as it was.
    SessionOptions none;
    none.desktop.colour_planes = 1;
    ASSERT_EQ(apply_option_texts({}, {}, none), "");
    EXPECT_EQ(none.desktop.colour_planes, 1);
    EXPECT_FALSE(none.dos.start_date);
    EXPECT_FALSE(given_options({}).has(Word::drive));

    SessionOptions own;
    own.dos.drive_c = "/elsewhere";  // need not exist: it is the caller's own
    // These four have texts too, and the texts must lose to what the caller's options already
    // hold.
    const GivenOptions kept{Word::drive, Word::planes, Word::lpt_speed, Word::lpt2};
    texts[Word::drive] = "C=/no/such/folder";
    // The drive text now names a folder that does not exist, yet the result is empty: the text of
    // a kept option causes no error.
    ASSERT_EQ(apply_option_texts(texts, kept, own), "");
    EXPECT_EQ(own.dos.drive_c, "/elsewhere");
    // The text asked for 2 planes; the kept value is the untouched default.
    EXPECT_EQ(own.desktop.colour_planes, SessionOptions{}.desktop.colour_planes);
    EXPECT_EQ(own.printers.ports[1].sink.kind, host::SinkSpec::Kind::none);
    EXPECT_EQ(own.printers.ports[0].chars_per_second, 0u);
    // The buffer is not among the kept options, so its text of 64 still applies beside them.
    EXPECT_EQ(own.printers.ports[0].buffer_bytes, 64u);
    EXPECT_EQ(own.dos.start_date, all.dos.start_date);
}

TEST(OptionTexts, ABadTextIsNamedByItsOption) {
    const std::pair<Word, const char*> cases[] = {
        {Word::planes, "--planes: "},       {Word::drive, "--drive: "},
        {Word::date, "--date: "},           {Word::time, "--time: "},
        {Word::lpt_speed, "--lpt-speed: "}, {Word::lpt_buffer, "--lpt-buffer: "},
        {Word::lpt_idle, "--lpt-idle: "},   {Word::lpt_timeout, "--lpt-timeout: "},
    };
    for (const auto& [word, named] : cases) {
        OptionValues texts;
        // One text serves for all eight, being neither a number, a date, a time nor a drive. Each
        // is applied alone, so the error can only come from the option under test.
        texts[word] = "3/x";
        SessionOptions options;
        EXPECT_TRUE(apply_option_texts(texts, {}, options).starts_with(named)) << named;
    }
    OptionValues sink;
    sink[Word::lpt3] = "paper";
    SessionOptions options;
    EXPECT_TRUE(apply_option_texts(sink, {}, options).starts_with("--lpt3: "));
}

// The defaults a user gets without options are the table's, in one place.
TEST(OptionTexts, TheTableHoldsTheDefaults) {
    SessionOptions options;
    // The fallbacks are texts like those a user types and pass through the same parsers, so the
    // values below are in stored units: an idle time of 5,000,000 microseconds is 5 seconds. There
    // is no fallback for the start date, which stays empty.
    ASSERT_EQ(apply_option_texts(with_fallbacks({}), {}, options), "");
    for (const auto& port : options.printers.ports) {
        EXPECT_EQ(port.idle_us, 5'000'000u);
        EXPECT_EQ(port.buffer_bytes, 2048u);
        EXPECT_EQ(port.chars_per_second, 0u);
        EXPECT_EQ(port.sink.stall_ms, 30'000u);
    }
    EXPECT_EQ(options.desktop.colour_planes, 4);
    EXPECT_FALSE(options.dos.start_date);
}

TEST(Options, TheDataFolderIsSeededOnceFromTheSample) {
    test_support::TempFolder data;
    SessionOptions options;
    ASSERT_EQ(use_data_folder(options, data.path()), "");
    const auto drive = data / "drive-c";
    EXPECT_EQ(options.dos.drive_c, drive);
    // file_size throws when the file is missing, so this checks that each sample exists as well as
    // that it has content.
    for (const char* name : {"README.TXT", "TABS.TXT", "LONGLINE.TXT", "CRLF.TXT", "LF.TXT"})
        EXPECT_GT(std::filesystem::file_size(drive / name), 0u) << name;
    EXPECT_EQ(std::filesystem::file_size(drive / "EMPTY.TXT"), 0u);
    EXPECT_NE(data.read("drive-c/TABS.TXT").find('\t'), std::string::npos);
    // The line ends are what these samples are for, so the copy must keep the bytes unchanged,
    // without turning CRLF into LF or back.
    EXPECT_NE(data.read("drive-c/CRLF.TXT").find("\r\n"), std::string::npos);
    EXPECT_EQ(data.read("drive-c/LF.TXT").find('\r'), std::string::npos);
    EXPECT_EQ(options.printers.ports[0].sink.kind, host::SinkSpec::Kind::file);
    EXPECT_EQ(options.printers.ports[0].sink.target, (data / "lpt1.txt").string());

    // A second start keeps what the user changed.
    std::filesystem::remove(drive / "README.TXT");
    data.write("drive-c/MINE.TXT", "mine");
    // The folder is already there, so it is left alone. A deleted sample does not return, and the
    // user's own file survives.
    ASSERT_EQ(use_data_folder(options, data.path()), "");
    EXPECT_FALSE(std::filesystem::exists(drive / "README.TXT"));
    EXPECT_EQ(data.read("drive-c/MINE.TXT"), "mine");

    data.write("not-a-folder", "x");
    // A plain file stands where the drive folder should go, so seeding must report an error.
    EXPECT_NE(seed_drive(sample_drive_folder(), data / "not-a-folder"), "");
    // An empty data path is refused as well.
    EXPECT_NE(use_data_folder(options, {}), "");
}

TEST(Options, DevicesAreDescribedForTheUser) {
    SessionOptions options;
    options.dos.drive_c = "/data/drive-c";
    options.printers.ports[0].sink = {host::SinkSpec::Kind::file, "/data/lpt1.txt"};
    options.printers.ports[2].sink = {host::SinkSpec::Kind::pipe, "lp"};
    const std::vector<std::string> expected = {
        "drive C: /data/drive-c", "LPT1: file:/data/lpt1.txt", "LPT2: none", "LPT3: pipe:lp"};
    // The list has a fixed order, the drive and then the ports. A port without a sink still gets
    // its line, as LPT2 does here.
    EXPECT_EQ(describe_devices(options), expected);
}

}  // namespace
