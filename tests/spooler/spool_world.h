#pragma once
// A small DOS and three printer ports for the spooler's tests and benchmark, installed on a
// machine as interrupts 0x21 and 0x17. Drive C: is a map of upper-cased names to bytes; each
// port keeps what it accepted and can refuse characters on a script, so tests choose exactly
// when a printer goes off line, stays busy or times out.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace spool_test {

struct Port {
    std::string accepted;       // every character the port took, in order
    std::FILE* sink = nullptr;  // also written here when set
    // Off line (selected bit clear) for `offline_polls` status calls once `offline_at`
    // characters have been accepted.
    std::size_t offline_at = SIZE_MAX;
    int offline_polls = 0;
    int busy_every = 0;    // when > 1: only one status call in busy_every finds it ready
    int time_out_at = -1;  // the print call of this character count reports a time-out
    uint64_t status_calls = 0;
};

class World {
  public:
    // Installs DOS and the printer service; call before the accessory starts.
    explicit World(machine::Machine& machine);

    std::map<std::string, std::string> files;  // "C:\DIR\NAME.EXT" -> contents
    Port ports[3];
    // The read call that fails with a DOS error (counted from 1), 0 for none.
    int fail_read = 0;
    int reads = 0;
    int open_files = 0;
    std::vector<std::string> deleted;

    static std::string canonical(std::string path);  // upper case, with "C:" in front

  private:
    machine::Completion dos(machine::Registers& r);
    machine::Completion printer(machine::Registers& r);
    bool matches(const std::string& pattern, const std::string& name) const;
    std::string text_at(uint16_t segment, uint16_t offset);

    machine::Machine& machine_;
    struct Open {
        std::string name;
        uint32_t position = 0;
    };
    std::map<uint16_t, Open> handles_;
    uint16_t next_handle_ = 5;
};

}  // namespace spool_test
