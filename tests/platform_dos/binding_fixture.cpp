/*
 * Builds a machine for each case and takes it apart afterwards. DOS and the printers are set up
 * before the accessory is loaded and bound; teardown unloads it, then clears the binding. Cases
 * can restart DOS, place texts in guest memory and watch an interrupt.
 */
#include "tests/platform_dos/binding_fixture.h"

#include "accessory/accessory.h"
#include "accessory/platform/cpu_bind.h"
#include "tests/support/fake_tools.h"

namespace binding_test {

void BindingTest::SetUp() {
    start_dos({2024, 6, 15}, {14, 20, 30, 50});
    machine::printer::PrinterConfig config;
    config.ports[0].sink = {host::SinkSpec::Kind::file, (paper / "lpt1.txt").string()};
    config.ports[1].sink = config.ports[0].sink;
    printers = std::make_unique<machine::printer::Printers>(m, std::move(config));
    m.memory().map_owned(TEXTS, 0x1000, "texts");
    fake_tools::reset();
    m.load(accessory_program());
    cpu_bind(&m);
}

void BindingTest::TearDown() {
    m.unload();
    cpu_bind(nullptr);
}

void BindingTest::start_dos(machine::dos::DosDate d, machine::dos::DosTime t) {
    machine::dos::DosConfig config;
    config.drive_c = drive.path();
    config.start_date = d;
    config.start_time = t;
    // Destroys the old DOS first; assignment alone would build the new one on the same machine
    // while the old still exists.
    dos.reset();
    dos = std::make_unique<machine::dos::Dos>(m, config);
}

FarAddr BindingTest::text(const std::string& s) {
    const std::string z = s + '\0';
    // Each call writes at offset 0, so a new text overwrites the previous one.
    m.memory().write({0, TEXTS}, {reinterpret_cast<const uint8_t*>(z.data()), z.size()});
    return {0, TEXTS};
}

void BindingTest::spy(uint8_t vector) {
    // Read before the spy is installed; afterwards the vector would lead back to the spy itself.
    const machine::FarAddress next = m.vector(vector);
    m.install_interrupt(vector, "spy", [this, next](machine::Registers& r) {
        seen.push_back(r);
        if (!next.is_null()) m.far_call_interrupt(next, r);
        return machine::Completion::done;
    });
}

}  // namespace binding_test
