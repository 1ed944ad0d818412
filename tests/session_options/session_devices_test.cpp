// A session brings DOS and the printers up before the accessory starts, so start-up saves
// the printer vector of the session's own BIOS.
#include <gtest/gtest.h>

#include "accessory/platform/dos.h"
#include "accessory/platform/printer.h"
#include "frontends/session/options.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SessionDevices, TheAccessoryReachesTheSessionsDriveClockAndPrinter) {
    test_support::TempFolder data;
    session::SessionOptions options;
    ASSERT_EQ(session::use_data_folder(options, data.path()), "");
    options.dos.start_date = machine::dos::DosDate{1987, 3, 9};
    options.dos.start_time = machine::dos::DosTime{9, 41, 0, 0};
    {
        session::Session s(options);
        s.start();
        EXPECT_EQ(printer_vector.segment, s.machine().vector(0x17).segment);
        EXPECT_EQ(printer_vector.offset, s.machine().vector(0x17).offset);
        // The guest waits; its routines that never wait may be called from the host.
        EXPECT_EQ(os_date_year(), 1987);
        EXPECT_EQ(os_time_hm(), 9 << 8 | 41);
        EXPECT_EQ(os_find_first(FarAddr{0, 0}, 0), 0);  // 0:0 holds the vector table, no name
        EXPECT_EQ(printer_put('o'), 1);
        EXPECT_EQ(printer_put('k'), 1);
    }
    EXPECT_EQ(data.read("lpt1.txt"), "ok");  // handed over when the session ends
}

}  // namespace
