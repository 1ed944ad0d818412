// Printers that go busy, off line, out of paper or time out at seeded random points of a
// queue of jobs (formatted and raw, several copies, all three ports, now and then a slow
// one, some deleted after printing): whatever the faults, each port's file holds exactly
// what its jobs should print, nothing lost and nothing doubled, and only the files of jobs
// that asked for it are gone.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "accessory/spooler/spooler.h"
#include "tests/faults/print_run.h"

namespace fault_test {
namespace {

using machine::printer::Condition;
using machine::printer::PortConfig;
using machine::printer::ScheduledFault;

struct Plan {
    std::vector<JobSpec> jobs;
    std::array<PortConfig, 3> ports;
    std::array<std::string, 3> expected;
    std::string summary;  // for a failure message
};

const char* name_of(Condition c) {
    switch (c) {
        case Condition::busy:
            return "busy";
        case Condition::off_line:
            return "offline";
        case Condition::paper_out:
            return "paperout";
        case Condition::time_out:
            return "timeout";
        case Condition::ready:
            break;
    }
    return "ready";
}

Plan plan_for(uint32_t seed) {
    std::mt19937 rng(seed);
    auto below = [&rng](uint64_t n) {
        return std::uniform_int_distribution<uint64_t>(0, n == 0 ? 0 : n - 1)(rng);
    };
    Plan plan;
    std::ostringstream summary;
    std::array<char, 3> last{};
    const int jobs = 2 + static_cast<int>(below(6));
    for (int j = 0; j < jobs; ++j) {
        JobSpec job;
        job.name = "JOB" + std::to_string(j) + ".TXT";
        static const std::size_t sizes[] = {0, 1, 2047, 2048, 2049, 4096};
        const std::size_t size = below(5) == 0 ? sizes[below(6)] : 1 + below(5000);
        job.text = random_text(rng, size).substr(0, size);
        job.printer = static_cast<int>(below(3));
        job.copies = 1 + static_cast<int>(below(3));
        job.raw = below(3) == 0;
        job.delete_after = below(4) == 0;
        append_expected(plan.expected[job.printer], job, last[job.printer]);
        summary << " " << job.name << "(" << job.text.size() << "B LPT" << job.printer + 1 << " x"
                << job.copies << (job.raw ? " raw" : "") << (job.delete_after ? " delete" : "")
                << ")";
        plan.jobs.push_back(std::move(job));
    }
    static const Condition kinds[] = {Condition::busy, Condition::off_line, Condition::paper_out,
                                      Condition::time_out};
    for (int p = 0; p < 3; ++p) {
        PortConfig& port = plan.ports[p];
        if (below(4) == 0) port.chars_per_second = 2000 + static_cast<uint32_t>(below(8000));
        const int faults = static_cast<int>(below(5));
        for (int f = 0; f < faults; ++f) {
            ScheduledFault fault;
            fault.condition = kinds[below(4)];
            if (below(3) == 0)
                fault.at_us = below(3'000'000);  // the session starts at 0
            else
                fault.at_byte = below(plan.expected[p].size() + 1);
            fault.duration_us = below(5) == 0 ? 0 : 1 + below(3'000'000);
            summary << " LPT" << p + 1 << ":" << name_of(fault.condition) << "@"
                    << (fault.at_byte ? std::to_string(*fault.at_byte) + "B"
                                      : std::to_string(*fault.at_us) + "us")
                    << "+" << fault.duration_us << "us";
            port.faults.push_back(fault);
        }
        if (port.chars_per_second)
            summary << " LPT" << p + 1 << ":" << port.chars_per_second << "cps";
    }
    plan.summary = summary.str();
    return plan;
}

class SeededFaults : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SeededFaults, EachPortPrintsItsJobsExactlyOnce) {
    Plan plan = plan_for(GetParam());
    SCOPED_TRACE("seed " + std::to_string(GetParam()) + ":" + plan.summary);
    PrintRun run;
    for (const auto& job : plan.jobs) run.add_file(job);
    run.start(plan.ports);
    for (const auto& job : plan.jobs) run.send(job);
    ASSERT_TRUE(run.drain());
    EXPECT_EQ(spool_count, 0);
    EXPECT_EQ(run.session().dos().open_files(), 0);
    for (int p = 0; p < 3; ++p) {
        const std::string got = run.printed(p);
        EXPECT_EQ(got.size(), plan.expected[p].size()) << "LPT" << p + 1;
        EXPECT_TRUE(got == plan.expected[p])
            << "LPT" << p + 1 << " differs first at byte "
            << std::mismatch(got.begin(), got.end(), plan.expected[p].begin(),
                             plan.expected[p].end())
                       .first -
                   got.begin();
        EXPECT_EQ(run.session().printers().port(p).buffered(), 0u);
    }
    for (const auto& job : plan.jobs) EXPECT_EQ(run.on_drive(job), !job.delete_after) << job.name;
    EXPECT_TRUE(run.session().machine().faults().empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededFaults, ::testing::Range(1u, 41u));

// The model the runs are compared to, on cases worked out by hand.
TEST(FaultModel, ExpectedOutputOfHandWorkedJobs) {
    struct Case {
        JobSpec job;
        char last_before;
        std::string printed;
    };
    const Case cases[] = {
        {{"A", "ab\tc", 0, 1, false}, 0, "ab      c\f"},
        {{"A", "ab\n\tc", 0, 1, false}, 0, "ab\n        c\f"},  // a line feed restarts the column
        {{"A", "ab\ncd\tX", 0, 1, false}, 0, "ab\ncd      X\f"},
        {{"A", "ab\r\tc", 0, 1, false}, 0, "ab\r        c\f"},
        {{"A", "\x01\x1b\t|", 0, 1, false}, 0, "\x01\x1b        |\f"},  // controls take no column
        {{"A", "\xe9\t", 0, 1, false}, 0, "\xe9       \f"},
        {{"A", "p\f", 0, 1, false}, 0, "p\f"},  // ends with its own form feed
        {{"A", "", 0, 1, false}, '\f', ""},     // the page is out already
        {{"A", "", 0, 1, false}, 'x', "\f"},
        {{"A", "a\t", 0, 2, false}, 0, "a       a       \f"},  // each copy from column 0
        {{"A", "a\tb\f", 0, 2, true}, 0, "a\tb\fa\tb\f"},
        {{"A", "a\tb", 0, 1, true}, 0, "a\tb"},
    };
    for (const Case& c : cases) {
        std::string printed;
        char last = c.last_before;
        append_expected(printed, c.job, last);
        EXPECT_EQ(printed, c.printed) << "text \"" << c.job.text << "\"";
    }
}

}  // namespace
}  // namespace fault_test
