// PDF pages of printed jobs, read back with poppler's tools: the spooler's text, the printer's
// styles, one file a job or one for the session, and a disk that is full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "accessory/spooler/spooler.h"
#include "desktop/screen/png.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/session.h"
#include "host/sinks/sink.h"
#include "machine/printer/printers.h"
#include "tests/support/temp_folder.h"

// Fontconfig, which cairo loads, keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

namespace fs = std::filesystem;
using host::SinkSpec;

// The command's standard output (its standard error goes to the test's).
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

int pages_of(const fs::path& pdf) {
    const std::string info = output_of("pdfinfo " + quoted(pdf));
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The text as pdftotext lays it out on a 10 cpi grid, form feeds between the pages taken out
// and the left margin (three columns on US Letter) taken off each line.
std::string text_of(const fs::path& pdf) {
    const std::string laid = output_of("pdftotext -layout -fixed 7.2 " + quoted(pdf) + " -");
    std::string text;
    std::size_t column = 0;
    for (const char c : laid) {
        if (c == '\f') continue;
        if (c == '\n') {
            column = 0;
        } else if (column++ < 3 && c == ' ') {
            continue;
        }
        text += c;
    }
    return text;
}

using test_support::read_file;

std::string without(std::string s, const std::string& gone) {
    std::erase_if(s, [&gone](char c) { return gone.find(c) != std::string::npos; });
    return s;
}

class PdfSink : public ::testing::Test {
  protected:
    // The spooler prints drive C:'s NAME as a formatted job through LPT1 into `sink`.
    void spool(const std::string& name, SinkSpec sink) {
        session::SessionOptions options;
        options.dos.drive_c = folder / "drive";
        options.printers.ports[0].sink = std::move(sink);
        session::Session s(std::move(options));
        s.start();
        print_service::PrintRequester requester(s.desktop());
        ASSERT_EQ(requester.send({"C:\\" + name}), "");
        for (int i = 0; i < 600 && (requester.waiting() > 0 || spool_count > 0); ++i) {
            s.scheduler().run_for_ms(1000);
            requester.take_replies();
        }
        ASSERT_EQ(spool_count, 0);
        s.printers().drain(10'000);
    }

    // One host job straight into a sink.
    static void job(host::Sink& sink, const std::string& bytes) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const host::SinkWrite w = sink.write({data, bytes.size()});
        ASSERT_FALSE(w.failed) << w.error;
        ASSERT_EQ(w.written, bytes.size());
        sink.end_job();
        EXPECT_TRUE(sink.settle(10'000));
        const host::SinkNews news = sink.poll();
        ASSERT_FALSE(news.failed) << news.error;
    }

    std::unique_ptr<host::Sink> open(const std::string& target, bool a4 = false) {
        SinkSpec spec{SinkSpec::Kind::pdf, target};
        spec.a4 = a4;
        host::SinkOpened opened = host::open_sink(spec);
        EXPECT_TRUE(opened.sink) << opened.error;
        return std::move(opened.sink);
    }

    test_support::TempFolder folder;
};

TEST_F(PdfSink, SpoolerJobWithTabsAndFormFeedsGivesItsPages) {
    std::string text;
    for (int page = 1; page <= 4; ++page) {
        text += "   Page " + std::to_string(page) + "\r\n";
        for (int line = 1; line <= 12; ++line)
            text += "\tline " + std::to_string(line) + "\tof\tpage " + std::to_string(page) +
                    (line % 4 || line == 12 ? "\r\n" : "\r\n\r\n");
        if (page < 4) text += "\f";
    }
    folder.write("drive/TABS.TXT", text);
    fs::create_directory(folder / "prn");
    fs::create_directory(folder / "pdf");
    spool("TABS.TXT", {SinkSpec::Kind::folder, (folder / "prn/").string()});
    spool("TABS.TXT", {SinkSpec::Kind::pdf, (folder / "pdf/").string()});

    const std::string printed = read_file(folder / "prn/lpt1-0001.prn");
    ASSERT_NE(printed.find("        line 1  of      page 1"), std::string::npos);  // expanded
    const fs::path pdf = folder / "pdf/lpt1-0001.pdf";
    EXPECT_EQ(pages_of(pdf), 4);
    EXPECT_EQ(text_of(pdf), without(printed, "\r\f"));
    const std::string fonts = output_of("pdffonts " + quoted(pdf));
    EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;  // embedded, searchable
}

TEST_F(PdfSink, RawJobWithStylesAndAnUnknownEscape) {
    const std::string esc = "\x1b";
    const std::string raw =
        esc + "@" + "Plain " + esc + "EBold" + esc + "F " + esc + "-1Under" + esc + "-0 " +
        "\x0f"
        "Condensed text"
        "\x12"
        " " +
        esc + "4Italic" + esc + "5\r\n" + esc + "z" + "after an unknown escape\r\n" +
        "_\bS_\bt_\br_\bu_\bc_\bk and B\bBo\bol\bld\bd\r\n" +
        "\x0e"
        "WIDE\r\n";
    auto sink = open((folder / "raw.pdf").string());
    ASSERT_TRUE(sink);
    job(*sink, raw);
    const fs::path pdf = folder / "raw.pdf";
    EXPECT_EQ(pages_of(pdf), 1);
    const std::string text = output_of("pdftotext " + quoted(pdf) + " -");
    for (const char* words : {"Plain Bold Under", "Condensed text", "Italic",
                              "after an unknown escape", "Struck and Bold", "WIDE"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    EXPECT_EQ(text.find('z'), std::string::npos) << text;
    const std::string fonts = output_of("pdffonts " + quoted(pdf));
    for (const char* face : {"DejaVuSansMono ", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique"})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << " in\n" << fonts;

    // The first page as a picture: underlines, widths and faces where they belong.
    const fs::path drawn = folder / "page";
    output_of("pdftoppm -r 40 -png -f 1 -l 1 -singlefile " + quoted(pdf) + " " + quoted(drawn));
    const std::string golden = std::string(GOLDEN_DIR) + "/raw_page1.png";
    if (std::getenv("ZOL_UPDATE_GOLDEN"))
        fs::copy_file(drawn.string() + ".png", golden, fs::copy_options::overwrite_existing);
    const desktop::RgbImage mine = desktop::read_png(drawn.string() + ".png");
    const desktop::RgbImage expected = desktop::read_png(golden);
    ASSERT_EQ(expected.error, "");
    ASSERT_EQ(mine.width, expected.width);
    ASSERT_EQ(mine.height, expected.height);
    int different = 0;
    for (std::size_t i = 0; i < mine.pixels.size(); ++i) {
        const auto d = [](uint8_t a, uint8_t b) { return a > b ? a - b : b - a; };
        if (d(mine.pixels[i].r, expected.pixels[i].r) > 64) ++different;
    }
    EXPECT_LE(different, mine.width * mine.height / 1000) << "see " << drawn << ".png";
}

TEST_F(PdfSink, SessionFileIsCompleteAfterEveryJob) {
    const fs::path pdf = folder / "session.pdf";
    auto sink = open(pdf.string());
    ASSERT_TRUE(sink);
    job(*sink, "first job\r\n\f");
    EXPECT_EQ(pages_of(pdf), 1);
    const std::string second = "second job";
    ASSERT_FALSE(
        sink->write({reinterpret_cast<const uint8_t*>(second.data()), second.size()}).failed);
    EXPECT_EQ(pages_of(pdf), 1);  // the first job stays readable while the next prints
    EXPECT_EQ(sink->in_flight(), second.size());
    sink->end_job();
    EXPECT_TRUE(sink->busy());  // drawn by the sink's thread
    EXPECT_EQ(sink->write({reinterpret_cast<const uint8_t*>("x"), 1}).written, 0u);
    EXPECT_TRUE(sink->settle(10'000));
    EXPECT_FALSE(sink->busy());
    EXPECT_EQ(pages_of(pdf), 2);  // each job starts on a page of its own
    EXPECT_EQ(text_of(pdf), "first job\nsecond job\n");
}

TEST_F(PdfSink, FolderNumbersItsJobsAndTakesA4) {
    folder.write("out/lpt1-0007.pdf", "");
    folder.write("out/lpt1-0009.prn", "");
    auto sink = open((folder / "out/").string(), true);
    ASSERT_TRUE(sink);
    job(*sink, "one");
    job(*sink, "two\ftwo");
    EXPECT_EQ(pages_of(folder / "out/lpt1-0008.pdf"), 1);
    EXPECT_EQ(pages_of(folder / "out/lpt1-0009.pdf"), 2);
    const std::string info = output_of("pdfinfo " + quoted(folder / "out/lpt1-0008.pdf"));
    EXPECT_NE(info.find("595.28 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST_F(PdfSink, FullDiskGivesTheJobBack) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The session's file is a link to a full disk, then to a file that has room.
    const fs::path pdf = folder / "lpt1.pdf";
    fs::create_symlink("/dev/full", pdf);
    auto sink = open(pdf.string());
    ASSERT_TRUE(sink);
    const std::string bytes = "every line\r\nof the job\r\n";
    const auto send = [&sink](const std::string& s) {
        return sink->write({reinterpret_cast<const uint8_t*>(s.data()), s.size()}).written;
    };
    EXPECT_EQ(send(bytes), bytes.size());
    sink->end_job();
    sink->settle(10'000);
    const host::SinkNews news = sink->poll();
    EXPECT_TRUE(news.failed);
    EXPECT_EQ(news.error, pdf.string() + ": No space left on device");
    EXPECT_EQ(std::string(news.returned.begin(), news.returned.end()), bytes);
    EXPECT_TRUE(news.job_ended);
    EXPECT_EQ(sink->in_flight(), 0u);  // the port has the job again

    fs::remove(pdf);
    fs::create_symlink(folder / "room.pdf", pdf);
    EXPECT_EQ(send(bytes), bytes.size());
    sink->end_job();
    EXPECT_TRUE(sink->settle(10'000));
    EXPECT_FALSE(sink->poll().failed);
    EXPECT_EQ(text_of(folder / "room.pdf"), "every line\nof the job\n");
}

// Through the printer port: off line with the reason, and every character printed once the
// disk has room again.
TEST_F(PdfSink, FullDiskTakesThePortOffLineAndLosesNothing) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const fs::path pdf = folder / "lpt1.pdf";
    fs::create_symlink("/dev/full", pdf);
    machine::Machine m;
    machine::printer::PrinterConfig config;
    config.ports[0].sink = {SinkSpec::Kind::pdf, pdf.string()};
    config.ports[0].idle_us = 1'000'000;
    machine::printer::Printers printers(m, std::move(config));
    machine::printer::PrinterPort& port = printers.port(0);
    std::string reported;
    port.on_report([&](const std::string& why) { reported = why; });
    const std::string text = "a job\r\n";
    for (const char c : text) EXPECT_EQ(port.print(c) & 0x01, 0);
    printers.service();
    m.time().advance_by_us(2'000'000);
    printers.service();  // the job ends; its PDF is drawn by the sink's thread
    // A bounded wait for that thread to find the disk full.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reported.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        printers.service();
    }
    EXPECT_EQ(reported, "LPT1: " + pdf.string() +
                            ": No space left on device; off line, tried "
                            "again every 5 s");
    EXPECT_EQ(port.status() & 0x10, 0);  // not selected: off line
    EXPECT_EQ(port.buffered(), text.size());

    fs::remove(pdf);
    fs::create_symlink(folder / "room.pdf", pdf);
    m.time().advance_by_us(machine::printer::SINK_RETRY_US);
    printers.service();
    EXPECT_EQ(port.drain(10'000), 0u);
    EXPECT_EQ(text_of(folder / "room.pdf"), "a job\n");
}

}  // namespace
