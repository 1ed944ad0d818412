// Drive C: while the host swaps a folder of the drive and a symbolic link to a folder outside
// it, over and over (renameat2 with RENAME_EXCHANGE), and DOS opens, reads and deletes files
// in that folder: no byte from outside is read and nothing outside is deleted.
#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "tests/dos/dos_fixture.h"

namespace dos_test {
namespace {

using namespace machine::dos;

class RaceTest : public DosTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        DosConfig config;
        config.drive_options.openat2 = GetParam();
        start(config);
        drive.write("SUB/FILE.TXT", "inside\n");
        outside.write("FILE.TXT", "OUTSIDE\n");
        for (int i = 0; i < DELETES; ++i) {
            drive.write("SUB/GONE" + std::to_string(i) + ".TXT", "inside\n");
            outside.write("GONE" + std::to_string(i) + ".TXT", "OUTSIDE\n");
        }
        std::filesystem::create_symlink(outside.path(), drive / "LINK");
    }

    // Swaps SUB and LINK until stopped; false when the host cannot swap.
    bool start_swapping() {
        const std::string a = (drive / "SUB").string(), b = (drive / "LINK").string();
        if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
            return false;
        swapper = std::thread([this, a, b] {
            while (!stop.load(std::memory_order_relaxed))
                if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
                    swaps.fetch_add(1, std::memory_order_relaxed);
        });
        return true;
    }
    void TearDown() override {
        stop = true;
        if (swapper.joinable()) swapper.join();
    }

    static constexpr int ROUNDS = 1000, DELETES = 40;
    test_support::TempFolder outside;
    std::thread swapper;
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
};

TEST_P(RaceTest, NothingOutsideIsReadOrDeleted) {
    if (!start_swapping()) GTEST_SKIP() << "the host cannot exchange names: " << errno;
    int inside_reads = 0, outside_reads = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const auto opened = open("SUB\\FILE.TXT");
        if (!opened.carry) {
            const auto got = read(opened.ax, 64);
            const std::string text = buffer(got.ax);
            if (text == "inside\n") ++inside_reads;
            if (text.find("OUTSIDE") != std::string::npos) ++outside_reads;
            call({.ax = 0x3e00, .bx = opened.ax});
        }
        call_path(0x4100, "SUB\\GONE" + std::to_string(round % DELETES) + ".TXT");
    }
    stop = true;
    swapper.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(inside_reads, 0) << "the race test never read at all";
    EXPECT_EQ(outside_reads, 0);
    int deleted_outside = 0;
    for (int i = 0; i < DELETES; ++i)
        deleted_outside +=
            !std::filesystem::exists(outside / ("GONE" + std::to_string(i) + ".TXT"));
    EXPECT_EQ(deleted_outside, 0);
    EXPECT_EQ(outside.read("FILE.TXT"), "OUTSIDE\n");
    EXPECT_EQ(dos->open_files(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RaceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "openat2" : "openat"; });

}  // namespace
}  // namespace dos_test
