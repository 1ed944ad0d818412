// A print queue of the host's print service. The port's bytes gather into the current host
// job; when the job ends, a worker thread submits it whole as one CUPS job ("LPT1 job 3"),
// so the machine never waits on the network. The worker also looks at the queue's state
// every second: a stopped queue, or one that does not accept jobs, is off line; a server
// out of reach is a time-out. A job's bytes stay here until the service has accepted them,
// and a submission that failed is made again, whole, once the queue is back.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "host/cups/cups_service.h"
#include "host/sinks/sinks.h"

namespace host {

namespace {

constexpr auto LOOK_EVERY = std::chrono::seconds(1);
// A service out of reach is looked for again this often, as a failed sink is tried again.
constexpr auto RETRY_EVERY = std::chrono::seconds(5);
const std::string RETRYING = " - retrying every 5 s";
const std::string WAITS = " - printing waits";

// Printer data a text filter would mangle: control codes other than the usual layout ones.
bool looks_raw(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes)
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\b') ||
            b == 0x7f)
            return true;
    return false;
}

class CupsSink : public Sink {
  public:
    CupsSink(std::string queue, bool raw, int port)
        : queue_(std::move(queue)),
          raw_(raw),
          port_name_("LPT" + std::to_string(port + 1)),
          worker_([this] { work(); }) {}
    ~CupsSink() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        std::lock_guard lock(mutex_);
        current_.insert(current_.end(), bytes.begin(), bytes.end());
        return {bytes.size(), false, ""};
    }
    void end_job() override {
        {
            std::lock_guard lock(mutex_);
            if (current_.empty()) return;
            jobs_.push_back({std::move(current_), ++jobs_made_});
            current_.clear();
        }
        wake_.notify_all();
    }
    std::size_t in_flight() const override {
        std::lock_guard lock(mutex_);
        std::size_t n = current_.size();
        for (const auto& j : jobs_) n += j.bytes.size();
        return n;
    }
    std::size_t jobs_in_flight() const override {
        std::lock_guard lock(mutex_);
        return jobs_.size() + (current_.empty() ? 0 : 1);
    }
    std::size_t drop_held() override {
        std::lock_guard lock(mutex_);
        std::size_t dropped = current_.size();
        current_.clear();
        // A job being submitted now stays: the service may have it already.
        const std::size_t keep = sending_ && !jobs_.empty() ? 1 : 0;
        while (jobs_.size() > keep) {
            dropped += jobs_.back().bytes.size();
            jobs_.pop_back();
        }
        done_.notify_all();
        return dropped;
    }
    bool busy() const override {
        std::lock_guard lock(mutex_);
        return !jobs_.empty();
    }
    SinkState state() const override { return state_.load(); }
    std::string state_reason() const override {
        std::lock_guard lock(mutex_);
        return reason_;
    }
    // A submission that failed, said once; the job stays and is sent again.
    SinkNews poll() override {
        std::lock_guard lock(mutex_);
        if (failed_.empty()) return {};
        SinkNews news;
        news.failed = true;
        news.time_out = failed_unreachable_;
        news.error = std::move(failed_);
        failed_.clear();
        return news;
    }
    bool settle(int ms) override {
        std::unique_lock lock(mutex_);
        wake_.notify_all();
        done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return jobs_.empty(); });
        return jobs_.empty() && current_.empty();
    }

  private:
    struct Job {
        std::vector<uint8_t> bytes;
        unsigned number;
    };

    void set_state(SinkState s, std::string reason) {
        std::lock_guard lock(mutex_);
        reason_ = std::move(reason);
        state_ = s;
    }

    // Looks at the queue; true when jobs may be sent to it. The reasons are said to the user
    // as they are.
    bool look(cups::Connection& http, std::string& queue) {
        if (!http) {
            cups::Connected c = cups::connect();
            if (!c.http) {
                set_state(SinkState::time_out, "the print service does not answer" + RETRYING);
                return false;
            }
            http = std::move(c.http);
        }
        if (queue_.empty()) {
            const cups::Named d = cups::default_queue(http.get());
            if (d.name.empty()) {
                set_state(SinkState::off_line,
                          "the print service has no default print queue (" + d.error + ")" + WAITS);
                return false;
            }
            queue = d.name;
        }
        const std::string named = "the print queue '" + queue + "'";
        const cups::QueueAnswer a = cups::queue_state(http.get(), queue);
        if (!a.state) {
            http.reset();
            set_state(SinkState::time_out, a.unreachable
                                               ? "the print service does not answer" + RETRYING
                                               : "the print service cannot tell the state of " +
                                                     named + ": " + a.error + RETRYING);
            return false;
        }
        const cups::QueueState& s = *a.state;
        const bool plain = s.message.empty() || s.message == "Paused" || s.message == "paused";
        const std::string detail = plain ? "" : " (" + s.message + ")";
        if (!s.found) {
            set_state(SinkState::off_line,
                      "there is no print queue '" + queue + "' on " + cups::server_name() + WAITS);
        } else if (s.printer == cups::QueueState::Printer::stopped) {
            set_state(SinkState::off_line, named + " is paused" + detail + WAITS);
        } else if (!s.accepting) {
            set_state(SinkState::off_line, named + " does not accept jobs" + detail + WAITS);
        } else {
            set_state(SinkState::ready, "");
            return true;
        }
        return false;
    }

    void work() {
        cups::Connection http;
        std::string queue = queue_;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            lock.unlock();
            const bool open = look(http, queue);
            lock.lock();
            while (open && !jobs_.empty() && !stop_) {
                const Job& job = jobs_.front();
                const std::string title = port_name_ + " job " + std::to_string(job.number);
                const bool raw = raw_ || looks_raw(job.bytes);
                sending_ = true;  // the job stays at the front; only this thread removes it
                lock.unlock();
                const cups::Submitted s = cups::submit(http.get(), queue, title, raw, job.bytes);
                lock.lock();
                sending_ = false;
                if (!s.error.empty()) {
                    failed_ = s.error;
                    failed_unreachable_ = s.unreachable;
                    lock.unlock();
                    http.reset();
                    lock.lock();
                    break;
                }
                jobs_.pop_front();
                done_.notify_all();
            }
            const bool out_of_reach = state_.load() == SinkState::time_out;
            wake_.wait_for(lock, out_of_reach ? RETRY_EVERY : LOOK_EVERY,
                           [this] { return stop_ || wanted(); });
        }
    }
    // A job waits and the queue looked open at the last look.
    bool wanted() const { return !jobs_.empty() && state_.load() == SinkState::ready; }

    const std::string queue_;  // empty: the default destination
    const bool raw_;
    const std::string port_name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<uint8_t> current_;
    std::deque<Job> jobs_;
    unsigned jobs_made_ = 0;
    std::string reason_;
    std::string failed_;  // the last submission's failure, not yet told
    bool failed_unreachable_ = false;
    std::atomic<SinkState> state_{SinkState::ready};
    bool stop_ = false;
    bool sending_ = false;  // the front job is being submitted
    std::thread worker_;    // last: it starts once everything above is made
};

}  // namespace

SinkOpened open_cups_sink(const std::string& queue, bool raw, int port) {
    return {std::make_unique<CupsSink>(queue, raw, port), ""};
}

}  // namespace host
