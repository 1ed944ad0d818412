// Printed output byte for byte: each file of the table goes through the whole road, a print
// request by message, the accessory's loop and its printing steps, into printer 0.
#include <fstream>
#include <iterator>

#include "accessory/spooler/spooler.h"
#include "tests/spooler/spool_fixture.h"

namespace spool_test {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct OutputCase {
    const char* name;
    int copies;
    int options;
};

class PrintOutput : public SpoolTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(PrintOutput, PrinterReceivesExactlyTheExpectedBytes) {
    const OutputCase c = GetParam();
    const std::string base = std::string(SPOOL_TEST_DATA) + "/" + c.name;
    world().files["C:\\DOCS\\CASE.TXT"] = read_file(base + ".txt");
    send_request(0, "C:\\DOCS\\CASE.TXT", c.copies, 0, c.options);
    ASSERT_TRUE(run_until_idle());
    EXPECT_EQ(world().ports[0].accepted, read_file(base + ".prn"));
    ASSERT_EQ(replies(0).size(), 1u);
    EXPECT_EQ(world().open_files, 0);  // every block's file was closed again
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrintOutput,
    ::testing::Values(OutputCase{"tabs_every_column", 1, 0}, OutputCase{"cr_alone", 1, 0},
                      OutputCase{"lf_alone", 1, 0}, OutputCase{"crlf", 1, 0},
                      OutputCase{"block_boundary_in_tabs", 1, 0}, OutputCase{"exactly_2048", 1, 0},
                      OutputCase{"block_and_one", 1, 0}, OutputCase{"empty", 1, 0},
                      OutputCase{"ends_with_ff", 1, 0}, OutputCase{"high_and_control", 1, 0},
                      OutputCase{"long_line", 1, 0}, OutputCase{"copies_2", 2, 0},
                      OutputCase{"raw", 1, 0x0100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spool_test
