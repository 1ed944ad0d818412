#include "frontends/web/tray.h"

namespace web {

namespace {

class TraySink : public machine::printer::Sink {
  public:
    explicit TraySink(PrintTray& tray) : tray_(tray) {}
    machine::printer::SinkWrite write(std::span<const uint8_t> bytes) override {
        tray_.append(bytes.data(), bytes.size());
        return {bytes.size(), false, {}};
    }
    // The port cuts its output into jobs itself, by the times it took the characters: bytes
    // reach a sink only at the end of a host turn, which may be long after they were taken.
    void end_job() override { tray_.settle(true); }

  private:
    PrintTray& tray_;
};

}  // namespace

std::unique_ptr<machine::printer::Sink> PrintTray::sink() {
    return std::make_unique<TraySink>(*this);
}

void PrintTray::take_bytes(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    settle();  // a gap long enough before these bytes ends the job before them
    append(data, size);
}

void PrintTray::append(const uint8_t* data, std::size_t size) {
    if (size == 0) return;
    if (!open_) open_ = PrintedJob{next_number_++, {}};
    open_->bytes.insert(open_->bytes.end(), data, data + size);
    last_byte_us_ = time_.now_us();
}

void PrintTray::settle(bool now) {
    if (!open_) return;
    if (!now && time_.now_us() - last_byte_us_ < idle_us_) return;
    done_.push_back(std::move(*open_));
    open_.reset();
}

std::optional<uint64_t> PrintTray::job_end_us() const {
    if (!open_) return std::nullopt;
    return last_byte_us_ + idle_us_;
}

}  // namespace web
