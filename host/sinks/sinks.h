#pragma once
// The kinds of sink, each in a file of its own; open_sink chooses among them.
#include <cstdint>
#include <span>
#include <string>

#include "host/sinks/sink.h"

namespace host {

SinkOpened open_file_sink(const std::string& path);
SinkOpened open_folder_sink(const std::string& folder, int port);
SinkOpened open_pipe_sink(const std::string& command, uint32_t stall_ms);
SinkOpened open_cups_sink(const std::string& queue, bool raw, int port);
SinkOpened open_pdf_sink(const SinkSpec& spec, int port);

// A folder's job files: PREFIX-0001EXTENSION, ...; the number after the highest one there.
std::string job_file_name(const std::string& prefix, unsigned number, const char* extension);
unsigned next_job_number(const std::string& folder, const std::string& prefix,
                         const char* extension);
// Makes the first job file of `folder` from `number` on whose name is free (never one that is
// there): its descriptor, with `number` and `path` naming it; -1 with errno when none could be.
int create_job_file(const std::string& folder, const std::string& prefix, const char* extension,
                    unsigned& number, std::string& path);
// Writes all of `bytes`, again after an interruption; how much was written, and why not all.
SinkWrite write_all(int fd, std::span<const uint8_t> bytes);

}  // namespace host
