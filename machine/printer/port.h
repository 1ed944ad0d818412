#pragma once
// One parallel printer port as the BIOS sees it: a status byte, and a print call that takes a
// character or answers with the time-out bit. What makes it refuse: no sink or a sink that
// failed (off line until a retry works), a print queue that is stopped (off line) or out of
// reach (time-out), a condition set by the host or scheduled as a fault (busy, off line,
// paper out, time-out, from a byte count or a time, for a while or for good), the simulated
// printer (its input buffer full, draining at its speed), or a backlog the sink has not taken.
// A character it took is never lost: it stays in the port's buffer until the sink has it,
// and comes back there should the sink fail to deliver it.
//
// On the host side the port's byte stream is cut into jobs: a job ends when nobody has tried
// to print for `idle_us` (0: one job for the whole session) and when the session ends; a
// spooler held up by its printer is still printing.
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/sinks/sink.h"
#include "machine/time_source.h"

namespace machine::printer {

inline constexpr uint8_t STATUS_NOT_BUSY = 0x80;
inline constexpr uint8_t STATUS_ACK = 0x40;
inline constexpr uint8_t STATUS_PAPER_OUT = 0x20;
inline constexpr uint8_t STATUS_SELECTED = 0x10;
inline constexpr uint8_t STATUS_IO_ERROR = 0x08;
inline constexpr uint8_t STATUS_TIME_OUT = 0x01;

// A failed sink is tried again this long after it failed.
inline constexpr uint64_t SINK_RETRY_US = 5'000'000;

enum class Condition { ready, busy, off_line, paper_out, time_out };

struct ScheduledFault {
    Condition condition = Condition::off_line;
    std::optional<uint64_t> at_byte;  // once this many characters were taken
    std::optional<uint64_t> at_us;    // or at this machine time
    uint64_t duration_us = 0;         // 0: until the host clears it
};

struct PortConfig {
    host::SinkSpec sink = {};
    uint32_t chars_per_second = 0;  // 0: as fast as the sink takes them
    // The printer's input buffer: with a speed, this many characters are taken at once; once
    // it is full the port is busy until half of it is printed. 0: one character at a time.
    uint32_t buffer_bytes = 0;
    uint64_t idle_us = 0;  // a host job ends after this much idle time; 0: at the end only
    std::vector<ScheduledFault> faults = {};
};

class PrinterPort {
  public:
    PrinterPort(const TimeSource& time, PortConfig config, int number = 0);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // BIOS functions 2 (status) and 0 (print): the status byte in AH. A port ready at once
    // answers here; any other goes through the whole check.
    uint8_t status() {
        uint64_t now = 0;
        return fast_ready(now) ? STATUS_NOT_BUSY | STATUS_SELECTED : checked_status();
    }
    uint8_t print(uint8_t ch) {
        uint64_t now = 0;
        if (!fast_ready(now)) return checked_print(ch);
        take(ch, now);
        const bool busy = now < busy_until_us_ || pending_.size() >= BACKLOG_LIMIT;
        return busy ? STATUS_SELECTED : STATUS_NOT_BUSY | STATUS_SELECTED;
    }
    // Whether the port answers status and print without calling anything: ready, no speed,
    // and room in its buffer short of a flush (the buffer's capacity, reserved at the start
    // and never given back, is at least that). Then status() is ready and print() takes the
    // character and is ready again, as take_at_once() is.
    bool answers_at_once() const {
        assert(quick_ == (at_once_ && pending_.size() + 1 < FLUSH_AT));
        return quick_;
    }
    void take_at_once(uint8_t ch) {
        // Telling the compiler the vector does not grow here keeps this path a few
        // instructions; debug builds check that the reserved capacity is still there.
        assert(pending_.size() < pending_.capacity());
        // The idle clock: a load of the virtual clock, or of the real one held for the turn.
        // Reading the host's clock or cutting a job is left to a call out of line, so that
        // this path calls nothing and keeps nothing across a call.
        // Characters taken at the moment of the last one (most of a step's) change nothing.
        if (config_.idle_us != 0) {
            uint64_t now = 0;
            if (!time_.stored_now_us(now)) [[unlikely]]
                return take_stamped(ch);
            if (now != last_take_us_) {
                if (job_open_ && now - last_take_us_ >= config_.idle_us) [[unlikely]]
                    return take_stamped(ch);
                last_take_us_ = now;
            }
        }
        if (pending_.size() == pending_.capacity()) __builtin_unreachable();
        append(ch);
    }

    // The host's side.
    const PortConfig& config() const { return config_; }
    std::string name() const { return "LPT" + std::to_string(number_ + 1); }
    void set_condition(Condition c);  // ready clears what the host or a fault set
    // When the port is ready: now, a later time, or never by itself (none).
    std::optional<uint64_t> ready_at_us();
    uint64_t accepted() const { return accepted_; }
    std::size_t buffered() const { return pending_.size(); }
    // How far into the characters taken the sink is done with them: they reached its far
    // side (a file written, a command that read them and ended well, a print job the print
    // service has whole), or they are in doubt (see in_doubt).
    uint64_t delivered() const;
    // Whether any of the characters taken between the two counts (of `accepted`) reached a
    // far side that failed after taking them, so that they may not have printed; and how many
    // characters of the session did.
    bool in_doubt(uint64_t from, uint64_t to) const;
    uint64_t doubtful() const { return doubtful_; }
    const std::string& failure() const { return failure_; }
    // What is wrong with the sink now, as the reports word it after the port's name ("cups:cap
    // is stopped"), or "" while it works.
    std::string trouble() const;
    // What the port took and has not delivered, in the port's buffer and its sink: the bytes
    // and the host jobs they belong to.
    struct Held {
        uint64_t bytes = 0;
        std::size_t jobs = 0;
    };
    Held held() const;
    // Gives up what is held (the user asked): the port's buffer and the sink's undelivered
    // jobs; a job being printed goes on as a new job. The bytes dropped.
    uint64_t drop_held();
    // Told each change the user should hear of: a failure with its reason, a recovery; and
    // at once what is wrong now, if anything.
    void on_report(std::function<void(const std::string&)> report);
    // Hands the buffer to the sink; false when the sink failed.
    bool flush();
    // The end of a host turn: the buffer to the sink, a job ended after its idle time, a
    // failed sink tried again once its time came, news from the sink taken in.
    void service();
    // When `service` next has something to do by itself (none: nothing pending).
    std::optional<uint64_t> next_service_us() const;
    // A new sink (or the same one again after the host freed some space): the buffer goes
    // there first, and the port is back on line if that worked.
    bool replace_sink(std::unique_ptr<host::Sink> sink);
    // At the end of the session: the open job ends and everything is sent, waiting at most
    // `ms` of real time; answers how many characters could not be delivered.
    uint64_t drain(int ms);

  private:
    struct FaultState {
        ScheduledFault fault;
        std::optional<uint64_t> started_us;
        bool cleared = false;
    };
    // The buffer goes to the sink at the end of each host turn and whenever it holds
    // FLUSH_AT; a port whose sink lags further behind than BACKLOG_LIMIT is busy.
    static constexpr std::size_t FLUSH_AT = 16 * 1024;
    static constexpr std::size_t BACKLOG_LIMIT = 64 * 1024;

    Condition condition(uint64_t now);
    // Ready at once: a working sink, nothing set by the host or scheduled, room left. The
    // clock is read only by a port with a speed or an idle time.
    bool fast_ready(uint64_t& now) const {
        if (!fast_ || pending_.size() >= BACKLOG_LIMIT) return false;
        if (!clocked_) return true;
        now = time_.now_us();
        return now >= busy_until_us_;
    }
    uint8_t checked_status();
    uint8_t checked_print(uint8_t ch);
    void take(uint8_t ch, uint64_t now) {
        if (clocked_) [[unlikely]]
            take_at(now);
        append(ch);
        if (pending_.size() >= FLUSH_AT) [[unlikely]]
            flush();
    }
    // What taking a character is, on either path.
    // The character is stored last: a byte store may alias anything, and would have the
    // counts read again after it.
    void append(uint8_t ch) {
        if (pending_.size() + 2 >= FLUSH_AT) [[unlikely]]
            quick_ = false;
        ++accepted_;
        job_open_ = true;
        pending_.push_back(ch);
    }
    // answers_at_once, found again after at_once_ or the buffer's length changed.
    void update_quick() { quick_ = at_once_ && pending_.size() + 1 < FLUSH_AT; }
    [[gnu::noinline]] void take_at(uint64_t now);  // the idle cut and the printer's speed
    // take_at_once's character when the clock must be read or a job ends before it.
    [[gnu::noinline]] void take_stamped(uint8_t ch);
    // A character taken at `now`: the job before ended if nobody printed for the idle time.
    void stamp_idle(uint64_t now) {
        if (job_open_ && now - last_take_us_ >= config_.idle_us) [[unlikely]]
            end_job_here();
        last_take_us_ = now;
    }
    void end_job_here();
    void end_idle_job(uint64_t now);  // when nobody printed for the idle time
    void still_printing(uint64_t now);
    void fail(std::string error);
    void take_news(host::SinkNews news);
    void update_open();
    void say(const std::string& text);
    void say_failure();
    void say_state();

    const TimeSource& time_;
    PortConfig config_;
    int number_;
    std::unique_ptr<host::Sink> sink_;
    std::vector<FaultState> faults_;
    Condition manual_ = Condition::ready;
    bool fast_ = false;     // a sink that works, nothing set by the host or scheduled
    bool clocked_ = false;  // a speed or an idle time: the fast path needs the time
    bool at_once_ = false;  // fast_ without a speed
    bool quick_ = false;    // answers_at_once, kept with every change of at_once_ or pending_
    host::SinkState sink_state_ = host::SinkState::ready;
    uint64_t per_char_us_ = 0;
    uint64_t empty_at_us_ = 0;  // when the printer's buffer will have printed everything
    uint64_t busy_until_us_ = 0;
    uint64_t accepted_ = 0;
    std::vector<uint8_t> pending_;
    // Where host jobs end in the stream of characters taken (counted as `accepted_`), for
    // the ends the sink has not been told of yet.
    std::deque<uint64_t> cuts_;
    bool job_open_ = false;
    uint64_t last_take_us_ = 0;
    // Stretches of the stream, [from, to), that are in doubt.
    std::vector<std::pair<uint64_t, uint64_t>> doubt_;
    uint64_t doubtful_ = 0;
    std::string failure_;
    std::string reported_;  // the last failure the user was told of
    uint64_t retry_at_us_ = 0;
    std::function<void(const std::string&)> report_;
};

}  // namespace machine::printer
