#pragma once
// `zol print FILE [--printer N] [--copies N] [--raw] [--delete]`: hands FILE to the spooler of
// the desktop running for this user and waits for the spooler's reply. Exit codes: 0 when the
// spooler took the request, 1 when no desktop runs, the file cannot be printed from drive C:
// or no reply came in time, 2 for a wrong command line.
#include <filesystem>
#include <string>

#include "frontends/print_client/print_socket.h"

namespace print_client {

// One request over the socket; the exit code, and in `message` what to tell the user.
int request_print(const PrintArgs& args, const std::filesystem::path& socket, int timeout_ms,
                  std::string& message);

// argv[0] is "print".
int print_command(int argc, char** argv);

}  // namespace print_client
