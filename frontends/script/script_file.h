#pragma once
// A script file read a line at a time, never whole: one pass checks every line (a mistake
// anywhere stops the run before it starts), the next gives the commands one by one to run.
// Memory stays within a line (LINE_MAX_BYTES) and the mistakes shown, whatever the file's
// length. Standard input, or a file that cannot be read twice (a pipe), is copied into an
// unnamed temporary file as it is checked.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/script/script.h"

namespace script {

class ScriptFile {
  public:
    // Opens and checks `path` ("-": standard input); null with the reason in `error` when it
    // cannot be read. Its mistakes, if any, are in errors().
    static std::unique_ptr<ScriptFile> open(const std::string& path, std::string& error);
    // The same for a text in memory (a test, a page).
    static std::unique_ptr<ScriptFile> from_text(const std::string& text, std::string& error);
    ~ScriptFile();
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    const std::vector<ScriptError>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    // The start line, when the script begins with one.
    const std::optional<Command>& start() const { return start_; }

    // The next command to run, in order; false at the end, or with `error` set should a line
    // fail now that passed the check (the file changed meanwhile).
    bool next(Command& command, ScriptError& error);

  private:
    explicit ScriptFile(FILE* file) : file_(file) {}
    // One line into `line_`, at most LINE_MAX_BYTES of it; false at the end of the file.
    bool read_line(bool& too_long, FILE* copy);
    void check(FILE* copy);

    FILE* file_;
    std::string line_;
    std::vector<ScriptError> errors_;
    std::optional<Command> start_;
    LineParser parser_;
};

}  // namespace script
