#pragma once
// The DOS services the accessory uses, one small operation each. All but the bell go through
// one global register block, `os_regs`, and `os_call`, which raises interrupt 0x21 with it: a
// wrapper writes only the registers its function reads and takes the rest from whatever the
// previous call left. Results follow the accessory's conventions: 1 for success and 0 for
// failure, 0 for "no handle". Nothing here waits, retries or keeps any state but the block.
#include <cstddef>
#include <cstdint>

#include "accessory/platform/cpu.h"
#include "accessory/platform/far.h"

// The DOS functions the accessory calls, as AX with the function in AH and AL zero.
inline constexpr uint16_t OS_DISPLAY_CHAR = 0x0200;
inline constexpr uint16_t OS_CURRENT_DRIVE = 0x1900;
inline constexpr uint16_t OS_GET_DATE = 0x2a00;
inline constexpr uint16_t OS_SET_DATE = 0x2b00;
inline constexpr uint16_t OS_GET_TIME = 0x2c00;
inline constexpr uint16_t OS_SET_TIME = 0x2d00;
inline constexpr uint16_t OS_OPEN = 0x3d00;  // AL: the access mode
inline constexpr uint16_t OS_CLOSE = 0x3e00;
inline constexpr uint16_t OS_READ = 0x3f00;
inline constexpr uint16_t OS_DELETE = 0x4100;
inline constexpr uint16_t OS_SEEK = 0x4200;  // AL: the method
inline constexpr uint16_t OS_FIND_FIRST = 0x4e00;

// ax, bx, cx, dx, si, di, es; ds (the segment DOS sees during the call, for DS:DX pointers);
// the carry (1 when DOS returned with the carry flag set). The block interrupt 0x21 is
// raised with, as it is.
using DosRegs = CpuRegs;
static_assert(sizeof(DosRegs) == 18);
static_assert(offsetof(DosRegs, ax) == 0 && offsetof(DosRegs, dx) == 6 &&
              offsetof(DosRegs, si) == 8 && offsetof(DosRegs, es) == 12 &&
              offsetof(DosRegs, ds) == 14 && offsetof(DosRegs, carry) == 16);

extern DosRegs os_regs;  // zero at load, never cleared

// Interrupt 0x21 with the whole block; every register and the carry are stored back.
void os_call();
// ax, then DS:DX = segment:offset (a name or a buffer), then os_call.
void os_call_with_pointer(uint16_t ax, uint16_t offset, uint16_t segment);

// Time and date as DOS gives them.
uint16_t os_time_hm();    // hour (0..23) in the high byte, minute in the low byte
uint16_t os_time_sh();    // second in the high byte, hundredths in the low byte
uint16_t os_date_year();  // the full year, 1980..2099
uint16_t os_date_md();    // month (1..12) in the high byte, day in the low byte

// Setting one field and keeping the others as DOS reports them just before; 1 when DOS took
// the new value, 0 when it refused it (nothing changed then). The year is two digits: 84..99
// for 1984..1999, 0..83 (and below) for 2000..2083.
int16_t os_set_year(int16_t yy);
int16_t os_set_month(int16_t m);
int16_t os_set_day(int16_t d);
int16_t os_set_hour(int16_t h);  // seconds and hundredths are those just read
int16_t os_set_minute(int16_t m);

// Files. Paths are far addresses of zero-terminated texts.
int16_t os_open(FarAddr path, uint16_t mode);  // the handle, or 0 on any failure
int16_t os_close(int16_t handle);              // 1, or 0 when DOS refused
// The number of bytes read (0 when DOS reports an error).
uint16_t os_read(int16_t handle, uint16_t count, FarAddr buffer);
// method 0 from the start, 1 from the current position, 2 from the end; the new position.
int32_t os_seek(int16_t handle, uint16_t method, int32_t position);
uint16_t os_delete(FarAddr path);  // AX as DOS left it
// 1 when an entry matches; the disk transfer area DOS fills is not read.
int16_t os_find_first(FarAddr path, uint16_t attributes);
uint16_t os_current_drive();  // 0 for A, 1 for B, 2 for C...

// Rings the console bell (DOS function 2 with DL = 7), past the block.
void os_beep();
