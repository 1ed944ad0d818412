#pragma once
// The host's print service (CUPS) through libcups: a connection to the server CUPS_SERVER and
// the usual CUPS settings choose, a queue's state, the list of queues, and the submission of
// one job. Every call has a time limit, so a server that does not answer is a failure after a
// few seconds, never a hang; nothing here keeps state between calls but the connection.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

typedef struct _http_s http_t;

namespace host::cups {

struct HttpClose {
    void operator()(http_t* http) const;
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// The server's name as CUPS chooses it (a path for a local socket).
std::string server_name();

struct Connected {
    Connection http;  // null when the server cannot be reached
    std::string error;
};
Connected connect(int timeout_ms = 3000);

struct QueueState {
    bool found = false;
    enum class Printer { idle = 3, processing = 4, stopped = 5 } printer = Printer::idle;
    bool accepting = true;
    std::string message;  // printer-state-message or reasons, for the user
};
struct QueueAnswer {
    std::optional<QueueState> state;  // none: the request failed (see error)
    std::string error;
    bool unreachable = false;  // it failed because the service did not answer, or is down
};
QueueAnswer queue_state(http_t* http, const std::string& queue);

// The default destination's name; empty with `error` when there is none.
struct Named {
    std::string name;
    std::string error;
};
Named default_queue(http_t* http);

struct QueueEntry {
    std::string name;
    QueueState state;
    bool is_default = false;
};
struct Listing {
    std::vector<QueueEntry> queues;
    std::string error;  // the server could not be asked
};
Listing list_queues();

// One job: created, its one document sent in pieces and closed. An id and no error once the
// service has answered that it has the whole document (or, when it did not answer, once it
// shows the job with its bytes); a job it created but did not get whole is cancelled.
struct Submitted {
    int job_id = 0;
    std::string error;
    bool unreachable = false;  // the connection broke: try again later
};
Submitted submit(http_t* http, const std::string& queue, const std::string& title, bool raw,
                 std::span<const uint8_t> bytes);

}  // namespace host::cups
