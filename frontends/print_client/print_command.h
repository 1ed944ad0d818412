#pragma once
// `zol print FILE [--printer N] [--copies N] [--raw] [--delete]`, once the command line has been
// read (frontends/zol/command_line.h): hands FILE to the desktop
// running for this user and says what became of it: queued (its line in the spooler's queue),
// waiting for a free line, or refused and why. Exit codes: 0 queued or waiting, 1 refused, no
// desktop, or no answer within the time-out (the connection included), 2 for a wrong command
// line. Before it sends anything it checks that the socket and its folder are the user's own
// and that the server runs as the user.
#include <filesystem>
#include <string>

#include "frontends/print_service/print_protocol.h"
#include "frontends/print_service/print_socket.h"

namespace print_client {

// One request over the socket, all of it within `timeout_ms`; the exit code, and in `message`
// what to tell the user. `args.id` must be set.
int request_print(const print_service::PrintArgs& args, const std::filesystem::path& socket,
                  int timeout_ms, std::string& message);

// Sends `args` to the desktop of this user (or its instance of that name), with a new id unless
// it has one and the working folder, and says the outcome on standard output (standard error
// when refused); the exit code.
int print_file(print_service::PrintArgs args, int timeout_s, const std::string& instance = "");

}  // namespace print_client
