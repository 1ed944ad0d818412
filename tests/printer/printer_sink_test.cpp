// Sinks: files are appended to, commands read the characters, and a sink that fails loses
// nothing the port took.
#include <filesystem>

#include "tests/printer/printer_fixture.h"

namespace printer_test {
namespace {

// The file already has a line, so the last read shows both that the old text survives and that the
// new text follows it.
TEST_F(PrinterTest, FileSinkAppends) {
    folder.write("lpt1.txt", "before\n");
    start(file_port());
    for (char ch : std::string("after\n")) EXPECT_TRUE(put(static_cast<uint8_t>(ch)));
    EXPECT_EQ(folder.read("lpt1.txt"), "before\n");  // held until the host's turn ends
    printers->service();
    EXPECT_EQ(folder.read("lpt1.txt"), "before\nafter\n");
}

TEST_F(PrinterTest, UnopenableFileLeavesThePortOffLineWithTheReason) {
    PortConfig c;
    c.sink = {host::SinkSpec::Kind::file, (folder / "no/such/folder/lpt1.txt").string()};
    start(c);
    EXPECT_EQ(bios(2), 0x08);
    EXPECT_NE(printers->port(0).failure().find("no/such/folder"), std::string::npos);
}

TEST_F(PrinterTest, AFailingSinkGoesOffLineAndKeepsEveryCharacterTaken) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PortConfig c;
    c.sink = {host::SinkSpec::Kind::file, "/dev/full"};
    start(c);
    std::string reported;
    printers->port(0).on_report([&](const std::string& why) { reported = why; });
    std::string taken;
    for (char ch : std::string("line one\n")) {
        if (put(static_cast<uint8_t>(ch))) taken += ch;
    }
    printers->service();  // the end of the turn finds the disk full
    for (char ch : std::string("line two")) {
        if (put(static_cast<uint8_t>(ch))) taken += ch;
    }
    EXPECT_EQ(taken, "line one\n");
    EXPECT_NE(reported.find("LPT1: /dev/full: "), std::string::npos) << reported;
    EXPECT_NE(reported.find("off line"), std::string::npos) << reported;
    EXPECT_EQ(bios(2), 0x08);
    EXPECT_EQ(printers->port(0).buffered(), taken.size());

    auto opened = host::open_sink({host::SinkSpec::Kind::file, (folder / "rescue.txt").string()});
    ASSERT_TRUE(opened.sink);
    EXPECT_TRUE(printers->port(0).replace_sink(std::move(opened.sink)));
    EXPECT_EQ(bios(2), 0x90);
    for (char ch : std::string("line two\n")) EXPECT_TRUE(put(static_cast<uint8_t>(ch)));
    printers->service();
    EXPECT_EQ(folder.read("rescue.txt"), "line one\nline two\n");
}

// What a failed sink left in the port is held, as bytes and jobs, until the user drops it:
// then none of it is printed when the port works again.
TEST_F(PrinterTest, WhatAFailedSinkLeftIsHeldUntilDropped) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PortConfig c;
    c.sink = {host::SinkSpec::Kind::file, "/dev/full"};
    start(c);
    auto& port = printers->port(0);
    EXPECT_EQ(port.held().bytes, 0u);
    EXPECT_EQ(port.trouble(), "");
    for (char ch : std::string("line one\n")) EXPECT_TRUE(put(static_cast<uint8_t>(ch)));
    printers->service();  // the disk is full
    EXPECT_NE(port.trouble().find("/dev/full"), std::string::npos) << port.trouble();
    EXPECT_EQ(port.held().bytes, 9u);
    EXPECT_EQ(port.held().jobs, 1u);
    EXPECT_EQ(port.drop_held(), 9u);
    EXPECT_EQ(port.held().bytes, 0u);
    EXPECT_EQ(port.held().jobs, 0u);
    auto opened = host::open_sink({host::SinkSpec::Kind::file, (folder / "rescue.txt").string()});
    ASSERT_TRUE(opened.sink);
    EXPECT_TRUE(port.replace_sink(std::move(opened.sink)));
    for (char ch : std::string("after\n")) EXPECT_TRUE(put(static_cast<uint8_t>(ch)));
    printers->service();
    EXPECT_EQ(folder.read("rescue.txt"), "after\n");
}

TEST_F(PrinterTest, PipeSinkFeedsACommand) {
    PortConfig c;
    c.sink = {host::SinkSpec::Kind::pipe, "cat > '" + (folder / "piped.txt").string() + "'"};
    start(c);
    for (char ch : std::string("to the queue\f")) EXPECT_TRUE(put(static_cast<uint8_t>(ch)));
    printers.reset();  // the command sees the end of its input and is waited for
    EXPECT_EQ(folder.read("piped.txt"), "to the queue\f");
}

TEST(SinkNames, DescribeAsTheCommandLineWritesThem) {
    EXPECT_EQ(host::describe({host::SinkSpec::Kind::file, "/tmp/x"}), "file:/tmp/x");
    EXPECT_EQ(host::describe({host::SinkSpec::Kind::pipe, "lp -d Q"}), "pipe:lp -d Q");
    EXPECT_EQ(host::describe({}), "none");
}

}  // namespace
}  // namespace printer_test
