/*
 * Collects a port's output into numbered jobs: the sink passes bytes and job ends to the tray,
 * which queues each job once it has ended.
 */
#include "frontends/web/tray.h"

namespace web {

namespace {

class TraySink : public host::Sink {
  public:
    explicit TraySink(PrintTray& tray) : tray_(tray) {}
    host::SinkWrite write(std::span<const uint8_t> bytes) override {
        tray_.append(bytes.data(), bytes.size());
        return {bytes.size(), false, {}};
    }
    void end_job() override { tray_.end_job(); }

  private:
    PrintTray& tray_;
};

}  // namespace

std::unique_ptr<host::Sink> PrintTray::sink() {
    return std::make_unique<TraySink>(*this);
}

void PrintTray::append(const uint8_t* data, std::size_t size) {
    // An empty write opens no job, so a job has at least one byte and uses up a number.
    if (size == 0) return;
    if (!open_) open_ = PrintedJob{next_number_++, {}};
    open_->bytes.insert(open_->bytes.end(), data, data + size);
}

void PrintTray::end_job() {
    if (!open_) return;
    done_.push_back(std::move(*open_));
    open_.reset();
}

}  // namespace web
