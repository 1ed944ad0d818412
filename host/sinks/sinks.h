#pragma once
// The kinds of sink, each in a file of its own; open_sink chooses among them.
#include <cstdint>
#include <string>

#include "host/sinks/sink.h"

namespace host {

SinkOpened open_file_sink(const std::string& path);
SinkOpened open_folder_sink(const std::string& folder, int port);
SinkOpened open_pipe_sink(const std::string& command, uint32_t stall_ms);
SinkOpened open_cups_sink(const std::string& queue, bool raw, int port);

}  // namespace host
