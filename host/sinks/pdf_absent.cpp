// A build without cairo (the web page): a pdf: sink is a port that is off line, with the reason.
#include "host/sinks/sinks.h"

namespace host {

SinkOpened open_pdf_sink(const SinkSpec& spec, int) {
    return {nullptr, "pdf:" + spec.target + ": this build of zol has no PDF support"};
}

}  // namespace host
