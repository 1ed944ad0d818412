// PDF pages of what a port prints: `pdf:FOLDER/` makes one PDF a host job (lpt1-0001.pdf, ...),
// `pdf:FILE.pdf` one PDF of the whole session, written anew at each job's end so that it is
// complete and valid after every job (each job starts on a page of its own).
//
// A job's bytes go first to a spool file (in the temporary folder, unlinked at once), and its
// pages are laid out and drawn from there when the job ends, a page at a time: memory stays
// flat whatever the job's size, and a PDF that cannot be written (a full disk) loses nothing.
// The failure is reported, the port goes off line, and the next try draws the job again from
// the spool; until then the sink takes no more bytes. The bytes of a job count as in flight
// until its PDF is complete.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "host/pages/page_layout.h"
#include "host/pdf/pdf_document.h"
#include "host/sinks/sinks.h"

namespace host {

namespace {

bool write_fully(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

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
        ::close(spool_);
    }

    SinkWrite write(std::span<const uint8_t> bytes) override {
        if (job_end_ && !render()) return {0, true, error_};
        const ssize_t n = ::pwrite(spool_, bytes.data(), bytes.size(), spooled_);
        if (n < 0) return {0, true, "the spool file of " + target_ + ": " + std::strerror(errno)};
        spooled_ += static_cast<uint64_t>(n);
        return {static_cast<std::size_t>(n), false, {}};
    }

    void end_job() override {
        if (spooled_ == job_start_ || job_end_) return;
        job_end_ = spooled_;
        render();
    }

    SinkNews poll() override {
        if (!job_end_ || render()) return {};
        SinkNews news;
        news.failed = true;
        news.error = error_;
        return news;
    }

    std::size_t in_flight() const override { return static_cast<std::size_t>(spooled_ - drawn_); }
    bool busy() const override { return job_end_.has_value(); }
    bool settle(int) override {
        if (job_end_) render();
        return in_flight() == 0;
    }

  private:
    // Draws the ended job (or, for the session's file, every job so far) into its PDF.
    bool render() {
        std::string path = target_;
        int fd = -1;
        if (folder_) {
            fd = open_numbered(path);
        } else {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
        if (fd < 0) {
            error_ = path + ": " + std::strerror(errno);
            return false;
        }
        int write_errno = 0;
        auto started =
            pdf::PdfDocument::start(paper_, [fd, &write_errno](const uint8_t* d, std::size_t n) {
                if (write_fully(fd, d, n)) return true;
                write_errno = errno;
                return false;
            });
        std::string failure = started.error;
        if (started.document) failure = draw(*started.document);
        if (failure.empty() && ::close(fd) != 0) {
            failure = std::strerror(errno);
        } else if (!failure.empty()) {
            ::close(fd);
        }
        if (!failure.empty()) {
            if (write_errno != 0) failure = std::strerror(write_errno);
            if (folder_) ::unlink(path.c_str());
            error_ = path + ": " + failure;
            return false;
        }
        if (folder_) {
            ++next_;
            // The job is in its PDF: the spool starts again empty.
            if (::ftruncate(spool_, 0) == 0) spooled_ = 0;
            job_start_ = drawn_ = spooled_;
        } else {
            job_ends_.push_back(*job_end_);
            job_start_ = drawn_ = *job_end_;
        }
        job_end_.reset();
        return true;
    }

    // Lays out the spooled jobs a page at a time into the document.
    std::string draw(pdf::PdfDocument& document) {
        pages::PageLayout layout([&document](const pages::Page& page) { document.draw(page); });
        std::vector<uint64_t> ends = job_ends_;
        ends.push_back(*job_end_);
        uint64_t at = folder_ ? job_start_ : 0;
        uint8_t buffer[64 * 1024];
        for (const uint64_t end : ends) {
            while (at < end && !document.failed()) {
                const std::size_t want =
                    static_cast<std::size_t>(std::min<uint64_t>(sizeof buffer, end - at));
                const ssize_t n = ::pread(spool_, buffer, want, static_cast<off_t>(at));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    return std::string("the spool file cannot be read: ") +
                           (n < 0 ? std::strerror(errno) : "it ends early");
                layout.feed({buffer, static_cast<std::size_t>(n)});
                at += static_cast<uint64_t>(n);
            }
            layout.finish();
        }
        return document.finish();
    }

    int open_numbered(std::string& path) {
        for (int tries = 0; tries < 10000; ++tries, ++next_) {
            path = target_ + job_file_name(prefix_, next_, ".pdf");
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0 || errno != EEXIST) return fd;
        }
        return -1;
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
    std::optional<uint64_t> job_end_;  // a job that ended and is not drawn yet
    std::vector<uint64_t> job_ends_;   // the session file's jobs drawn so far
    std::string error_;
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
