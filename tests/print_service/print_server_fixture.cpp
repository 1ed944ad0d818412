/*
 * Runs a desktop session with a print server beside it and gives tests clients that talk to the
 * server over its socket. Requests enter through the socket, pass through the server's desk to the
 * spooler, and end as bytes in files that stand for the printer ports. The server and the session
 * advance only when the test's thread pumps them, so a client that waits for an answer needs
 * either a thread of its own or a reply that is already there. The server's event lines are
 * collected in events_, from which answers are counted.
 */
#include "tests/print_service/print_server_fixture.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "frontends/print_client/print_command.h"
#include "tests/support/temp_folder.h"

namespace print_service {

namespace fs = std::filesystem;

PrintServerTest::PrintServerTest() {
    socket_ = folder_ / "print.sock";
    // The drive is a subfolder, so the socket and the printer files beside it stay out of drive
    // C:.
    fs::create_directory(folder_ / "drive");
    session::SessionOptions options;
    options.dos.drive_c = folder_ / "drive";
    using host::SinkSpec;
    options.printers.ports[0].sink = {host::SinkSpec::Kind::file, (folder_ / "lpt1.prn").string()};
    // Ports 0 and 2 print to files; port 1 gets no sink here, and tests use it as the printer that
    // is missing.
    options.printers.ports[2].sink = {host::SinkSpec::Kind::file, (folder_ / "lpt3.prn").string()};
    session_ = std::make_unique<session::Session>(std::move(options));
    session_->desktop().set_call_logging(false);
    session_->start();
    start_server();
}

PrintServerTest::~PrintServerTest() {
    // The server goes first because it was built on the session's desktop.
    server_.reset();
    session_.reset();
}

void PrintServerTest::start_server(ServerLimits limits) {
    // Assigning alone would build the new server while the old one still existed; the reset ends
    // the old one first.
    server_.reset();
    server_ = std::make_unique<PrintServer>(session_->desktop(), desk_setup(*session_), limits);
    // Set before listen, so events are collected from the start.
    server_->on_event([this](const std::string& line) { events_.push_back(line); });
    ASSERT_EQ(server_->listen(socket_), "");
}

void PrintServerTest::add_file(const std::string& relative, const std::string& text) {
    const fs::path path = folder_ / "drive" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

PrintArgs PrintServerTest::request(const std::string& file, std::string id) {
    PrintArgs args;
    args.file = file;
    args.cwd = (folder_ / "drive").string();
    // Each request needs its own id: the desk answers a repeated id from memory instead of
    // printing again.
    args.id = id.empty() ? "test-" + std::to_string(next_id_++) : std::move(id);
    return args;
}

std::vector<PrintServerTest::Asked> PrintServerTest::ask_together(
    const std::vector<PrintArgs>& requests, int timeout_ms) {
    // Sized before the threads start, since each writes to its own element and a growing vector
    // would move them.
    std::vector<Asked> asked(requests.size());
    std::atomic<std::size_t> done{0};
    std::vector<std::thread> clients;
    for (std::size_t k = 0; k < requests.size(); ++k)
        clients.emplace_back([&, k] {
            asked[k].code =
                print_client::request_print(requests[k], socket_, timeout_ms, asked[k].message);
            ++done;
        });
    while (done < requests.size()) {
        pollfd p{server_->fd(), POLLIN, 0};
        ::poll(&p, 1, 5);
        pump_ms(20);
    }
    for (auto& c : clients) c.join();
    return asked;
}

PrintServerTest::Asked PrintServerTest::ask_alone(const PrintArgs& args, int timeout_ms) {
    Asked asked;
    // Blocks the test's thread, so nothing polls the server while the client waits.
    asked.code = print_client::request_print(args, socket_, timeout_ms, asked.message);
    return asked;
}

void PrintServerTest::pump_ms(uint64_t ms) {
    // The first poll takes in requests so that the scheduler's run can work on them; the second
    // sends the answers that run produced. Both are skipped once a test has dropped the server.
    if (server_) server_->poll();
    session_->scheduler().run_for_ms(ms);
    if (server_) server_->poll();
}

bool PrintServerTest::print_all() {
    for (int i = 0; i < 3000; ++i) {
        // An empty print queue is not enough: the desk may still hold requests that wait for a
        // line. The loop gives up after 3000 turns of 100 ms.
        if (session_->queued_print_jobs() == 0 &&
            (!server_ || server_->desk().not_yet_queued() == 0))
            return true;
        pump_ms(100);
    }
    return false;
}

std::string PrintServerTest::printed(int port) {
    // Flushed first, so that bytes still buffered reach the file before it is read. Port 0 is
    // lpt1.prn.
    session_->printers().port(port).flush();
    std::ifstream in(folder_ / ("lpt" + std::to_string(port + 1) + ".prn"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int PrintServerTest::answers_given() const {
    int n = 0;
    for (const std::string& e : events_)
        for (const char* state : {"QUEUED ", "WAITING ", "SENT ", "REFUSED "})
            if (e.rfind(std::string("zol print: ") + state, 0) == 0) ++n;
    return n;
}

RawClient::RawClient(const fs::path& socket) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address;
    EXPECT_TRUE(socket_address(socket, address));
    // Succeeds before the server accepts, because the connection waits in the backlog; the
    // greeting comes only after a poll of the server.
    EXPECT_EQ(::connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
}

void RawClient::send(const std::string& bytes) {
    // With MSG_NOSIGNAL a connection closed by the server fails this check instead of ending the
    // process with SIGPIPE.
    EXPECT_EQ(::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

std::string RawClient::received() {
    std::string out;
    char buffer[512];
    pollfd p{fd_.get(), POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return out;
    // The wait above is only for the first bytes. From there MSG_DONTWAIT ends the loop when
    // nothing more is pending, so text that arrives later is left for the next call.
    for (ssize_t n; (n = ::recv(fd_.get(), buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

bool RawClient::closed_by_server() {
    char byte;
    pollfd p{fd_.get(), POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) return false;
    // Discards unread bytes, since the end of the stream shows only behind them. The loop stops
    // both at the end and when nothing is pending; the recv after it tells them apart, 0 for
    // closed and -1 for still open.
    while (::recv(fd_.get(), &byte, 1, MSG_DONTWAIT) > 0) {
    }
    return ::recv(fd_.get(), &byte, 1, MSG_DONTWAIT) == 0;
}

}  // namespace print_service
