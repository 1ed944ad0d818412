// A build without libcups: a cups: sink is a port that is off line, with the reason.
#include "host/cups/cups_service.h"
#include "host/sinks/sinks.h"

namespace host {

SinkOpened open_cups_sink(const std::string& queue, bool, int) {
    return {nullptr, "cups:" + queue + ": this build of zol has no CUPS support"};
}

namespace cups {

void HttpClose::operator()(http_t*) const {}

std::string server_name() {
    return "";
}

Listing list_queues() {
    return {{}, "this build of zol has no CUPS support"};
}

}  // namespace cups
}  // namespace host
