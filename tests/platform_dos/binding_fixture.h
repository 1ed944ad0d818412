#pragma once
// A machine with DOS (drive C: in a temporary folder, the clock at a date and time the case
// chooses) and the printers, the accessory loaded (its data segment fresh) and bound, and a
// spy on any interrupt that records the registers each call brings and passes the call on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accessory/platform/far.h"
#include "machine/dos/dos_services.h"
#include "machine/machine.h"
#include "machine/printer/printers.h"
#include "tests/support/temp_folder.h"

namespace binding_test {

inline constexpr uint16_t TEXTS = 0x2000;  // a guest segment for paths

class BindingTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // DOS afresh with its clock at this date and time.
    void start_dos(machine::dos::DosDate date, machine::dos::DosTime time);
    // A zero-terminated text in the guest segment.
    FarAddr text(const std::string& s);
    // Puts a spy in front of interrupt `vector`; `seen` gets each call's registers.
    void spy(uint8_t vector);
    machine::dos::DosDate date() { return dos->clock().date(); }
    machine::dos::DosTime time() { return dos->clock().time(); }

    test_support::TempFolder drive;
    test_support::TempFolder paper;
    machine::Machine m;
    std::unique_ptr<machine::dos::Dos> dos;
    std::unique_ptr<machine::printer::Printers> printers;
    std::vector<machine::Registers> seen;
};

}  // namespace binding_test
