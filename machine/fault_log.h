#pragma once
// The record of everything that went wrong at the machine's boundary: bad far addresses,
// unserved service calls, malformed records. A fault is reported to the caller as a value and
// also kept here, so tests and the transcript can see it; nothing in the log stops the machine.
#include <cstddef>
#include <string>
#include <vector>

namespace machine {

struct Fault {
    std::string source;  // who noticed it: "memory", "desktop", "dos" ...
    std::string what;
};

class FaultLog {
  public:
    void record(std::string source, std::string what) {
        faults_.push_back({std::move(source), std::move(what)});
    }
    const std::vector<Fault>& all() const { return faults_; }
    bool empty() const { return faults_.empty(); }
    std::size_t size() const { return faults_.size(); }
    void clear() { faults_.clear(); }

  private:
    std::vector<Fault> faults_;
};

}  // namespace machine
