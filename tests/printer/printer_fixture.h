#pragma once
// The BIOS printer service on a machine with virtual time; LPT1 prints into a file of a
// temporary folder unless a case says otherwise.
#include <gtest/gtest.h>

#include <memory>

#include "machine/machine.h"
#include "machine/printer/printers.h"
#include "tests/support/temp_folder.h"

namespace printer_test {

using namespace machine::printer;

class PrinterTest : public ::testing::Test {
  protected:
    PortConfig file_port(const char* name = "lpt1.txt") {
        PortConfig c;
        c.sink = {host::SinkSpec::Kind::file, (folder / name).string()};
        return c;
    }
    void start(PortConfig lpt1) {
        PrinterConfig config;
        config.ports[0] = std::move(lpt1);
        printers = std::make_unique<Printers>(m, std::move(config));
    }
    // BIOS function ah for printer dx; the status byte in AH.
    uint8_t bios(uint8_t ah, uint8_t al = 0, uint16_t dx = 0) {
        machine::Registers r;
        r.ax = static_cast<uint16_t>(ah << 8 | al);
        r.dx = dx;
        m.interrupt(0x17, r);
        return r.ah();
    }
    bool put(uint8_t ch) { return (bios(0, ch) & STATUS_TIME_OUT) == 0; }
    void advance_us(uint64_t us) { m.time().advance_by_us(us); }

    test_support::TempFolder folder;
    machine::Machine m;
    std::unique_ptr<Printers> printers;
};

}  // namespace printer_test
