#include "host/cups/cups_service.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>

namespace host::cups {

namespace {

constexpr double REQUEST_TIMEOUT_S = 5.0;
constexpr std::size_t PIECE = 64 * 1024;

struct IppFree {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppFree>;

std::string printer_uri(const std::string& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue.c_str());
    return uri;
}

ipp_t* request_for(ipp_op_t op, const std::string& queue) {
    ipp_t* request = ippNewRequest(op);
    if (!queue.empty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     printer_uri(queue).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

bool ok(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

constexpr const char* NO_ANSWER = "the print service does not answer";

// Why the last request failed. libcups keeps the text of an earlier request after a success,
// and a connection that closed with no answer leaves an earlier request's status behind: a
// failure with a successful status is a service that did not answer.
std::string last_error() {
    const ipp_status_t status = cupsLastError();
    if (ok(status)) return NO_ANSWER;
    const char* text = cupsLastErrorString();
    return text && *text ? text : ippErrorString(status);
}

// A service that is down or went away, as opposed to one that answered with a refusal.
bool unreachable(ipp_status_t status) {
    return ok(status) || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ||
           status == IPP_STATUS_ERROR_INTERNAL;
}

// One attribute of a printer's group into its entry.
void absorb(QueueEntry& e, std::string& reasons, ipp_attribute_t* a) {
    const std::string n = ippGetName(a);
    const char* text = ippGetString(a, 0, nullptr);
    if (n == "printer-name" && text) {
        e.name = text;
    } else if (n == "printer-state") {
        e.state.printer = static_cast<QueueState::Printer>(ippGetInteger(a, 0));
    } else if (n == "printer-is-accepting-jobs") {
        e.state.accepting = ippGetBoolean(a, 0) != 0;
    } else if (n == "printer-state-message" && text) {
        e.state.message = text;
    } else if (n == "printer-state-reasons") {
        for (int i = 0; i < ippGetCount(a); ++i) {
            const char* r = ippGetString(a, i, nullptr);
            if (r && std::strcmp(r, "none") != 0)
                reasons += (reasons.empty() ? "" : ", ") + std::string(r);
        }
    }
}

// The printers' groups of a response, in order.
std::vector<QueueEntry> entries_of(ipp_t* response) {
    std::vector<QueueEntry> entries;
    QueueEntry e;
    std::string reasons;
    bool in_group = false;
    const auto close_group = [&] {
        if (!in_group) return;
        e.state.found = true;
        if (e.state.message.empty()) e.state.message = reasons;
        entries.push_back(e);
        e = {};
        reasons.clear();
        in_group = false;
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) {
            close_group();
            continue;
        }
        in_group = true;
        absorb(e, reasons, a);
    }
    close_group();
    return entries;
}

const char* const STATE_ATTRIBUTES[] = {"printer-name", "printer-state",
                                        "printer-is-accepting-jobs", "printer-state-message",
                                        "printer-state-reasons"};

}  // namespace

void HttpClose::operator()(http_t* http) const {
    httpClose(http);
}

std::string server_name() {
    cupsSetServer(nullptr);  // CUPS_SERVER and the settings are read again, not a cached name
    return cupsServer();
}

Connected connect(int timeout_ms) {
    const std::string server = server_name();
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, timeout_ms, nullptr);
    // libcups leaves no reliable reason behind (errno is that of its last clean-up).
    if (!http)
        return {nullptr,
                "cannot reach the print server " + server + " (not running, or no such server)"};
    httpSetTimeout(http, REQUEST_TIMEOUT_S, nullptr, nullptr);
    return {Connection(http), ""};
}

QueueAnswer queue_state(http_t* http, const std::string& queue) {
    ipp_t* request = request_for(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(STATE_ATTRIBUTES)), nullptr, STATE_ATTRIBUTES);
    Ipp response(cupsDoRequest(http, request, "/"));
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return {QueueState{}, ""};
    if (!response || !ok(status)) return {std::nullopt, last_error(), unreachable(status)};
    const auto entries = entries_of(response.get());
    if (entries.empty()) return {QueueState{}, ""};
    return {entries.front().state, ""};
}

Named default_queue(http_t* http) {
    Ipp response(cupsDoRequest(http, request_for(IPP_OP_CUPS_GET_DEFAULT, ""), "/"));
    if (!response || !ok(cupsLastError()))
        return {"", cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? "no default destination"
                                                                  : last_error()};
    ipp_attribute_t* name = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    if (!name) return {"", "no default destination"};
    return {ippGetString(name, 0, nullptr), ""};
}

Listing list_queues() {
    Listing listing;
    Connected c = connect();
    if (!c.http) {
        listing.error = c.error;
        return listing;
    }
    const std::string fallback = default_queue(c.http.get()).name;
    ipp_t* request = request_for(IPP_OP_CUPS_GET_PRINTERS, "");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(STATE_ATTRIBUTES)), nullptr, STATE_ATTRIBUTES);
    Ipp response(cupsDoRequest(c.http.get(), request, "/"));
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return listing;  // no queues at all
    if (!response || !ok(cupsLastError())) {
        listing.error = last_error();
        return listing;
    }
    listing.queues = entries_of(response.get());
    for (auto& q : listing.queues) q.is_default = q.name == fallback;
    return listing;
}

namespace {

// Whether the service holds the job with its document, asked on a connection of its own: not
// still waiting for the document, not cancelled or aborted, and with bytes when it was sent some.
bool holds_document(const std::string& queue, int job_id, bool empty) {
    Connected c = connect();
    if (!c.http) return false;
    ipp_t* request = request_for(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-k-octets"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(wanted)), nullptr, wanted);
    Ipp response(cupsDoRequest(c.http.get(), request, "/"));
    if (!response || !ok(cupsLastError())) return false;
    ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
    if (!state || ippGetInteger(state, 0) == IPP_JSTATE_CANCELED ||
        ippGetInteger(state, 0) == IPP_JSTATE_ABORTED)
        return false;
    if (ipp_attribute_t* reasons =
            ippFindAttribute(response.get(), "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(reasons); ++i)
            if (const char* r = ippGetString(reasons, i, nullptr);
                r && std::strcmp(r, "job-incoming") == 0)
                return false;
    ipp_attribute_t* size = ippFindAttribute(response.get(), "job-k-octets", IPP_TAG_INTEGER);
    return empty || (size && ippGetInteger(size, 0) > 0);
}

}  // namespace

// The document goes by Send-Document with the answer read here: libcups's own finish of a
// document answers the status of the request before it when the connection closes with no
// answer, which would count a job the service never got as delivered.
Submitted submit(http_t* http, const std::string& queue, const std::string& title, bool raw,
                 std::span<const uint8_t> bytes) {
    const std::string resource = "/printers/" + queue;
    ipp_t* request = request_for(IPP_OP_CREATE_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    Ipp created(cupsDoRequest(http, request, resource.c_str()));
    ipp_attribute_t* id =
        created ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!created || !ok(cupsLastError()) || !id) {
        const bool away = unreachable(cupsLastError());
        return {0, "cups:" + queue + ": " + (away ? std::string(NO_ANSWER) : last_error()), away};
    }
    Submitted s;
    s.job_id = ippGetInteger(id, 0);
    Ipp send(request_for(IPP_OP_SEND_DOCUMENT, queue));
    ippAddInteger(send.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", s.job_id);
    ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 title.c_str());
    ippAddString(send.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_TEXT);
    ippAddBoolean(send.get(), IPP_TAG_OPERATION, "last-document", 1);
    bool sent = cupsSendRequest(http, send.get(), resource.c_str(), CUPS_LENGTH_VARIABLE) ==
                HTTP_STATUS_CONTINUE;
    for (std::size_t at = 0; sent && at < bytes.size(); at += PIECE) {
        const std::size_t n = std::min(PIECE, bytes.size() - at);
        sent = cupsWriteRequestData(http, reinterpret_cast<const char*>(bytes.data() + at), n) ==
               HTTP_STATUS_CONTINUE;
    }
    Ipp answer(sent ? cupsGetResponse(http, resource.c_str()) : nullptr);
    if (answer && ok(ippGetStatusCode(answer.get()))) return s;
    // No answer: the service may still have the document whole.
    if (!answer && holds_document(queue, s.job_id, bytes.empty())) return s;
    const std::string job = "job " + std::to_string(s.job_id) + " (" + title + ")";
    if (answer) {
        s.error = "cups:" + queue + ": the print service refused " + job + ": " +
                  ippErrorString(ippGetStatusCode(answer.get()));
    } else {
        s.error = "cups:" + queue + ": the print service went away before it answered " + job;
        s.unreachable = true;
    }
    // The job the service created but did not get whole would wait for its document: gone.
    if (Connected again = connect(); again.http)
        cupsCancelJob2(again.http.get(), queue.c_str(), s.job_id, 0);
    s.error += "; it is cancelled there and sent again";
    s.job_id = 0;
    return s;
}

}  // namespace host::cups
