// PDF pages of what a port prints: `pdf:FOLDER/` makes one PDF a host job (lpt1-0001.pdf, ...),
// `pdf:FILE.pdf` one PDF of the whole session, written anew at each job's end so that it is
// complete and valid after every job (each job starts on a page of its own).
//
// A job's bytes go first to a spool file (in the temporary folder, unlinked at once). When the
// job ends, a thread of the sink's own lays its pages out from there and draws them a page at
// a time, so memory stays flat whatever the job's size and the desktop never waits for the
// drawing; meanwhile the sink takes no more bytes. A PDF that cannot be written (a full disk)
// is reported, and the job's bytes go back to the port, which sends them again when it tries
// the sink anew: nothing is lost. A job's bytes count as in flight until its PDF is complete.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "host/pages/page_layout.h"
#include "host/pdf/pdf_document.h"
#include "host/sinks/sinks.h"

namespace host {

namespace {

// Reads [at, end) of the spool in pieces, handing each to `take`; "" or why it could not.
template <class Take>
std::string read_spool(int spool, uint64_t at, uint64_t end, Take take) {
    uint8_t buffer[64 * 1024];
    while (at < end) {
        const auto want = static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, end - at));
        const ssize_t n = ::pread(spool, buffer, want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            return std::string("the spool file cannot be read: ") +
                   (n < 0 ? std::strerror(errno) : "it ends early");
        if (!take(buffer, static_cast<std::size_t>(n))) return "";
        at += static_cast<uint64_t>(n);
    }
    return "";
}

// One drawing of jobs from the spool into a PDF, on the sink's thread.
struct Drawing {
    // In: the jobs (spool ranges), each from a page of its own; where the PDF goes.
    std::vector<std::pair<uint64_t, uint64_t>> jobs;
    std::string folder, path, prefix;  // a folder's next free number, or the session's file
    unsigned number = 0;
    pages::Paper paper = pages::Paper::letter;
    int spool = -1;
    // Out: "" when the PDF is complete.
    std::string error;

    void run() {
        int fd = -1;
        if (!folder.empty()) {
            fd = create_job_file(folder, prefix, ".pdf", number, path);
        } else {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return;
        }
        std::string write_error;
        auto started =
            pdf::PdfDocument::start(paper, [fd, &write_error](const uint8_t* d, std::size_t n) {
                const SinkWrite w = write_all(fd, {d, n});
                if (w.failed) write_error = w.error;
                return !w.failed;
            });
        std::string failure = started.error;
        if (started.document) failure = draw(*started.document);
        if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
        if (failure.empty()) return;
        if (!write_error.empty()) failure = write_error;
        if (!folder.empty()) ::unlink(path.c_str());
        error = path + ": " + failure;
    }

    std::string draw(pdf::PdfDocument& document) {
        pages::PageLayout layout([&document](const pages::Page& page) { document.draw(page); });
        for (const auto& [start, end] : jobs) {
            std::string failed =
                read_spool(spool, start, end, [&](const uint8_t* d, std::size_t n) {
                    layout.feed({d, n});
                    return !document.failed();
                });
            if (!failed.empty()) return failed;
            layout.finish();
        }
        return document.finish();
    }
};

class PdfSink : public Sink {
  public:
    PdfSink(int spool, std::string target, bool folder, pages::Paper paper, int port)
        : spool_(spool),
          target_(std::move(target)),
          folder_(folder),
          paper_(paper),
          prefix_("lpt" + std::to_string(port + 1)) {
        if (folder_) next_ = next_job_number(target_, prefix_, ".pdf");
    }
    ~PdfSink() override {
        end_job();
        if (worker_.joinable()) worker_.join();
        ::close(spool_);
    }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        collect();
        if (job_end_) return {};  // the last job is being drawn: full for now
        const ssize_t n =
            ::pwrite(spool_, bytes.data(), bytes.size(), static_cast<off_t>(spooled_));
        if (n < 0) return {0, true, "the spool file of " + target_ + ": " + std::strerror(errno)};
        spooled_ += static_cast<uint64_t>(n);
        return {static_cast<std::size_t>(n), false, {}};
    }

    void end_job() override {
        collect();
        if (spooled_ == job_start_ || job_end_) return;
        job_end_ = spooled_;
        start_drawing();
    }

    SinkNews poll() override {
        collect();
        return std::exchange(news_, {});
    }

    std::size_t in_flight() const override { return static_cast<std::size_t>(spooled_ - drawn_); }
    bool busy() const override { return job_end_.has_value(); }
    bool settle(int ms) override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (job_end_ && !done_.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        collect();
        return in_flight() == 0;
    }

  private:
    void start_drawing() {
        drawing_ = {};
        if (folder_) {
            drawing_.jobs = {{job_start_, *job_end_}};
            drawing_.folder = target_;
            drawing_.prefix = prefix_;
            drawing_.number = next_;
        } else {
            uint64_t start = 0;
            for (const uint64_t end : job_ends_) {
                drawing_.jobs.emplace_back(start, end);
                start = end;
            }
            drawing_.jobs.emplace_back(start, *job_end_);
            drawing_.path = target_;
        }
        drawing_.paper = paper_;
        drawing_.spool = spool_;
        done_.store(false, std::memory_order_relaxed);
        worker_ = std::thread([this] {
            drawing_.run();
            done_.store(true, std::memory_order_release);
        });
    }

    // A drawing that has ended: its job is in its PDF, or its bytes go back to the port.
    void collect() {
        if (!worker_.joinable() || !done_.load(std::memory_order_acquire)) return;
        worker_.join();
        if (drawing_.error.empty()) {
            if (folder_) {
                next_ = drawing_.number + 1;
                if (::ftruncate(spool_, 0) == 0) spooled_ = 0;
            } else {
                job_ends_.push_back(*job_end_);
            }
            job_start_ = drawn_ = spooled_;
        } else {
            news_.failed = true;
            news_.error = drawing_.error;
            news_.job_ended = true;
            news_.returned.clear();
            const std::string unread =
                read_spool(spool_, job_start_, *job_end_, [this](const uint8_t* d, std::size_t n) {
                    news_.returned.insert(news_.returned.end(), d, d + n);
                    return true;
                });
            if (!unread.empty()) news_.error += "; " + unread;
            spooled_ = job_start_;  // the job is written into the spool again from here
        }
        job_end_.reset();
    }

    int spool_;
    std::string target_;
    bool folder_;
    pages::Paper paper_;
    std::string prefix_;
    unsigned next_ = 1;
    uint64_t spooled_ = 0;             // bytes in the spool file
    uint64_t job_start_ = 0;           // where the job being printed starts in it
    uint64_t drawn_ = 0;               // bytes that are in a complete PDF
    std::optional<uint64_t> job_end_;  // a job that ended and is being drawn
    std::vector<uint64_t> job_ends_;   // the session file's jobs drawn so far
    Drawing drawing_;
    std::thread worker_;
    std::atomic<bool> done_{false};
    SinkNews news_;
};

}  // namespace

SinkOpened open_pdf_sink(const SinkSpec& spec, int port) {
    const bool folder = spec.target.ends_with('/');
    if (const std::string problem = check_sink(spec); !problem.empty()) return {nullptr, problem};
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/zol-pdf-XXXXXX";
    const int spool = ::mkostemp(name.data(), O_CLOEXEC);
    if (spool < 0)
        return {nullptr,
                "pdf:" + spec.target + ": no spool file in " + name + ": " + std::strerror(errno)};
    ::unlink(name.c_str());
    return {std::make_unique<PdfSink>(spool, spec.target, folder,
                                      spec.a4 ? pages::Paper::a4 : pages::Paper::letter, port),
            ""};
}

}  // namespace host
