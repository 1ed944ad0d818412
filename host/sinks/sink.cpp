/*
 * A spec's kind decides everything here: which text describes it, which opener builds its sink and
 * which folder must exist for it. No state is kept between calls. Opening does not run the folder
 * check, so a caller who wants its reason asks for it separately.
 */
#include "host/sinks/sink.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/sinks/sinks.h"

namespace host {

std::string describe(const SinkSpec& spec) {
    switch (spec.kind) {
        case SinkSpec::Kind::file:
        case SinkSpec::Kind::folder:
            return "file:" + spec.target;
        case SinkSpec::Kind::pipe:
            return "pipe:" + spec.target;
        case SinkSpec::Kind::cups:
            return "cups:" + spec.target + (spec.raw ? "?raw" : "");
        case SinkSpec::Kind::pdf:
            return "pdf:" + spec.target + (spec.a4 ? "?paper=a4" : "");
        case SinkSpec::Kind::none:
            break;
    }
    return "none";
}

SinkOpened open_sink(const SinkSpec& spec, int port) {
    switch (spec.kind) {
        case SinkSpec::Kind::file:
            return open_file_sink(spec.target);
        case SinkSpec::Kind::folder:
            return open_folder_sink(spec.target, port);
        case SinkSpec::Kind::pipe:
            return open_pipe_sink(spec.target, spec.stall_ms);
        case SinkSpec::Kind::cups:
            return open_cups_sink(spec.target, spec.raw, port);
        case SinkSpec::Kind::pdf:
            return open_pdf_sink(spec, port);
        case SinkSpec::Kind::none:
            break;
    }
    // Kind none ends here with a null sink and an empty error, so a null sink alone does not mean
    // failure.
    return {};
}

std::string check_sink(const SinkSpec& spec) {
    std::string folder;
    const bool pdf_folder = spec.kind == SinkSpec::Kind::pdf && spec.target.ends_with('/');
    if (spec.kind == SinkSpec::Kind::folder || pdf_folder) {
        folder = spec.target;
    } else if (spec.kind == SinkSpec::Kind::file || spec.kind == SinkSpec::Kind::pdf) {
        const auto slash = spec.target.rfind('/');
        // A bare name such as out.prn lies in the current directory, so there is no folder to
        // check.
        if (slash == std::string::npos) return "";
        // For /tmp/out.prn the folder is /tmp; for /out.prn the slash is at 0 and the substring
        // would be empty, hence the root by itself.
        folder = slash == 0 ? "/" : spec.target.substr(0, slash);
    } else {
        return "";
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return "the folder " + folder + " cannot be used: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return "";
}

}  // namespace host
