// The client talks only to the user's own desktop: through a private folder of the user's, to
// a socket file of the user's, to a server that runs as the user. Where another user created
// the folder (or the socket) first, nothing is sent and no forged answer is believed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontends/print_client/print_command.h"
#include "tests/print_service/print_server_fixture.h"

namespace print_service {
namespace {

namespace fs = std::filesystem;

constexpr uid_t OTHER_USER = 4242;

TEST_F(PrintServerTest, NothingIsSentThroughAFolderOrSocketThatIsNotTheUsersOwn) {
    add_file("A.TXT", "a");
    fs::create_directory_symlink(folder_, folder_ / "link");
    std::ofstream(folder_ / "plain.sock") << "";
    struct Case {
        const char* what;
        fs::path socket;
        std::function<void()> prepare, undo;
        const char* says;
    };
    std::vector<Case> cases = {
        {"folder open to others", socket_, [&] { fs::permissions(folder_, fs::perms(0755)); },
         [&] { fs::permissions(folder_, fs::perms(0700)); }, "is open to other users"},
        {"folder is a link", folder_ / "link" / "print.sock", [] {}, [] {}, "is not a folder"},
        {"not a socket", folder_ / "plain.sock", [] {}, [] {}, "is not a socket"},
        {"no folder", folder_ / "none" / "print.sock", [] {}, [] {}, "does not exist"},
    };
    if (::geteuid() == 0) {  // only root can give a file to another user
        cases.push_back({"folder of another user", socket_,
                         [&] { ASSERT_EQ(::chown(folder_.c_str(), OTHER_USER, -1), 0); },
                         [&] { ASSERT_EQ(::chown(folder_.c_str(), 0, -1), 0); },
                         "belongs to another user"});
        cases.push_back({"socket of another user", socket_,
                         [&] { ASSERT_EQ(::lchown(socket_.c_str(), OTHER_USER, -1), 0); },
                         [&] { ASSERT_EQ(::lchown(socket_.c_str(), 0, -1), 0); },
                         "belongs to another user"});
    }
    for (const Case& c : cases) {
        c.prepare();
        std::string message;
        EXPECT_EQ(print_client::request_print(request("A.TXT"), c.socket, 1000, message), 1)
            << c.what;
        c.undo();
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        server_->poll();
        EXPECT_EQ(server_->clients(), 0u) << c.what << ": it connected";
    }
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(session().queued_print_jobs(), 0);
}

TEST_F(PrintServerTest, AServerOfAnotherUserIsNotBelieved) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
    server_.reset();
    Fd listener(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address;
    ASSERT_TRUE(socket_address(socket_, address));
    ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    int listening[2];
    ASSERT_EQ(::pipe(listening), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A forger: listens as another user on a socket file that looks right, and answers
        // as a desktop would.
        if (::setresuid(OTHER_USER, OTHER_USER, OTHER_USER) != 0 || ::listen(listener.get(), 4))
            ::_exit(1);
        (void)!::write(listening[1], "L", 1);
        const int fd = ::accept(listener.get(), nullptr, nullptr);
        const std::string forged = encode_greeting({"file", "file", "file"}) +
                                   encode_answer({Answer::State::queued, 1, "C:\\A.TXT"});
        (void)!::write(fd, forged.data(), forged.size());
        char sink[4096];
        while (::read(fd, sink, sizeof sink) > 0) {
        }
        ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(listening[0], &ready, 1), 1);
    std::string message;
    const int code = print_client::request_print(request("A.TXT"), socket_, 1000, message);
    ::close(listening[0]);
    ::close(listening[1]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("runs as another user: nothing sent"), std::string::npos) << message;
}

}  // namespace
}  // namespace print_service
