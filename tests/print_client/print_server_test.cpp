// `zol print` against a running desktop: the request over the user's socket, the spooler's
// reply, and the errors a user sees when no desktop runs, the file is outside drive C: or no
// reply comes.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "accessory/spooler/spooler.h"
#include "frontends/print_client/print_command.h"
#include "frontends/print_client/print_script.h"
#include "frontends/print_client/print_server.h"
#include "frontends/session/session.h"
#include "tests/spooler/spool_world.h"

namespace print_client {
namespace {

namespace fs = std::filesystem;

class PrintServerTest : public ::testing::Test {
  protected:
    PrintServerTest() {
        // mkdtemp writes over the six X's in place, so the name has to be a writable array.
        char name[] = "/tmp/zol-print-server-XXXXXX";
        folder_ = ::mkdtemp(name);  // mode 0700
        socket_ = folder_ / "print.sock";
        session_.start();
    }
    ~PrintServerTest() override { fs::remove_all(folder_); }

    // The client runs in a thread of its own while the desktop and the server go on here.
    int ask(PrintServer& server, const PrintArgs& args, std::string& message) {
        // done is atomic because the client thread sets it while this loop reads it. It is set
        // after code and message are written, and join comes before code is returned.
        std::atomic<bool> done{false};
        int code = -1;
        std::thread client([&] {
            code = request_print(args, socket_, 10'000, message);
            done = true;
        });
        while (!done) {
            pollfd p{server.fd(), POLLIN, 0};
            ::poll(&p, 1, 5);
            // Server and scheduler run on every turn, even when the wait above ends after 5 ms
            // with nothing to read. The client blocks in its own thread for up to 10,000 ms, and
            // the desktop's side moves only while this loop runs.
            server.poll();
            session_.scheduler().run_for_ms(100);
        }
        client.join();
        return code;
    }
    bool print_all() {
        // At most 1000 steps of 1000 ms, so a job that never finishes fails the test instead of
        // hanging it.
        for (int i = 0; i < 1000 && spool_count > 0; ++i) session_.scheduler().run_for_ms(1000);
        return spool_count == 0;
    }

    // session_ has to stay above world_: members are built in declaration order, and world_ takes
    // session_.machine().
    session::Session session_;
    spool_test::World world_{session_.machine()};
    fs::path folder_, socket_;
};

TEST_F(PrintServerTest, RequestIsQueuedAndAnswered) {
    world_.files["C:\\DOCS\\MEMO.TXT"] = "memo";
    PrintServer server(session_.desktop(), folder_);
    ASSERT_EQ(server.listen(socket_), "");
    EXPECT_EQ(fs::status(socket_).permissions() & fs::perms::all, fs::perms(0600));
    PrintArgs args;
    args.file = "c:\\docs\\memo.txt";
    args.printer = 1;
    args.copies = 2;
    std::string message;
    EXPECT_EQ(ask(server, args, message), 0) << message;
    EXPECT_NE(message.find("C:\\DOCS\\MEMO.TXT"), std::string::npos) << message;
    ASSERT_TRUE(print_all());
    // Printers count from 0, so the value 1 reaches ports[1]. Two copies of "memo" come out as
    // "memomemo" with a single form feed at the end.
    EXPECT_EQ(world_.ports[1].accepted, "memomemo\f");
}

TEST_F(PrintServerTest, FileOutsideTheDriveIsRefused) {
    fs::create_directory(folder_ / "drive");
    std::ofstream(folder_ / "OUTSIDE.TXT") << "x";
    PrintServer server(session_.desktop(), folder_ / "drive");
    ASSERT_EQ(server.listen(socket_), "");
    PrintArgs args;
    // The drive is the subfolder, so this host file exists but lies one level above it.
    args.file = (folder_ / "OUTSIDE.TXT").string();
    std::string message;
    EXPECT_EQ(ask(server, args, message), 1);
    EXPECT_NE(message.find("outside drive C:"), std::string::npos) << message;
    EXPECT_EQ(spool_count, 0);
}

TEST_F(PrintServerTest, NoDesktopRunning) {
    PrintArgs args;
    args.file = "C:\\A.TXT";
    std::string message;
    // No server was started, so socket_ names nothing and the client has to fail at connecting,
    // not by waiting out its 1000 ms.
    EXPECT_EQ(request_print(args, socket_, 1000, message), 1);
    EXPECT_NE(message.find("no desktop is running"), std::string::npos) << message;
}

TEST_F(PrintServerTest, NoReplyInTime) {
    // Something listens but never answers.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections into the backlog without an accept, so the client does
    // connect and then waits its 50 ms in vain.
    ASSERT_EQ(::listen(fd, 1), 0);
    PrintArgs args;
    args.file = "C:\\A.TXT";
    std::string message;
    EXPECT_EQ(request_print(args, socket_, 50, message), 1);  // nothing will ever answer
    EXPECT_NE(message.find("no reply"), std::string::npos) << message;
    // And a second desktop does not take the socket over.
    PrintServer server(session_.desktop(), folder_);
    // fd has to be open still: closed before this check, it would leave no listener for the second
    // server to find.
    EXPECT_NE(server.listen(socket_).find("already listens"), std::string::npos);
    ::close(fd);
}

TEST_F(PrintServerTest, ScriptCommandRunsUntilTheReply) {
    world_.files["C:\\NOTE.TXT"] = "a\tb";
    PrintRequester requester(session_.desktop(), "script");
    const ParsedPrint p = parse_print_words("C:\\NOTE.TXT --raw");
    ASSERT_EQ(p.error, "");
    // run_print is given the scheduler and drives it on this thread, so unlike ask() this needs no
    // client thread.
    EXPECT_EQ(run_print(session_.scheduler(), requester, p.args, folder_),
              "print: C:\\NOTE.TXT handed to the spooler");
    ASSERT_TRUE(print_all());
    // Printed raw, the tab arrives unexpanded and no form feed follows, unlike the "\f" after the
    // plain print above.
    EXPECT_EQ(world_.ports[0].accepted, "a\tb");
    const PrintOutcome refused =
        print_from_script(session_.scheduler(), requester, "E:\\X --copies 2", folder_);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.line.find("only drive C:"), std::string::npos) << refused.line;
    EXPECT_FALSE(print_from_script(session_.scheduler(), requester, "--copies", folder_).ok);
}

}  // namespace
}  // namespace print_client
