#pragma once
// Where a printer port's characters go: a file (appended to), the standard input of a command
// (for example `lp -d QUEUE`), or nowhere (the port is off line). A sink writes what it can
// without waiting and says how much it took; a failure (disk full, a command that ended) is
// reported, never hidden, so the port can keep the bytes that did not get through.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace machine::printer {

struct SinkSpec {
    enum class Kind { none, file, pipe };
    Kind kind = Kind::none;
    std::string target = {};  // the file's path or the command line
};

std::string describe(const SinkSpec& spec);  // "file:PATH", "pipe:COMMAND" or "none"

struct SinkWrite {
    std::size_t written = 0;  // may be short of the request without a failure (a full pipe)
    bool failed = false;
    std::string error;
};

class Sink {
  public:
    virtual ~Sink() = default;
    virtual SinkWrite write(std::span<const uint8_t> bytes) = 0;
};

struct SinkOpened {
    std::unique_ptr<Sink> sink;  // null for `none` and on failure
    std::string error;
};
SinkOpened open_sink(const SinkSpec& spec);

}  // namespace machine::printer
