// The print server under load and abuse: a cap on clients served together, a time limit for
// each, no wake-ups for a client that says nothing, and a pause instead of a busy loop when
// accept runs out of descriptors; the desk's memory stays bounded however many requests come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "tests/print_service/print_server_fixture.h"

namespace print_service {
namespace {

const std::string GREETING = "zol-print 2 LPT1=file LPT2=none LPT3=file\n";

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

TEST_F(PrintServerTest, ClientsBeyondTheCapAreRefusedWithAReason) {
    start_server({.clients = 2});
    RawClient first(socket_), second(socket_);
    server_->poll();
    EXPECT_EQ(first.received(), GREETING);
    RawClient third(socket_);
    server_->poll();
    EXPECT_EQ(third.received(),
              GREETING + "REFUSED 0 the desktop is serving 2 other requests; try again\n");
    EXPECT_TRUE(third.closed_by_server());
    EXPECT_EQ(server_->clients(), 2u);
}

TEST_F(PrintServerTest, AnIdleClientCostsNoWakeUpAndIsClosedAtItsTimeLimit) {
    add_file("A.TXT", "a");
    start_server({.client_time_us = 2'000'000});
    const uint64_t start = session().machine().time().now_us();
    RawClient idle(socket_), halfway(socket_);
    server_->poll();
    halfway.send(encode_request(request("A.TXT")).substr(0, 20));
    server_->poll();
    EXPECT_EQ(idle.received(), GREETING);
    EXPECT_EQ(halfway.received(), GREETING);
    // Nothing to read and nothing due before the limit: the loop may sleep that long.
    EXPECT_FALSE(readable(server_->fd()));
    EXPECT_EQ(server_->deadline_us(), start + 2'000'000);
    pump_ms(1900);
    EXPECT_EQ(server_->clients(), 2u);
    pump_ms(200);
    for (RawClient* c : {&idle, &halfway}) {
        EXPECT_EQ(c->received(), "REFUSED 0 the request did not arrive in time\n");
        EXPECT_TRUE(c->closed_by_server());
    }
    EXPECT_EQ(server_->clients(), 0u);
    EXPECT_EQ(server_->deadline_us(), std::nullopt);
    EXPECT_EQ(session().queued_print_jobs(), 0);
}

// Runs out of descriptors by lowering the process's limit to just above what is open.
class DescriptorsUsedUp {
  public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = 512;
        if (saved_.rlim_cur > low.rlim_cur) ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
        error_ = errno;
    }
    ~DescriptorsUsedUp() {
        for (int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    int error() const { return error_; }

  private:
    rlimit saved_{};
    std::vector<int> taken_;
    int error_ = 0;
};

TEST_F(PrintServerTest, OutOfDescriptorsItPausesInsteadOfSpinning) {
    // UBSan's type checks need a pipe the first time they meet a type: meet them all now.
    server_->poll();
    (void)session().machine().time().now_us();
    RawClient client(socket_);  // waits in the backlog
    {
        const DescriptorsUsedUp used_up;
        ASSERT_EQ(used_up.error(), EMFILE);
        const uint64_t now = session().machine().time().now_us();
        server_->poll();
        EXPECT_TRUE(server_->accepting_paused());
        // The connection still waits, but the server's descriptor does not wake the loop
        // for it until the pause is over.
        EXPECT_FALSE(readable(server_->fd()));
        EXPECT_EQ(server_->deadline_us(), now + ServerLimits{}.first_pause_us);
        pump_ms(60);  // still no descriptor: a longer pause
        EXPECT_TRUE(server_->accepting_paused());
        EXPECT_EQ(server_->deadline_us(),
                  session().machine().time().now_us() + 2 * ServerLimits{}.first_pause_us);
    }
    pump_ms(200);
    EXPECT_FALSE(server_->accepting_paused());
    EXPECT_EQ(client.received(), GREETING);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front(),
              "zol print: cannot take connections (Too many open files); trying again shortly");
}

// A client that tries one refused request again and again, behind answers still remembered:
// each try replaces that request's one answer, and the desk keeps no trace of the earlier ones.
TEST_F(PrintServerTest, ARefusedRequestTriedAgainKeepsOneAnswer) {
    add_file("A.TXT", "a");
    PrintDesk& desk = server_->desk();
    PrintArgs other = request("A.TXT", "other");
    other.printer = 1;  // LPT2 is none here
    ASSERT_EQ(desk.submit(other).state, Answer::State::refused);
    PrintArgs again = request("A.TXT", "again");
    again.printer = 1;
    for (int k = 0; k < 10'000; ++k) ASSERT_EQ(desk.submit(again).state, Answer::State::refused);
    EXPECT_EQ(desk.answers_remembered(), 2u);
    EXPECT_EQ(desk.answer("other").state, Answer::State::refused);
    EXPECT_EQ(desk.answer("again").state, Answer::State::refused);
}

// A flood of requests behind one that waits for a line: the desk keeps in full only the
// requests still to be queued, and of the others only the newest answers, so a retry of a
// recent one is answered as before and the oldest are forgotten.
TEST_F(PrintServerTest, AFloodOfRequestsKeepsTheDeskBounded) {
    add_file("A.TXT", "a");
    session().printers().port(0).set_condition(machine::printer::Condition::off_line);
    PrintDesk& desk = server_->desk();
    for (int k = 0; k < 13; ++k) desk.submit(request("A.TXT", "line" + std::to_string(k)));
    for (int turn = 0; turn < 100 && desk.answer("line11").state != Answer::State::queued; ++turn)
        pump_ms(10);
    ASSERT_EQ(desk.answer("line12").state, Answer::State::waiting);
    constexpr int FLOOD = 100'000;
    for (int k = 0; k < FLOOD; ++k) {
        PrintArgs refused = request("A.TXT", "lpt2-" + std::to_string(k));
        refused.printer = 1;  // LPT2 is none here
        ASSERT_EQ(desk.submit(refused).state, Answer::State::refused);
    }
    EXPECT_EQ(desk.requests_held(), 1u);  // the one still waiting
    EXPECT_EQ(desk.answers_remembered(), PrintDesk::REMEMBERED);
    EXPECT_EQ(desk.answer("line12").state, Answer::State::waiting);
    const std::string newest = "lpt2-" + std::to_string(FLOOD - 1);
    EXPECT_EQ(desk.answer(newest).text, "LPT2 has no printer on this desktop (its port is none)");
    EXPECT_EQ(desk.answer("line0").text, "no request has the id line0");
    session().printers().port(0).set_condition(machine::printer::Condition::ready);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(desk.requests_held(), 0u);
    // The last one queued is remembered: tried again, it is answered and not printed twice.
    const Answer queued = desk.answer("line12");
    EXPECT_EQ(queued.state, Answer::State::queued);
    EXPECT_EQ(desk.submit(request("A.TXT", "line12")), queued);
    ASSERT_TRUE(print_all());
    std::string thirteen;
    for (int k = 0; k < 13; ++k) thirteen += "a\f";
    EXPECT_EQ(printed(0), thirteen);
}

}  // namespace
}  // namespace print_service
