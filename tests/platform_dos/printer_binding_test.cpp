// printer_put: the status first, the character only to a printer that is not busy and is
// selected, a time-out counts as refused, and everything goes through the vector saved at
// start-up.
#include "accessory/platform/printer.h"
#include "machine/printer/port.h"
#include "tests/platform_dos/binding_fixture.h"

namespace binding_test {
namespace {

using machine::printer::Condition;

class PrinterBindingTest : public BindingTest {
  protected:
    // A BIOS of the test's own: status calls answer `status`, print calls `printed`.
    void fake_bios() {
        m.install_interrupt(0x17, "fake printer", [this](machine::Registers& r) {
            seen.push_back(r);
            r.set_ah(r.ah() == 0 ? printed : status);
            return machine::Completion::done;
        });
    }
    uint8_t status = 0x90, printed = 0x90;
};

TEST_F(PrinterBindingTest, StatusDecidesWhetherTheCharacterIsSent) {
    fake_bios();
    printer_init();
    struct Case {
        uint8_t status, printed;
        int16_t result;
        std::size_t calls;
    };
    const Case cases[] = {
        {0x90, 0x90, 1, 2}, {0xd0, 0x10, 1, 2},  // taken; busy with it afterwards is fine
        {0x10, 0x90, 0, 1},                      // busy: no print call
        {0x80, 0x90, 0, 1},                      // off line: no print call
        {0x08, 0x90, 0, 1}, {0xb0, 0xb0, 1, 2},  // paper out is not looked at while both bits stand
        {0x98, 0x98, 1, 2},                      // nor the I/O error
        {0x90, 0x91, 0, 2},                      // the print call timed out
        {0x91, 0x11, 0, 2},
    };
    for (const auto& c : cases) {
        status = c.status, printed = c.printed;
        seen.clear();
        EXPECT_EQ(printer_put('A'), c.result) << std::hex << int(c.status) << " " << int(c.printed);
        ASSERT_EQ(seen.size(), c.calls);
        EXPECT_EQ(seen[0].ah(), 2);
        if (c.calls == 2) {
            EXPECT_EQ(seen[1].ah(), 0);
            EXPECT_EQ(seen[1].al(), 'A');
        }
    }
}

TEST_F(PrinterBindingTest, ThePrinterNumberTravelsInDx) {
    fake_bios();
    printer_init();
    for (uint16_t number : {0, 1, 2}) {
        printer_number = number;
        seen.clear();
        printer_put('x');
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].dx, number);
        EXPECT_EQ(seen[1].dx, number);
    }
}

TEST_F(PrinterBindingTest, AHandlerInstalledAfterStartUpIsBypassed) {
    fake_bios();
    printer_init();
    int later = 0;
    m.install_interrupt(0x17, "later", [&](machine::Registers& r) {
        ++later;
        r.set_ah(0x10);
        return machine::Completion::done;
    });
    EXPECT_EQ(printer_put('x'), 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PrinterBindingTest, InitReadsTheVectorWithInterruptsOffAndRestoresTheFlags) {
    fake_bios();
    printer_init();
    EXPECT_TRUE(far_equal(printer_vector, FarAddr{m.vector(0x17).offset, m.vector(0x17).segment}));
    EXPECT_TRUE(m.interrupts_enabled());
    const uint16_t flags = m.save_flags_disable_interrupts();
    printer_init();
    EXPECT_FALSE(m.interrupts_enabled());  // the caller's flags, not interrupts switched on
    m.restore_flags(flags);
}

TEST_F(PrinterBindingTest, BeforeInitNothingIsPrinted) {
    EXPECT_EQ(printer_put('x'), 0);
    EXPECT_FALSE(m.faults().empty());  // a far call to 0:0
}

TEST_F(BindingTest, PrintsIntoTheMachinesPortUntilItGoesOffLine) {
    printer_init();
    for (char ch : std::string("hi\n")) EXPECT_EQ(printer_put(static_cast<uint8_t>(ch)), 1);
    printers->port(0).set_condition(Condition::off_line);
    EXPECT_EQ(printer_put('!'), 0);
    printers->port(0).set_condition(Condition::time_out);
    EXPECT_EQ(printer_put('!'), 0);
    printers->port(0).set_condition(Condition::ready);
    printer_number = 1;
    EXPECT_EQ(printer_put('\n'), 1);
    EXPECT_EQ(printers->port(1).accepted(), 1u);
    printers->service();  // the end of the host's turn
    EXPECT_EQ(paper.read("lpt1.txt"), "hi\n\n");
}

}  // namespace
}  // namespace binding_test
