#pragma once
// A Unix-socket relay in front of a print service that breaks the connection of the first
// `drops` Send-Document requests (IPP operation 0x0006) it sees, before the service has any
// of them: what a client sees when a server goes away between creating a job and answering its
// document. It breaks it as soon as the request starts, or once the client has sent the whole
// document and waits for the answer. Everything else is relayed as it comes, both ways, from a
// thread of its own.
#include <atomic>
#include <filesystem>
#include <thread>

namespace cups_test {

class DroppingProxy {
  public:
    enum class When { request_seen, document_sent };
    DroppingProxy(std::filesystem::path listen_at, std::filesystem::path service, int drops,
                  When at);
    ~DroppingProxy();
    DroppingProxy(const DroppingProxy&) = delete;
    DroppingProxy& operator=(const DroppingProxy&) = delete;

    int dropped() const { return dropped_.load(); }

  private:
    void relay();

    std::filesystem::path listen_at_, service_;
    int drops_;
    When at_;
    int listener_ = -1, stop_[2] = {-1, -1};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

}  // namespace cups_test
