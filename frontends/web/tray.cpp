#include "frontends/web/tray.h"

namespace web {

namespace {

class TraySink : public machine::printer::Sink {
  public:
    explicit TraySink(PrintTray& tray) : tray_(tray) {}
    machine::printer::SinkWrite write(std::span<const uint8_t> bytes) override {
        tray_.take_bytes(bytes.data(), bytes.size());
        return {bytes.size(), false, {}};
    }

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
