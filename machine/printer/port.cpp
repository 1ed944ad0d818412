#include "machine/printer/port.h"

#include <algorithm>

namespace machine::printer {

namespace {

// The buffer goes to the sink at each line end and form feed, and whenever it holds this
// much; a port whose sink lags further behind than the backlog limit is busy.
constexpr std::size_t FLUSH_AT = 4096;
constexpr std::size_t BACKLOG_LIMIT = 64 * 1024;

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

PrinterPort::PrinterPort(const TimeSource& time, PortConfig config)
    : time_(time), config_(std::move(config)) {
    SinkOpened opened = open_sink(config_.sink);
    sink_ = std::move(opened.sink);
    failure_ = std::move(opened.error);
    for (const auto& f : config_.faults) faults_.push_back({f, std::nullopt, false});
}

PrinterPort::~PrinterPort() {
    flush();
}

Condition PrinterPort::condition(uint64_t now) {
    if (!sink_ || !failure_.empty()) return Condition::off_line;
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
    if (pending_.size() >= BACKLOG_LIMIT && (!flush() || pending_.size() >= BACKLOG_LIMIT))
        return failure_.empty() ? Condition::busy : Condition::off_line;
    return Condition::ready;
}

uint8_t PrinterPort::status() {
    return status_of(condition(time_.now_us()));
}

uint8_t PrinterPort::print(uint8_t ch) {
    const uint64_t now = time_.now_us();
    const Condition c = condition(now);
    if (c == Condition::time_out) return STATUS_SELECTED | STATUS_TIME_OUT;
    if (c != Condition::ready) return status_of(c) | STATUS_TIME_OUT;
    pending_.push_back(ch);
    ++accepted_;
    if (config_.chars_per_second) busy_until_us_ = now + 1'000'000 / config_.chars_per_second;
    if (ch == '\n' || ch == '\f' || pending_.size() >= FLUSH_AT) flush();
    return status();  // without the time-out bit: the character is the port's now
}

void PrinterPort::set_condition(Condition c) {
    manual_ = c;
    if (c != Condition::ready) return;
    for (auto& f : faults_)
        if (f.started_us) f.cleared = true;
}

std::optional<uint64_t> PrinterPort::ready_at_us() {
    const uint64_t now = time_.now_us();
    if (condition(now) == Condition::ready) return now;
    if (!sink_ || !failure_.empty() || manual_ != Condition::ready) return std::nullopt;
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

void PrinterPort::fail(std::string error) {
    failure_ = std::move(error);
    if (report_) report_(failure_);
}

bool PrinterPort::flush() {
    if (pending_.empty()) return true;
    if (!sink_ || !failure_.empty()) return false;
    const SinkWrite w = sink_->write(pending_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(w.written));
    if (w.failed) {
        fail(w.error);
        return false;
    }
    return true;
}

bool PrinterPort::replace_sink(std::unique_ptr<Sink> sink) {
    sink_ = std::move(sink);
    failure_.clear();
    return flush();
}

}  // namespace machine::printer
