/*
 * Writes session events as script lines, holding back those whose meaning depends on what follows.
 * A left press waits for its release to become a click or a drag, and a move waits because a later
 * one may replace it; settle_pending writes out whichever is waiting before another event is
 * recorded. All events pass through line, which puts a wait in front when the rounded clock has
 * moved on. Text gathers in buffer_ until flush, and the destructor flushes once more, but only
 * end settles what is still pending.
 */
#include "frontends/script/recorder.h"

#include <cerrno>
#include <cstring>

namespace script {

namespace {
constexpr uint16_t SHIFT_KEYS = 0x03;  // either shift key, as the BIOS shift state has them
constexpr uint16_t LEFT_BUTTON = 1, RIGHT_BUTTON = 2;

// The session's time in whole 10 ms from its start, in ms.
uint64_t rounded_ms(uint64_t t_us) {
    // Rounds to the nearest 10 ms: 1,234,999 us gives 1230 and 1,235,000 us gives 1240.
    return (t_us + 5'000) / 10'000 * 10;
}

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string point(int16_t x, int16_t y) {
    return std::to_string(x) + " " + std::to_string(y);
}
}  // namespace

std::string wait_line(uint64_t ms) {
    // The largest unit that divides evenly wins: 120,000 is "2m", 90,000 is "90s" and 1,230 is
    // "1230ms". The recorder calls this only with a positive number.
    if (ms % 60'000 == 0) return "wait " + std::to_string(ms / 60'000) + "m";
    if (ms % 1'000 == 0) return "wait " + std::to_string(ms / 1'000) + "s";
    return "wait " + std::to_string(ms) + "ms";
}

std::unique_ptr<Recorder> Recorder::open(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<Recorder>(new Recorder(path, file));
}

Recorder::~Recorder() {
    flush();
    if (file_) std::fclose(file_);
}

void Recorder::begin(const std::string& start_options) {
    buffer_ += "# recorded by zol " ZOL_VERSION "; play it with zol --headless --script " + path_ +
               " or zol --play " + path_ + "\n";
    buffer_ += "start " + start_options + "\n";
}

void Recorder::line(uint64_t t_us, const std::string& text) {
    // Each wait is the difference of two rounded times. Events at 1,004,000 and 2,008,000 us round
    // to 1000 and 2010 ms, giving "wait 1s" and "wait 1010ms". An event that rounds to the time
    // already reached gets no wait.
    const uint64_t at = rounded_ms(t_us);
    if (at > written_ms_) {
        buffer_ += wait_line(at - written_ms_) + "\n";
        written_ms_ = at;
    }
    buffer_ += text + "\n";
}

void Recorder::settle_pending(uint64_t t_us) {
    // At most one of press_ and move_ is set: press settles an earlier move first, and move is
    // ignored while a press is held.
    if (press_) {  // a key or a move came before the release: the press was a click
        release(t_us, press_->x, press_->y);
    }
    if (move_) {
        const Move m = *move_;
        move_.reset();
        line(m.t_us, "move " + point(m.x, m.y));
    }
}

void Recorder::press(uint64_t t_us, int16_t x, int16_t y, uint16_t shift, int16_t clicks,
                     uint16_t button) {
    settle_pending(t_us);
    std::string flags;
    if (shift & SHIFT_KEYS) flags += " shift";
    if (button == RIGHT_BUTTON) {  // a right press has no release the desktop uses
        if (clicks > 1) flags += " double";
        line(t_us, "click " + point(x, y) + " right" + flags);
        return;
    }
    // Other buttons leave no line, though what was pending before them has been written by now.
    if (button != LEFT_BUTTON) return;
    press_ = Press{t_us, x, y, shift, clicks};
}

void Recorder::release(uint64_t, int16_t x, int16_t y) {
    if (!press_) return;
    const Press p = *press_;
    press_.reset();
    const std::string shift = (p.shift & SHIFT_KEYS) ? " shift" : "";
    // Both forms carry the time of the press, so how long the button was held becomes part of the
    // wait before the next line.
    if (p.x == x && p.y == y) {
        line(p.t_us, "click " + point(x, y) + shift + (p.clicks > 1 ? " double" : ""));
    } else {
        line(p.t_us, "drag " + point(p.x, p.y) + " " + point(x, y) + shift);
    }
}

void Recorder::move(uint64_t t_us, int16_t x, int16_t y) {
    if (press_) return;  // a drag's end is its release
    move_ = Move{t_us, x, y};
}

void Recorder::key(uint64_t t_us, uint16_t code, uint16_t shift) {
    settle_pending(t_us);
    std::string text = "keycode " + hex(code, 4);
    if (shift) text += " " + hex(shift, 2);
    // The low byte of the code is the character: 0x0231 gives '1', added as a comment for the
    // reader. Blanks, control codes and bytes from 0x7f up get none.
    const char c = static_cast<char>(code & 0xff);
    if (c > ' ' && c < 0x7f) text += std::string("  # ") + c;
    line(t_us, text);
}

void Recorder::print(uint64_t t_us, const std::string& words) {
    settle_pending(t_us);
    line(t_us, "print " + words);
}

void Recorder::screenshot(uint64_t t_us, const std::string& file) {
    settle_pending(t_us);
    line(t_us, "screenshot " + file);
}

void Recorder::end(uint64_t t_us) {
    settle_pending(t_us);
    const uint64_t at = rounded_ms(t_us);
    if (at > written_ms_) {
        buffer_ += wait_line(at - written_ms_) + "\n";
        written_ms_ = at;
    }
}

bool Recorder::flush() {
    // error_ is never cleared, so after one failure each later call returns false without touching
    // the file.
    if (failed() || buffer_.empty()) return !failed();
    const std::size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    if (written != buffer_.size() || std::fflush(file_) != 0) {
        error_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
        buffer_.clear();
        return false;
    }
    buffer_.clear();
    return true;
}

}  // namespace script
