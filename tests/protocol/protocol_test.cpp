// The accessory may not include the desktop, so it names the wire's numbers itself: every name
// it has must mean on its side what it means to the desktop.
#include <gtest/gtest.h>

#include "accessory/platform/app_types.h"
#include "accessory/platform/dos.h"
#include "accessory/platform/printer.h"
#include "desktop/protocol.h"
#include "machine/dos/dos_functions.h"
#include "machine/printer/printers.h"

namespace {

// Compares two separately written sets of constants by value, plus the function numbers used for
// DOS and BIOS printer calls. Each row pairs the accessory's number with its counterpart, and the
// text serves for failure messages and for sorting names into groups. One test walks the shared
// table for equality and a second compares its rows pairwise for clashes. The third builds a local
// table of the same row type, so its labels are free text.
struct WireName {
    const char* name;
    int accessory;
    int desktop;
};

// The leading :: picks the accessory's global constant and desktop:: the other side's, so a name
// that either side lacks stops the build instead of failing a test.
#define WIRE(NAME) \
    { #NAME, ::NAME, desktop::NAME }
// clang-format off
const WireName wire_names[] = {
    WIRE(OP_APP_ATTACH),   WIRE(OP_APP_SEND),     WIRE(OP_WAIT_TIMER),   WIRE(OP_WAIT_EVENTS),
    WIRE(OP_MENU_ADD_ACCESSORY), WIRE(OP_OBJ_DRAW), WIRE(OP_OBJ_FIND),   WIRE(OP_OBJ_OFFSET),
    WIRE(OP_OBJ_CHANGE),   WIRE(OP_ALERT_SHOW),   WIRE(OP_BOX_RUBBER),   WIRE(OP_BOX_GROW),
    WIRE(OP_BOX_SHRINK),   WIRE(OP_BOX_WATCH),    WIRE(OP_CHAR_METRICS), WIRE(OP_MOUSE_FORM),
    WIRE(OP_MOUSE_STATE),  WIRE(OP_FILE_SELECT),  WIRE(OP_WIN_CREATE),   WIRE(OP_WIN_OPEN),
    WIRE(OP_WIN_CLOSE),    WIRE(OP_WIN_DELETE),   WIRE(OP_WIN_GET),      WIRE(OP_WIN_SET),
    WIRE(OP_WIN_UPDATE),   WIRE(OP_WIN_CALC),     WIRE(OP_OBJ_FIX),
    WIRE(MSG_REDRAW),      WIRE(MSG_TOPPED),      WIRE(MSG_CLOSED),      WIRE(MSG_MOVED),
    WIRE(MSG_ACC_OPEN),    WIRE(MSG_ACC_CLOSE),   WIRE(MSG_PRINT_FILE),  WIRE(MSG_PRINT_ACK),
    WIRE(WIN_TITLE),       WIRE(WIN_WORK_AREA),   WIRE(WIN_OUTER),       WIRE(WIN_TOP),
    WIRE(WIN_FIRST_RECT),  WIRE(WIN_NEXT_RECT),   WIRE(WCALC_OUTER),     WIRE(WCALC_WORK),
    WIRE(EV_KEY),          WIRE(EV_BUTTON),       WIRE(EV_MESSAGE),      WIRE(EV_TIMER),
    WIRE(WIN_HAS_TITLE),   WIRE(WIN_HAS_CLOSER),  WIRE(WIN_HAS_MOVER),
    WIRE(PRINT_WORD_OPTIONS), WIRE(PRINT_WORD_PATH_LENGTH), WIRE(PRINT_WORD_PATH_OFFSET),
    WIRE(PRINT_WORD_PATH_SEGMENT), WIRE(PRINT_WORD_COPIES), WIRE(PRINT_WORD_DELETE),
    WIRE(PRINT_PORT_MASK), WIRE(PRINT_UNFORMATTED), WIRE(PRINT_QUEUE_JOBS),
};
// clang-format on
#undef WIRE

TEST(Protocol, TheAccessorysNamesMeanWhatTheDesktopsMean) {
    for (const WireName& w : wire_names) EXPECT_EQ(w.accessory, w.desktop) << w.name;
}

// Within each group the numbers differ, so that no two names can be confused on the wire.
TEST(Protocol, NoTwoNamesOfAGroupShareANumber) {
    for (const WireName& a : wire_names)
        for (const WireName& b : wire_names) {
            // Skips a row only against itself, by address. A name entered twice in the table would
            // therefore be reported as a clash.
            if (&a == &b) continue;
            const std::string_view na = a.name, nb = b.name;
            // The group is the text before the first underscore: OP_WIN_OPEN belongs to OP,
            // WIN_TITLE to WIN and WCALC_OUTER to WCALC.
            const auto group = [](std::string_view n) { return n.substr(0, n.find('_')); };
            // WIN_HAS names form a group of their own, so WIN_HAS_TITLE may have the same number
            // as WIN_TITLE.
            if (group(na) != group(nb) || na.starts_with("WIN_HAS") != nb.starts_with("WIN_HAS"))
                continue;
            // Comparing the desktop's numbers is enough, because the equality test ties the
            // accessory's to them.
            EXPECT_NE(a.desktop, b.desktop) << a.name << " and " << b.name;
        }
}

// The DOS functions and the BIOS printer functions the accessory calls are the ones the
// machine serves under those names.
TEST(Protocol, TheAccessorysDosAndPrinterCallsAreTheMachinesFunctions) {
    namespace dos = machine::dos;
    namespace printer = machine::printer;
    // The OS_ constants carry the function number in their high byte, so the shift drops the low
    // byte, which stays unchecked. The printer constants are compared whole.
    const WireName calls[] = {
        {"display char", OS_DISPLAY_CHAR >> 8, dos::DOS_DISPLAY_CHAR},
        {"current drive", OS_CURRENT_DRIVE >> 8, dos::DOS_CURRENT_DRIVE},
        {"get date", OS_GET_DATE >> 8, dos::DOS_GET_DATE},
        {"set date", OS_SET_DATE >> 8, dos::DOS_SET_DATE},
        {"get time", OS_GET_TIME >> 8, dos::DOS_GET_TIME},
        {"set time", OS_SET_TIME >> 8, dos::DOS_SET_TIME},
        {"open", OS_OPEN >> 8, dos::DOS_OPEN},
        {"close", OS_CLOSE >> 8, dos::DOS_CLOSE},
        {"read", OS_READ >> 8, dos::DOS_READ},
        {"delete", OS_DELETE >> 8, dos::DOS_DELETE},
        {"seek", OS_SEEK >> 8, dos::DOS_SEEK},
        {"find first", OS_FIND_FIRST >> 8, dos::DOS_FIND_FIRST},
        {"print", PRINTER_PRINT, printer::BIOS_PRINT},
        {"initialise", PRINTER_INITIALISE, printer::BIOS_INITIALISE},
        {"status", PRINTER_STATUS, printer::BIOS_STATUS},
    };
    for (const WireName& c : calls) EXPECT_EQ(c.accessory, c.desktop) << c.name;
}

}  // namespace
