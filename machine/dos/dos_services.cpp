/*
 * Answers interrupt 0x21 by switching on AH; the chosen case takes its arguments from the
 * registers and writes its result back into them. Date and time go through clock_, which starts
 * from the configured values or else the host's. The transfer area is only a far address stored
 * and handed back here. A function number without a case leaves a fault record and fails with
 * carry set.
 */
#include "machine/dos/dos_services.h"

#include <cstdio>

#include "machine/dos/dos_errors.h"
#include "machine/dos/dos_functions.h"

namespace machine::dos {

Dos::Dos(Machine& machine, DosConfig config)
    : machine_(machine),
      drive_(config.drive_c, config.drive_options),
      clock_(machine.time(), config.start_date.value_or(host_local_date()),
             config.start_time.value_or(host_local_time())),
      files_(config.max_open_files) {
    machine_.memory().map_owned(DOS_SEGMENT, 0x100, "dos");
    // The handler holds a bare this, so the object must stay at its address and outlive the
    // interrupts the machine delivers to it.
    machine_.install_interrupt(0x21, "dos", [this](Registers& r) { return call(r); });
}

Completion Dos::call(Registers& r) {
    switch (r.ah()) {
        case DOS_DISPLAY_CHAR:
            display(r);
            break;
        case DOS_CURRENT_DRIVE:
            r.set_al(2);  // C:
            break;
        case DOS_SET_DTA:
            dta_ = {r.dx, r.ds};
            break;
        case DOS_GET_DATE:
            get_date(r);
            break;
        case DOS_SET_DATE:
            set_date(r);
            break;
        case DOS_GET_TIME:
            get_time(r);
            break;
        case DOS_SET_TIME:
            set_time(r);
            break;
        case DOS_GET_DTA:
            r.bx = dta_.offset, r.es = dta_.segment;
            break;
        case DOS_OPEN:
            open(r);
            break;
        case DOS_CLOSE:
            close(r);
            break;
        case DOS_READ:
            read(r);
            break;
        case DOS_DELETE:
            remove(r);
            break;
        case DOS_SEEK:
            seek(r);
            break;
        case DOS_FIND_FIRST:
            find_first(r);
            break;
        default: {
            char text[48];
            std::snprintf(text, sizeof text, "function %02Xh is not served", r.ah());
            machine_.faults().record("dos", text);
            dos_fail(r, ERROR_INVALID_FUNCTION);
        }
    }
    return Completion::done;
}

void Dos::display(Registers& r) {
    r.set_al(r.dl());
    if (r.dl() != 7) return;
    ++bells_;
    if (on_bell_) on_bell_();
}

void Dos::get_date(Registers& r) {
    const DosDate d = clock_.date();
    r.cx = static_cast<uint16_t>(d.year);
    // Month goes in DH and day in DL: 15 March gives 3 << 8 | 15 = 0x030F, which set_date takes
    // apart the same way.
    r.dx = static_cast<uint16_t>(d.month << 8 | d.day);
    r.set_al(static_cast<uint8_t>(clock_.day_of_week()));
}

void Dos::set_date(Registers& r) {
    const DosDate d{r.cx, r.dx >> 8, r.dx & 0xff};
    // The clock judges the date. The answer is in AL alone, and carry is left untouched.
    r.set_al(clock_.set_date(d) ? 0x00 : 0xff);
}

void Dos::get_time(Registers& r) {
    const DosTime t = clock_.time();
    r.cx = static_cast<uint16_t>(t.hour << 8 | t.minute);
    r.dx = static_cast<uint16_t>(t.second << 8 | t.hundredths);
}

void Dos::set_time(Registers& r) {
    const DosTime t{r.cx >> 8, r.cx & 0xff, r.dx >> 8, r.dx & 0xff};
    r.set_al(clock_.set_time(t) ? 0x00 : 0xff);
}

}  // namespace machine::dos
