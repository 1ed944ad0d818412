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

std::string last_error() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : ippErrorString(cupsLastError());
}

bool ok(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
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
    if (!response || !ok(status)) return {std::nullopt, last_error()};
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

Submitted submit(http_t* http, const std::string& queue, const std::string& title, bool raw,
                 std::span<const uint8_t> bytes) {
    ipp_t* request = request_for(IPP_OP_CREATE_JOB, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
    Ipp created(cupsDoRequest(http, request, ("/printers/" + queue).c_str()));
    ipp_attribute_t* id =
        created ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!ok(cupsLastError()) || !id) {
        const ipp_status_t status = cupsLastError();
        return {
            0, "cups:" + queue + ": " + last_error(),
            status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL};
    }
    Submitted s;
    s.job_id = ippGetInteger(id, 0);
    const char* format = raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_TEXT;
    bool sent = cupsStartDocument(http, queue.c_str(), s.job_id, title.c_str(), format, 1) ==
                HTTP_STATUS_CONTINUE;
    for (std::size_t at = 0; sent && at < bytes.size(); at += PIECE) {
        const std::size_t n = std::min(PIECE, bytes.size() - at);
        sent = cupsWriteRequestData(http, reinterpret_cast<const char*>(bytes.data() + at), n) ==
               HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t finished = sent ? cupsFinishDocument(http, queue.c_str()) : cupsLastError();
    if (sent && ok(finished)) return s;
    s.error = "cups:" + queue + ": " + last_error();
    s.unreachable = true;
    // The job the service created but did not get whole would wait for its document: gone.
    if (Connected again = connect(); again.http)
        cupsCancelJob2(again.http.get(), queue.c_str(), s.job_id, 0);
    s.job_id = 0;
    return s;
}

}  // namespace host::cups
