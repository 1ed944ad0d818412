#pragma once
// A window session written down as a script for the headless runner, so that `zol --headless
// --script FILE` plays it back to the same screens and printed bytes:
//
//   # recorded by zol 0.1.0
//   start --date 3/14/1988 --time 09:26:30 --planes 4 --drive C=drive-c --lpt1 file:lpt1.txt
//   click 12 8
//   wait 1230ms
//   keycode 0x0231 0x20  # 1
//   drag 260 60 300 90
//   print C:\TABS.TXT --copies 2
//   screenshot session-1.png
//
// A press and its release become a click where they meet and a drag where they do not; a
// move is written only where the desktop used it (the open menu follows the pointer), the
// last of a run of moves standing for all. The real time between two lines is a `wait`,
// rounded to 10 ms from the session's start so that the rounding never adds up. Lines collect
// in a buffer that the front-end writes out when it is idle and at the end; a file that cannot
// be written is reported once, and the session goes on without it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace script {

class Recorder {
  public:
    // Creates (or empties) the file; null with the reason in `error` when it cannot.
    static std::unique_ptr<Recorder> open(const std::string& path, std::string& error);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The first lines: the version comment and the start line with the session's options.
    void begin(const std::string& start_options);
    void press(uint64_t t_us, int16_t x, int16_t y, uint16_t shift, int16_t clicks,
               uint16_t button);
    void release(uint64_t t_us, int16_t x, int16_t y);
    void move(uint64_t t_us, int16_t x, int16_t y);
    void key(uint64_t t_us, uint16_t code, uint16_t shift);
    // The words of a print request: PATH [--printer N] [--copies N] [--raw] [--delete].
    void print(uint64_t t_us, const std::string& words);
    void screenshot(uint64_t t_us, const std::string& file);
    // The session ends: the idle time since the last line is kept as a last wait.
    void end(uint64_t t_us);

    // Writes what the buffer holds; false once the file could not be written (see error()).
    bool flush();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

  private:
    Recorder(std::string path, FILE* file) : path_(std::move(path)), file_(file) {}
    // Ends what a later event completes: a press without its release yet, a pending move.
    void settle_pending(uint64_t t_us);
    void line(uint64_t t_us, const std::string& text);

    struct Press {
        uint64_t t_us = 0;
        int16_t x = 0, y = 0;
        uint16_t shift = 0;
        int16_t clicks = 1;
    };
    struct Move {
        uint64_t t_us = 0;
        int16_t x = 0, y = 0;
    };

    std::string path_;
    FILE* file_;
    std::string buffer_;
    std::string error_;
    uint64_t written_ms_ = 0;  // the rounded time the lines so far reach
    std::optional<Press> press_;
    std::optional<Move> move_;
};

// "wait 1230ms", "wait 2s", "wait 3m": the shortest exact form of a whole number of ms.
std::string wait_line(uint64_t ms);

}  // namespace script
