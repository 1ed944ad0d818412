// `zol print` against a running desktop: each request is answered with what became of it
// (queued with its line, waiting for a free line, refused and why), requests beyond the
// spooler's twelve lines wait on the desktop and all print, a retry with the same id prints
// once, and a request whose client gave up is not printed behind the user's back.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "accessory/clock/clock.h"
#include "accessory/spooler/spooler.h"
#include "frontends/print_client/print_command.h"
#include "frontends/print_service/print_server.h"
#include "frontends/script/print_script.h"
#include "frontends/session/session.h"
#include "tests/print_service/print_server_fixture.h"

namespace print_service {
namespace {

namespace fs = std::filesystem;
using machine::printer::Condition;

TEST_F(PrintServerTest, RequestIsQueuedAndAnswered) {
    add_file("DOCS/MEMO.TXT", "memo");
    PrintArgs args = request("c:\\docs\\memo.txt");
    args.printer = 2;
    args.copies = 2;
    const Asked asked = ask(args);
    EXPECT_EQ(asked.code, 0) << asked.message;
    EXPECT_EQ(asked.message, "C:\\DOCS\\MEMO.TXT queued as job 1 for LPT3");
    EXPECT_EQ(fs::status(socket_).permissions() & fs::perms::all, fs::perms(0600));
    ASSERT_TRUE(print_all());
    EXPECT_EQ(printed(2), "memomemo\f");
}

// While the accessory shows a dialog its queue takes nothing: the client says so, rather
// than that the queue's lines are taken.
TEST_F(PrintServerTest, ARequestWhileADialogIsOpenWaitsForTheDesktop) {
    add_file("A.TXT", "a");
    ASSERT_TRUE(session().desktop().input().choose_menu_entry(spool_menu_id));
    pump_ms(10);
    // "Add Name..." lies 2 cells right of and 14 cells below the spooler's form's corner.
    auto& desktop = session().desktop();
    const desktop::Rect work = desktop.windows().find(desktop.top_window())->work();
    desktop.input().press_button(static_cast<int16_t>(work.x + 2 * 8 + 40),
                                 static_cast<int16_t>(work.y + 14 * 16 + 8));
    pump_ms(10);
    ASSERT_NE(desktop.display().dialog, nullptr) << "the file selector";
    const Asked asked = ask(request("A.TXT"));  // answered at the desktop's time limit
    EXPECT_EQ(asked.message,
              "C:\\A.TXT waits: the desktop is busy with a dialog; it goes in for LPT1 once "
              "the dialog is answered");
}

TEST_F(PrintServerTest, BeyondTwelveJobsRequestsWaitOnTheDesktopAndAllPrint) {
    add_file("A.TXT", "a");
    session().printers().port(0).set_condition(Condition::off_line);  // the queue fills
    constexpr int REQUESTS = 20;
    std::vector<PrintArgs> all;
    for (int k = 0; k < REQUESTS; ++k) all.push_back(request("A.TXT", "req-" + std::to_string(k)));
    const std::vector<Asked> asked = ask_together(all);
    std::vector<int> queued, waiting;
    for (const Asked& a : asked) {
        EXPECT_EQ(a.code, 0) << a.message;
        int place = 0;
        if (std::sscanf(a.message.c_str(), "C:\\A.TXT queued as job %d for LPT1", &place) == 1)
            queued.push_back(place);
        else if (std::sscanf(a.message.c_str(),
                             "C:\\A.TXT waits for a free line in the spooler's queue (place %d",
                             &place) == 1)
            waiting.push_back(place);
        else
            ADD_FAILURE() << a.message;
    }
    std::sort(queued.begin(), queued.end());
    std::sort(waiting.begin(), waiting.end());
    const std::vector<int> lines = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<int> waits = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(queued, lines);
    EXPECT_EQ(waiting, waits);
    EXPECT_EQ(session().queued_print_jobs(), 12);
    EXPECT_EQ(server_->desk().waiting(), 8u);

    session().printers().port(0).set_condition(Condition::ready);
    ASSERT_TRUE(print_all());
    std::string every;
    for (int k = 0; k < REQUESTS; ++k) every += "a\f";
    EXPECT_EQ(printed(0), every);
}

// A request goes to the spooler only while the accessory sits in its event wait: in the
// middle of a pass (here the Clock's half-second wait at the minute) the same pass may still
// handle a click on "Add Name..." that takes the last line, before it reads any message.
TEST_F(PrintServerTest, RequestsGoInOnlyWhileTheAccessoryListens) {
    add_file("A.TXT", "a");
    ASSERT_TRUE(session().desktop().input().choose_menu_entry(clock_menu_id));
    const auto in_timer_wait = [&] {
        return session().desktop().guest()->wait.kind == desktop::PendingWait::Kind::timer;
    };
    for (int ms = 0; ms < 61'000 && !in_timer_wait(); ms += 10)
        session().scheduler().run_for_ms(10);
    ASSERT_TRUE(in_timer_wait()) << "the Clock's wait at the minute";
    PrintDesk& desk = server_->desk();
    // Waiting with no line to free first: the desktop holds it, not the queue.
    EXPECT_EQ(desk.submit(request("A.TXT", "mid-pass")),
              (Answer{Answer::State::waiting, 0, "C:\\A.TXT"}));
    EXPECT_FALSE(desk.settled("mid-pass")) << "a line is free: it goes in shortly";
    desk.poll();
    EXPECT_EQ(desk.answer("mid-pass").state, Answer::State::waiting);
    // A client that gives up meanwhile withdraws its request: it never reached the spooler.
    {
        RawClient gone(socket_);
        gone.send(encode_request(request("A.TXT", "gone-mid-pass")));
        server_->poll();
        EXPECT_EQ(desk.answer("gone-mid-pass").state, Answer::State::waiting);
    }
    server_->poll();
    EXPECT_EQ(desk.answer("gone-mid-pass").text,
              "withdrawn: its client stopped waiting before it reached the spooler");
    pump_ms(600);  // the pass ends, and the request is handed over as the wait begins
    EXPECT_EQ(desk.answer("mid-pass").state, Answer::State::sent);
    pump_ms(10);
    EXPECT_EQ(desk.answer("mid-pass"), (Answer{Answer::State::queued, 1, "C:\\A.TXT"}));
    ASSERT_TRUE(print_all());
    EXPECT_EQ(printed(0), "a\f");
    EXPECT_EQ(events_.back(),
              "zol print: C:\\A.TXT withdrawn: its client stopped waiting before it reached the "
              "spooler");
}

TEST_F(PrintServerTest, RefusalsSayWhyAndQueueNothing) {
    add_file("DOCS/MEMO.TXT", "memo");
    fs::create_directory(folder_ / "drive" / "EMPTY");
    add_file("LOCKED.TXT", "secret");
    fs::permissions(folder_ / "drive" / "LOCKED.TXT", fs::perms::none);
    std::ofstream(folder_ / "OUTSIDE.TXT") << "x";
    struct Case {
        PrintArgs args;
        const char* says;
    };
    PrintArgs to_lpt2 = request("C:\\DOCS\\MEMO.TXT");
    to_lpt2.printer = 1;
    std::vector<Case> cases = {
        {request("C:\\DOCS\\NONE.TXT"), "C:\\DOCS\\NONE.TXT does not exist"},
        {request("C:\\NODIR\\A.TXT"), "the folder of C:\\NODIR\\A.TXT does not exist"},
        {request("C:\\EMPTY"), "C:\\EMPTY is a folder"},
        {request((folder_ / "OUTSIDE.TXT").string()), "outside drive C:"},
        {request("D:\\A.TXT"), "only drive C: exists"},
        {to_lpt2, "LPT2 has no printer on this desktop (its port is none)"},
    };
    if (::geteuid() != 0)  // root reads any file
        cases.push_back({request("C:\\LOCKED.TXT"), "C:\\LOCKED.TXT cannot be read"});
    for (const Case& c : cases) {
        const Asked asked = ask(c.args);
        EXPECT_EQ(asked.code, 1) << c.says;
        EXPECT_NE(asked.message.find(c.says), std::string::npos) << asked.message;
    }
    EXPECT_EQ(session().queued_print_jobs(), 0);
    EXPECT_EQ(answers_given(), static_cast<int>(cases.size()) - 1)  // LPT2 never reached it
        << "the client refuses a port that is none before it sends anything";
}

TEST_F(PrintServerTest, ARetryWithTheSameIdPrintsOnce) {
    add_file("A.TXT", "once");
    add_file("B.TXT", "other");
    session().printers().port(0).set_condition(Condition::off_line);
    const Asked first = ask(request("A.TXT", "same-id"));
    const Asked again = ask(request("A.TXT", "same-id"));
    EXPECT_EQ(first.message, "C:\\A.TXT queued as job 1 for LPT1");
    EXPECT_EQ(again.message, first.message);
    const Asked other = ask(request("B.TXT", "same-id"));
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(other.message, "the id same-id names another request");
    // A refused request may be tried again under its id once the reason is gone.
    const Asked missing = ask(request("C.TXT", "late-file"));
    EXPECT_EQ(missing.code, 1) << missing.message;
    add_file("C.TXT", "late");
    EXPECT_EQ(ask(request("C.TXT", "late-file")).message, "C:\\C.TXT queued as job 2 for LPT1");

    session().printers().port(0).set_condition(Condition::ready);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(printed(0), "once\flate\f");
}

TEST_F(PrintServerTest, AClientThatGaveUpIsNotPrintedBehindItsBack) {
    add_file("A.TXT", "a");
    // The desktop was stopped while the client sent its request, waited and gave up: when the
    // desktop comes back it finds the request and the client gone together.
    {
        RawClient client(socket_);
        client.send(encode_request(request("A.TXT", "gone-before-read")));
    }
    server_->poll();
    EXPECT_EQ(server_->desk().answer("gone-before-read").text,
              "no request has the id gone-before-read");
    // A client that leaves once its request was handed over cannot take it back: the desktop
    // says that it was queued all the same.
    {
        RawClient client(socket_);
        client.send(encode_request(request("A.TXT", "gone-after-hand-over")));
        server_->poll();
        EXPECT_EQ(server_->desk().answer("gone-after-hand-over").state, Answer::State::sent);
    }
    pump_ms(100);
    EXPECT_EQ(server_->desk().answer("gone-after-hand-over").state, Answer::State::queued);
    ASSERT_TRUE(print_all());
    EXPECT_EQ(printed(0), "a\f");
    const std::vector<std::string> said = {
        "zol print: a request for A.TXT is not printed: its client stopped waiting before the "
        "desktop read it",
        "zol print: C:\\A.TXT queued as job 1 after its client stopped waiting"};
    EXPECT_EQ(events_, said);
}

TEST_F(PrintServerTest, NoDesktopRunning) {
    server_.reset();
    const Asked asked = ask_alone(request("C:\\A.TXT"), 1000);
    EXPECT_EQ(asked.code, 1);
    EXPECT_NE(asked.message.find("no desktop is running"), std::string::npos) << asked.message;
}

TEST_F(PrintServerTest, TheTimeoutCoversConnectingGreetingAndAnswer) {
    server_.reset();
    // Something listens but never accepts, and its backlog is full.
    Fd listener(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address;
    ASSERT_TRUE(socket_address(socket_, address));
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener.get(), 0), 0);
    std::vector<Fd> backlog;
    for (int k = 0; k < 64; ++k) {
        Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
        if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
        backlog.push_back(std::move(fd));
    }
    Asked asked = ask_alone(request("C:\\A.TXT"), 100);
    EXPECT_EQ(asked.code, 1);
    EXPECT_NE(asked.message.find("did not take the connection within 100 ms"), std::string::npos)
        << asked.message;
    // Room in the backlog, but nobody greets.
    backlog.clear();
    Fd taken(::accept(listener.get(), nullptr, nullptr));
    asked = ask_alone(request("C:\\A.TXT"), 100);
    EXPECT_NE(asked.message.find("did not greet within 100 ms"), std::string::npos)
        << asked.message;
}

TEST_F(PrintServerTest, ASecondDesktopDoesNotTakeTheSocketOver) {
    PrintServer second(session().desktop(), DeskSetup{});
    EXPECT_NE(second.listen(socket_).find("already listens"), std::string::npos);
}

// The headless runner's `print` has no waiting list: it says whether the spooler took it.
TEST_F(PrintServerTest, ScriptPrintSaysWhetherTheSpoolerTookIt) {
    add_file("NOTE.TXT", "a\tb");
    session().printers().port(0).set_condition(Condition::off_line);
    PrintRequester requester(session().desktop(), "script");
    const script::ParsedPrint p = script::parse_print_words("C:\\NOTE.TXT --raw");
    ASSERT_EQ(p.error, "");
    const DeskSetup setup = desk_setup(session());
    using State = script::PrintOutcome::State;
    for (int job = 1; job <= 12; ++job) {
        const auto r = script::run_print(session().scheduler(), requester, p.args, setup);
        EXPECT_EQ(r.state, State::queued);
        EXPECT_EQ(r.line, "print: C:\\NOTE.TXT queued as job " + std::to_string(job));
    }
    const auto dropped = script::run_print(session().scheduler(), requester, p.args, setup);
    EXPECT_EQ(dropped.state, State::not_queued);
    EXPECT_EQ(dropped.line,
              "print: C:\\NOTE.TXT not queued: the spooler's 12 lines are taken (it answered "
              "all the same)");
    session().printers().port(0).set_condition(Condition::ready);
    ASSERT_TRUE(print_all());
    std::string twelve;
    for (int job = 1; job <= 12; ++job) twelve += "a\tb";
    EXPECT_EQ(printed(0), twelve);
    const script::PrintOutcome refused =
        script::print_from_script(session().scheduler(), requester, "E:\\X --copies 2", setup);
    EXPECT_EQ(refused.state, State::refused);
    EXPECT_NE(refused.line.find("only drive C:"), std::string::npos) << refused.line;
    EXPECT_EQ(script::print_from_script(session().scheduler(), requester, "--copies", setup).state,
              State::refused);
}

}  // namespace
}  // namespace print_service
