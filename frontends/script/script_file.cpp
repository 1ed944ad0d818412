/*
 * Reads a script twice through one FILE, so that its length does not matter: the first pass checks
 * each line, the second hands out the commands one by one. open and from_text do the first pass,
 * go back to the start and renew the parser; next does the second. Both passes share line_, which
 * holds one line at a time.
 */
#include "frontends/script/script_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace script {

std::unique_ptr<ScriptFile> ScriptFile::open(const std::string& path, std::string& error) {
    const bool from_stdin = path == "-";
    FILE* source = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!source) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // A folder can be opened for reading on some systems and fails only when read, so it is
    // refused here by name.
    if (::fstat(fileno(source), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!from_stdin) std::fclose(source);
        error = "cannot read the script " + path + ": it is a folder";
        return nullptr;
    }
    // A regular file is read again from its start; anything else is kept while it is read.
    const bool rereadable = !from_stdin && S_ISREG(st.st_mode);
    // Standard input and pipes cannot be read again, so the first pass copies them here. If fstat
    // failed, `st` is all zero and the copy is made too.
    FILE* copy = rereadable ? nullptr : std::tmpfile();
    if (!rereadable && !copy) {
        if (!from_stdin) std::fclose(source);
        error = "cannot keep the script " + path + " while it is read: " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ScriptFile> file(new ScriptFile(source));
    file->check(copy);
    if (copy) {
        if (!from_stdin) std::fclose(source);
        // From here the destructor closes the copy; the source was closed just above, unless it is
        // stdin.
        file->file_ = copy;
    }
    if (std::ferror(file->file_) || std::fseek(file->file_, 0, SEEK_SET) != 0) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Without a new parser the second pass would go on counting lines, refuse the start line as
    // not first and add every wait twice.
    file->parser_ = LineParser{};
    return file;
}

std::unique_ptr<ScriptFile> ScriptFile::from_text(const std::string& text, std::string& error) {
    FILE* file = std::tmpfile();
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fseek(file, 0, SEEK_SET) != 0) {
        if (file) std::fclose(file);
        error = std::string("cannot keep the script: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<ScriptFile> script(new ScriptFile(file));
    // The temporary file can be read again itself, so no copy is needed.
    script->check(nullptr);
    std::fseek(file, 0, SEEK_SET);
    script->parser_ = LineParser{};
    return script;
}

ScriptFile::~ScriptFile() {
    if (file_ && file_ != stdin) std::fclose(file_);
}

// False only at the end with nothing read, so a last line without a newline still counts. `copy`
// gets every byte, also those past the limit, so both passes see the same lines. The unlocked
// calls need the streams to be used by one thread.
bool ScriptFile::read_line(bool& too_long, FILE* copy) {
    line_.clear();
    too_long = false;
    int ch = 0;
    bool any = false;
    while ((ch = getc_unlocked(file_)) != EOF) {
        any = true;
        if (copy) putc_unlocked(ch, copy);
        if (ch == '\n') return true;
        if (line_.size() < LINE_MAX_BYTES) {
            line_.push_back(static_cast<char>(ch));
        } else {
            too_long = true;  // the rest of the line is read past, not kept
        }
    }
    return any;
}

// Keeps the mistakes and the start command; other commands are dropped and parsed again by next.
void ScriptFile::check(FILE* copy) {
    ErrorList errors;
    bool too_long = false;
    while (read_line(too_long, copy))
        parser_.check(line_, too_long, errors, [this](Command& command) {
            if (command.kind == Command::Kind::start) start_ = std::move(command);
        });
    errors_ = errors.take();
    line_.clear();
    line_.shrink_to_fit();
}

bool ScriptFile::next(Command& command, ScriptError& error) {
    // Cleared first, so that false with an empty message means the end of the script.
    error = {};
    bool too_long = false;
    while (read_line(too_long, nullptr)) {
        switch (parser_.next(line_, too_long, command, error)) {
            case LineParser::Result::command:
                return true;
            case LineParser::Result::error:
                // A regular file is read from disk again, so a line edited since the check can
                // fail now.
                error.message += " (the script changed while it ran)";
                return false;
            case LineParser::Result::nothing:
                break;
        }
    }
    return false;
}

}  // namespace script
