#pragma once
// The exit statuses of every zol command, for the shell or script that runs it: the manual
// lists them from here.
namespace session {

inline constexpr int EXIT_DONE = 0;           // the session or script ended, the file was queued
inline constexpr int EXIT_FAILED = 1;         // a command, an expectation, a request or the window
inline constexpr int USAGE_ERROR = 2;         // a wrong command line, config file or script
inline constexpr int EXIT_NOT_DELIVERED = 3;  // a headless run's output not all delivered

}  // namespace session
