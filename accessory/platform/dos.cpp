/*
 * Wraps DOS functions as small calls that load a shared register block, raise interrupt 0x21 and
 * take the answer from the same block. Since the next call overwrites the block, a value that is
 * still needed has to be copied out first, as the month and day setters do. Open, close, read and
 * find-first judge success by the carry, the date and time setters by AL.
 */
#include "accessory/platform/dos.h"

#include "accessory/platform/cpu_calls.h"
#include "accessory/platform/segment.h"

ACC_DATA constinit DosRegs os_regs = {};

static constexpr uint8_t OS_DOS_INTERRUPT = 0x21;

void os_call() {
    // The carry goes in clear, so an error left by the previous call cannot pass for one of this
    // call.
    os_regs.carry = 0;
    cpu_interrupt(OS_DOS_INTERRUPT, os_regs);
}

void os_call_with_pointer(uint16_t ax, uint16_t offset, uint16_t segment) {
    os_regs.ax = ax;
    os_regs.dx = offset;
    os_regs.ds = segment;
    os_call();
}

static uint16_t os_low(int16_t v) {
    return static_cast<uint16_t>(v) & 0x00ff;
}
// DOS answers a date or time setting in AL, 0 for accepted and 0xff for invalid; AH is masked off
// because it is no part of the answer.
static int16_t os_accepted() {
    return (os_regs.ax & 0x00ff) == 0 ? 1 : 0;
}

uint16_t os_time_hm() {
    os_regs.ax = OS_GET_TIME;
    os_call();
    return os_regs.cx;
}

uint16_t os_time_sh() {
    os_regs.ax = OS_GET_TIME;
    os_call();
    return os_regs.dx;
}

uint16_t os_date_year() {
    os_regs.ax = OS_GET_DATE;
    os_call();
    return os_regs.cx;
}

uint16_t os_date_md() {
    os_regs.ax = OS_GET_DATE;
    os_call();
    return os_regs.dx;
}

int16_t os_set_year(int16_t yy) {
    // Get-date fills cx too, so the month and day are fetched before the new year goes into cx.
    os_regs.dx = os_date_md();
    os_regs.cx = static_cast<uint16_t>(yy > 83 ? 1900 + yy : 2000 + yy);
    os_regs.ax = OS_SET_DATE;
    os_call();
    return os_accepted();
}

int16_t os_set_month(int16_t m) {
    const uint16_t year = os_date_year();
    const uint16_t day = os_date_md() & 0x00ff;
    os_regs.cx = year;
    // Month 3 with day 15 packs to 0x030f. The old day is kept as it is, so month 2 on a 31st
    // gives 0x021f, which DOS refuses.
    os_regs.dx = static_cast<uint16_t>(os_low(m) << 8 | day);
    os_regs.ax = OS_SET_DATE;
    os_call();
    return os_accepted();
}

int16_t os_set_day(int16_t d) {
    const uint16_t year = os_date_year();
    const uint16_t month = os_date_md() & 0xff00;
    os_regs.cx = year;
    os_regs.dx = static_cast<uint16_t>(month | os_low(d));
    os_regs.ax = OS_SET_DATE;
    os_call();
    return os_accepted();
}

// Both setters leave dx as the get-time call returned it: seconds and hundredths.
int16_t os_set_hour(int16_t h) {
    os_regs.ax = OS_GET_TIME;
    os_call();
    os_regs.cx = static_cast<uint16_t>(os_low(h) << 8 | (os_regs.cx & 0x00ff));
    os_regs.ax = OS_SET_TIME;
    os_call();
    return os_accepted();
}

int16_t os_set_minute(int16_t m) {
    os_regs.ax = OS_GET_TIME;
    os_call();
    os_regs.cx = static_cast<uint16_t>((os_regs.cx & 0xff00) | os_low(m));
    os_regs.ax = OS_SET_TIME;
    os_call();
    return os_accepted();
}

// The mode is added into AL, so it has to fit the low byte. Handle 0 is DOS's standard input,
// which leaves 0 free to mean failure.
int16_t os_open(FarAddr path, uint16_t mode) {
    os_call_with_pointer(static_cast<uint16_t>(OS_OPEN + mode), path.offset, path.segment);
    return os_regs.carry ? 0 : static_cast<int16_t>(os_regs.ax);
}

int16_t os_close(int16_t handle) {
    os_regs.ax = OS_CLOSE;
    os_regs.bx = static_cast<uint16_t>(handle);
    os_call();
    return os_regs.carry ? 0 : 1;
}

// On an error AX holds DOS's error code, not a count: it reads as nothing read.
uint16_t os_read(int16_t handle, uint16_t count, FarAddr buffer) {
    os_regs.bx = static_cast<uint16_t>(handle);
    os_regs.cx = count;
    os_call_with_pointer(OS_READ, buffer.offset, buffer.segment);
    return os_regs.carry ? 0 : os_regs.ax;
}

int32_t os_seek(int16_t handle, uint16_t method, int32_t position) {
    const auto p = static_cast<uint32_t>(position);
    os_regs.ax = static_cast<uint16_t>(OS_SEEK + method);
    os_regs.bx = static_cast<uint16_t>(handle);
    // DOS takes the position as cx:dx and returns the new one in dx:ax. A position of -1 goes out
    // as 0xffff in both words, which with method 2 means one byte before the end.
    os_regs.cx = static_cast<uint16_t>(p >> 16);
    os_regs.dx = static_cast<uint16_t>(p & 0xffff);
    os_call();
    return static_cast<int32_t>(uint32_t{os_regs.dx} << 16 | os_regs.ax);
}

uint16_t os_delete(FarAddr path) {
    os_call_with_pointer(OS_DELETE, path.offset, path.segment);
    return os_regs.ax;
}

int16_t os_find_first(FarAddr path, uint16_t attributes) {
    os_regs.cx = attributes;
    os_call_with_pointer(OS_FIND_FIRST, path.offset, path.segment);
    return os_regs.carry ? 0 : 1;
}

uint16_t os_current_drive() {
    os_regs.ax = OS_CURRENT_DRIVE;
    os_call();
    return os_regs.ax & 0x00ff;
}

void os_beep() {
    // A local block leaves os_regs untouched, so a beep does not disturb the results of an earlier
    // call.
    CpuRegs r = {};
    r.ax = OS_DISPLAY_CHAR;
    r.dx = 7;
    r.ds = ACC_DATA_SEGMENT;
    r.es = ACC_DATA_SEGMENT;
    cpu_interrupt(OS_DOS_INTERRUPT, r);
}
