/*
 * Takes characters from the guest into pending_ and passes them on to a host sink, cut into jobs.
 * Positions are counts of accepted_: pending_ holds the newest characters, so its first one is at
 * accepted_ - pending_.size(), and cuts_ holds job ends in rising order on the same scale. The
 * checked calls ask condition() first, while the fast paths in the class rely on flags that
 * update_open() and update_quick() must refresh after each change. service() drives retries, sink
 * news, idle job ends and flushing, and drain() does the same against real time at the end.
 */
#include "machine/printer/port.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace machine::printer {

namespace {

uint8_t status_of(Condition c) {
    switch (c) {
        case Condition::ready:
            return STATUS_NOT_BUSY | STATUS_SELECTED;
        case Condition::busy:
            return STATUS_SELECTED;
        case Condition::off_line:
            return STATUS_IO_ERROR;
        case Condition::paper_out:
            return STATUS_PAPER_OUT | STATUS_IO_ERROR;
        case Condition::time_out:
            return STATUS_NOT_BUSY | STATUS_SELECTED;  // the print call fails
    }
    return STATUS_IO_ERROR;
}

}  // namespace

PrinterPort::PrinterPort(const TimeSource& time, PortConfig config, int number)
    : time_(time), config_(std::move(config)), number_(number) {
    host::SinkOpened opened = host::open_sink(config_.sink, number_);
    sink_ = std::move(opened.sink);
    failure_ = std::move(opened.error);
    if (!failure_.empty()) retry_at_us_ = time_.now_us() + SINK_RETRY_US;
    for (const auto& f : config_.faults) faults_.push_back({f, std::nullopt, false});
    // 200 characters a second gives 5000 us each. A rate above 1,000,000 divides to 0, which
    // counts as no speed.
    if (config_.chars_per_second > 0) per_char_us_ = 1'000'000 / config_.chars_per_second;
    clocked_ = per_char_us_ != 0 || config_.idle_us != 0;
    // take_at_once() appends on the promise that the vector does not grow, so this capacity must
    // be there before update_open() can set quick_.
    pending_.reserve(FLUSH_AT);
    update_open();
}

PrinterPort::~PrinterPort() {
    // The cut is made first so that the flush can pass the job's end to the sink. There is no
    // waiting here; drain() does that.
    if (job_open_) end_job_here();
    flush();
}

// Must follow any change of the sink, its state, the failure or the manual condition. A port with
// scheduled faults stays on the checked path even after they are over.
void PrinterPort::update_open() {
    fast_ = sink_ && failure_.empty() && sink_state_ == host::SinkState::ready &&
            manual_ == Condition::ready && faults_.empty();
    at_once_ = fast_ && per_char_us_ == 0;
    update_quick();
}

// The order of the tests is the priority: sink trouble hides a manual condition, which hides
// faults, then the printer's speed and the backlog. It changes state too, since it starts faults
// and may flush.
Condition PrinterPort::condition(uint64_t now) {
    if (!sink_ || !failure_.empty()) return Condition::off_line;
    if (sink_state_ != host::SinkState::ready)
        return sink_state_ == host::SinkState::time_out ? Condition::time_out : Condition::off_line;
    if (manual_ != Condition::ready) return manual_;
    for (auto& f : faults_) {
        if (f.cleared) continue;
        if (!f.started_us) {
            if (f.fault.at_byte && accepted_ >= *f.fault.at_byte)
                f.started_us = now;
            else if (f.fault.at_us && now >= *f.fault.at_us)
                f.started_us = *f.fault.at_us;
        }
        if (f.started_us && (f.fault.duration_us == 0 || now < *f.started_us + f.fault.duration_us))
            return f.fault.condition;
    }
    if (now < busy_until_us_) return Condition::busy;
    // flush() can succeed with the sink still full, so the size is tested again; if it failed, the
    // port is off line instead of busy.
    if (pending_.size() >= BACKLOG_LIMIT && (!flush() || pending_.size() >= BACKLOG_LIMIT))
        return failure_.empty() ? Condition::busy : Condition::off_line;
    return Condition::ready;
}

uint8_t PrinterPort::checked_status() {
    const uint64_t now = time_.now_us();
    const Condition c = condition(now);
    if (c != Condition::ready) still_printing(now);
    return status_of(c);
}

// A job is idle only while nobody tries to print: a spooler held up by the printer is not.
void PrinterPort::still_printing(uint64_t now) {
    if (job_open_) last_take_us_ = now;
}

void PrinterPort::end_job_here() {
    // The cut is exclusive: after 10 characters it is 10, and the next character, at position 10,
    // starts a new job.
    cuts_.push_back(accepted_);
    job_open_ = false;
}

void PrinterPort::end_idle_job(uint64_t now) {
    if (job_open_ && config_.idle_us != 0 && now - last_take_us_ >= config_.idle_us) end_job_here();
}

void PrinterPort::take_stamped(uint8_t ch) {
    stamp_idle(time_.now_us());
    append(ch);
}

void PrinterPort::take_at(uint64_t now) {
    // The job before ended while nobody looked: it ends before this character.
    if (config_.idle_us != 0) stamp_idle(now);
    if (per_char_us_ != 0) {
        // The printer prints its buffer at its speed; full, it takes again at half.
        empty_at_us_ = std::max(empty_at_us_, now) + per_char_us_;
        const uint64_t capacity = std::max<uint64_t>(config_.buffer_bytes, 1);
        // Rounded up, so a character partly printed still takes its place. At 1000 us each and a
        // capacity of 4, the fourth character at time 0 makes the level 4 and the port busy until
        // 2000, when two are left.
        const uint64_t level = (empty_at_us_ - now + per_char_us_ - 1) / per_char_us_;
        if (level >= capacity) busy_until_us_ = empty_at_us_ - capacity / 2 * per_char_us_;
    }
}

uint8_t PrinterPort::checked_print(uint8_t ch) {
    const uint64_t now = time_.now_us();
    const Condition c = condition(now);
    if (c != Condition::ready) still_printing(now);
    // status_of() would report this condition as not busy, so the answer is put together here.
    if (c == Condition::time_out) return STATUS_SELECTED | STATUS_TIME_OUT;
    if (c != Condition::ready) return status_of(c) | STATUS_TIME_OUT;
    take(ch, now);
    // Asked again because this character may have filled the buffer, set off a fault or caused a
    // flush that failed.
    return status_of(condition(now));  // without the time-out bit: the character is the port's now
}

void PrinterPort::set_condition(Condition c) {
    manual_ = c;
    if (c == Condition::ready)
        for (auto& f : faults_)
            if (f.started_us) f.cleared = true;
    update_open();
}

std::optional<uint64_t> PrinterPort::ready_at_us() {
    const uint64_t now = time_.now_us();
    // This call also starts faults that are due, which the loop below relies on.
    if (condition(now) == Condition::ready) return now;
    if (!sink_ || !failure_.empty() || sink_state_ != host::SinkState::ready ||
        manual_ != Condition::ready)
        return std::nullopt;
    // How soon a backlog shrinks depends on the sink, so no time can be given.
    if (pending_.size() >= BACKLOG_LIMIT) return std::nullopt;
    uint64_t at = std::max(now, busy_until_us_);
    for (const auto& f : faults_) {
        if (f.cleared || !f.started_us) continue;
        const uint64_t end = *f.started_us + f.fault.duration_us;
        if (f.fault.duration_us == 0) return std::nullopt;
        if (now < end) at = std::max(at, end);
    }
    return at;
}

uint64_t PrinterPort::delivered() const {
    const uint64_t held = pending_.size() + (sink_ ? sink_->in_flight() : 0);
    // Guards the unsigned subtraction. With 100 accepted, 10 buffered and 20 in flight, 70 are
    // delivered.
    return accepted_ > held ? accepted_ - held : 0;
}

PrinterPort::Held PrinterPort::held() const {
    Held h;
    h.bytes = pending_.size() + (sink_ ? sink_->in_flight() : 0);
    h.jobs = sink_ ? sink_->jobs_in_flight() : 0;
    if (!pending_.empty()) {
        // The buffer's jobs: one for each end inside it, and the one still open.
        const uint64_t start = accepted_ - pending_.size();
        // With 100 accepted and 30 buffered the start is 70: a cut at 70 ends a job that has
        // already left the buffer, one at 85 counts.
        for (const uint64_t cut : cuts_) h.jobs += cut > start;
        h.jobs += job_open_;
    }
    return h;
}

uint64_t PrinterPort::drop_held() {
    uint64_t dropped = pending_.size() + (sink_ ? sink_->drop_held() : 0);
    // accepted_ is not wound back, so later positions go on from the same count.
    pending_.clear();
    update_quick();
    cuts_.clear();
    job_open_ = false;
    return dropped;
}

void PrinterPort::say(const std::string& text) {
    if (report_) report_(name() + ": " + text);
}

void PrinterPort::on_report(std::function<void(const std::string&)> report) {
    report_ = std::move(report);
    if (!failure_.empty()) {
        // Forgetting the last report lets a new listener hear a failure that was already told.
        reported_.clear();
        say_failure();
    } else if (sink_ && sink_state_ != host::SinkState::ready) {
        say_state();
    }
}

namespace {
std::string failure_text(const std::string& failure) {
    return failure + "; off line, tried again every " + std::to_string(SINK_RETRY_US / 1'000'000) +
           " s";
}
}  // namespace

std::string PrinterPort::trouble() const {
    if (!failure_.empty()) return failure_text(failure_);
    if (sink_ && sink_state_ != host::SinkState::ready) return sink_->state_reason();
    return "";
}

void PrinterPort::say_failure() {
    // A retry that fails with the same text stays silent, so the user is not told every 5 seconds.
    if (failure_ == reported_) return;
    reported_ = failure_;
    say(failure_text(failure_));
}

void PrinterPort::say_state() {
    if (sink_state_ == host::SinkState::ready)
        say("printing again on " + host::describe(config_.sink));
    else
        say(sink_->state_reason());
}

void PrinterPort::fail(std::string error) {
    failure_ = std::move(error);
    // Each failure, a failed retry included, puts the next try off by the full interval.
    retry_at_us_ = time_.now_us() + SINK_RETRY_US;
    update_open();
    say_failure();
}

bool PrinterPort::in_doubt(uint64_t from, uint64_t to) const {
    // Both ranges are half open: a stretch [10, 20) meets 19 to 20 but not 20 to 30.
    return std::any_of(doubt_.begin(), doubt_.end(),
                       [&](const auto& d) { return d.first < to && from < d.second; });
}

// Must run before the next flush, or newer characters would overtake the returned ones. With 100
// accepted, 10 buffered, 20 returned and 5 in doubt, the doubtful stretch is [65, 70) and the
// returned characters are 70 to 89, so their job's cut is 90.
void PrinterPort::take_news(host::SinkNews news) {
    if (news.in_doubt > 0) {
        // They come just before the returned ones, which come before everything still here.
        const uint64_t end = accepted_ - pending_.size() - news.returned.size();
        doubt_.emplace_back(end - news.in_doubt, end);
        doubtful_ += news.in_doubt;
    }
    if (!news.returned.empty()) {
        // They come before everything still here, and end their job again if it had ended.
        const uint64_t end = accepted_ - pending_.size();
        pending_.insert(pending_.begin(), news.returned.begin(), news.returned.end());
        update_quick();
        if (news.job_ended) {
            cuts_.push_front(end);
        } else if (cuts_.empty() && !job_open_) {
            job_open_ = true;
        }
    }
    if (news.failed) fail(std::move(news.error));
}

// True means only that the sink did not fail; characters may still be waiting.
bool PrinterPort::flush() {
    if (pending_.empty() && cuts_.empty()) return true;
    if (!sink_ || !failure_.empty()) return false;
    for (;;) {
        const uint64_t start = accepted_ - pending_.size();  // the stream position of pending_[0]
        // The end is passed on once the job's last character has been written. With the buffer at
        // 70 and a cut at 85, 15 characters go first, then the end, then the rest.
        if (!cuts_.empty() && cuts_.front() <= start) {
            sink_->end_job();
            cuts_.pop_front();
            continue;
        }
        if (pending_.empty()) return true;
        const std::size_t upto =
            cuts_.empty() ? pending_.size() : static_cast<std::size_t>(cuts_.front() - start);
        const host::SinkWrite w = sink_->write(std::span(pending_.data(), upto));
        // Erased before the failure is looked at, since a failing write may have taken some
        // characters, which must not be sent twice.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(w.written));
        update_quick();
        if (w.failed) {
            fail(w.error);
            return false;
        }
        if (w.written < upto) return true;  // the sink is full for now
    }
}

void PrinterPort::service() {
    const uint64_t now = time_.now_us();
    if (!failure_.empty() && now >= retry_at_us_ &&
        config_.sink.kind != host::SinkSpec::Kind::none) {
        if (!sink_) {
            host::SinkOpened opened = host::open_sink(config_.sink, number_);
            sink_ = std::move(opened.sink);
            if (!sink_) fail(opened.error);
        }
        if (sink_) {
            // flush() refuses while a failure is set, so it is cleared first; the flush is then
            // the real test of the sink.
            failure_.clear();
            update_open();
            // reported_ survives a failed try, which keeps the repeated failure quiet and the
            // recovery message for later.
            if (flush() && failure_.empty() && !reported_.empty()) {
                reported_.clear();
                say("printing again on " + host::describe(config_.sink));
            }
        }
    }
    if (!sink_) return;
    // Polled before the flush so that returned characters are back in front of the newer ones.
    take_news(sink_->poll());
    const host::SinkState state = sink_->state();
    if (state != sink_state_) {
        sink_state_ = state;
        update_open();
        say_state();
    }
    if (!failure_.empty()) return;
    // Before the flush, so that the same pass can tell the sink of the job's end.
    end_idle_job(now);
    flush();
}

std::optional<uint64_t> PrinterPort::next_service_us() const {
    // How soon to look again at a sink that was full, or that holds or finishes a job (a
    // command may end at any time), and at a queue that is not ready.
    constexpr uint64_t FULL_SINK_US = 10'000, WORKING_SINK_US = 100'000, QUEUE_US = 1'000'000;
    const uint64_t now = time_.now_us();
    std::optional<uint64_t> at;
    // Keeps the earliest time: a full sink at time 0 and an idle end at 2,000,000 give 10,000.
    const auto soonest = [&at](uint64_t t) { at = at ? std::min(*at, t) : t; };
    if (!failure_.empty() && config_.sink.kind != host::SinkSpec::Kind::none) soonest(retry_at_us_);
    if ((!pending_.empty() || !cuts_.empty()) && failure_.empty()) soonest(now + FULL_SINK_US);
    if (job_open_ && config_.idle_us != 0) soonest(last_take_us_ + config_.idle_us);
    if (sink_ && (sink_->busy() || sink_->in_flight() > 0)) soonest(now + WORKING_SINK_US);
    if (sink_ && sink_state_ != host::SinkState::ready) soonest(now + QUEUE_US);
    return at;
}

bool PrinterPort::replace_sink(std::unique_ptr<host::Sink> sink) {
    sink_ = std::move(sink);
    failure_.clear();
    // Read before update_open(), which would otherwise judge the new sink by the old one's state.
    sink_state_ = sink_ ? sink_->state() : host::SinkState::ready;
    update_open();
    return flush();
}

uint64_t PrinterPort::drain(int ms) {
    using clock = std::chrono::steady_clock;
    // Measured on the host's steady clock, not on time_.
    const auto until = clock::now() + std::chrono::milliseconds(ms);
    while (sink_) {
        if (!failure_.empty()) {
            failure_.clear();  // one more try: the sink may work by now
            update_open();
        }
        take_news(sink_->poll());
        // Repeated each round because returned characters can open a job again.
        if (job_open_) end_job_here();
        flush();
        // A failure ends the wait, so the extra try above happens at most once, in the first
        // round.
        if (!failure_.empty()) break;
        if (pending_.empty() && cuts_.empty() && !sink_->busy() && sink_->in_flight() == 0) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now());
        if (left.count() <= 0) break;
        // With the buffer empty only the sink has work left, so it gets up to 50 ms at a time;
        // otherwise a 2 ms sleep comes before the next flush.
        if (pending_.empty())
            sink_->settle(static_cast<int>(std::min<int64_t>(left.count(), 50)));
        else
            ::poll(nullptr, 0, 2);
    }
    return accepted_ - delivered();
}

}  // namespace machine::printer
