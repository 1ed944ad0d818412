// A full queue with many senders: five applications send four print requests each at once,
// twenty for a queue of twelve. Every request is answered, each sender getting exactly its
// own replies, and the jobs that were queued come out once each, in the order they came.
#include <gtest/gtest.h>

#include "accessory/spooler/spooler.h"
#include "desktop/protocol.h"
#include "tests/faults/print_run.h"

namespace fault_test {
namespace {

using machine::printer::Condition;
using machine::printer::PortConfig;
using machine::printer::ScheduledFault;

constexpr int SENDERS = 5, EACH = 4;
using desktop::MSG_PRINT_ACK;

class ManySenders : public ::testing::Test {
  protected:
    // Job r of sender s, the senders taking turns.
    static JobSpec job(int s, int r) {
        return {"S" + std::to_string(s) + "R" + std::to_string(r) + ".TXT",
                "sender " + std::to_string(s) + "\trequest " + std::to_string(r) + "\r\n", 0, 1,
                false};
    }
    void send_all() {
        for (int r = 0; r < EACH; ++r)
            for (int s = 0; s < SENDERS; ++s) {
                run.add_file(job(s, r));
                run.requester(s);  // every sender exists before the first request goes out
            }
        for (int r = 0; r < EACH; ++r)
            for (int s = 0; s < SENDERS; ++s) {
                sent.push_back(job(s, r));
                run.send(job(s, r), s);
            }
    }
    // Every message in each sender's queue is the accessory's acknowledgement, EACH of them.
    void expect_every_request_answered() {
        const int16_t accessory = run.session().desktop().guest()->id;
        for (int s = 0; s < SENDERS; ++s) {
            auto* app = run.session().desktop().applications().find(run.requester(s).id());
            ASSERT_NE(app, nullptr);
            ASSERT_EQ(app->messages.size(), static_cast<std::size_t>(EACH)) << "sender " << s;
            for (const auto& m : app->messages) {
                EXPECT_EQ(m.words[0], MSG_PRINT_ACK);
                EXPECT_EQ(m.words[1], accessory);
                for (int w = 2; w < 8; ++w) EXPECT_EQ(m.words[w], 0);
            }
            EXPECT_EQ(run.requester(s).take_replies(), EACH);
        }
    }

    PrintRun run;
    std::vector<JobSpec> sent;
};

TEST_F(ManySenders, OffLinePrinterTakesTheFirstTwelve) {
    std::array<PortConfig, 3> ports;
    ports[0].faults.push_back(ScheduledFault{Condition::off_line, 0, std::nullopt, 0});
    run.start(ports);
    send_all();
    run.session().scheduler().run_for_ms(200);
    EXPECT_EQ(spool_count, 12);
    expect_every_request_answered();
    run.session().printers().port(0).set_condition(Condition::ready);
    ASSERT_TRUE(run.drain());
    std::string expected;
    char last = 0;
    for (std::size_t k = 0; k < 12; ++k) append_expected(expected, sent[k], last);
    EXPECT_EQ(run.printed(0), expected);
}

// With the printer working meanwhile, which requests find room depends on how far printing
// has got; whatever was queued is printed once, in the order of the requests.
TEST_F(ManySenders, WorkingPrinterPrintsEachQueuedJobOnce) {
    std::array<PortConfig, 3> ports;
    ports[0].chars_per_second = 5000;
    run.start(ports);
    send_all();
    run.session().scheduler().run_for_ms(20);
    expect_every_request_answered();
    ASSERT_TRUE(run.drain());
    const std::string printed = run.printed(0);
    std::size_t at = 0, jobs = 0;
    for (const auto& job : sent) {
        std::string one;
        char last = 0;
        append_expected(one, job, last);
        if (printed.compare(at, one.size(), one) != 0) continue;
        at += one.size();
        ++jobs;
    }
    EXPECT_EQ(at, printed.size()) << "not a sequence of whole jobs: " << printed;
    EXPECT_GE(jobs, 12u);
}

}  // namespace
}  // namespace fault_test
