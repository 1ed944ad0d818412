// The spooler on the machine's own DOS and printer ports: a host folder as drive C:, LPT1
// into a file, a slow port and one that goes off line in mid-job. What reaches the file is
// every character once, in order, with the form feed at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "accessory/spooler/spooler.h"
#include "frontends/print_service/print_requester.h"
#include "frontends/session/session.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using machine::printer::Condition;
using machine::printer::ScheduledFault;

class RealDevices : public ::testing::Test {
  protected:
    RealDevices() {
        fs::create_directory(dir_ / "drive");
        for (int i = 0; i < 500; ++i) {  // CRLF lines indented with a tab: 6 KB and more
            text_ += "\tline " + std::to_string(i) + "\r\n";
            printed_ += "        line " + std::to_string(i) + "\r\n";
        }
        printed_ += "\f";
        std::ofstream(dir_ / "drive" / "LINES.TXT", std::ios::binary) << text_;
    }

    std::string print_with(machine::printer::PortConfig lpt1) {
        lpt1.sink = {host::SinkSpec::Kind::file, (dir_ / "lpt1.prn").string()};
        session::SessionOptions options;
        options.dos.drive_c = dir_ / "drive";
        options.printers.ports[0] = std::move(lpt1);
        session::Session s(std::move(options));
        s.start();
        print_service::PrintRequester requester(s.desktop());
        EXPECT_EQ(requester.send({"C:\\LINES.TXT"}), "");
        for (int i = 0; i < 600 && (requester.waiting() > 0 || spool_count > 0); ++i) {
            s.scheduler().run_for_ms(1000);
            requester.take_replies();
        }
        EXPECT_EQ(spool_count, 0);
        EXPECT_EQ(s.dos().open_files(), 0);
        s.printers().flush();
        std::ifstream in(dir_ / "lpt1.prn", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test_support::TempFolder temp_;
    fs::path dir_ = temp_.path();
    std::string text_, printed_;
};

TEST_F(RealDevices, OffLineAndTimeOutInMidJob) {
    machine::printer::PortConfig lpt1;
    lpt1.faults.push_back(ScheduledFault{Condition::off_line, 3000, std::nullopt, 2'000'000});
    lpt1.faults.push_back(ScheduledFault{Condition::time_out, 4100, std::nullopt, 1000});
    lpt1.faults.push_back(ScheduledFault{Condition::busy, 2047, std::nullopt, 500'000});
    EXPECT_EQ(print_with(std::move(lpt1)), printed_);
}

TEST_F(RealDevices, SlowPrinterStillGetsTheFormFeed) {
    machine::printer::PortConfig lpt1;
    lpt1.chars_per_second = 2000;
    EXPECT_EQ(print_with(std::move(lpt1)), printed_);
}

}  // namespace
