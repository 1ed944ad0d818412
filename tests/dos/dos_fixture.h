#pragma once
// A machine with DOS on a drive in a temporary folder, and a guest segment for the paths and
// buffers the calls point at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "machine/dos/dos_services.h"
#include "machine/machine.h"
#include "tests/support/temp_folder.h"

namespace dos_test {

inline constexpr uint16_t GUEST = 0x2000;
inline constexpr uint16_t PATH_AT = 0x0000;
inline constexpr uint16_t BUFFER_AT = 0x1000;

class DosTest : public ::testing::Test {
  protected:
    void SetUp() override { start({}); }
    // Starts DOS afresh with the given settings (the drive is always the fixture's folder).
    void start(machine::dos::DosConfig config) {
        config.drive_c = drive.path();
        if (!config.start_date) config.start_date = machine::dos::DosDate{2024, 2, 28};
        if (!config.start_time) config.start_time = machine::dos::DosTime{23, 59, 0, 0};
        dos.reset();
        dos = std::make_unique<machine::dos::Dos>(m, config);
        if (!m.memory().is_mapped(GUEST)) m.memory().map_owned(GUEST, 0x10000, "guest");
    }
    machine::Registers call(machine::Registers r) {
        m.interrupt(0x21, r);
        return r;
    }
    // Function ah with DS:DX at `path` written into the guest segment.
    machine::Registers call_path(uint16_t ax, const std::string& path, uint16_t cx = 0) {
        const std::string z = path + '\0';
        m.memory().write({PATH_AT, GUEST}, {reinterpret_cast<const uint8_t*>(z.data()), z.size()});
        machine::Registers r;
        r.ax = ax, r.cx = cx, r.dx = PATH_AT, r.ds = GUEST;
        return call(r);
    }
    machine::Registers open(const std::string& path) { return call_path(0x3d00, path); }
    machine::Registers read(uint16_t handle, uint16_t count) {
        machine::Registers r;
        r.ax = 0x3f00, r.bx = handle, r.cx = count, r.dx = BUFFER_AT, r.ds = GUEST;
        return call(r);
    }
    std::string buffer(uint16_t n) {
        std::string s(n, '\0');
        m.memory().read({BUFFER_AT, GUEST}, {reinterpret_cast<uint8_t*>(s.data()), n});
        return s;
    }

    test_support::TempFolder drive;
    machine::Machine m;
    std::unique_ptr<machine::dos::Dos> dos;
};

}  // namespace dos_test
